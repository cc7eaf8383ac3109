// The top-level window of a form, and a form freed once the event being handled is done.
#pragma once

#include <QSize>
#include <QWidget>

#include <functional>

class QAccessibleInterface;
class TComponent;

// The top-level window of a form. Screen readers know it as a frame, named by its title.
class FormWindow : public QWidget {
public:
    // closed runs when the window is closed.
    explicit FormWindow(std::function<void()> closed);

    // The size the description gives includes the window frame, where the window system
    // draws one; the frame is known only once the window is mapped.
    void SetOuterSize(QSize size);

    // The platform window exists once the form is shown; its exposure is the first moment
    // the frame (a window manager's, or Wayland's client-side decoration) is surely known.
    void WatchPlatformWindow();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static QAccessibleInterface* CreateAccessible(const QString&, QObject* object);
    void ApplyFrame();

    std::function<void()> closed_;
    QSize outerSize_;
    bool frameApplied_ = false;
};

// Frees form, whose widget window is, when Qt's deferred deletion reaches it: after the event
// being handled, with every handler that runs in it.
void FreeAfterThisEvent(TComponent& form, QWidget* window);
