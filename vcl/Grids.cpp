#include "vcl/Grids.h"

#include "vcl/CellEditorAccessible.h"
#include "vcl/DesignText.h"
#include "vcl/GridAccessible.h"
#include "vcl/GridWidget.h"
#include "vcl/QtSupport.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

constexpr TEnumName<TGridOption> OptionNames[] = {
    {"goFixedVertLine", goFixedVertLine}, {"goFixedHorzLine", goFixedHorzLine},
    {"goVertLine", goVertLine},           {"goHorzLine", goHorzLine},
    {"goRangeSelect", goRangeSelect},     {"goEditing", goEditing},
};

// Grid lines: a shade between the button face and the window text.
const QColor LineColor(0xC0, 0xC0, 0xC0);

TMouseButton ToMouseButton(Qt::MouseButton button, bool& known)
{
    known = true;
    switch (button) {
    case Qt::LeftButton:
        return mbLeft;
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        known = false;
        return mbLeft;
    }
}

TShiftState ToShiftState(const QMouseEvent& event, bool isDouble)
{
    TShiftState shift;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers & Qt::ShiftModifier)
        shift << ssShift;
    if (modifiers & Qt::AltModifier)
        shift << ssAlt;
    if (modifiers & Qt::ControlModifier)
        shift << ssCtrl;
    const Qt::MouseButtons buttons = event.buttons();
    if (buttons & Qt::LeftButton)
        shift << ssLeft;
    if (buttons & Qt::RightButton)
        shift << ssRight;
    if (buttons & Qt::MiddleButton)
        shift << ssMiddle;
    if (isDouble)
        shift << ssDouble;
    return shift;
}

// The logical pixel that holds the centre of the device pixel under the pointer: on a
// fractional scale a logical pixel boundary can fall inside a device pixel, and the grid is
// drawn by device pixel centres.
int PointerPixel(qreal logical, qreal ratio)
{
    // Qt fills a device pixel that a logical edge halves as part of the pixel before the edge.
    // The tolerance absorbs the rounding of a position that Qt divided by the ratio.
    const qreal device = std::floor(logical * ratio + 1e-6);
    return static_cast<int>(std::ceil((device + 0.5) / ratio)) - 1;
}

// The current cell's mark: a dotted frame on the cell's edge, one logical pixel wide. Styles
// draw their own focus frame only after a keyboard focus change, and the grid's current cell
// must show after a press too.
void DrawFocusMark(QPainter& painter, const QRect& cell, const QColor& color)
{
    QPen pen(color, 1);
    pen.setDashPattern({1, 1});
    pen.setCapStyle(Qt::FlatCap);
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel pen centred half a pixel inside the edge covers the cell's outermost pixels.
    painter.drawRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

} // namespace

class TStringGrid::TView final : public GridWidget, public GridAccessModel {
public:
    explicit TView(TStringGrid* grid) : grid_(grid)
    {
        static const bool accessible = (QAccessible::installFactory(&CreateAccessible), true);
        static_cast<void>(accessible);
    }

protected:
    void MousePress(const QMouseEvent& event, bool isDouble) override { grid_->MousePress(event, isDouble); }
    void MouseMove(const QMouseEvent& event) override { grid_->MouseMove(event); }
    void MouseRelease(const QMouseEvent& event) override { grid_->MouseRelease(event); }
    bool KeyPress(const QKeyEvent& event) override { return grid_->KeyPress(event); }
    bool EditorKeyPress(const QKeyEvent& event) override { return grid_->EditorKeyPress(event); }
    void EditorTextEdited(const QString& text) override { grid_->EditorTextEdited(FromQString(text)); }
    void PaintClient(QPainter& painter, const QRect& dirty) override { grid_->Paint(painter, dirty); }
    void FocusEntered(Qt::FocusReason reason) override { grid_->FocusEntered(reason == Qt::MouseFocusReason); }

