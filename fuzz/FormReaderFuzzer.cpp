// Feeds arbitrary text to the form reader as the main window's description. Every input must
// either build the form or fail with an EFormReadError whose every problem names a line of the
// input; anything else (a crash, another exception, a hang, a leak) is a finding.
#include "ui/Unit2.h"
#include "vcl/FormReader.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A warning from Qt means the reader passed on a value it should have refused; only a font's
// lack of shaping data for a script a caption uses is no fault of the reader's.
void AbortOnQtWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || message.trimmed().startsWith(QLatin1String("OpenType support missing")))
        return;
    std::fprintf(stderr, "Qt warned: %s\n", message.toLocal8Bit().constData());
    std::abort();
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application->Initialize();
    qInstallMessageHandler(AbortOnQtWarning);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    TForm2 form(nullptr);
    try {
        ReadFormDescription(form, form.Published(), text, "ui/Unit2.dfm");
    } catch (const EFormReadError& error) {
        for (const TFormReadProblem& problem : error.Problems()) {
            if (problem.Line < 1 || problem.Line > lines || problem.Message.empty()) {
                std::fprintf(stderr, "problem without a place in the input: %s\n", error.what());
                std::abort();
            }
        }
    }
    return 0;
}
