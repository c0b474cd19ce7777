// The calculator window on the offscreen platform: one Enter in consoles of growing length, and in a long and
// a short console in turn; the variable list refilled, and one Enter among many variables with the list
// shown. Each includes the layout and painting that follow.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QListView>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

// Only Qt's private platform interface can tell the offscreen platform that a screen reader listens.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "Form1.h"

namespace {

// Runs the event loop until nothing is pending: one pass would leave the views' delayed layout, a
// zero-time timer, and the painting after it for later.
void Settle() { QCoreApplication::processEvents(QEventLoop::AllEvents, 1000); }

// A window as the user sees it, with the console ready for typing.
struct OpenWindow {
    std::unique_ptr<Form1> Window = std::make_unique<Form1>();
    QPlainTextEdit* Console = Window->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));

    bool Exposed = false;

    // Tall enough that the 10-line console and its new result lines fit without a scroll bar: otherwise
    // every Enter there would show the bar and every undo hide it again, which a session does only once.
    OpenWindow() {
        Window->show();
        Exposed = QTest::qWaitForWindowExposed(Window.get());
        Window->resize(480, 640);
        Settle();
    }

    // Typed text, put in place at once: the benchmarks time what follows it.
    void Append(const QString& text) const {
        QTextCursor cursor(Console->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
        Console->setTextCursor(cursor);
        Settle();
    }

    void PressEnter() const {
        QTest::keyClick(Console, Qt::Key_Return);
        Settle();  // the relayout and repaint of the console and the list
    }

    int UndoSteps() const { return Console->document()->availableUndoSteps(); }

    // Undoes what was done since the console had undoSteps, and waits for the repaint.
    void UndoTo(int undoSteps) const {
        while (UndoSteps() > undoSteps) Console->document()->undo();
        Settle();
    }
};

// A session of statements, results and empty lines, lineCount lines in all, ending with the lines given.
QString Session(int lineCount, const QStringList& lastLines) {
    static const QStringList earlier = {QStringLiteral("a=a+1"), QStringLiteral("\u3000-> 1"), QString()};
    QStringList lines;
    for (int i = 0; lines.size() + lastLines.size() < lineCount; ++i) lines << earlier[i % earlier.size()];
    lines << lastLines;
    return lines.join(u'\n');
}

// Every iteration presses Enter on the same text: what one Enter wrote is undone with the clock stopped.
void TimeEnters(benchmark::State& state, const OpenWindow& open) {
    const int undoSteps = open.UndoSteps();
    for (auto _ : state) {
        open.PressEnter();
        state.PauseTiming();
        open.UndoTo(undoSteps);
        state.ResumeTiming();
    }
}

void EnterIn(benchmark::State& state, const QStringList& lastLines) {
    const OpenWindow open;
    if (!open.Exposed) state.SkipWithError("the window was not exposed");
    open.Append(Session(static_cast<int>(state.range(0)), lastLines));
    TimeEnters(state, open);
}

const QStringList OnLastLine = {QStringLiteral("2*3")};
// Enter on the empty caret line below a result evaluates the statement above it again.
const QStringList OnEarlierLine = {QStringLiteral("1+2"), QStringLiteral("\u3000-> 3"), QString(), QString()};

void EnterOnLastLine(benchmark::State& state) { EnterIn(state, OnLastLine); }
void EnterOnEarlierLine(benchmark::State& state) { EnterIn(state, OnEarlierLine); }

// An Enter in each of two open windows in turn, each timed on its own, so that the two are measured at the
// same moments and a slower spell of the machine, which moves a figure measured on its own by a tenth or
// more, falls on both alike. Before its timed Enter a window is made the active one, as the user's window
// is, and presses Enter once untimed, so that what ran just before is what runs before each Enter measured
// on its own; before each, turn(true for the first window) sets up what differs between them. Reports the time of
// each as first_us and second_us, named for the row, and the ratio of their sums.
void TimeInTurn(benchmark::State& state, const OpenWindow& first, const OpenWindow& second,
                const std::function<void(bool first)>& turn, const char* firstName, const char* secondName) {
    const auto enterAndUndo = [](const OpenWindow& open) {
        const int undoSteps = open.UndoSteps();
        const auto start = std::chrono::steady_clock::now();
        open.PressEnter();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        open.UndoTo(undoSteps);
        return took.count();
    };
    const auto timedEnter = [&](const OpenWindow& open, bool isFirst) {
        turn(isFirst);
        QApplication::setActiveWindow(open.Window.get());
        Settle();
        enterAndUndo(open);
        return enterAndUndo(open);
    };
    double firstTime = 0, secondTime = 0;
    for (auto _ : state) {
        const double inFirst = timedEnter(first, true);
        const double inSecond = timedEnter(second, false);
        firstTime += inFirst;
        secondTime += inSecond;
        state.SetIterationTime(inFirst);
    }
    turn(false);
    const auto iterations = static_cast<double>(state.iterations());
    state.counters[firstName] = firstTime / iterations * 1e6;
    state.counters[secondName] = secondTime / iterations * 1e6;
    state.counters["ratio"] = secondTime > 0 ? firstTime / secondTime : 0;
}

