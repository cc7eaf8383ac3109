/*
 * Joins the grid's model to its view and to the program's events: property setters and cell writes
 * go into the model, and the getters read it back, so the component keeps no second copy of that
 * state. A mouse press comes from the view to MouseDownReceived, which begins the press on the
 * model, runs the program's handler and ends the press, in that order. Cell writes made outside a
 * press are gathered and told to the program in one later call. Loaded checks the finished setup
 * and throws for a grid that it cannot show.
 */
#include "vcl/Grids.h"

#include "vcl/accessibility/Announcements.h"
#include "vcl/qt/ControlWidget.h"
#include "vcl/qt/GridView.h"
#include "vcl/qt/QtConversions.h"

#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

constexpr TEnumName<TGridOption> OptionNames[] = {
    {"goFixedVertLine", goFixedVertLine}, {"goFixedHorzLine", goFixedHorzLine},
    {"goVertLine", goVertLine},           {"goHorzLine", goHorzLine},
    {"goRangeSelect", goRangeSelect},     {"goEditing", goEditing},
};

// What the program's event says of a cell; empty without the event.
QString AskOf(const TGridCellNameEvent& event, TStringGrid* grid, TGridCoord cell)
{
    return event ? ToQString(event(grid, cell.Col, cell.Row)) : QString();
}

} // namespace

// A property that sets the grid's model from the description's value.
template <class Set>
TPropertyInfo TStringGrid::ModelProperty(String name, Set set)
{
    // set is captured by value, as the returned property outlives this call.
    return Property<TStringGrid>(std::move(name), [set](TStringGrid& grid, const TDfmProperty& property) {
        set(*grid.model_, property);
    });
}

TPropertiesOf<TStringGrid> TStringGrid::DescribedProperties()
{
    using M = TGridModel;
    using P = TDfmProperty;
    // SetSize takes both dimensions, so ColCount and RowCount each pass the other's present value
    // back and may come in either order. Limits that depend on several properties wait for Loaded.
    return {
        ModelProperty("ColCount", [](M& m, const P& p) { m.SetSize(AsPositive(p), m.Rows()); }),
        ModelProperty("RowCount", [](M& m, const P& p) { m.SetSize(m.Columns(), AsPositive(p)); }),
        ModelProperty("FixedCols", [](M& m, const P& p) { m.FixedCols = AsNotNegative(p); }),
        ModelProperty("FixedRows", [](M& m, const P& p) { m.FixedRows = AsNotNegative(p); }),
        ModelProperty("DefaultColWidth", [](M& m, const P& p) { m.DefaultColWidth = AsPositive(p); }),
        ModelProperty("DefaultRowHeight", [](M& m, const P& p) { m.DefaultRowHeight = AsPositive(p); }),
        ModelProperty("GridLineWidth", [](M& m, const P& p) { m.GridLineWidth = AsNotNegative(p); }),
        ModelProperty("Options", [](M& m, const P& p) { m.Options = AsEnumSet<TGridOptions>(p, OptionNames); }),
        EventProperty("OnMouseDown", &TStringGrid::OnMouseDown),
    };
}

TGridCell::operator String() const
{
    return grid_->GetCell(col_, row_);
}

// Goes through SetCell, so Cells[2][3] = "7" is treated for OnCellsWritten like a direct call.
TGridCell& TGridCell::operator=(std::string_view text)
{
    grid_->SetCell(col_, row_, text);
    return *this;
}

TStringGrid::TStringGrid(TComponent* AOwner) : TStringGrid(AOwner, std::make_unique<TGridModel>()) {}

// The view is given the model while the parameter still owns it; the later move into model_ passes
// on the ownership and leaves the model at its address. The lambdas look at the event members when
// called, so handlers assigned after construction take effect.
TStringGrid::TStringGrid(TComponent* AOwner, std::unique_ptr<TGridModel> model)
    : TComponentClassOf(AOwner, OwnWidget(std::make_unique<GridView>(*model, GridViewEvents{
                                    .Pressed = [this](const GridPress& press) { MouseDownReceived(press); },
                                    .CellEntered = [this] { if (OnCellEntered) OnCellEntered(this, Col(), Row()); },
                                    .EditorName = [this](TGridCoord cell) { return AskOf(OnGetEditorName, this, cell); },
                                    .EditorDescription = [this](TGridCoord cell) {
                                        return AskOf(OnGetEditorDescription, this, cell);
                                    },
                                    .CurrentCellDescription = [this](TGridCoord cell) {
                                        return AskOf(OnGetCurrentCellDescription, this, cell);
                                    },
                                }))),
      model_(std::move(model))
{
}

TStringGrid::~TStringGrid()
{
    // The view and its accessible table unregister from the model as they go, so they go first.
    DestroyWidget();
}

