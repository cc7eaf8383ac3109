#include "vcl/StdCtrls.h"

#include "vcl/QtSupport.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

std::unique_ptr<QWidget> NewLabel()
{
    auto label = std::make_unique<QLabel>();
    // Captions are plain text drawn from the top left, as the description places them.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(false);
    return label;
}

// A push button that Enter clicks when it has the focus, as Space does.
class PushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && event->modifiers() == Qt::NoModifier && !event->isAutoRepeat()) {
            animateClick();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

} // namespace

const TComponentClass TLabel::Class{
    "TLabel", &TControl::Class, &NewComponent<TLabel>,
    {Property<TLabel>("Caption", [](TLabel& c, const TDfmProperty& p) { c.Caption = AsString(p); }),
     Property<TLabel>("AutoSize", [](TLabel& c, const TDfmProperty& p) { c.AutoSize = AsBoolean(p); })}};

const TComponentClass TButton::Class{
    "TButton", &TWinControl::Class, &NewComponent<TButton>,
    {Property<TButton>("Caption", [](TButton& c, const TDfmProperty& p) { c.Caption = AsString(p); }),
     EventProperty("OnClick", &TButton::OnClick)}};

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, NewLabel()) {}

String TLabel::GetCaption() const
{
    return FromQString(static_cast<QLabel*>(Widget())->text());
}

void TLabel::SetCaption(const String& caption)
{
    static_cast<QLabel*>(Widget())->setText(ToQString(caption));
    FitToCaption();
}

void TLabel::Loaded()
{
    TControl::Loaded();
    loaded_ = true;
    FitToCaption();
}

void TLabel::FitToCaption()
{
    // Measuring before the description has set the font would load a font for nothing.
    if (AutoSize && loaded_)
        Widget()->resize(Widget()->sizeHint());
}

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<PushButton>())
{
    QObject::connect(static_cast<QPushButton*>(Widget()), &QPushButton::clicked, [this] {
        if (OnClick)
            RunHandler([this] { OnClick(this); });
    });
}

String TButton::GetCaption() const
{
    return FromQString(static_cast<QPushButton*>(Widget())->text());
}

void TButton::SetCaption(const String& caption)
{
    static_cast<QPushButton*>(Widget())->setText(ToQString(caption));
}
