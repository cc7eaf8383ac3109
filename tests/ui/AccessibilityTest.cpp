// What a screen reader finds in the main window: the six controls by name, the board as a
// 15 x 15 table of cells with their marks, and news of every change of the turn and the board.
#include "tests/ui/MainWindowFixture.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <map>

namespace {

struct NameChange {
    QObject* Object;
    int Child;
};

std::vector<NameChange>* Recorded = nullptr;

void RecordUpdate(QAccessibleEvent* event)
{
    if (Recorded && event->type() == QAccessible::NameChanged)
        Recorded->push_back({event->object(), event->child()});
}

class Accessibility : public MainWindow {
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        // The offscreen platform has no screen reader bridge. Its stand-in is switched on, so
        // that Qt hands the updates a bridge would forward to the handler installed here.
        PlatformAccessibility()->setActive(true);
        QAccessible::installUpdateHandler(&RecordUpdate);
        Recorded = &events_;
    }

    void TearDown() override
    {
        Recorded = nullptr;
        QAccessible::installUpdateHandler(nullptr);
        PlatformAccessibility()->setActive(false);
        MainWindow::TearDown();
    }

    static QPlatformAccessibility* PlatformAccessibility()
    {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }

    static QAccessibleInterface* Of(const TControl* control)
    {
        return QAccessible::queryAccessibleInterface(control->Widget());
    }

    bool Announced(QObject* object, int child = -1) const
    {
        return std::any_of(events_.begin(), events_.end(), [&](const NameChange& change) {
            return change.Object == object && change.Child == child;
        });
    }

    std::vector<NameChange> events_;
};

TEST_F(Accessibility, WindowListsTheSixControlsByName)
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Form2->Widget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->text(QAccessible::Name), "Form2");
    std::map<QString, QAccessible::Role> children;
    for (int i = 0; i < window->childCount(); ++i)
        children.emplace(window->child(i)->text(QAccessible::Name), window->child(i)->role());
    const std::map<QString, QAccessible::Role> expected = {
        {"Mřížkovka", QAccessible::StaticText}, {"1", QAccessible::StaticText},
        {"Hraje hráč:", QAccessible::StaticText}, {"Nová hra", QAccessible::Button},
        {"Konec", QAccessible::Button},         {"StringGrid1", QAccessible::Table}};
    EXPECT_EQ(children, expected);
}

TEST_F(Accessibility, BoardIsATableOfCellsWithTheirMarksAndPlaces)
{
    PressCell(3, 7);
    PressCell(14, 0);
    QAccessibleInterface* grid = Of(Grid());
    ASSERT_NE(grid, nullptr);
    QAccessibleTableInterface* table = grid->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 15);
    EXPECT_EQ(table->columnCount(), 15);
    EXPECT_EQ(grid->childCount(), 225);

    struct Expected {
        int Row, Col;
        QString Text;
    };
    for (const Expected& e : {Expected{7, 3, "X"}, Expected{0, 14, "O"}, Expected{3, 7, ""}}) {
        QAccessibleInterface* cell = table->cellAt(e.Row, e.Col);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->text(QAccessible::Name), e.Text) << e.Col << "," << e.Row;
        QAccessibleTableCellInterface* place = cell->tableCellInterface();
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->rowIndex(), e.Row);
        EXPECT_EQ(place->columnIndex(), e.Col);
        EXPECT_EQ(grid->child(e.Row * 15 + e.Col), cell);
        EXPECT_EQ(grid->indexOfChild(cell), e.Row * 15 + e.Col);
        // A cell offers no action: no key or assistive tool plays a cell.
        EXPECT_EQ(cell->actionInterface(), nullptr);
        EXPECT_EQ(grid->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
    }
}

TEST_F(Accessibility, TurnAndMarksAreAnnounced)
{
    PressCell(3, 7);
    EXPECT_TRUE(Announced(Form2->Label2->Widget())) << "the turn label's change";
    EXPECT_TRUE(Announced(Grid()->Widget(), 7 * 15 + 3)) << "the mark in cell 3, 7";
}

TEST_F(Accessibility, KeysPlayNoCell)
{
    Grid()->Widget()->setFocus();
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Right, Qt::Key_Return, Qt::Key_Select})
        user_input::Key(Grid(), key);
    EXPECT_EQ(MarkCount(), 0);
    EXPECT_EQ(Game.PlayerToMove, 1);
}

} // namespace
