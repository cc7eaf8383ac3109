#include "vcl/Forms.h"

#include "vcl/AccessibilityBusGuard.h"
#include "vcl/ApplicationIcon.h"
#include "vcl/ControlWidget.h"
#include "vcl/FontRegistry.h"
#include "vcl/FormReader.h"
#include "vcl/QtSupport.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QWindow>
#include <QWidget>

#include <algorithm>
#include <cerrno> // program_invocation_short_name
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The top-level window of a form. Screen readers know it as a frame, named by its title.
class FormWindow : public QWidget {
public:
    explicit FormWindow(TForm* form) : form_(form)
    {
        static const bool accessible = (QAccessible::installFactory(&CreateAccessible), true);
        static_cast<void>(accessible);
    }

    // The size the description gives includes the window frame, where the window system
    // draws one; the frame is known only once the window is mapped.
    void SetOuterSize(QSize size)
    {
        outerSize_ = size;
        frameApplied_ = false;
        resize(size);
    }

    // The platform window exists once the form is shown; its exposure is the first moment
    // the frame (a window manager's, or Wayland's client-side decoration) is surely known.
    void WatchPlatformWindow()
    {
        if (QWindow* window = windowHandle())
            window->installEventFilter(this);
    }

protected:
    bool event(QEvent* event) override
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

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose)
            ApplyFrame();
        return QWidget::eventFilter(watched, event);
    }

    static QAccessibleInterface* CreateAccessible(const QString&, QObject* object)
    {
        auto* window = dynamic_cast<FormWindow*>(object);
        return window ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
    }

    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        if (Application->MainForm() == form_)
            QCoreApplication::quit();
    }

private:
    void ApplyFrame()
    {
        if (frameApplied_)
            return;
        const QSize frame = frameGeometry().size() - geometry().size();
        if (frame.width() > 0 || frame.height() > 0) {
            frameApplied_ = true;
            resize(outerSize_ - frame);
        }
    }

    TForm* form_;
    QSize outerSize_;
    bool frameApplied_ = false;
};

// Frees its form when Qt's deferred deletion reaches it; deleted first with the form's window,
// it does nothing.
class FormRelease : public QObject {
public:
    explicit FormRelease(TForm* form) : QObject(WidgetOf(form)), form_(form) { deleteLater(); }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::DeferredDelete)
            return QObject::event(event);
        TForm* form = form_;
        delete this; // as Qt's own deferred deletion does, before the window goes with the form
        form->Free();
        return true;
    }

private:
    TForm* form_;
};

constexpr TEnumName<TPosition> PositionNames[] = {
    {"poDesigned", poDesigned}, {"poDefaultPosOnly", poDefaultPosOnly}};
constexpr TEnumName<TFormBorderStyle> BorderStyleNames[] = {
    {"bsSizeable", bsSizeable}, {"bsSingle", bsSingle}};
