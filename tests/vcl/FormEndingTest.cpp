// A handler may end its own form, at once with Free() or after the event with Release(), from
// a press on the grid or a click on a button; the layer touches nothing of the form after
// that. Run under the sanitizers, with a screen reader's stand-in listening, so that the code
// that tells a screen reader of the press runs after the handler.
#include "tests/support/UserInput.h"
#include "tests/vcl/ScreenReaderStandIn.h"
#include "tests/vcl/TestForm.h"

#include <QPointer>

#include <ostream>

namespace {

using namespace user_input;

enum class Ending { Free, Release };
enum class Source { GridPress, ButtonClick };

struct EndingCase {
    const char* Name;
    Source From;
    Ending How;
};

void PrintTo(const EndingCase& c, std::ostream* out)
{
    *out << c.Name;
}

class FormEndedByItsHandler : public TestFormFixture, public testing::WithParamInterface<EndingCase> {
protected:
    void SetUp() override
    {
        TestFormFixture::SetUp();
        listening_.emplace();
    }
    void TearDown() override
    {
        listening_.reset();
        TestFormFixture::TearDown();
    }

private:
    std::optional<ScreenReaderStandIn> listening_;
};

TEST_P(FormEndedByItsHandler, GoesWithItsWindowAndNothingTouchesItAfter)
{
    const EndingCase& c = GetParam();
    const std::size_t owned = Application->Components().size();
    const QPointer<QWidget> window = WidgetOf(Form());
    bool toldAfterPress = false;
    Grid()->OnMouseDownHandled = [&](TObject*, int, int, const String&, bool) { toldAfterPress = true; };
    bool aliveAfterHandler = false;
    // The handler is held by the form: once the form is freed, it reads nothing of its own.
    const auto end = [how = c.How, alive = &aliveAfterHandler](TTestForm& form) {
        if (how == Ending::Free) {
            form.Free();
            return;
        }
        bool* const aliveAfter = alive;
        form.Release();
        *aliveAfter = form.Grid->Col() >= 0; // reads the form, which still lives
    };

    QWindow* platformWindow = WindowOf(Form().Grid);
    if (c.From == Source::GridPress) {
        Form().AfterPress = end;
        QTest::mousePress(platformWindow, Qt::LeftButton, {}, CellCentre(Grid(), 3, 4));
    } else {
        Form().AfterClick = end;
        const QPoint at = CentreOf(Form().Button);
        QTest::mousePress(platformWindow, Qt::LeftButton, {}, at);
        QTest::mouseRelease(platformWindow, Qt::LeftButton, {}, at);
    }
    const bool released = c.How == Ending::Release;
    EXPECT_EQ(aliveAfterHandler, released) << "Release frees the form only after the event";
    // The press's news goes out only while its grid still lives.
    EXPECT_EQ(toldAfterPress, c.From == Source::GridPress && released);

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(FormAlive());
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Application->Components().size(), owned - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FormEndedByItsHandler,
    testing::Values(EndingCase{"FreedByAPressOnTheGrid", Source::GridPress, Ending::Free},
                    EndingCase{"ReleasedByAPressOnTheGrid", Source::GridPress, Ending::Release},
                    EndingCase{"FreedByAClick", Source::ButtonClick, Ending::Free},
                    EndingCase{"ReleasedByAClick", Source::ButtonClick, Ending::Release}),
    [](const testing::TestParamInfo<EndingCase>& row) { return String(row.param.Name); });

using FormClosed = TestFormFixture;

TEST_F(FormClosed, HidesItsWindowAndStays)
{
    ASSERT_TRUE(WidgetOf(Form())->isVisible());
    Form().Close();
    EXPECT_FALSE(WidgetOf(Form())->isVisible());
    EXPECT_TRUE(FormAlive());
}

TEST(FormReleased, TwiceIsFreedOnce)
{
    TTestForm* form = NewTestForm();
    const TComponentLife life = form->Life();
    form->Release();
    form->Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(life.Alive());
}

// An owned component deleted by whoever else holds it would be deleted again by its owner.
TEST(SecondOwnerDeathTest, DeletingAnOwnedComponentStopsTheProgramSayingWhy)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(
        {
            TComponent owner(nullptr);
            owner.Name = "Owner";
            auto* owned = new TComponent(&owner);
            owned->Name = "Owned";
            delete owned;
        },
        "the component 'Owned', owned by TComponent 'Owner', was deleted by another owner; free it with Free\\(\\)");
}

TEST(SecondOwner, FreeAndTheOwnerEachDestroyOnce)
{
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* freed = new TComponent(owner.get());
    const TComponentLife kept = (new TComponent(owner.get()))->Life();
    freed->Free();
    EXPECT_EQ(owner->Components().size(), 1u);
    owner.reset();
    EXPECT_FALSE(kept.Alive());
}

} // namespace
