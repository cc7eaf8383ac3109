// The in-process costs: a play on the game state, a whole press on the real window (from the
// Qt press event through OnMouseDown to the cell repainted), and reading the form description.
#include "ui/Unit2.h"
#include "vcl/FormReader.h"
#include "vcl/qt/ControlWidget.h"

#include <QCoreApplication>
#include <QFile>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void BM_PlayAt(benchmark::State& state)
{
    TGameState game;
    game.StartGame();
    int cell = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.PlayAt(cell % BoardSize, cell / BoardSize));
        if (++cell == BoardSize * BoardSize) {
            cell = 0;
            game.NewGame();
        }
    }
}
BENCHMARK(BM_PlayAt);

// A right press and release on each cell in turn, as the window system delivers them, with the
// events that follow until the window is repainted.
void BM_WholePress(benchmark::State& state)
{
    Application->CreateForm(Form2);
    Form2->Show();
    if (!QTest::qWaitForWindowExposed(WidgetOf(Form2))) {
        state.SkipWithError("the window was not exposed");
        return;
    }
    QWindow* window = WidgetOf(Form2)->windowHandle();
    const QPoint grid = WidgetOf(Form2->StringGrid1)->mapTo(WidgetOf(Form2), QPoint(2, 2));
    int cell = 0, timestamp = 0;
    for (auto _ : state) {
        const QPointF at(grid.x() + (cell % BoardSize) * 19 + 8, grid.y() + (cell / BoardSize) * 19 + 8);
        const QPointF global = window->mapToGlobal(at);
        timestamp += 1000;
        qt_handleMouseEvent(window, at, global, Qt::RightButton, Qt::RightButton, QEvent::MouseButtonPress, {}, timestamp);
        qt_handleMouseEvent(window, at, global, {}, Qt::RightButton, QEvent::MouseButtonRelease, {}, timestamp);
        QCoreApplication::processEvents(); // the repaint the press scheduled
        if (++cell == BoardSize * BoardSize) {
            state.PauseTiming();
            cell = 0;
            Form2->Button1Click(Form2);
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
    Form2->Free();
}
BENCHMARK(BM_WholePress)->Unit(benchmark::kMicrosecond);

QByteArray FormDescription()
{
    QFile file(":/ui/Unit2.dfm");
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void BM_ParseFormDescription(benchmark::State& state)
{
    const QByteArray text = FormDescription();
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseFormDescription({text.constData(), static_cast<std::size_t>(text.size())}, "Unit2.dfm"));
}
BENCHMARK(BM_ParseFormDescription)->Unit(benchmark::kMicrosecond);

// Reading the whole description: parsing, creating the six controls, setting their properties,
// binding the fields and handlers.
void BM_ReadFormDescription(benchmark::State& state)
{
    for (auto _ : state) {
        auto* form = new TForm2(Application);
        ReadFormResource(*form, form->DescriptionResource(), form->Published());
        state.PauseTiming(); // destroying the form is not part of reading it
        form->Free();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadFormDescription)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    Application->Initialize();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Application->Shutdown();
    return 0;
}
