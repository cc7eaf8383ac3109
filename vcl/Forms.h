// Forms and the application.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Property.h"

#include <memory>

class QApplication;

enum TPosition { poDesigned, poDefaultPosOnly };
enum TFormBorderStyle { bsSizeable, bsSingle };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize };
using TBorderIcons = TSet<TBorderIcon>;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    static const TComponentClass Class;
    const TComponentClass& ClassType() const override { return Class; }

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

    void Loaded() override;

protected:
    void ApplyGeometry(int left, int top, int width, int height) override;
};

// The program's one application object. Qt runs from Initialize to Shutdown; a program that
// ends without Shutdown has it called as the program exits, before Qt's own statics go.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    static const TComponentClass Class;
    const TComponentClass& ClassType() const override { return Class; }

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
        F* form = new F(this);
        Reference = form;
        try {
            LoadForm(*form);
        } catch (...) {
            Reference = nullptr;
            delete form;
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

    std::unique_ptr<QApplication> qt_;
    TForm* mainForm_ = nullptr;
    String iconResource_;
};

extern TApplication* const Application;