int TStringGrid::ColCount() const { return State().Columns(); }
int TStringGrid::RowCount() const { return State().Rows(); }
int TStringGrid::DefaultColWidth() const { return State().DefaultColWidth; }
int TStringGrid::DefaultRowHeight() const { return State().DefaultRowHeight; }
int TStringGrid::GridLineWidth() const { return State().GridLineWidth; }
TGridOptions TStringGrid::Options() const { return State().Options; }
int TStringGrid::Col() const { return State().Current().Col; }
int TStringGrid::Row() const { return State().Current().Row; }
TGridRect TStringGrid::Selection() const { return State().SelectedBlock(); }
bool TStringGrid::EditorMode() const { return State().EditorOpen(); }

String TStringGrid::GetCell(int Col, int Row) const
{
    return State().Cell(Col, Row);
}

void TStringGrid::SetCell(int Col, int Row, std::string_view text)
{
    // Comes first: for a cell off the grid this throws, and nothing is noted.
    model_->Write(Col, Row, text);
    NoteWrite({Col, Row});
}

void TStringGrid::NoteWrite(TGridCoord cell)
{
    // A press tells what became of its own cell; other writes are told once the event that
    // made them is handled, all together.
    if (pressing_ || !OnCellsWritten || !ScreenReaderListening())
        return;
    // An empty list means that no call is pending, so a batch starts one timer, and this test must
    // come before the push. The widget is the timer's context: if it is destroyed first, the call
    // is dropped with it.
    if (written_.empty())
        QTimer::singleShot(0, WidgetOf(this), [this] {
            // Emptied before the handler runs, so cells that the handler itself writes start a new
            // batch with its own timer.
            const std::vector<TGridCoord> cells = std::exchange(written_, {});
            if (OnCellsWritten)
                OnCellsWritten(this, cells);
        });
    // A cell stays at its first place: writes to (1, 0), (2, 0) and (1, 0) are told as (1, 0), (2,
    // 0).
    if (std::find(written_.begin(), written_.end(), cell) == written_.end())
        written_.push_back(cell);
}

void TStringGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    const QSize client = WidgetOf(this)->contentsRect().size();
    const TGridCoord cell = State().CellAt(X, Y, client.width(), client.height());
    ACol = cell.Col;
    ARow = cell.Row;
}

TRect TStringGrid::CellRect(int ACol, int ARow) const
{
    return State().CellBounds(ACol, ARow);
}

void TStringGrid::Loaded()
{
    TWinControl::Loaded();
    // Screen readers name a grid without a hint by its name.
    WidgetOf(this)->setObjectName(ToQString(Name));
    const TGridModel& model = State();
    if (model.FixedCols != 0 || model.FixedRows != 0)
        throw EPropertyError("fixed rows and columns are not supported: set FixedCols and FixedRows to 0");
    // The grid does not scroll: every cell must show whole in the client area.
    const QSize client = WidgetOf(this)->contentsRect().size();
    // The content may fill the client area exactly: 320 pixels in 320 pass, 321 throw.
    const int width = model.ContentWidth(), height = model.ContentHeight();
    if (width > client.width() || height > client.height())
        throw EPropertyError(std::to_string(model.Columns()) + " x " + std::to_string(model.Rows())
                             + " cells need " + std::to_string(width) + " x " + std::to_string(height)
                             + " pixels, but the client area is " + std::to_string(client.width()) + " x "
                             + std::to_string(client.height()) + "; the grid does not scroll");
}

void TStringGrid::MouseDownReceived(const GridPress& press)
{
    const TGridCoord cell = press.Cell;
    model_->BeginPress(cell, press.Button == mbLeft, press.Shift.Contains(ssDouble));
    const bool handled = static_cast<bool>(OnMouseDown);
    // Read before the handler can overwrite the cell, and only when there is a handler; a press on
    // no cell leaves it empty.
    const String textBefore = handled && cell.Valid() ? GetCell(cell.Col, cell.Row) : String();
    if (handled) {
        const TComponentLife life = Life();
        pressing_ = true;
        RunHandler([&] { OnMouseDown(this, press.Button, press.Shift, press.X, press.Y); });
        // The handler may have destroyed the grid, with its form.
        if (!life.Alive())
            return;
        // Reached only while the grid lives, since the flag is a member of it. RunHandler ends
        // exceptions, so a handler that throws still gets here; left true, the flag would make
        // NoteWrite drop later writes.
        pressing_ = false;
    }
    // This handler too may destroy the grid, so it has its own life check before EndPress touches
    // the model. PressMovedCurrent is asked while the press is still open.
    if (handled && OnMouseDownHandled && ScreenReaderListening()) {
        const TComponentLife life = Life();
        OnMouseDownHandled(this, cell.Col, cell.Row, textBefore, model_->PressMovedCurrent());
        if (!life.Alive())
            return;
    }
    // The cell that the press made current, and the editor that it opened, show and are told
    // now, with the text that the handler gave the cell.
    model_->EndPress();
}
