// Forms and the application.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Property.h"

#include <memory>

enum TPosition { poDesigned, poDefaultPosOnly };
enum TFormBorderStyle { bsSizeable, bsSingle };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize };
using TBorderIcons = TSet<TBorderIcon>;

// A form: a top-level window whose controls its description gives. A form class is defined
// with TFormClassOf below.
class TForm : public TComponentClassOf<TForm, TWinControl, "TForm"> {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;
    static TPropertiesOf<TForm> DescribedProperties();
    static constexpr bool CreatedByDescription = false;

    String GetCaption() const;
    void SetCaption(const String& caption);
    TProperty<&TForm::GetCaption, &TForm::SetCaption> Caption{this};

    TColor Color = clBtnFace;
    TPosition Position = poDefaultPosOnly;
    TFormBorderStyle BorderStyle = bsSizeable;
    TBorderIcons BorderIcons{biSystemMenu, biMinimize, biMaximize};
    TNotifyEvent OnCreate;

    void Show();
    // Closes the window; closing the main form ends the application's Run.
    void Close();
    // Frees the form once the event being handled, with every handler that runs in it, is
    // done: a handler of the form's own can end it.
    void Release();

    // The name of the form's description compiled into the program.
    virtual std::string_view DescriptionResource() const = 0;
    // The fields and handlers of the form class that its description names.
    virtual TPublishedMembers Published() = 0;

    void Loaded() override;

protected:
    void ApplyGeometry(int left, int top, int width, int height) override;
};

// Defines form class Self, named Name, described by the description compiled in as Resource.
// Self lists the fields and handlers that the description names in
//     TPublishedMembers Published() override;
template <class Self, TClassName Name, TClassName Resource>
class TFormClassOf : public TComponentClassOf<Self, TForm, Name> {
public:
    std::string_view DescriptionResource() const final { return Resource.View(); }
    static TPropertiesOf<Self> DescribedProperties() { return {}; }

protected:
    using TComponentClassOf<Self, TForm, Name>::TComponentClassOf;
};

// The program's one application object. Qt runs from Initialize to Shutdown; a program that
// ends without Shutdown has it called as the program exits, before Qt's own statics go.
class TApplication : public TComponentClassOf<TApplication, TComponent, "TApplication"> {
public:
    TApplication();
    ~TApplication() override;
    static TPropertiesOf<TApplication> DescribedProperties() { return {}; }

    // Opens the connection to the display; without one, says so on stderr and exits.
    void Initialize();

    // The desktop's name for the program: its launcher's file name without ".desktop".
    String GetDesktopFileName() const;
    void SetDesktopFileName(const String& name);
    TProperty<&TApplication::GetDesktopFileName, &TApplication::SetDesktopFileName> DesktopFileName{this};
    // The folder of the program's resources holding its window icon, a PNG file per size.
    String GetIconResource() const { return iconResource_; }
    void SetIconResource(const String& folder);
    TProperty<&TApplication::GetIconResource, &TApplication::SetIconResource> IconResource{this};

    // Creates a form owned by the application, stores it in Reference, builds it from its
    // description, then fires its OnCreate. The first form created is the main form. When
    // that fails, the form is destroyed, Reference is null and the error is thrown on.
    template <class F>
    void CreateForm(F*& Reference)
    {
        static_assert(std::is_same_v<typename F::TClassSelf, F>, "a form class is defined with TFormClassOf");
        F* form = new F(this);
        Reference = form;
        try {
            LoadForm(*form);
        } catch (...) {
            Reference = nullptr;
            form->Free();
            throw;
        }
    }

    // Shows the main form and handles events until it closes; then destroys every form.
    void Run();
    void ShowException(const std::exception& exception);
    TForm* MainForm() const { return mainForm_; }

    // Destroys every form and closes the display connection. Run ends with it.
    void Shutdown();

private:
    friend class TForm;
    void LoadForm(TForm& form);
    void FormDestroyed(TForm* form);

    struct TPlatform; // Qt's application object
    std::unique_ptr<TPlatform> platform_;
    TForm* mainForm_ = nullptr;
    String iconResource_;
};

extern TApplication* const Application;