    QString AccessibleName() const override { return ToQString(grid_->Name); }
    int ColumnCount() const override { return grid_->colCount_; }
    int RowCount() const override { return grid_->rowCount_; }
    QString CellText(int column, int row) const override { return ToQString(grid_->GetCell(column, row)); }
    QRect CellRectInWidget(int column, int row) const override
    {
        return ToQRect(grid_->CellRect(column, row)).translated(ClientOrigin());
    }
    bool CellAtWidgetPoint(QPoint point, int& column, int& row) const override
    {
        // Points come from other processes too: only one inside the widget is moved, so that
        // none can overflow.
        if (!rect().contains(point)) {
            column = row = -1;
            return false;
        }
        const QPoint client = point - ClientOrigin();
        grid_->MouseToCell(client.x(), client.y(), column, row);
        return column >= 0;
    }
    bool IsCurrent(int column, int row) const override { return column == grid_->col_ && row == grid_->row_; }
    bool IsSelected(int column, int row) const override { return grid_->Selection().Contains(column, row); }
    bool EditedCell(int& column, int& row) const override
    {
        column = grid_->col_;
        row = grid_->row_;
        return grid_->editorOpen_;
    }
    QLineEdit* EditorWidget() const override { return Editor(); }

public:
    // How the cells' texts are laid out and drawn, in the grid's font.
    const DesignText& CellText() const { return cellText_.For(font()); }

private:
    static QAccessibleInterface* CreateAccessible(const QString&, QObject* object)
    {
        if (auto* view = dynamic_cast<TView*>(object))
            return NewGridAccessible(view, *view);
        auto* editor = qobject_cast<QLineEdit*>(object);
        auto* view = editor ? dynamic_cast<TView*>(editor->parentWidget()) : nullptr;
        return view && view->Editor() == editor ? NewCellEditorAccessible(editor, *view) : nullptr;
    }

    TStringGrid* grid_;
    mutable DesignTextCache cellText_;
};

std::vector<TPropertyInfo> TStringGrid::DescribedProperties()
{
    using G = TStringGrid;
    return {
        Property<G>("ColCount", [](G& g, const TDfmProperty& p) { g.colCount_ = AsPositive(p); g.ResizeCells(); }),
        Property<G>("RowCount", [](G& g, const TDfmProperty& p) { g.rowCount_ = AsPositive(p); g.ResizeCells(); }),
        Property<G>("FixedCols", [](G& g, const TDfmProperty& p) { g.fixedCols_ = AsNotNegative(p); }),
        Property<G>("FixedRows", [](G& g, const TDfmProperty& p) { g.fixedRows_ = AsNotNegative(p); }),
        Property<G>("DefaultColWidth", [](G& g, const TDfmProperty& p) { g.colWidth_ = AsPositive(p); }),
        Property<G>("DefaultRowHeight", [](G& g, const TDfmProperty& p) { g.rowHeight_ = AsPositive(p); }),
        Property<G>("GridLineWidth", [](G& g, const TDfmProperty& p) { g.lineWidth_ = AsNotNegative(p); }),
        Property<G>("Options", [](G& g, const TDfmProperty& p) { g.options_ = AsEnumSet<TGridOptions>(p, OptionNames); }),
        EventProperty("OnMouseDown", &G::OnMouseDown),
    };
}

const TComponentClass TStringGrid::Class{"TStringGrid", &TWinControl::Class, &NewComponent<TStringGrid>,
                                         DescribedProperties()};

TGridCell::operator String() const
{
    return grid_->GetCell(col_, row_);
}

TGridCell& TGridCell::operator=(std::string_view text)
{
    grid_->SetCell(col_, row_, text);
    return *this;
}

TStringGrid::TStringGrid(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TView>(this))
{
    ResizeCells();
}

void TStringGrid::ResizeCells()
{
    cells_.assign(static_cast<std::size_t>(colCount_ * rowCount_), String());
    col_ = row_ = anchorCol_ = anchorRow_ = 0;
}

TStringGrid::TView* TStringGrid::View() const
{
    return static_cast<TView*>(Widget());
}

int TStringGrid::VertLineWidth() const
{
    return options_.Contains(goVertLine) ? lineWidth_ : 0;
}

int TStringGrid::HorzLineWidth() const
{
    return options_.Contains(goHorzLine) ? lineWidth_ : 0;
}

int TStringGrid::ColumnPitch() const
{
    return colWidth_ + VertLineWidth();
}

int TStringGrid::RowPitch() const
{
    return rowHeight_ + HorzLineWidth();
}

int TStringGrid::CellIndex(int Col, int Row) const
{
    if (Col < 0 || Col >= colCount_ || Row < 0 || Row >= rowCount_)
        throw std::out_of_range("cell (" + std::to_string(Col) + ", " + std::to_string(Row)
                                + ") is not on the grid");
    return Row * colCount_ + Col;
}

