// The main window: the board, the turn label and the buttons "Nová hra" and "Konec".
#pragma once

#include "game/GameState.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

class TForm2 : public TFormClassOf<TForm2, "TForm2", "ui/Unit2.dfm"> {
public: // filled and bound from Unit2.dfm
    TStringGrid* StringGrid1 = nullptr;
    TButton* Button1 = nullptr;
    TLabel* Label1 = nullptr;
    TButton* Button2 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    void Button1Click(TObject* Sender);
    void FormCreate(TObject* Sender);
    void StringGrid1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

public:
    explicit TForm2(TComponent* Owner);
    TPublishedMembers Published() override
    {
        return {{PublishedField("StringGrid1", StringGrid1), PublishedField("Button1", Button1),
                 PublishedField("Label1", Label1), PublishedField("Button2", Button2),
                 PublishedField("Label2", Label2), PublishedField("Label3", Label3)},
                {PublishedHandler("Button1Click", this, &TForm2::Button1Click),
                 PublishedHandler("FormCreate", this, &TForm2::FormCreate),
                 PublishedHandler("StringGrid1MouseDown", this, &TForm2::StringGrid1MouseDown)}};
    }
    // Gives the board the game's words for a screen reader.
    void Loaded() override;

private:
    void EmptyCellTexts();
};

extern TForm2* Form2;
// The game on the board: one for the whole run, touched only by the handlers of Form2.
extern TGameState Game;
