#include "vcl/qt/QtApplication.h"

#include <cerrno> // program_invocation_short_name
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// What Qt says while the application starts: a platform it cannot start is reported as
// warnings of the platform's own categories (qt.qpa.*) with the reason, then a fatal message,
// and then Qt aborts. Other warnings may come first: of the locale, of the runtime folder.
struct TStartupMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
    bool FromPlatform() const { return Category.startsWith("qt.qpa"); }
};
std::vector<TStartupMessage>& StartupMessages()
{
    static std::vector<TStartupMessage> messages;
    return messages;
}

// Why the platform did not start: the first thing its own categories said, else the fatal
// message's first line.
QString PlatformFailure(const QString& fatal)
{
    for (const TStartupMessage& message : StartupMessages())
        if (message.FromPlatform())
            return message.Text;
    return fatal.section('\n', 0, 0);
}

// Qt's fatal message ends the start as one line on stderr, with the platform's reason, and an
// ordinary failure exit. What else Qt said is passed on first, as Qt would have written it.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        StartupMessages().push_back({type, QByteArray(context.category ? context.category : ""), message.trimmed()});
        return;
    }
    for (const TStartupMessage& other : StartupMessages())
        if (!other.FromPlatform()) {
            const QMessageLogContext otherContext(nullptr, 0, nullptr, other.Category.constData());
            std::fprintf(stderr, "%s\n", qFormatLogMessage(other.Type, otherContext, other.Text).toLocal8Bit().constData());
        }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    QString reason = PlatformFailure(message);
    if (reason.contains(QLatin1String("display"), Qt::CaseInsensitive))
        reason += QStringLiteral("; is DISPLAY or WAYLAND_DISPLAY set to a running display?");
    const QString available = QStringLiteral("Available platform plugins are: ");
    if (const qsizetype at = message.indexOf(available); at >= 0 && reason.contains(QLatin1String("Could not find")))
        reason += "; the platforms there are " + message.mid(at + available.size()).trimmed().chopped(1);
    std::fprintf(stderr, "%s: cannot open a window: Qt could not start its '%s' platform: %s\n",
                 ProgramName(), platform && *platform ? platform : "default", reason.toLocal8Bit().constData());
    std::_Exit(EXIT_FAILURE);
}

} // namespace

const char* ProgramName()
{
    return program_invocation_short_name;
}

std::unique_ptr<QApplication> StartQtApplication()
{
    static int argc = 1;
    static char* argv[] = {program_invocation_short_name, nullptr};
    // Qt 6.4 reads whether a screen reader runs once, when it finds the accessibility bus, and
    // a screen reader turned on later would never find the program (unless the bus is named on
    // the X screen). Always on, the program joins the bus at start as GTK programs do, once its
    // window has been drawn unless a screen reader runs (vcl/accessibility/JoinAfterFirstFrame.h);
    // Qt sends only the events that a client listens to.
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    // Qt started: what it said on the way goes where its messages go.
    for (const TStartupMessage& message : std::exchange(StartupMessages(), {}))
        qt_message_output(message.Type, QMessageLogContext(nullptr, 0, nullptr, message.Category.constData()),
                          message.Text);
    return application;
}
