#include "vcl/Forms.h"

#include "vcl/FontRegistry.h"
#include "vcl/FormReader.h"
#include "vcl/QtSupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDirIterator>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QWindow>
#include <QWidget>

#include <algorithm>
#include <cerrno> // program_invocation_short_name
#include <cstdio>
#include <cstdlib>

namespace {

// The top-level window of a form.
class FormWindow : public QWidget {
public:
    explicit FormWindow(TForm* form) : form_(form) {}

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

// Qt reports a display it cannot reach as a fatal message and then aborts. While the
// application starts, that becomes one line on stderr and an ordinary failure exit.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type != QtFatalMsg)
        return; // the fatal message that follows says all that matters
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::fprintf(stderr,
                 "%s: cannot open a window: Qt could not start its '%s' platform; is DISPLAY or "
                 "WAYLAND_DISPLAY set to a running display?\n",
                 ProgramName(), platform && *platform ? platform : "default");
    std::_Exit(EXIT_FAILURE);
}

// The program's icon, compiled in under :/application/icons in every size it comes in. They
// are read as PNG without format detection, which would load every image format plugin.
QIcon ApplicationIcon()
{
    QIcon icon;
    QDirIterator files(QStringLiteral(":/application/icons"), {QStringLiteral("*.png")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QImageReader reader(files.next(), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

} // namespace

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner, new FormWindow(this)) {}

TForm::~TForm()
{
    // The controls' widgets are children of the window: they go first.
    DestroyComponents();
    if (clearReference_)
        clearReference_();
    Application->FormDestroyed(this);
}

String TForm::GetCaption() const
{
    return FromQString(Widget()->windowTitle());
}

void TForm::SetCaption(const String& caption)
{
    Widget()->setWindowTitle(ToQString(caption));
}

void TForm::Show()
{
    auto* window = static_cast<FormWindow*>(Widget());
    window->show();
    window->WatchPlatformWindow();
}

void TForm::ReadProperty(const TDfmProperty& property, const THandlerLookup& handlers)
{
    const std::string_view name = property.Name;
    if (name == "Caption")
        Caption = AsString(property);
    else if (name == "Color")
        Color = AsColor(property);
    else if (name == "Position")
        Position = AsEnum(property, PositionNames);
    else if (name == "BorderStyle")
        BorderStyle = AsEnum(property, BorderStyleNames);
    else if (name == "BorderIcons")
        BorderIcons = AsEnumSet<TBorderIcons>(property, BorderIconNames);
    else if (name == "OnCreate")
        OnCreate = handlers.NotifyEvent(property);
    else if (name == "TabOrder" || name == "ParentFont")
        TComponent::ReadProperty(property, handlers); // a form has neither
    else
        TWinControl::ReadProperty(property, handlers);
}

void TForm::ApplyGeometry(int left, int top, int width, int height)
{
    auto* window = static_cast<FormWindow*>(Widget());
    if (Position == poDesigned)
        window->move(left, top);
    window->SetOuterSize(QSize(width, height));
    if (BorderStyle == bsSingle)
        window->setFixedSize(width, height);
}

void TForm::Loaded()
{
    TWinControl::Loaded();
    QWidget* window = Widget();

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
    for (TComponent* component : Components())
        if (auto* control = dynamic_cast<TWinControl*>(component); control && control->TabOrder >= 0)
            stops.push_back(control);
    std::stable_sort(stops.begin(), stops.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->TabOrder < b->TabOrder; });
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1]->Widget(), stops[i]->Widget());
    if (!stops.empty())
        stops.front()->Widget()->setFocus(Qt::OtherFocusReason);
}

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    if (qt_)
        return;
    static int argc = 1;
    static char* argv[] = {program_invocation_short_name, nullptr};
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
    qt_ = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    // The main form's closing ends Run, not the last window's.
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(QStringLiteral(VCL_DESKTOP_FILE_NAME));
    QApplication::setWindowIcon(ApplicationIcon());
    RegisterMissingFonts();
}

void TApplication::CreateFormContents(TForm* form)
{
    if (!mainForm_)
        mainForm_ = form;
    try {
        ReadFormResource(*form, form->Published());
        if (form->OnCreate)
            form->OnCreate(form);
    } catch (...) {
        delete form;
        throw;
    }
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
    qt_.reset();
}

void TApplication::FormDestroyed(TForm* form)
{
    if (mainForm_ == form)
        mainForm_ = nullptr;
}

namespace {
TApplication TheApplication;
}

TApplication* const Application = &TheApplication;