constexpr TEnumName<TBorderIcon> BorderIconNames[] = {
    {"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize}, {"biMaximize", biMaximize}};

const char* ProgramName()
{
    return program_invocation_short_name;
}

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

void ReportException(const std::exception& exception)
{
    Application->ShowException(exception);
}

// Ends Qt in a program that ends without Shutdown. The main thread's thread-local objects go
// as main returns or exit() is called, before any static object, so Qt still has its own.
struct TShutdownAtExit {
    TShutdownAtExit() = default;
    TShutdownAtExit(const TShutdownAtExit&) = delete;
    TShutdownAtExit& operator=(const TShutdownAtExit&) = delete;
    ~TShutdownAtExit() { Application->Shutdown(); }
};

} // namespace

TPropertiesOf<TForm> TForm::DescribedProperties()
{
    return {Property<TForm>("Caption", [](TForm& f, const TDfmProperty& p) { f.Caption = AsString(p); }),
            Property<TForm>("Color", [](TForm& f, const TDfmProperty& p) { f.Color = AsColor(p); }),
            Property<TForm>("Position", [](TForm& f, const TDfmProperty& p) { f.Position = AsEnum(p, PositionNames); }),
            Property<TForm>("BorderStyle",
                            [](TForm& f, const TDfmProperty& p) { f.BorderStyle = AsEnum(p, BorderStyleNames); }),
            Property<TForm>("BorderIcons", [](TForm& f, const TDfmProperty& p) {
                f.BorderIcons = AsEnumSet<TBorderIcons>(p, BorderIconNames);
            }),
            EventProperty("OnCreate", &TForm::OnCreate),
            // A form is the top of its window: it has no parent font, and takes no part in a tab order.
            HiddenProperty("TabOrder"), HiddenProperty("ParentFont")};
}

struct TApplication::TPlatform {
    TPlatform(int& argc, char** argv) : Qt(argc, argv) {}
    QApplication Qt;
};

TForm::TForm(TComponent* AOwner) : TComponentClassOf(AOwner, OwnWidget(std::make_unique<FormWindow>(this))) {}

TForm::~TForm()
{
    Application->FormDestroyed(this);
}

String TForm::GetCaption() const
{
    return FromQString(WidgetOf(this)->windowTitle());
}

void TForm::SetCaption(const String& caption)
{
    WidgetOf(this)->setWindowTitle(ToQString(caption));
}

void TForm::Show()
{
    auto* window = static_cast<FormWindow*>(WidgetOf(this));
    window->show();
    window->WatchPlatformWindow();
}

void TForm::Close()
{
    WidgetOf(this)->close();
}

void TForm::Release()
{
    new FormRelease(this);
}

void TForm::ApplyGeometry(int left, int top, int width, int height)
{
    auto* window = static_cast<FormWindow*>(WidgetOf(this));
    if (Position == poDesigned)
        window->move(left, top);
    window->SetOuterSize(QSize(width, height));
    if (BorderStyle == bsSingle)
        window->setFixedSize(width, height);
}

void TForm::Loaded()
{
    TWinControl::Loaded();
    QWidget* window = WidgetOf(this);

    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (BorderIcons.Contains(biSystemMenu))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (BorderIcons.Contains(biMinimize))
        flags |= Qt::WindowMinimizeButtonHint;
    if (BorderIcons.Contains(biMaximize) && BorderStyle == bsSizeable)
        flags |= Qt::WindowMaximizeButtonHint;
    window->setWindowFlags(flags);

    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, ToQColor(Color));
    window->setPalette(palette);
    window->setAutoFillBackground(true);

    // Keyboard focus moves through the controls in TabOrder.
    std::vector<TWinControl*> stops;
    for (TControl* child : Controls())
        if (auto* control = dynamic_cast<TWinControl*>(child); control && control->TabOrder >= 0)
            stops.push_back(control);
    std::stable_sort(stops.begin(), stops.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->TabOrder < b->TabOrder; });
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(WidgetOf(stops[i - 1]), WidgetOf(stops[i]));
    if (!stops.empty())
        WidgetOf(stops.front())->setFocus(Qt::OtherFocusReason);
}

TApplication::TApplication() : TComponentClassOf(nullptr)
{
    ApplicationHandleException = &ReportException;
}

TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    if (platform_)
        return;
    static int argc = 1;
    static char* argv[] = {program_invocation_short_name, nullptr};
    // Qt 6.4 reads whether a screen reader runs once, when it finds the accessibility bus, and
    // a screen reader turned on later would never find the program (unless the bus is named on
    // the X screen). Always on, the program joins the bus at start as GTK programs do; Qt
    // sends only the events that a client listens to.
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
    platform_ = std::make_unique<TPlatform>(argc, argv);
    qInstallMessageHandler(previous);
    // Qt started: what it said on the way goes where its messages go.
    for (const TStartupMessage& message : std::exchange(StartupMessages(), {}))
        qt_message_output(message.Type, QMessageLogContext(nullptr, 0, nullptr, message.Category.constData()),
                          message.Text);
    static thread_local const TShutdownAtExit shutdownAtExit;
    // The main form's closing ends Run, not the last window's.
    QApplication::setQuitOnLastWindowClosed(false);
    GuardAccessibilityBus();
    RegisterMissingFonts();
}

String TApplication::GetDesktopFileName() const
{
    return FromQString(QGuiApplication::desktopFileName());
}

void TApplication::SetDesktopFileName(const String& name)
{
    QGuiApplication::setDesktopFileName(ToQString(name));
}

void TApplication::SetIconResource(const String& folder)
{
    iconResource_ = folder;
    SetIconAfterFirstFrame(ToQString(folder));
}

void TApplication::LoadForm(TForm& form)
{
    if (!mainForm_)
        mainForm_ = &form;
    ReadFormResource(form, form.DescriptionResource(), form.Published());
    if (form.OnCreate)
        form.OnCreate(&form);
}

void TApplication::Run()
{
    if (mainForm_) {
        mainForm_->Show();
        QApplication::exec();
    }
    Shutdown();
}

void TApplication::ShowException(const std::exception& exception)
{
    std::fprintf(stderr, "%s: %s\n", ProgramName(), exception.what());
}

void TApplication::Shutdown()
{
    DestroyComponents();
    ForgetRegisteredFonts();
    platform_.reset();
}

void TApplication::FormDestroyed(TForm* form)
{
    if (mainForm_ == form)
        mainForm_ = nullptr;
}

namespace {
// Constructed before main and destroyed after it, but Qt lives only from Initialize to
// Shutdown.
TApplication TheApplication;
}

TApplication* const Application = &TheApplication;
