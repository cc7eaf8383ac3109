// A handler that throws: the exception ends at the event's boundary, is reported as the
// application reports any exception, and the window goes on working.
#include "tests/support/UserInput.h"
#include "tests/vcl/TestForm.h"

namespace {

using namespace user_input;

using ThrowingHandler = TestFormFixture;

TEST_F(ThrowingHandler, ClickHandlerExceptionIsReportedAndTheButtonStillWorks)
{
    const TNotifyEvent count = Form().Button->OnClick;
    Form().Button->OnClick = [](TObject*) { throw Exception("the click handler failed"); };
    testing::internal::CaptureStderr();
    Click(Form().Button, CentreOf(Form().Button));
    const String reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("the click handler failed"), String::npos) << reported;

    Form().Button->OnClick = count;
    Click(Form().Button, CentreOf(Form().Button));
    EXPECT_EQ(Form().Clicks, 1);
}

TEST_F(ThrowingHandler, MouseDownHandlerExceptionLeavesTheGridsOwnHandlingDone)
{
    Grid()->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {
        throw std::out_of_range("the press handler failed");
    };
    testing::internal::CaptureStderr();
    Click(Grid(), CellCentre(Grid(), 4, 5));
    const String reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("the press handler failed"), String::npos) << reported;
    // The grid handled the press before the handler ran, and takes the next one.
    EXPECT_EQ(Grid()->Col(), 4);
    EXPECT_EQ(Grid()->Row(), 5);
    Click(Grid(), CellCentre(Grid(), 6, 7));
    EXPECT_EQ(Grid()->Col(), 6);
}

} // namespace