String TStringGrid::GetCell(int Col, int Row) const
{
    return cells_[static_cast<std::size_t>(CellIndex(Col, Row))];
}

void TStringGrid::SetCell(int Col, int Row, std::string_view text)
{
    NoteWrite(CellIndex(Col, Row));
    WriteCell(Col, Row, text);
}

void TStringGrid::WriteCell(int Col, int Row, std::string_view text)
{
    String& cell = cells_[static_cast<std::size_t>(CellIndex(Col, Row))];
    if (cell == text)
        return;
    cell = text;
    if (editorOpen_ && Col == col_ && Row == row_)
        View()->Editor()->setText(ToQString(cell));
    UpdateCells({Col, Row, Col, Row});
    CellTextChanged(Col, Row);
}

void TStringGrid::CellTextChanged(int Col, int Row)
{
    grid_accessible::CellTextChanged(View(), Col, Row);
}

void TStringGrid::NoteWrite(int index)
{
    // A press tells what became of its own cell; other writes are told once the event that
    // made them is handled, all together.
    if (pressing_ || !QAccessible::isActive())
        return;
    if (written_.empty())
        QTimer::singleShot(0, View(), [this] {
            grid_accessible::AnnounceWrites(View(), written_);
            written_.clear();
        });
    if (std::find(written_.begin(), written_.end(), index) == written_.end())
        written_.push_back(index);
}

void TStringGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    // Each grid line belongs to the cell left of it or above it.
    const int pitchX = ColumnPitch();
    const int pitchY = RowPitch();
    const QSize client = View()->ClientSize();
    if (X < 0 || Y < 0 || X >= colCount_ * pitchX || Y >= rowCount_ * pitchY
        || X >= client.width() || Y >= client.height()) {
        ACol = -1;
        ARow = -1;
        return;
    }
    ACol = X / pitchX;
    ARow = Y / pitchY;
}

TGridRect TStringGrid::Selection() const
{
    return {std::min(col_, anchorCol_), std::min(row_, anchorRow_), std::max(col_, anchorCol_),
            std::max(row_, anchorRow_)};
}

void TStringGrid::Loaded()
{
    TWinControl::Loaded();
    if (fixedCols_ != 0 || fixedRows_ != 0)
        throw EPropertyError("fixed rows and columns are not supported: set FixedCols and FixedRows to 0");
    // The grid does not scroll: every cell must show whole in the client area.
    const QSize client = View()->ClientSize();
    const int width = colCount_ * colWidth_ + (colCount_ - 1) * VertLineWidth();
    const int height = rowCount_ * rowHeight_ + (rowCount_ - 1) * HorzLineWidth();
    if (width > client.width() || height > client.height())
        throw EPropertyError(std::to_string(colCount_) + " x " + std::to_string(rowCount_)
                             + " cells need " + std::to_string(width) + " x " + std::to_string(height)
                             + " pixels, but the client area is " + std::to_string(client.width())
                             + " x " + std::to_string(client.height()) + "; the grid does not scroll");
}

TRect TStringGrid::CellRect(int ACol, int ARow) const
{
    const int left = ACol * ColumnPitch();
    const int top = ARow * RowPitch();
    return {left, top, left + colWidth_, top + rowHeight_};
}

void TStringGrid::UpdateCells(const TGridRect& cells)
{
    const TRect first = CellRect(cells.Left, cells.Top);
    const TRect last = CellRect(cells.Right, cells.Bottom);
    // All a cell shows, its text, the selection and the focus mark, lies inside the cell.
    const TRect block{first.Left, first.Top, last.Right, last.Bottom};
    View()->update(ToQRect(block).translated(View()->ClientOrigin()));
}

void TStringGrid::MoveCurrent(int Col, int Row)
{
    // The editor works on the current cell only; keys it leaves to the grid move away from it.
    CloseEditor();
    UpdateCells(Selection());
    col_ = anchorCol_ = Col;
    row_ = anchorRow_ = Row;
    UpdateCells(Selection());
    grid_accessible::CurrentCellFocused(View(), col_, row_);
}

