#include "vcl/accessibility/JoinAfterFirstFrame.h"

#include <QAccessible>
#include <QApplication>
#include <QByteArray>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusArgument>
#include <QEvent>
#include <QFocusEvent>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <chrono>
#include <utility>

namespace {

// The slots of the bridge's connection object that take the answer and its error (Qt 6.4 and
// 6.8). Qt's private choices: where they change, the object is not found, and Qt joins when its
// answer comes in, as it would without this.
const char* const AnswerSlot = "connectA11yBus";
const char* const ErrorSlot = "dbusError";

bool IsBridgeConnection(const QObject& object)
{
    const QMetaObject& meta = *object.metaObject();
    return meta.indexOfSlot(QByteArray(AnswerSlot) + "(QString)") >= 0
           && meta.indexOfSlot(QByteArray(ErrorSlot) + "(QDBusError)") >= 0;
}

// The accessibility bus's launcher on the session bus, which gives the bus's address and says
// whether an assistive technology is on.
QDBusMessage AskLauncher(const QString& interface, const QString& method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), interface,
                                          method);
}

// How long the session bus's launcher of the accessibility bus may take to say whether an
// assistive technology is on; it has just answered the bridge, so it runs.
constexpr int StatusTimeoutMs = 1000;

// Whether the session says that an assistive technology is on: a screen reader sets IsEnabled
// as it starts (Orca 43 and 48 do), a desktop's accessibility setting sets it too. An answer that
// is missing or not the bus launcher's two booleans counts as on: the program then joins as Qt
// would, which costs a frame's worth of instructions and never a screen reader its program.
bool AssistiveTechnologyOn()
{
    QDBusMessage question = AskLauncher(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    question << QStringLiteral("org.a11y.Status");
    const QDBusMessage answer = QDBusConnection::sessionBus().call(question, QDBus::Block, StatusTimeoutMs);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.signature() != QLatin1String("a{sv}"))
        return true;
    const QVariantMap status = qdbus_cast<QVariantMap>(answer.arguments().constFirst());
    const QVariant enabled = status.value(QStringLiteral("IsEnabled"));
    const QVariant screenReader = status.value(QStringLiteral("ScreenReaderEnabled"));
    if (enabled.metaType() != QMetaType::fromType<bool>() || screenReader.metaType() != QMetaType::fromType<bool>())
        return true;
    return enabled.toBool() || screenReader.toBool();
}

// A window that is never exposed (started minimised) still joins, this long after the start.
constexpr std::chrono::seconds LatestJoin{30};

// Qt sends nothing over the bus before it has joined, and the window may have been activated and
// have given the focus by then: a screen reader that runs already hears of both as Qt joins, as
// it would have at start. The focus widget takes its focus again, to tell what it tells as it
// comes (the board, its current cell), as when the window is activated anew.
void TellActivationAndFocus()
{
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return; // its activation is still to come, and is told
    QAccessible::State active;
    active.active = true;
    QAccessibleStateChangeEvent activated(window, active);
    QAccessible::updateAccessibility(&activated);
    if (QWidget* focus = QApplication::focusWidget()) {
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(focus, &in);
        QAccessibleEvent focused(focus, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    }
}

// Watches the application's events until the first exposure of a window: the answer to the
// bridge's question, delivered to its connection object as a queued call, is dropped then. Qt
// draws and flushes an exposed window before it returns to the event loop, where the posted
// question runs.
class JoinAfterFirstFrame final : public QObject {
public:
    JoinAfterFirstFrame() : QObject(QCoreApplication::instance())
    {
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(LatestJoin, this, &JoinAfterFirstFrame::Ask);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall && !held_ && IsBridgeConnection(*watched)) {
            // With a screen reader running, the program joins as bare Qt does, before its first
            // frame, and the screen reader hears the window's activation and focus as they come.
            if (AssistiveTechnologyOn()) {
                Ask(); // with nothing held, it only stops watching
                return false;
            }
            held_ = watched;
            return true;
        }
        if (event->type() == QEvent::Expose && watched->isWindowType() && !exposed_) {
            exposed_ = true;
            QMetaObject::invokeMethod(this, &JoinAfterFirstFrame::Ask, Qt::QueuedConnection);
        }
        return false;
    }

private:
    // Qt's own question again; its answer goes to Qt's slot, and what Qt could not tell is told
    // right after, before any other event.
    void Ask()
    {
        if (std::exchange(asked_, true))
            return;
        QCoreApplication::instance()->removeEventFilter(this);
        if (!held_) {
            deleteLater();
            return;
        }
        const QDBusMessage question = AskLauncher(QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        auto* answer = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(question), this);
        connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
            const QDBusPendingReply<QString> reply = *call;
            if (held_ && reply.isError()) {
                QMetaObject::invokeMethod(held_, ErrorSlot, Q_ARG(QDBusError, reply.error()));
            } else if (held_) {
                const bool before = QAccessible::isActive();
                // What the focus widget has still to do as its focus came is done first, unheard,
                // so that it is done once, heard, as the focus is told again.
                if (QWidget* focus = QApplication::focusWidget(); focus && !before)
                    QCoreApplication::sendPostedEvents(focus, QEvent::MetaCall);
                QMetaObject::invokeMethod(held_, AnswerSlot, Q_ARG(QString, reply.value()));
                if (!before && QAccessible::isActive())
                    TellActivationAndFocus();
            }
            deleteLater();
        });
    }

    QPointer<QObject> held_;
    bool exposed_ = false, asked_ = false;
};

} // namespace

void JoinAccessibilityBusAfterFirstFrame()
{
    new JoinAfterFirstFrame; // owned by the application, it deletes itself once it has asked
}
