#include "vcl/StdCtrls.h"

#include "vcl/qt/ControlWidget.h"
#include "vcl/qt/DesignText.h"
#include "vcl/qt/QtConversions.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// A caption drawn as the design measured it: its baseline the font's Windows ascent below
// the top, its natural height that ascent and descent. A QLabel still, so that screen readers
// know it as one.
class CaptionLabel : public QLabel {
public:
    CaptionLabel()
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(false);
    }

    QSize sizeHint() const override
    {
        const DesignText& caption = Caption();
        return {caption.Width(text()), caption.Metrics().Height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        const DesignText& caption = Caption();
        caption.Draw(painter, QPointF(0, caption.Metrics().Ascent), text());
    }

private:
    const DesignText& Caption() const { return caption_.For(font()); }
    mutable DesignTextCache caption_;
};

// A push button whose caption is drawn as the design measures it, and that Enter clicks when
// it has the focus, as Space does.
class PushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // The style draws the button without its caption, which is then drawn centred.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);

        const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        const DesignText& text = caption_.For(font());
        QPointF origin = text.CentredOrigin(contents, caption);
        if (isDown())
            origin += QPointF(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                              style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
        painter.setPen(palette().color(QPalette::ButtonText));
        text.Draw(painter, origin, caption);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && event->modifiers() == Qt::NoModifier && !event->isAutoRepeat()) {
            animateClick();
            return;
        }
        QPushButton::keyPressEvent(event);
    }

private:
    DesignTextCache caption_;
};

} // namespace

TPropertiesOf<TLabel> TLabel::DescribedProperties()
{
    return {Property<TLabel>("Caption", [](TLabel& c, const TDfmProperty& p) { c.Caption = AsString(p); }),
            Property<TLabel>("AutoSize", [](TLabel& c, const TDfmProperty& p) { c.AutoSize = AsBoolean(p); }),
            Property<TLabel>("FocusControl",
                             [](TLabel& c, const TDfmProperty& p) { c.FocusControl = AsIdentifier(p); })};
}

TPropertiesOf<TButtonControl> TButtonControl::DescribedProperties()
{
    return {Property<TButtonControl>("Caption", [](TButtonControl& c, const TDfmProperty& p) { c.Caption = AsString(p); }),
            EventProperty("OnClick", &TButtonControl::OnClick)};
}

TLabel::TLabel(TComponent* AOwner) : TComponentClassOf(AOwner, OwnWidget(std::make_unique<CaptionLabel>())) {}

String TLabel::GetCaption() const
{
    return FromQString(static_cast<QLabel*>(WidgetOf(this))->text());
}

void TLabel::SetCaption(const String& caption)
{
    static_cast<QLabel*>(WidgetOf(this))->setText(ToQString(caption));
    FitToCaption();
}

void TLabel::Loaded()
{
    TControl::Loaded();
    FitToCaption();
    LabelFocusControl();
}

void TLabel::LabelFocusControl()
{
    if (FocusControl.empty())
        return;
    auto* control = dynamic_cast<TControl*>(Owner() ? Owner()->FindComponent(FocusControl) : nullptr);
    if (!control)
        throw EPropertyError("FocusControl names no control: " + FocusControl);
    // Qt relates a label to its buddy for screen readers, and forgets a buddy destroyed first.
    static_cast<QLabel*>(WidgetOf(this))->setBuddy(WidgetOf(control));
}

void TLabel::FitToCaption()
{
    // Measuring before the description has set the font would load a font for nothing.
    if (AutoSize && !ComponentState().Contains(csLoading))
        WidgetOf(this)->resize(WidgetOf(this)->sizeHint());
}

TButtonControl::TButtonControl(TComponent* AOwner, std::unique_ptr<TControlWidget> button)
    : TComponentClassOf(AOwner, std::move(button))
{
    QObject::connect(static_cast<QAbstractButton*>(WidgetOf(this)), &QAbstractButton::clicked, [this] {
        if (OnClick)
            RunHandler([this] { OnClick(this); });
    });
}

String TButtonControl::GetCaption() const
{
    return FromQString(static_cast<QAbstractButton*>(WidgetOf(this))->text());
}

void TButtonControl::SetCaption(const String& caption)
{
    static_cast<QAbstractButton*>(WidgetOf(this))->setText(ToQString(caption));
}

TButton::TButton(TComponent* AOwner) : TComponentClassOf(AOwner, OwnWidget(std::make_unique<PushButton>())) {}