void TStringGrid::FocusEntered(bool byPress)
{
    // The first time a screen reader hears of the board taking the focus, the board keeps it:
    // a cell focused at once would cut short the board's name and size (Orca 48 drops the
    // board's focus then). The announcement tells the cell, and the keys focus it.
    if (byPress || boardIntroduced_)
        grid_accessible::CurrentCellFocused(View(), col_, row_);
    boardIntroduced_ = boardIntroduced_ || grid_accessible::Listening(View());
    // A press tells of its own cell.
    if (!byPress)
        grid_accessible::AnnounceCurrentCell(View(), col_, row_);
}

void TStringGrid::OpenEditor(const String& text)
{
    // The user's own edit: the editor tells the screen reader of it, as of what is typed next.
    WriteCell(col_, row_, text);
    editorOpen_ = true;
    View()->ShowEditor(ToQRect(CellRect(col_, row_)), ToQString(text), grid_accessible::EditorName(col_, row_));
}

void TStringGrid::CloseEditor()
{
    if (!editorOpen_)
        return;
    editorOpen_ = false;
    View()->HideEditor();
    UpdateCells({col_, row_, col_, row_});
}

QPoint TStringGrid::PointerInClient(const QMouseEvent& event) const
{
    // Qt rounds a widget's event position to whole logical pixels; the position in the window
    // keeps the fraction that a fractional scale gives. The window is drawn on one device pixel
    // grid, so the device pixel under the pointer is found in window coordinates.
    const qreal ratio = View()->devicePixelRatioF();
    const QPoint origin = View()->mapTo(View()->window(), View()->ClientOrigin());
    return {PointerPixel(event.scenePosition().x(), ratio) - origin.x(),
            PointerPixel(event.scenePosition().y(), ratio) - origin.y()};
}

void TStringGrid::MousePress(const QMouseEvent& event, bool isDouble)
{
    bool known = false;
    const TMouseButton button = ToMouseButton(event.button(), known);
    if (!known)
        return;
    const QPoint pointer = PointerInClient(event);
    const int X = pointer.x();
    const int Y = pointer.y();
    // A press that starts on the border is no press on the grid. Once the grid holds the
    // mouse (another button is down), every press reaches it, wherever it lies.
    const bool holdingMouse = (event.buttons() & ~event.button()) != Qt::NoButton;
    const QRect client(QPoint(0, 0), View()->ClientSize());
    if (!holdingMouse && !client.contains(X, Y))
        return;

    int pressedCol = -1, pressedRow = -1;
    MouseToCell(X, Y, pressedCol, pressedRow);
    const QString textBefore = pressedCol >= 0 ? ToQString(GetCell(pressedCol, pressedRow)) : QString();
    pressing_ = true;
    const bool wasEditing = editorOpen_;
    CloseEditor();
    View()->setFocus(Qt::MouseFocusReason);
    if (button == mbLeft) {
        const int Col = pressedCol, Row = pressedRow;
        if (Col >= 0) {
            const bool onCurrent = Col == col_ && Row == row_;
            if (onCurrent && !wasEditing && !isDouble && options_.Contains(goEditing)) {
                OpenEditor(GetCell(Col, Row));
            } else {
                MoveCurrent(Col, Row);
                selecting_ = options_.Contains(goRangeSelect);
            }
        }
    }
    if (OnMouseDown) {
        const TShiftState shift = ToShiftState(event, isDouble);
        RunHandler([&] { OnMouseDown(this, button, shift, X, Y); });
        grid_accessible::AnnouncePress(View(), pressedCol, pressedRow, textBefore);
    }
    pressing_ = false;
}

void TStringGrid::MouseMove(const QMouseEvent& event)
{
    if (!selecting_ || !(event.buttons() & Qt::LeftButton))
        return;
    // Dragging past the edge selects up to the edge.
    const QPoint client = PointerInClient(event);
    const int pitchX = ColumnPitch();
    const int pitchY = RowPitch();
    const int Col = std::clamp(client.x() / pitchX, 0, colCount_ - 1);
    const int Row = std::clamp(client.y() / pitchY, 0, rowCount_ - 1);
    if (Col != anchorCol_ || Row != anchorRow_) {
        UpdateCells(Selection());
        anchorCol_ = Col;
        anchorRow_ = Row;
        UpdateCells(Selection());
    }
}

void TStringGrid::MouseRelease(const QMouseEvent& event)
{
    if (event.button() == Qt::LeftButton)
        selecting_ = false;
}

