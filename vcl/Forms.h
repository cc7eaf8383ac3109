// Forms, the members a form class makes known to its description, and the application.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Property.h"

#include <memory>
#include <variant>

class QApplication;

enum TPosition { poDesigned, poDefaultPosOnly };
enum TFormBorderStyle { bsSizeable, bsSingle };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize };
using TBorderIcons = TSet<TBorderIcon>;

// A field of a form class that the description fills with the object of the same name.
struct TPublishedField {
    String Name;
    std::string_view ClassName;
    // Stores the component in the field; false when it is of another class.
    std::function<bool(TComponent*)> Assign;
};

// A handler of a form class that the description binds to an event by name.
struct TPublishedHandler {
    String Name;
    std::variant<TNotifyEvent, TMouseEvent> Handler;
};

struct TPublishedMembers {
    String DescriptionFile; // the .dfm compiled into the program
    std::vector<TPublishedField> Fields;
    std::vector<TPublishedHandler> Handlers;
};

template <class T>
TPublishedField PublishedField(String name, T*& field)
{
    return {std::move(name), T::StaticClassName, [&field](TComponent* component) {
                field = dynamic_cast<T*>(component);
                return field != nullptr;
            }};
}

template <class F>
TPublishedHandler PublishedHandler(String name, F* form, void (F::*method)(TObject*))
{
    return {std::move(name), TNotifyEvent([form, method](TObject* Sender) { (form->*method)(Sender); })};
}

template <class F>
TPublishedHandler PublishedHandler(String name, F* form,
                                   void (F::*method)(TObject*, TMouseButton, TShiftState, int, int))
{
    return {std::move(name),
            TMouseEvent([form, method](TObject* Sender, TMouseButton Button, TShiftState Shift,
                                       int X, int Y) { (form->*method)(Sender, Button, Shift, X, Y); })};
}

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    String GetCaption() const;
    void SetCaption(const String& caption);
    TProperty<&TForm::GetCaption, &TForm::SetCaption> Caption{this};

    TColor Color = clBtnFace;
    TPosition Position = poDefaultPosOnly;
    TFormBorderStyle BorderStyle = bsSizeable;
    TBorderIcons BorderIcons{biSystemMenu, biMinimize, biMaximize};
    TNotifyEvent OnCreate;

    void Show();

    // The fields and handlers of the form class that its description names.
    virtual TPublishedMembers Published() = 0;

    void ReadProperty(const TDfmProperty& property, const THandlerLookup& handlers) override;
    void Loaded() override;

protected:
    void ApplyGeometry(int left, int top, int width, int height) override;

private:
    friend class TApplication;
    std::function<void()> clearReference_;
};

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;
    std::string_view ClassName() const override { return "TApplication"; }

    // Opens the connection to the display; without one, says so on stderr and exits.
    void Initialize();

    // Creates a form owned by the application, builds it from its description, stores it in
    // Reference, then fires its OnCreate. The first form created is the main form.
    template <class F>
    void CreateForm(F*& Reference)
    {
        F* form = new F(this);
        Reference = form;
        form->clearReference_ = [&Reference] { Reference = nullptr; };
        CreateFormContents(form);
    }

    // Shows the main form and handles events until it closes; then destroys every form.
    void Run();
    void ShowException(const std::exception& exception);
    TForm* MainForm() const { return mainForm_; }

    // Destroys every form and closes the display connection. Run ends with it.
    void Shutdown();

private:
    friend class TForm;
    void CreateFormContents(TForm* form);
    void FormDestroyed(TForm* form);

    std::unique_ptr<QApplication> qt_;
    TForm* mainForm_ = nullptr;
};

extern TApplication* const Application;
