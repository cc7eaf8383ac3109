#include "vcl/accessibility/Announcements.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <utility>

namespace {

// A message for the screen reader to speak: a notification that shows once. Orca speaks a
// notification as it shows, whatever has the focus. Its parent is the window, for the screen
// reader to find its application; the window does not list it.
class Announcement : public QAccessibleInterface {
public:
    Announcement(QWidget* window, QString text) : window_(window), text_(std::move(text)) {}

    bool isValid() const override { return !window_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(window_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString text(QAccessible::Text type) const override { return type == QAccessible::Name ? text_ : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<QWidget> window_;
    QString text_;
};

// A window's latest announcements. The screen reader reads a text some time after it shows,
// and keys held down show one after another faster than it reads: the last 64 stay
// registered, so that none is gone before it is read. The window's child, they go with it.
class Announcements : public QObject {
public:
    explicit Announcements(QWidget* window) : QObject(window), window_(window) {}
    Announcements(const Announcements&) = delete;
    Announcements& operator=(const Announcements&) = delete;
    ~Announcements() override
    {
        for (QAccessible::Id id : shown_)
            QAccessible::deleteAccessibleInterface(id);
    }

    static Announcements& Of(QWidget* window)
    {
        for (QObject* child : window->children())
            if (auto* announcements = dynamic_cast<Announcements*>(child))
                return *announcements;
        return *new Announcements(window);
    }

    void Post(const QString& text)
    {
        constexpr std::size_t Kept = 64;
        if (shown_.size() == Kept) {
            QAccessible::deleteAccessibleInterface(shown_.front());
            shown_.pop_front();
        }
        auto* announcement = new Announcement(window_, text);
        shown_.push_back(QAccessible::registerAccessibleInterface(announcement));
        QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

private:
    QWidget* window_;
    std::deque<QAccessible::Id> shown_; // the newest last
};

// A control known as the status bar: named by the text it shows unless it has a name of its
// own; the labels that label it stay its labels.
class StatusBarAccessible : public QAccessibleWidget {
public:
    explicit StatusBarAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StatusBar) {}

    // Qt would name it by its label; the label stays a relation.
    QString text(QAccessible::Text type) const override
    {
        if (type != QAccessible::Name)
            return QAccessibleWidget::text(type);
        const QString own = widget()->accessibleName();
        return own.isEmpty() ? widget()->property("text").toString() : own;
    }
};

constexpr char StatusBarProperty[] = "vclStatusBar";

QAccessibleInterface* CreateStatusBarAccessible(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && widget->property(StatusBarProperty).toBool() ? new StatusBarAccessible(widget) : nullptr;
}

} // namespace

bool ScreenReaderListening()
{
    return QAccessible::isActive();
}

void AnnounceIn(QWidget* window, const QString& text)
{
    Announcements::Of(window).Post(text);
}

void MarkAsStatusBar(QWidget* widget)
{
    static const bool installed = (QAccessible::installFactory(&CreateStatusBarAccessible), true);
    static_cast<void>(installed);
    widget->setProperty(StatusBarProperty, true);
    // A text set earlier may have made its accessible already, in the role of its class.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget); made && made->role() != QAccessible::StatusBar)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
