// The real main window, created through the application as the program creates it.
#pragma once

#include "tests/support/UserInput.h"
#include "ui/Unit2.h"
#include "vcl/qt/ControlWidget.h"

#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// Gives each test a main window of its own, created and active before the body runs and freed
// after it. Tests press cells through PressCell and read the result on two sides: the form's
// controls for what is shown, the global Game for the state behind it. The helpers reach the
// window through Form2, so they work only between SetUp and TearDown.
class MainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        Application->CreateForm(Form2);
        ASSERT_NE(Form2, nullptr);
        Form2->Show();
        WidgetOf(Form2)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(Form2)));
    }

    void TearDown() override
    {
        Form2->Free();
        // Without this the null check in the next SetUp would pass on the old pointer even if
        // CreateForm had filled nothing.
        Form2 = nullptr;
    }

    static TStringGrid* Grid() { return Form2->StringGrid1; }
    static String CellText(int Col, int Row) { return Grid()->Cells[Col][Row]; }
    static String TurnLabel() { return Form2->Label2->Caption; }

    static void PressCell(int Col, int Row, Qt::MouseButton button = Qt::LeftButton)
    {
        user_input::Click(Grid(), user_input::CellCentre(Grid(), Col, Row), button);
    }

    static int MarkCount()
    {
        int marks = 0;
        for (const auto& column : Game.Board)
            for (int32_t value : column)
                marks += value != EmptyCell;
        return marks;
    }

    // What the window shows agrees with the game: the turn label and every cell's mark.
    static void ExpectWindowShowsGame()
    {
        EXPECT_EQ(TurnLabel(), IntToStr(Game.PlayerToMove));
        for (int Col = 0; Col < BoardSize; ++Col) {
            for (int Row = 0; Row < BoardSize; ++Row) {
                // Cells without a mark are left out, because they may show typed text that the
                // game knows nothing of.
                if (Game.Board[Col][Row] != EmptyCell) {
                    EXPECT_EQ(CellText(Col, Row), MarkText(Game.Board[Col][Row])) << Col << "," << Row;
                }
            }
        }
    }
};