bool TStringGrid::KeyPress(const QKeyEvent& event)
{
    const int colBefore = col_, rowBefore = row_;
    const bool moved = MoveKeyPress(event);
    if (moved && (col_ != colBefore || row_ != rowBefore))
        grid_accessible::AnnounceCurrentCell(View(), col_, row_);
    return moved || EditKeyPress(event);
}

bool TStringGrid::MoveKeyPress(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool control = modifiers == Qt::ControlModifier;
    switch (event.key()) {
    case Qt::Key_Home:
        MoveCurrent(0, control ? 0 : row_);
        return true;
    case Qt::Key_End:
        MoveCurrent(colCount_ - 1, control ? rowCount_ - 1 : row_);
        return true;
    // Page Up and Page Down move by the rows that show, and every row shows (see Loaded).
    case Qt::Key_PageUp:
        MoveCurrent(col_, 0);
        return true;
    case Qt::Key_PageDown:
        MoveCurrent(col_, rowCount_ - 1);
        return true;
    case Qt::Key_Left:
        MoveCurrent(std::max(col_ - 1, 0), row_);
        return true;
    case Qt::Key_Right:
        MoveCurrent(std::min(col_ + 1, colCount_ - 1), row_);
        return true;
    case Qt::Key_Up:
        MoveCurrent(col_, std::max(row_ - 1, 0));
        return true;
    case Qt::Key_Down:
        MoveCurrent(col_, std::min(row_ + 1, rowCount_ - 1));
        return true;
    default:
        return false;
    }
}

bool TStringGrid::EditKeyPress(const QKeyEvent& event)
{
    if (!options_.Contains(goEditing))
        return false;
    switch (event.key()) {
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OpenEditor(GetCell(col_, row_));
        return true;
    case Qt::Key_Backspace:
        OpenEditor(String());
        return true;
    default:
        break;
    }
    // A printable character starts a new text in the cell.
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const QString text = event.text();
    if (!text.isEmpty() && text.at(0).isPrint() && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        OpenEditor(FromQString(text));
        return true;
    }
    return false;
}

bool TStringGrid::EditorKeyPress(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        CloseEditor();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        CloseEditor();
        return KeyPress(event);
    default:
        return false;
    }
}

void TStringGrid::EditorTextEdited(const String& text)
{
    // The line edit outlives its editing; only the open editor writes the current cell.
    if (!editorOpen_)
        return;
    cells_[static_cast<std::size_t>(CellIndex(col_, row_))] = text;
    UpdateCells({col_, row_, col_, row_});
    CellTextChanged(col_, row_);
}

void TStringGrid::Paint(QPainter& painter, const QRect& dirty) const
{
    const QPalette& palette = View()->palette();
    const bool focused = View()->hasFocus();
    painter.fillRect(dirty, LineColor);

    const int pitchX = ColumnPitch();
    const int pitchY = RowPitch();
    const TGridRect selection = Selection();
    const int firstRow = std::max(dirty.top() / pitchY, 0), lastRow = std::min(dirty.bottom() / pitchY, rowCount_ - 1);
    const int firstCol = std::max(dirty.left() / pitchX, 0), lastCol = std::min(dirty.right() / pitchX, colCount_ - 1);
    for (int Row = firstRow; Row <= lastRow; ++Row) {
        for (int Col = firstCol; Col <= lastCol; ++Col) {
            const QRect cell = ToQRect(CellRect(Col, Row));
            const bool current = Col == col_ && Row == row_;
            // The current cell keeps the window colour and shows the focus mark instead.
            const bool highlighted = selection.Contains(Col, Row) && !(current && focused);
            painter.fillRect(cell, highlighted ? palette.color(QPalette::Highlight)
                                               : palette.color(QPalette::Base));
            const String& text = cells_[static_cast<std::size_t>(CellIndex(Col, Row))];
            if (!text.empty()) {
                painter.setPen(highlighted ? palette.color(QPalette::HighlightedText)
                                           : palette.color(QPalette::Text));
                // Two pixels in from the cell's top left, the baseline the font's design ascent below.
                const DesignText& cellText = View()->CellText();
                cellText.Draw(painter, QPointF(cell.left() + 2, cell.top() + 2 + cellText.Metrics().Ascent),
                              ToQString(text));
            }
            if (current && focused && !editorOpen_)
                DrawFocusMark(painter, cell, palette.color(QPalette::Text));
        }
    }
}
