#include "ui/BoardSpeech.h"

#include "vcl/ScreenReader.h"

#include <memory>
#include <utility>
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

// An empty cell as a screen reader reads it in passing: "Volné, sloupec 4, řádek 8".
String FreePlace(int Col, int Row)
{
    return "Volné, " + Place(Col, Row);
}

String EmptyCell(int Col, int Row)
{
    return "Pole " + Place(Col, Row) + " je prázdné";
}

// The current cell's description, which a screen reader speaks after the cell's name, its mark:
// where it lies, and for an empty cell, which has no name to be heard, that it is empty. Orca's
// "where am I" and its flat review read a cell by its name and description alone, as its
// moves do, and without the word would tell an empty cell by its place alone, or give the place
// as the cell's text.
String CellDescription(const String& text, int Col, int Row)
{
    return (text.empty() ? FreePlace(Col, Row) : Place(Col, Row)) + ".";
}

// A press's cell, told where its mark is heard with it (the focused cell's name, the open
// editor's text): "sloupec 4, řádek 8", or, where the mark was there before,
// "Znovu sloupec 4, řádek 8".
String PressedPlace(const String& text, const String& textBefore, int Col, int Row)
{
    if (text.empty())
        return FreePlace(Col, Row);
    return (text == textBefore ? "Znovu " : "") + Place(Col, Row);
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

    String Text(std::vector<String> sentences) const
    {
        sentences.push_back(String(turnCaption_.Caption) + " " + String(turn_.Caption));
        String message;
        for (String& sentence : sentences) {
            if (!sentence.ends_with('.'))
                sentence += '.';
            message += (message.empty() ? "" : " ") + sentence;
        }
        return message;
    }

private:
    const TLabel& turnCaption_;
    const TLabel& turn_;
};

// What a press left to be told with the object that the focus comes to after it. A move that
// opens the editor: the editor's name tells the move, its text is the mark, and its
// description, which the screen reader reads with it and on "where am I", is the way back to
// the board, told with the first editor and with any not opened by a move, but not again with
// every move, which it would make longer by a second and a half. A move that makes its cell
// current: the cell's description tells it, until the current cell moves on.
struct TPressSpeech {
    String EditorNews; // empty once the board has the focus again
    bool WayOut = true;
    bool WayOutTold = false;
    String CellNews;
    TGridCoord NewsCell{-1, -1};

    void ForgetCellNews()
    {
        CellNews.clear();
        NewsCell = {-1, -1};
    }
};

} // namespace

void SpeakBoard(TStringGrid& board, const TLabel& turnCaption, const TLabel& turn)
{
    // Whose turn it is can be asked at any moment with the screen reader's status bar command.
    ShowAsStatusBar(turn);
    const TStepNews news(turnCaption, turn);
    auto press = std::make_shared<TPressSpeech>();
    // The labels are the board's neighbours on its form, which destroys the three together.
    // The current cell tells itself by its description as the focus comes to it, which stops
    // what was said before. Where the board keeps the focus itself, the news tells the cell.
    board.OnCellEntered = [&board](TObject*, int Col, int Row) {
        const String text = board.GetCell(Col, Row);
        Announce(board, (text.empty() ? FreePlace(Col, Row) : TextAndPlace(text, Col, Row)) + ".");
    };
    board.OnGetCurrentCellDescription = [&board, press](TObject*, int Col, int Row) {
        // The board has the focus again: the editor that a press opened is gone.
        press->EditorNews.clear();
        if (press->NewsCell == TGridCoord{Col, Row})
            return press->CellNews;
        press->ForgetCellNews();
        return CellDescription(board.GetCell(Col, Row), Col, Row);
    };
    board.OnMouseDownHandled = [&board, news, press](TObject*, int Col, int Row, const String& textBefore,
                                                     bool madeCurrent) {
        press->ForgetCellNews();
        std::vector<String> sentences;
        const String text = Col >= 0 ? board.GetCell(Col, Row) : String();
        if (Col >= 0 && (board.EditorMode() || madeCurrent)) {
            sentences.push_back(PressedPlace(text, textBefore, Col, Row));
            // The press opened the cell's editor, or made the cell current, which the screen
            // reader reads as it takes the focus: the news goes with it, once.
            if (board.EditorMode()) {
                press->EditorNews = news.Text(std::move(sentences));
                press->WayOut = !press->WayOutTold;
                press->WayOutTold = true;
            } else {
                press->CellNews = news.Text(std::move(sentences));
                press->NewsCell = {Col, Row};
            }
            return;
        }
        if (Col >= 0) {
            if (text != textBefore)
                sentences.push_back(TextAndPlace(text, Col, Row));
            else if (!text.empty())
                sentences.push_back("Pole " + Place(Col, Row) + " už obsahuje " + text);
            else
                sentences.push_back(EmptyCell(Col, Row));
        }
        Announce(board, news.Text(std::move(sentences)));
    };
    board.OnCellsWritten = [&board, news, press](TObject*, const std::vector<TGridCoord>& cells) {
        // A press's news on the current cell is not true of it any more.
        press->ForgetCellNews();
        std::vector<String> sentences;
        if (BoardEmpty(board)) {
            sentences.push_back("Všechna pole jsou prázdná");
        } else {
            for (const TGridCoord cell : cells) {
                const String text = board.GetCell(cell.Col, cell.Row);
                sentences.push_back(text.empty() ? EmptyCell(cell.Col, cell.Row) : TextAndPlace(text, cell.Col, cell.Row));
            }
        }
        Announce(board, news.Text(std::move(sentences)));
    };
    board.OnGetEditorName = [press](TObject*, int Col, int Row) {
        return press->EditorNews.empty() ? "Pole " + Place(Col, Row) : press->EditorNews;
    };
    board.OnGetEditorDescription = [press](TObject*, int, int) {
        if (!press->EditorNews.empty() && !press->WayOut)
            return String();
        press->WayOutTold = true;
        return String("Escape vrátí plochu");
    };
}
