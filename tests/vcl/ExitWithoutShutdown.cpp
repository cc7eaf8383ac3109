// A program with a shown form that ends without calling Shutdown: by returning from main, or
// by exit(). Qt must still end cleanly, with status 0 and nothing for the sanitizers.
#include "vcl/FormReader.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>

namespace {

class TSmallForm : public TFormClassOf<TSmallForm, "TSmallForm", "Small.dfm"> {
public:
    using TFormClassOf::TFormClassOf;
    TPublishedMembers Published() override { return {}; }
};

constexpr std::string_view SmallForm = R"(object SmallForm: TSmallForm
  Width = 200
  Height = 200
  object Grid: TStringGrid
    Width = 100
    Height = 100
    FixedCols = 0
    FixedRows = 0
    DefaultColWidth = 10
    DefaultRowHeight = 10
  end
end
)";

} // namespace

int main(int argc, char** argv)
{
    Application->Initialize();
    auto* form = new TSmallForm(Application);
    ReadFormDescription(*form, form->Published(), SmallForm, "Small.dfm");
    form->Show();
    QCoreApplication::processEvents();
    if (argc > 1 && std::strcmp(argv[1], "exit") == 0)
        std::exit(EXIT_SUCCESS);
    return EXIT_SUCCESS;
}