// One console of each length, open side by side, taken in turn. The time reported is the long console's.
void EnterInTurn(benchmark::State& state, const QStringList& lastLines) {
    const OpenWindow longer, shorter;
    if (!longer.Exposed || !shorter.Exposed) state.SkipWithError("a window was not exposed");
    longer.Append(Session(static_cast<int>(state.range(0)), lastLines));
    shorter.Append(Session(1000, lastLines));
    TimeInTurn(state, longer, shorter, [](bool) {}, "long_us", "short_us");
}

// An Enter while a screen reader listens and one while none does, in two consoles alike, taken in turn. The
// offscreen platform has no reader: it is told that one listens, as a desktop's bridge tells it, and Qt then
// makes every event a reader is sent, which the platform drops; what a bridge does with them on a desktop
// (send them over D-Bus) is not in the figure. The time reported is the Enter heard.
void EnterHeardInTurn(benchmark::State& state) {
    const OpenWindow heard, unheard;
    if (!heard.Exposed || !unheard.Exposed) state.SkipWithError("a window was not exposed");
    for (const OpenWindow* open : {&heard, &unheard}) open->Append(Session(static_cast<int>(state.range(0)), OnLastLine));
    QPlatformAccessibility* accessibility = QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (!accessibility) state.SkipWithError("the platform has no accessibility");
    TimeInTurn(
        state, heard, unheard, [accessibility](bool listening) {
            if (accessibility) accessibility->setActive(listening);
        },
        "heard_us", "unheard_us");
}

QString VariableName(int64_t i) {
    QString name = QStringLiteral("v");
    for (int64_t n = i; n > 0; n /= 26) name += QChar(u'a' + static_cast<char16_t>(n % 26));
    return name;
}

// The variables come from typed lines of assignments, a thousand to a line; then the console is emptied and
// the list panel shown.
void OpenWithVariables(const OpenWindow& open, int64_t count) {
    for (int64_t i = 0; i < count; i += 1000) {
        QStringList assignments;
        for (int64_t v = i; v < std::min(count, i + 1000); ++v)
            assignments << VariableName(v) + u'=' + QString::number(v);
        open.Append(assignments.join(u':'));
        open.PressEnter();
    }
    QTest::keyClick(open.Console, Qt::Key_Escape);
    open.Window->findChild<QAction*>(QStringLiteral("viewHensu"))->trigger();
    Settle();
}

void RefillList(benchmark::State& state) {
    const OpenWindow open;
    if (!open.Exposed) state.SkipWithError("the window was not exposed");
    OpenWithVariables(open, state.range(0));
    for (auto _ : state) {
        open.Window->ListView();
        Settle();  // the view lays out its rows and paints
    }
}

// An Enter that changes the value of the first variable, whose row the panel shows, among many.
void EnterAmongVariables(benchmark::State& state) {
    const OpenWindow open;
    if (!open.Exposed) state.SkipWithError("the window was not exposed");
    OpenWithVariables(open, state.range(0));
    const QString first = VariableName(0);
    open.Append(first + u'=' + first + QStringLiteral("+1"));
    TimeEnters(state, open);
}

const bool registered = [] {
    // Wall-clock time: what the user waits for. 100 lines is a console whose scroll-bar handle still moves
    // at every Enter.
    for (benchmark::internal::Benchmark* b :
         {benchmark::RegisterBenchmark("enter/last-line", EnterOnLastLine),
          benchmark::RegisterBenchmark("enter/earlier-line", EnterOnEarlierLine)}) {
        b->Arg(10)->Arg(100)->Arg(1000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMicrosecond);
    }
    // The time reported is the long console's Enter. At 1,000 lines both consoles are alike: their ratio
    // shows what taking them in turn adds by itself.
    for (benchmark::internal::Benchmark* b :
         {benchmark::RegisterBenchmark("enter-in-turn/last-line", EnterInTurn, OnLastLine),
          benchmark::RegisterBenchmark("enter-in-turn/earlier-line", EnterInTurn, OnEarlierLine)}) {
        b->Arg(1000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("enter-heard-in-turn/last-line", EnterHeardInTurn)
        ->Arg(1000)
        ->Arg(100000)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("list/refill", RefillList)
        ->Arg(10)
        ->Arg(1000)
        ->Arg(10000)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("enter/variables", EnterAmongVariables)
        ->Arg(10)
        ->Arg(1000)
        ->Arg(100000)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No config.ini in the working directory: every window opens with the default settings.
    const QTemporaryDir workingDirectory;
    QDir::setCurrent(workingDirectory.path());

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
