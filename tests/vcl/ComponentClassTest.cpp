// Component classes defined in one file, here in the test alone, register themselves and
// their properties; a description can then create them by name, and the reader knows nothing
// of them. Each is a class on TComponentClassOf with its properties.
#include "tests/vcl/TestForm.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>

#include <ostream>

namespace {

class TPanel : public TComponentClassOf<TPanel, TWinControl, "TPanel"> {
public:
    explicit TPanel(TComponent* AOwner) : TComponentClassOf(AOwner, OwnWidget(std::make_unique<QFrame>())) {}
    static TPropertiesOf<TPanel> DescribedProperties()
    {
        return {Property<TPanel>("BevelWidth", [](TPanel& panel, const TDfmProperty& property) {
            panel.BevelWidth = AsInteger(property);
            if (panel.BevelWidth < 0)
                throw EPropertyError("BevelWidth must not be negative");
        })};
    }

    int BevelWidth = 1;
};

// Registered too, but no control: it cannot be placed on a form.
class TCounter : public TComponentClassOf<TCounter, TComponent, "TCounter"> {
public:
    explicit TCounter(TComponent* AOwner) : TComponentClassOf(AOwner) {}
    static TPropertiesOf<TCounter> DescribedProperties() { return {}; }
};

// A button control of its own: its caption and its click come from the base.
class TCheckBox : public TComponentClassOf<TCheckBox, TButtonControl, "TCheckBox"> {
public:
    explicit TCheckBox(TComponent* AOwner) : TComponentClassOf(AOwner, OwnWidget(std::make_unique<QCheckBox>())) {}
    static TPropertiesOf<TCheckBox> DescribedProperties()
    {
        return {Property<TCheckBox>("Checked", [](TCheckBox& box, const TDfmProperty& property) {
            static_cast<QCheckBox*>(WidgetOf(box))->setChecked(AsBoolean(property));
        })};
    }
    bool Checked() const { return static_cast<QCheckBox*>(WidgetOf(this))->isChecked(); }
};

// A text box whose change event fires whenever its text changes, by the user or by code, and
// so also while the description sets its Text.
class TTextBox : public TComponentClassOf<TTextBox, TWinControl, "TTextBox"> {
public:
    explicit TTextBox(TComponent* AOwner) : TComponentClassOf(AOwner, OwnWidget(std::make_unique<QLineEdit>()))
    {
        QObject::connect(Edit(), &QLineEdit::textChanged, [this] {
            if (OnChange)
                RunHandler([this] { OnChange(this); });
        });
    }
    static TPropertiesOf<TTextBox> DescribedProperties()
    {
        return {Property<TTextBox>("Text", [](TTextBox& box, const TDfmProperty& property) { box.Text = AsString(property); }),
                EventProperty("OnChange", &TTextBox::OnChange)};
    }

    String GetText() const { return Edit()->text().toStdString(); }
    void SetText(const String& text) { Edit()->setText(QString::fromStdString(text)); }
    TProperty<&TTextBox::GetText, &TTextBox::SetText> Text{this};
    TNotifyEvent OnChange;

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(WidgetOf(this)); }
};

class TTextForm : public TFormClassOf<TTextForm, "TTextForm", "Text.dfm"> {
public:
    using TFormClassOf::TFormClassOf;
    TTextBox* Box = nullptr;
    // The text that each run of the handler read through the form's field.
    std::vector<String> Changes;
    void BoxChange(TObject*) { Changes.push_back(Box->Text); }
    TPublishedMembers Published() override
    {
        return {{PublishedField("Box", Box)}, {PublishedHandler("BoxChange", this, &TTextForm::BoxChange)}};
    }
};

class TPanelForm : public TFormClassOf<TPanelForm, "TPanelForm", "Panel.dfm"> {
public:
    using TFormClassOf::TFormClassOf;
    TPanel* Panel = nullptr;
    TPublishedMembers Published() override { return {{PublishedField("Panel", Panel)}, {}}; }
};

