#include "vcl/Controls.h"

#include "vcl/QtSupport.h"

#include <QPointer>
#include <QWidget>

TControl::TControl(TComponent* AOwner, QWidget* widget) : TComponent(AOwner), widget_(widget) {}

TControl::~TControl()
{
    delete widget_;
}

QWidget* TControl::Widget() const
{
    return widget_;
}

void TControl::SetParent(TWinControl* parent)
{
    parent_ = parent;
    widget_->setParent(parent ? parent->Widget() : nullptr);
}

void TControl::ReadProperty(const TDfmProperty& property, const THandlerLookup& handlers)
{
    const std::string_view name = property.Name;
    if (name == "Left") {
        left_ = AsInteger(property);
    } else if (name == "Top") {
        top_ = AsInteger(property);
    } else if (name == "Width" || name == "Height") {
        const int size = AsInteger(property);
        if (size < 0)
            throw EPropertyError("property '" + property.Name + "' must not be negative");
        (name == "Width" ? width_ : height_) = size;
    } else if (name.starts_with("Font.")) {
        Font.ReadProperty(property, name.substr(5));
        ParentFont = false;
    } else if (name == "ParentFont") {
        ParentFont = AsBoolean(property);
    } else {
        TComponent::ReadProperty(property, handlers);
    }
}

const TFont& TControl::EffectiveFont() const
{
    return ParentFont && parent_ ? parent_->EffectiveFont() : Font;
}

void TControl::Loaded()
{
    ApplyGeometry(left_, top_, width_, height_);
    const TFont& font = EffectiveFont();
    widget_->setFont(ToQFont(font));
    QPalette palette = widget_->palette();
    const QColor textColor = ToQColor(font.Color);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, textColor);
    widget_->setPalette(palette);
}

void TControl::ApplyGeometry(int left, int top, int width, int height)
{
    // Controls stay where the description puts them, whatever the window's size.
    widget_->setGeometry(left, top, width, height);
}

void TWinControl::ReadProperty(const TDfmProperty& property, const THandlerLookup& handlers)
{
    if (property.Name == "TabOrder") {
        TabOrder = AsInteger(property);
        if (TabOrder < 0)
            throw EPropertyError("TabOrder must not be negative");
    } else {
        TControl::ReadProperty(property, handlers);
    }
}
