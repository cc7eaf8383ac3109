// A component class defined in one file, here in the test alone, registers itself and its
// properties; a description can then create it by name, and the reader knows nothing of it.
#include "tests/vcl/TestForm.h"

#include <QFrame>

namespace {

class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<QFrame>()) {}
    static const TComponentClass Class;
    const TComponentClass& ClassType() const override { return Class; }

    int BevelWidth = 1;
};

const TComponentClass TPanel::Class{
    "TPanel", &TWinControl::Class, &NewComponent<TPanel>,
    {Property<TPanel>("BevelWidth", [](TPanel& panel, const TDfmProperty& property) {
        panel.BevelWidth = AsInteger(property);
        if (panel.BevelWidth < 0)
            throw EPropertyError("BevelWidth must not be negative");
    })}};

// Registered too, but no control: it cannot be placed on a form.
class TCounter : public TComponent {
public:
    using TComponent::TComponent;
    static const TComponentClass Class;
    const TComponentClass& ClassType() const override { return Class; }
};

const TComponentClass TCounter::Class{"TCounter", &TComponent::Class, &NewComponent<TCounter>, {}};

class TPanelForm : public TForm {
public:
    using TForm::TForm;
    std::string_view ClassName() const override { return "TPanelForm"; }
    TPanel* Panel = nullptr;
    TPublishedMembers Published() override { return {"Panel.dfm", {PublishedField("Panel", Panel)}, {}}; }
};

String PanelForm(std::string_view panelClass, std::string_view bevel)
{
    return "object PanelForm: TPanelForm\n"
           "  object Panel: " + String(panelClass) + "\n"
           "    Left = 12\n    Top = 34\n    Width = 56\n    Height = 78\n"
           "    BevelWidth = " + String(bevel) + "\n"
           "    TabOrder = 0\n"
           "  end\n"
           "end\n";
}

TEST(ComponentClass, ClassDefinedElsewhereIsCreatedByNameWithItsOwnAndInheritedProperties)
{
    TPanelForm form(Application);
    ReadFormDescription(form, form.Published(), PanelForm("TPanel", "3"), "Panel.dfm");
    ASSERT_NE(form.Panel, nullptr);
    EXPECT_EQ(form.Panel->BevelWidth, 3);
    EXPECT_EQ(form.Panel->TabOrder, 0);
    EXPECT_EQ(form.Panel->Widget()->geometry(), QRect(12, 34, 56, 78));
    EXPECT_EQ(form.Panel->Widget()->parentWidget(), form.Widget());
    EXPECT_EQ(form.Panel->ClassName(), "TPanel");
}

struct RefusedCase {
    const char* Name;
    const char* PanelClass;
    const char* Bevel;
    int Line;
    const char* Message;
};

class ComponentClassRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(ComponentClassRefused, ReaderReportsWhatTheClassRefuses)
{
    const RefusedCase& c = GetParam();
    TPanelForm form(Application);
    try {
        ReadFormDescription(form, form.Published(), PanelForm(c.PanelClass, c.Bevel), "Panel.dfm");
        FAIL() << "read without error";
    } catch (const EFormReadError& error) {
        const auto& problems = error.Problems();
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const TFormReadProblem& problem) {
            return problem.Line == c.Line && problem.Message.find(c.Message) != String::npos;
        })) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reader, ComponentClassRefused,
    testing::Values(RefusedCase{"OwnPropertyValue", "TPanel", "-1", 7, "BevelWidth must not be negative"},
                    RefusedCase{"PropertyOfAnotherClass", "TLabel", "3", 7, "TLabel has no property 'BevelWidth'"},
                    RefusedCase{"ComponentThatIsNoControl", "TCounter", "3", 2, "TCounter is no control"}),
    [](const testing::TestParamInfo<RefusedCase>& row) { return String(row.param.Name); });

} // namespace
