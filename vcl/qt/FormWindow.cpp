/*
 * Keeps a form's window at the outer size it was given, and frees a form only after the running
 * event. The size is first applied whole; show, move and expose events then call for a correction
 * until Qt reports a frame, whose size is taken off once. Freeing goes through a child object of
 * the window, whose own deferred deletion sets it off.
 */
#include "vcl/qt/FormWindow.h"

#include "vcl/Classes.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QWindow>

#include <utility>

namespace {

// Frees its form when Qt's deferred deletion reaches it; deleted first with the form's window,
// it does nothing.
class FormRelease : public QObject {
public:
    FormRelease(TComponent& form, QWidget* window) : QObject(window), form_(&form) { deleteLater(); }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::DeferredDelete)
            return QObject::event(event);
        // Copied first, as the members are gone after delete this.
        TComponent* form = form_;
        delete this; // as Qt's own deferred deletion does, before the window goes with the form
        form->Free();
        return true;
    }

private:
    TComponent* form_;
};

} // namespace

FormWindow::FormWindow(std::function<void()> closed) : closed_(std::move(closed))
{
    static const bool accessible = (QAccessible::installFactory(&CreateAccessible), true);
    static_cast<void>(accessible);
}

void FormWindow::SetOuterSize(QSize size)
{
    outerSize_ = size;
    frameApplied_ = false;
    resize(size);
}

void FormWindow::WatchPlatformWindow()
{
    // Before the platform window exists there is no handle, and nothing is watched.
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
}

bool FormWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
        ApplyFrame();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose)
        ApplyFrame();
    return QWidget::eventFilter(watched, event);
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    closed_();
}

void FormWindow::ApplyFrame()
{
    // Set before the resize below, the flag also stops events that the resize causes from taking
    // the frame off twice.
    if (frameApplied_)
        return;
    // An outer size of 400 x 300 with a frame of 8 x 30 leaves 392 x 270 for the client area. No
    // difference leaves the flag clear, so a later event tries again.
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.width() > 0 || frame.height() > 0) {
        frameApplied_ = true;
        resize(outerSize_ - frame);
    }
}

QAccessibleInterface* FormWindow::CreateAccessible(const QString&, QObject* object)
{
    // Qt asks the factory about objects of other classes too; null leaves those to other
    // factories.
    auto* window = dynamic_cast<FormWindow*>(object);
    return window ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

void FreeAfterThisEvent(TComponent& form, QWidget* window)
{
    new FormRelease(form, window);
}
