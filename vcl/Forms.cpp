/*
 * Implements forms as Qt top-level windows, and the application object that runs them.
 * TApplication starts Qt in Initialize, builds a form through LoadForm and the form reader, runs
 * the event loop in Run and takes everything down in Shutdown. ApplyGeometry and Loaded carry the
 * settings stored in a form over to its window. mainForm_ ties the two classes together: the first
 * form loaded sets it, closing that form's window quits the loop, and the form's destructor clears
 * it.
 */
#include "vcl/Forms.h"

#include "vcl/FormReader.h"
#include "vcl/accessibility/BusGuard.h"
#include "vcl/accessibility/JoinAfterFirstFrame.h"
#include "vcl/qt/ApplicationIcon.h"
#include "vcl/qt/ControlWidget.h"
#include "vcl/qt/FontRegistry.h"
#include "vcl/qt/FormWindow.h"
#include "vcl/qt/QtApplication.h"
#include "vcl/qt/QtConversions.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr TEnumName<TPosition> PositionNames[] = {
    {"poDesigned", poDesigned}, {"poDefaultPosOnly", poDefaultPosOnly}};
constexpr TEnumName<TFormBorderStyle> BorderStyleNames[] = {
    {"bsSizeable", bsSizeable}, {"bsSingle", bsSingle}};
constexpr TEnumName<TBorderIcon> BorderIconNames[] = {
    {"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize}, {"biMaximize", biMaximize}};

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

// Caption goes to the window at once. Color, Position and the border settings are just stored here
// and take effect in ApplyGeometry or Loaded.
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

// Defined here so that the header needs no Qt type. The destructor of TApplication is defaulted
// below this definition because unique_ptr must see the complete type to delete it.
struct TApplication::TPlatform {
    explicit TPlatform(std::unique_ptr<QApplication> qt) : Qt(std::move(qt)) {}
    std::unique_ptr<QApplication> Qt;
};

// The callback compares when it is called, not now: LoadForm makes a form the main form after it
// has been constructed.
TForm::TForm(TComponent* AOwner)
    : TComponentClassOf(AOwner, OwnWidget(std::make_unique<FormWindow>([this] {
                            // The main form's closing ends Run.
                            if (Application->MainForm() == this)
                                QCoreApplication::quit();
                        })))
{
}

TForm::~TForm()
{
    // Keeps MainForm() from returning a form that is gone.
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
    // Qt creates the native window at the latest when the widget is shown, so the watch starts
    // after show.
    window->WatchPlatformWindow();
}

void TForm::Close()
{
    WidgetOf(this)->close();
}

void TForm::Release()
{
    FreeAfterThisEvent(*this, WidgetOf(this));
}

// With poDefaultPosOnly, left and top are ignored and the window is placed by the desktop.
// Position and BorderStyle are read at this moment, so they have to be set before the geometry is
// applied.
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

    // CustomizeWindowHint switches off Qt's default decorations, so each button has to be asked
    // for. With bsSingle a window gets no maximise button even if biMaximize is set, as its size
    // is fixed.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (BorderIcons.Contains(biSystemMenu))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (BorderIcons.Contains(biMinimize))
        flags |= Qt::WindowMinimizeButtonHint;
    if (BorderIcons.Contains(biMaximize) && BorderStyle == bsSizeable)
        flags |= Qt::WindowMaximizeButtonHint;
    // setWindowFlags hides a window that is showing. Loaded is called while the form is being
    // read, before Run shows the main form.
    window->setWindowFlags(flags);

    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, ToQColor(Color));
    window->setPalette(palette);
    window->setAutoFillBackground(true);

    // Keyboard focus moves through the controls in TabOrder.
    std::vector<TWinControl*> stops;
    // A control with a negative TabOrder is left out of the chain built here.
    for (TControl* child : Controls())
        if (auto* control = dynamic_cast<TWinControl*>(child); control && control->TabOrder >= 0)
            stops.push_back(control);
    // Stable, so controls with equal TabOrder keep their order in Controls(): A with 2, B with 0
    // and C with 2 become B, A, C. The loop then links neighbours, B to A and A to C.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->TabOrder < b->TabOrder; });
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(WidgetOf(stops[i - 1]), WidgetOf(stops[i]));
    // While the window is not yet shown, Qt just remembers this widget and gives it the focus when
    // the window becomes active.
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
    // A second call does nothing while Qt runs; after Shutdown, a call starts Qt anew.
    if (platform_)
        return;
    platform_ = std::make_unique<TPlatform>(StartQtApplication());
    static thread_local const TShutdownAtExit shutdownAtExit;
    // The main form's closing ends Run, not the last window's.
    QApplication::setQuitOnLastWindowClosed(false);
    GuardAccessibilityBus();
    JoinAccessibilityBusAfterFirstFrame();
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
    // Set before reading, so that Loaded and OnCreate can already ask for MainForm(). If reading
    // throws, CreateForm frees the form and its destructor clears this again, which lets the next
    // form take the place.
    if (!mainForm_)
        mainForm_ = &form;
    ReadFormResource(form, form.DescriptionResource(), form.Published());
    if (form.OnCreate)
        form.OnCreate(&form);
}

void TApplication::Run()
{
    // Without a main form nothing would end the event loop, so it is not started.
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
    // The order matters: Qt's widgets have to be destroyed while the QApplication still exists, so
    // it goes last.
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

// Constant-initialised with an address, so static constructors in other units never see it null,
// though the object itself may not be constructed yet at that time.
TApplication* const Application = &TheApplication;
