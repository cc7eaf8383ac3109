#include "ui/Unit2.h"

#include "ui/BoardSpeech.h"

TForm2* Form2 = nullptr;
TGameState Game;

TForm2::TForm2(TComponent* Owner) : TFormClassOf(Owner) {}

void TForm2::Loaded()
{
    TFormClassOf::Loaded();
    SpeakBoard(*StringGrid1, *Label3, *Label2);
}

void TForm2::FormCreate(TObject* /*Sender*/)
{
    Game.StartGame();
    EmptyCellTexts();
}

void TForm2::StringGrid1MouseDown(TObject* /*Sender*/, TMouseButton /*Button*/,
                                  TShiftState /*Shift*/, int X, int Y)
{
    int Col = -1;
    int Row = -1;
    StringGrid1->MouseToCell(X, Y, Col, Row);
    const int32_t placed = Game.PlayAt(Col, Row);
    if (placed != EmptyCell)
        StringGrid1->Cells[Col][Row] = MarkText(placed);
    Label2->Caption = IntToStr(Game.PlayerToMove);
}

void TForm2::Button1Click(TObject* /*Sender*/)
{
    Game.NewGame();
    EmptyCellTexts();
}

// Rows from top to bottom, and within a row columns from left to right, as the board is emptied.
void TForm2::EmptyCellTexts()
{
    for (int Row = 0; Row < BoardSize; ++Row)
        for (int Col = 0; Col < BoardSize; ++Col)
            StringGrid1->Cells[Col][Row] = "";
}
