// Visual controls: each is a real Qt widget at a fixed place on its parent.
#pragma once

#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/Property.h"

#include <memory>

class TControlWidget;
class TWinControl;

// A control owns its widget. Its parent shows it: the widget sits inside the parent's, and
// the parent destroys its child controls before its own widget, so Qt never deletes a
// control's widget.
class TControl : public TComponentClassOf<TControl, TComponent, "TControl"> {
public:
    ~TControl() override;
    // What a description can set; its setters reach the private geometry.
    static TPropertiesOf<TControl> DescribedProperties();

    // Every control carries its own font unless ParentFont takes its parent's.
    TFont Font;
    bool ParentFont = true;

    // "short|long": the short part names the control to a screen reader, the long part
    // describes it; without "|" the whole does both. No tooltip shows it.
    String GetHint() const { return hint_; }
    void SetHint(const String& hint);
    TProperty<&TControl::GetHint, &TControl::SetHint> Hint{this};

    // The widget that the user sees; the layer reaches it with WidgetOf (vcl/qt/ControlWidget.h).
    const TControlWidget& NativeWidget() const { return *widget_; }
    void SetParent(TWinControl* parent);

    void Loaded() override;

protected:
    TControl(TComponent* AOwner, std::unique_ptr<TControlWidget> widget);
    // For a control whose widget shows what the control's own members hold: the widget goes
    // before them. Nothing reaches the widget after it.
    void DestroyWidget();
    const TFont& EffectiveFont() const;
    virtual void ApplyGeometry(int left, int top, int width, int height);

private:
    std::unique_ptr<TControlWidget> widget_;
    TWinControl* parent_ = nullptr;
    String hint_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

// A control that holds other controls and can hold the keyboard focus, reached in TabOrder.
class TWinControl : public TComponentClassOf<TWinControl, TControl, "TWinControl"> {
public:
    // Destroys the child controls first: their widgets lie inside this one's.
    ~TWinControl() override;
    static TPropertiesOf<TWinControl> DescribedProperties();

    int TabOrder = -1;
    const std::vector<TControl*>& Controls() const { return controls_; }

protected:
    using TComponentClassOf::TComponentClassOf;
    // The child controls go first, as their widgets lie inside this one's.
    void DestroyWidget();

private:
    friend class TControl; // SetParent keeps the list
    void DestroyChildControls();
    std::vector<TControl*> controls_;
};
