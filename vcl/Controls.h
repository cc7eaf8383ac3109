// Visual controls: each is a real Qt widget at a fixed place on its form.
#pragma once

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

class QWidget;
class TWinControl;

class TControl : public TComponent {
public:
    ~TControl() override;

    // Every control carries its own font unless ParentFont takes its parent's.
    TFont Font;
    bool ParentFont = true;

    // The Qt widget that the user sees.
    QWidget* Widget() const;
    void SetParent(TWinControl* parent);

    void ReadProperty(const TDfmProperty& property, const THandlerLookup& handlers) override;
    void Loaded() override;

protected:
    // Takes ownership of widget.
    TControl(TComponent* AOwner, QWidget* widget);
    const TFont& EffectiveFont() const;
    virtual void ApplyGeometry(int left, int top, int width, int height);

private:
    QWidget* widget_;
    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

// A control that can hold the keyboard focus, reached in TabOrder.
class TWinControl : public TControl {
public:
    int TabOrder = -1;

    void ReadProperty(const TDfmProperty& property, const THandlerLookup& handlers) override;

protected:
    using TControl::TControl;
};
