// The standard controls: labels, and buttons on a common base.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Property.h"

class TLabel : public TComponentClassOf<TLabel, TControl, "TLabel"> {
public:
    explicit TLabel(TComponent* AOwner);
    static TPropertiesOf<TLabel> DescribedProperties();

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
};

// A control that the user clicks, with a caption: the base of push buttons and check boxes.
// Its widget is one of Qt's buttons, which draws its caption as the design measures it.
class TButtonControl : public TComponentClassOf<TButtonControl, TWinControl, "TButtonControl"> {
public:
    static TPropertiesOf<TButtonControl> DescribedProperties();

    String GetCaption() const;
    void SetCaption(const String& caption);
    TProperty<&TButtonControl::GetCaption, &TButtonControl::SetCaption> Caption{this};

    // Fires when the user clicks the control, by the mouse or the keyboard.
    TNotifyEvent OnClick;

protected:
    // button holds a QAbstractButton.
    TButtonControl(TComponent* AOwner, std::unique_ptr<TControlWidget> button);
};

class TButton : public TComponentClassOf<TButton, TButtonControl, "TButton"> {
public:
    explicit TButton(TComponent* AOwner);
    static TPropertiesOf<TButton> DescribedProperties() { return {}; }
};
