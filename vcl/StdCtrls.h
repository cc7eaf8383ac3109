// Labels and push buttons.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Property.h"

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);
    static const TComponentClass Class;
    const TComponentClass& ClassType() const override { return Class; }

    String GetCaption() const;
    void SetCaption(const String& caption);
    TProperty<&TLabel::GetCaption, &TLabel::SetCaption> Caption{this};

    // The label's size follows its caption in its font, from its top left corner, so the
    // stored size is only the size it had where the form was designed.
    bool AutoSize = true;

    // The name of the control that this label labels, among its owner's components: a screen
    // reader reads the label with it. Any control can be labelled, a label too.
    String FocusControl;

    void Loaded() override;

private:
    void FitToCaption();
    void LabelFocusControl();
    bool loaded_ = false;
};

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);
    static const TComponentClass Class;
    const TComponentClass& ClassType() const override { return Class; }

    String GetCaption() const;
    void SetCaption(const String& caption);
    TProperty<&TButton::GetCaption, &TButton::SetCaption> Caption{this};

    TNotifyEvent OnClick;
};
