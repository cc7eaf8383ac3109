/*
 * Keeps the tree of controls and the tree of Qt widgets in step. The setters for geometry and font
 * only store values; Loaded then settles which font applies and passes geometry, font and text
 * colour to the widget, while a hint goes to it at once. SetParent and the destructors share
 * parent_ and controls_: a control takes itself out of its parent's list, and a container frees
 * its children while its own list and widget still exist.
 */
#include "vcl/Controls.h"

#include "vcl/qt/ControlWidget.h"
#include "vcl/qt/QtConversions.h"

#include <QWidget>

#include <algorithm>

QWidget* WidgetOf(const TControl& control)
{
    return control.NativeWidget().Get();
}

TPropertiesOf<TControl> TControl::DescribedProperties()
{
    TPropertiesOf<TControl> list = {
        Property<TControl>("Left", [](TControl& c, const TDfmProperty& p) { c.left_ = AsInteger(p); }),
        Property<TControl>("Top", [](TControl& c, const TDfmProperty& p) { c.top_ = AsInteger(p); }),
        Property<TControl>("Width", [](TControl& c, const TDfmProperty& p) { c.width_ = AsNotNegative(p); }),
        Property<TControl>("Height", [](TControl& c, const TDfmProperty& p) { c.height_ = AsNotNegative(p); }),
        Property<TControl>("ParentFont", [](TControl& c, const TDfmProperty& p) { c.ParentFont = AsBoolean(p); }),
        Property<TControl>("Hint", [](TControl& c, const TDfmProperty& p) { c.Hint = AsString(p); }),
    };
    // A font setting of the control's own makes the font its own.
    for (const TFontProperty& font : TFont::Properties())
        list.push_back(Property<TControl>("Font." + String(font.Name),
                                          [read = font.Read](TControl& c, const TDfmProperty& p) {
                                              read(c.Font, p);
                                              c.ParentFont = false;
                                          }));
    return list;
}

TPropertiesOf<TWinControl> TWinControl::DescribedProperties()
{
    return {Property<TWinControl>("TabOrder", [](TWinControl& c, const TDfmProperty& p) { c.TabOrder = AsNotNegative(p); })};
}

TControl::TControl(TComponent* AOwner, std::unique_ptr<TControlWidget> widget)
    : TComponentClassOf(AOwner), widget_(std::move(widget))
{
}

TControl::~TControl()
{
    // The widget leaves its Qt parent as it is deleted.
    if (parent_)
        std::erase(parent_->controls_, this);
}

void TControl::DestroyWidget()
{
    widget_.reset();
}

void TControl::SetParent(TWinControl* parent)
{
    // Leaving the old list before joining the new one keeps a control listed once, even when it is
    // given the same parent again; it then moves to the end.
    if (parent_)
        std::erase(parent_->controls_, this);
    parent_ = parent;
    if (parent_)
        parent_->controls_.push_back(this);
    widget_->Get()->setParent(parent_ ? WidgetOf(parent_) : nullptr);
}

void TControl::SetHint(const String& hint)
{
    hint_ = hint;
    // Only the first bar splits: "Save|Store the game|now" gives "Save" and "Store the game|now".
    const std::size_t bar = hint.find('|');
    const String shortHint = bar == String::npos ? hint : hint.substr(0, bar);
    const String longHint = bar == String::npos ? hint : hint.substr(bar + 1);
    widget_->Get()->setAccessibleName(ToQString(shortHint));
    widget_->Get()->setAccessibleDescription(ToQString(longHint));
}

const TFont& TControl::EffectiveFont() const
{
    // Climbs until a control has ParentFont off or no parent. The result refers to that control's
    // own Font, so it must not outlive that control.
    return ParentFont && parent_ ? parent_->EffectiveFont() : Font;
}

void TControl::Loaded()
{
    ApplyGeometry(left_, top_, width_, height_);
    const TFont& font = EffectiveFont();
    widget_->Get()->setFont(ToQFont(font));
    QPalette palette = widget_->Get()->palette();
    const QColor textColor = ToQColor(font.Color);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, textColor);
    widget_->Get()->setPalette(palette);
}

void TControl::ApplyGeometry(int left, int top, int width, int height)
{
    // Controls stay where the description puts them, whatever the window's size.
    widget_->Get()->setGeometry(left, top, width, height);
}

TWinControl::~TWinControl()
{
    // This cannot wait for ~TControl: each child's destructor erases itself from controls_, which
    // is gone by then. If DestroyWidget has already emptied the list, nothing happens here.
    DestroyChildControls();
}

void TWinControl::DestroyWidget()
{
    DestroyChildControls();
    TControl::DestroyWidget();
}

void TWinControl::DestroyChildControls()
{
    while (!controls_.empty())
        controls_.back()->Free(); // its destructor takes it out of the list and its owner's
}