class TBoxForm : public TFormClassOf<TBoxForm, "TBoxForm", "Box.dfm"> {
public:
    using TFormClassOf::TFormClassOf;
    TCheckBox* Box = nullptr;
    int Clicks = 0;
    void BoxClick(TObject*) { ++Clicks; }
    TPublishedMembers Published() override
    {
        return {{PublishedField("Box", Box)}, {PublishedHandler("BoxClick", this, &TBoxForm::BoxClick)}};
    }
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
    TPanelForm form(nullptr);
    ReadFormDescription(form, form.Published(), PanelForm("TPanel", "3"), "Panel.dfm");
    ASSERT_NE(form.Panel, nullptr);
    EXPECT_EQ(form.Panel->BevelWidth, 3);
    EXPECT_EQ(form.Panel->TabOrder, 0);
    EXPECT_EQ(WidgetOf(form.Panel)->geometry(), QRect(12, 34, 56, 78));
    EXPECT_EQ(WidgetOf(form.Panel)->parentWidget(), WidgetOf(form));
    EXPECT_EQ(form.Panel->ClassName(), "TPanel");
}

struct RefusedCase {
    const char* Name;
    const char* PanelClass;
    const char* Bevel;
    int Line;
    const char* Message;
};

void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.Name;
}

class ComponentClassRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(ComponentClassRefused, ReaderReportsWhatTheClassRefuses)
{
    const RefusedCase& c = GetParam();
    TPanelForm form(nullptr);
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

TEST(ComponentClass, ButtonControlOfItsOwnTakesCaptionAndClickFromTheBase)
{
    TBoxForm form(nullptr);
    const String text = "object BoxForm: TBoxForm\n"
                        "  Width = 200\n  Height = 100\n"
                        "  object Box: TCheckBox\n"
                        "    Left = 8\n    Top = 8\n    Width = 120\n    Height = 20\n"
                        "    Caption = 'Zvuk'\n    Checked = True\n    OnClick = BoxClick\n"
                        "  end\n"
                        "end\n";
    ReadFormDescription(form, form.Published(), text, "Box.dfm");
    TCheckBox* box = form.Box;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->ClassName(), "TCheckBox");
    EXPECT_TRUE(box->ClassType().InheritsFrom(TButtonControl::Class));
    EXPECT_EQ(String(box->Caption), "Zvuk");
    EXPECT_TRUE(box->Checked());

    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(form)));
    QTest::mouseClick(WidgetOf(box), Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_EQ(form.Clicks, 1);
    EXPECT_FALSE(box->Checked());
}

// The handler is bound before the text is set, so the text box's change event fires while
// the description is read, before the form's fields are bound: the loading phase keeps the
// handler from running until the form is loaded.
TEST(ComponentClass, ChangeEventFiredWhileTheDescriptionIsReadRunsNoHandler)
{
    TTextForm form(nullptr);
    const String text = "object TextForm: TTextForm\n"
                        "  Width = 200\n  Height = 100\n"
                        "  object Box: TTextBox\n"
                        "    Left = 8\n    Top = 8\n    Width = 120\n    Height = 20\n"
                        "    OnChange = BoxChange\n    Text = 'jedna'\n"
                        "  end\n"
                        "end\n";
    ReadFormDescription(form, form.Published(), text, "Text.dfm");
    ASSERT_NE(form.Box, nullptr);
    EXPECT_FALSE(form.ComponentState().Contains(csLoading));
    EXPECT_FALSE(form.Box->ComponentState().Contains(csLoading));
    EXPECT_EQ(String(form.Box->Text), "jedna");
    EXPECT_TRUE(form.Changes.empty()) << "a handler ran while the description was read";

    // Once loaded, every change runs the handler: by code, and by the user's typing.
    form.Box->Text = "dva";
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(form)));
    QTest::keyClick(WidgetOf(*form.Box), Qt::Key_A);
    EXPECT_EQ(form.Changes, (std::vector<String>{"dva", "dvaa"}));
}

} // namespace
