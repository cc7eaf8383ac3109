// A small form for the layer's tests: a board-sized grid, a button and a label, with
// handlers that record what reached them.
#pragma once

#include "vcl/FormReader.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"
#include "vcl/qt/ControlWidget.h"

#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct TRecordedPress {
    TMouseButton Button;
    TShiftState Shift;
    int X, Y;
    int CurrentCol, CurrentRow; // the grid's current cell when the handler ran
    bool EditorOpen;
};

class TTestForm : public TFormClassOf<TTestForm, "TTestForm", "Test.dfm"> {
public:
    TStringGrid* Grid = nullptr;
    TButton* Button = nullptr;
    TLabel* Title = nullptr;

    std::vector<TRecordedPress> Presses;
    int Clicks = 0;
    int Creates = 0;
    // Run last in the handlers, as a test needs: for one, to end the form.
    std::function<void(TTestForm&)> AfterPress, AfterClick;

    void GridMouseDown(TObject* Sender, TMouseButton MouseButton, TShiftState Shift, int X, int Y)
    {
        EXPECT_EQ(Sender, Grid);
        Presses.push_back({MouseButton, Shift, X, Y, Grid->Col(), Grid->Row(), Grid->EditorMode()});
        if (AfterPress)
            AfterPress(*this);
    }
    void ButtonClick(TObject*)
    {
        ++Clicks;
        if (AfterClick)
            AfterClick(*this);
    }
    void FormCreate(TObject*) { ++Creates; }

    using TFormClassOf::TFormClassOf;

    TPublishedMembers Published() override
    {
        return {{PublishedField("Grid", Grid), PublishedField("Button", Button),
                 PublishedField("Title", Title)},
                {PublishedHandler("GridMouseDown", this, &TTestForm::GridMouseDown),
                 PublishedHandler("ButtonClick", this, &TTestForm::ButtonClick),
                 PublishedHandler("FormCreate", this, &TTestForm::FormCreate)}};
    }
};

// The board's grid as the game's window has it, on a form of the same size.
inline constexpr std::string_view TestFormText = R"(object TestForm: TTestForm
  Width = 407
  Height = 376
  Caption = 'Test'
  OnCreate = FormCreate
  object Grid: TStringGrid
    Left = 8
    Top = 40
    Width = 289
    Height = 289
    ColCount = 15
    RowCount = 15
    FixedCols = 0
    FixedRows = 0
    DefaultColWidth = 17
    DefaultRowHeight = 17
    GridLineWidth = 2
    Font.Height = -16
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goEditing]
    TabOrder = 0
    OnMouseDown = GridMouseDown
  end
  object Button: TButton
    Left = 304
    Top = 40
    Width = 81
    Height = 25
    Caption = 'Nov'#225' hra'
    TabOrder = 1
    OnClick = ButtonClick
  end
  object Title: TLabel
    Left = 88
    Top = 0
    Width = 132
    Height = 39
    Caption = 'M'#345#237#382'kovka'
  end
end
)";

// A test form owned by the application and built from its description; the test frees it.
inline TTestForm* NewTestForm()
{
    auto* form = new TTestForm(Application);
    try {
        ReadFormDescription(*form, form->Published(), TestFormText, "Test.dfm");
    } catch (...) {
        form->Free();
        throw;
    }
    return form;
}

// A shown, active test form, freed after the test unless the test ended it.
class TestFormFixture : public testing::Test {
protected:
    void SetUp() override
    {
        form_ = NewTestForm();
        life_.emplace(form_->Life());
        form_->Show();
        WidgetOf(form_)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(form_)));
    }
    void TearDown() override
    {
        if (life_ && life_->Alive())
            form_->Free();
    }

    TTestForm& Form() { return *form_; }
    TStringGrid* Grid() { return form_->Grid; }
    bool FormAlive() const { return life_->Alive(); }

private:
    TTestForm* form_ = nullptr;
    std::optional<TComponentLife> life_;
};
