// The program entry: starts the application, creates the main window and runs it.
#include "ui/Unit2.h"

#include <cstdlib>

int main()
{
    try {
        Application->Initialize();
        Application->DesktopFileName = MRIZKOVKA_APP_ID;
        Application->IconResource = "icons";
        Application->CreateForm(Form2);
        Application->Run();
    } catch (const std::exception& exception) {
        Application->ShowException(exception);
        Application->Shutdown();
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
