// Every component has one owner and every control one parent: whichever goes first, nothing
// is freed twice and nothing keeps a pointer to what is gone. Run under the sanitizers.
#include "tests/vcl/TestForm.h"

#include <QLabel>
#include <QPointer>

#include <algorithm>

namespace {

// A label that says when it is destroyed.
class TTrackedLabel : public TLabel {
public:
    // Keeps a reference, so the flag must outlive the label.
    TTrackedLabel(TComponent* AOwner, bool& destroyed) : TLabel(AOwner), destroyed_(destroyed) {}
    ~TTrackedLabel() override { destroyed_ = true; }

private:
    bool& destroyed_;
};

// Compares addresses only and does not look into the control.
bool Lists(const std::vector<TControl*>& controls, const TControl* control)
{
    return std::find(controls.begin(), controls.end(), control) != controls.end();
}

TEST(Ownership, ControlOwnedByTheApplicationGoesWithItsParentForm)
{
    // The application may own other components already, so the tests compare with this count
    // instead of a fixed number.
    const std::size_t owned = Application->Components().size();
    auto form = NewTestForm();
    bool destroyed = false;
    // Owner and parent differ here: the application owns the label and the form shows it. Freeing
    // the form must destroy the label while its owner lives on.
    auto* label = new TTrackedLabel(Application, destroyed);
    label->SetParent(form);
    // A QPointer turns null when its widget is destroyed, so it can be asked after the form is
    // gone.
    const QPointer<QWidget> widget = WidgetOf(label);
    ASSERT_EQ(WidgetOf(label)->parentWidget(), WidgetOf(form));

    form->Free();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(widget.isNull());
    EXPECT_EQ(Application->Components().size(), owned) << "the label is still listed by its owner";
}

TEST(Ownership, ControlOwnedByOneFormAndShownOnAnotherGoesWithItsOwner)
{
    auto owner = NewTestForm();
    auto parent = NewTestForm();
    bool destroyed = false;
    auto* label = new TTrackedLabel(owner, destroyed);
    label->SetParent(parent);
    ASSERT_TRUE(Lists(parent->Controls(), label));

    // The opposite order: the owner goes first and the parent stays, so the parent must drop the
    // label from its list.
    owner->Free();
    EXPECT_TRUE(destroyed);
    // The form's own title, grid and button. Of these the title is the one QLabel counted below.
    EXPECT_EQ(parent->Controls().size(), 3u) << "the parent still lists the label";
    EXPECT_EQ(WidgetOf(parent)->findChildren<QLabel*>(Qt::FindDirectChildrenOnly).size(), 1);
    parent->Free();
}

TEST(Ownership, ControlDestroyedBeforeItsFormLeavesOwnerParentAndWindow)
{
    auto form = NewTestForm();
    const QPointer<QWidget> widget = WidgetOf(form->Title);
    form->Title->Free();
    // Free cannot clear the form's own pointer to the label, which would be left dangling.
    form->Title = nullptr;

    EXPECT_TRUE(widget.isNull());
    // The title leaves both lists of the form, as parent and as owner, and each goes from 3 to 2.
    EXPECT_EQ(form->Controls().size(), 2u);
    EXPECT_EQ(form->Components().size(), 2u);
    EXPECT_TRUE(WidgetOf(form)->findChildren<QLabel*>().isEmpty());
    form->Free();
}

TEST(Ownership, FormDestroyedBeforeTheApplicationLeavesIt)
{
    const std::size_t owned = Application->Components().size();
    auto form = NewTestForm();
    const QPointer<QWidget> window = WidgetOf(form);
    const QPointer<QWidget> grid = WidgetOf(form->Grid);
    // One more, not four: the form's controls are listed by the form, not by the application.
    EXPECT_EQ(Application->Components().size(), owned + 1);

    form->Free();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(grid.isNull());
    EXPECT_EQ(Application->Components().size(), owned);
}

TEST(Ownership, ParentChangeMovesTheControlBetweenLists)
{
    auto first = NewTestForm();
    auto second = NewTestForm();
    TLabel* title = first->Title;
    // Changes the parent only; the first form still owns the label.
    title->SetParent(second);
    EXPECT_FALSE(Lists(first->Controls(), title));
    EXPECT_TRUE(Lists(second->Controls(), title));
    EXPECT_EQ(WidgetOf(title)->parentWidget(), WidgetOf(second));
    // Destroying the new parent destroys the control; its owner, the first form, lets it go.
    second->Free();
    EXPECT_EQ(first->Components().size(), 2u);
    // Freed last, this form would destroy the label a second time if it still listed it.
    first->Free();
}

} // namespace
