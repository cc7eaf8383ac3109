#include "vcl/StdCtrls.h"

#include "vcl/DesignMetrics.h"
#include "vcl/QtSupport.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <optional>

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

    QSize sizeHint() const override { return {DesignWidthOf(font(), text()), Metrics().Height()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(QPointF(0, Metrics().Ascent), text());
    }

    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange)
            metrics_.reset();
        QLabel::changeEvent(event);
    }

private:
    const DesignMetrics& Metrics() const
    {
        if (!metrics_)
            metrics_ = DesignMetricsOf(font()); // reads the font's tables: once per font
        return *metrics_;
    }

    mutable std::optional<DesignMetrics> metrics_;
};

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

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, std::make_unique<CaptionLabel>()) {}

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
