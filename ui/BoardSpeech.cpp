#include "ui/BoardSpeech.h"

#include "vcl/ScreenReader.h"

#include <vector>

namespace {

// Where a cell lies, as a person counts: column before row.
String Place(int Col, int Row)
{
    return "sloupec " + IntToStr(Col + 1) + ", řádek " + IntToStr(Row + 1);
}

// A cell's text and its place: "X, sloupec 4, řádek 8".
String TextAndPlace(const String& text, int Col, int Row)
{
    return text + ", " + Place(Col, Row);
}

String EmptyCell(int Col, int Row)
{
    return "Pole " + Place(Col, Row) + " je prázdné";
}

bool BoardEmpty(const TStringGrid& board)
{
    for (int Row = 0; Row < board.RowCount(); ++Row)
        for (int Col = 0; Col < board.ColCount(); ++Col)
            if (!board.GetCell(Col, Row).empty())
                return false;
    return true;
}

// What a step did, then whose turn it is, as one message of sentences.
class TStepNews {
public:
    TStepNews(const TLabel& turnCaption, const TLabel& turn) : turnCaption_(turnCaption), turn_(turn) {}

    // afterTurn: what is said after the turn.
    void Say(const TStringGrid& board, std::vector<String> sentences, const String& afterTurn = {}) const
    {
        sentences.push_back(String(turnCaption_.Caption) + " " + String(turn_.Caption));
        if (!afterTurn.empty())
            sentences.push_back(afterTurn);
        String message;
        for (String& sentence : sentences) {
            if (!sentence.ends_with('.'))
                sentence += '.';
            message += (message.empty() ? "" : " ") + sentence;
        }
        Announce(board, message);
    }

private:
    const TLabel& turnCaption_;
    const TLabel& turn_;
};

} // namespace

void SpeakBoard(TStringGrid& board, const TLabel& turnCaption, const TLabel& turn)
{
    // Whose turn it is can be asked at any moment with the screen reader's status bar command.
    ShowAsStatusBar(turn);
    const TStepNews news(turnCaption, turn);
    // The labels are the board's neighbours on its form, which destroys the three together.
    board.OnCellEntered = [&board](TObject*, int Col, int Row) {
        const String text = board.GetCell(Col, Row);
        Announce(board, TextAndPlace(text.empty() ? "Prázdné" : text, Col, Row) + ".");
    };
    board.OnMouseDownHandled = [&board, news](TObject*, int Col, int Row, const String& textBefore) {
        std::vector<String> sentences;
        if (Col >= 0) {
            const String text = board.GetCell(Col, Row);
            if (text != textBefore)
                sentences.push_back(TextAndPlace(text, Col, Row));
            else if (!text.empty())
                sentences.push_back("Pole " + Place(Col, Row) + " už obsahuje " + text);
            else
                sentences.push_back(EmptyCell(Col, Row));
        }
        // The press opened the cell's editor: the player hears the way back to the board.
        news.Say(board, std::move(sentences), board.EditorMode() ? "Úprava pole, Escape vrátí plochu" : "");
    };
    board.OnCellsWritten = [&board, news](TObject*, const std::vector<TGridCoord>& cells) {
        std::vector<String> sentences;
        if (BoardEmpty(board)) {
            sentences.push_back("Všechna pole jsou prázdná");
        } else {
            for (const TGridCoord cell : cells) {
                const String text = board.GetCell(cell.Col, cell.Row);
                sentences.push_back(text.empty() ? EmptyCell(cell.Col, cell.Row) : TextAndPlace(text, cell.Col, cell.Row));
            }
        }
        news.Say(board, std::move(sentences));
    };
    board.OnGetEditorName = [](TObject*, int Col, int Row) { return "Pole " + Place(Col, Row); };
}
