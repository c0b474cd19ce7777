/*
 * Drives the calculator's main window as a user would, with key presses, mouse events and menu
 * commands, and checks the console text, variable list, status and error labels, geometry and
 * saved settings that result. A test calls Open() first, since the fixture's helpers look up their
 * widgets in the window it provides, and then types lines and presses Enter to have them
 * evaluated. Expected values come from literal text, from the shared ProgramSettings and
 * config.ini, or from a second Calc engine fed the same statements. Tests that click rows of the
 * variable list first show its panel with the viewHensu command.
 */
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Calc.h"
#include "ErrorMessageField.h"
#include "MainWindowTest.h"
#include "Form2.h"
#include "Form3.h"
#include "Settings.h"
#include "Twips.h"

namespace {

// Helpers look their widgets up by object name on each call and keep no pointers, so they follow
// the current window when a test calls Open() more than once.
class Form1Test : public MainWindowTest {
protected:

    // Searches the window's children at any depth. A subclass matches too, so the error field can
    // be fetched both as a QLabel and as an ErrorMessageField.
    template <typename T>
    T* Child(const char* name) const {
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        // EXPECT records the failure without leaving the function, because ASSERT cannot be used
        // in a function that returns a value.
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QPlainTextEdit* Console() const { return Child<QPlainTextEdit>("Text1"); }
    QListView* List() const { return Child<QListView>("List1"); }
    QWidget* Bar() const { return Child<QWidget>("Image1"); }
    QAction* Action(const char* name) const { return Child<QAction>(name); }
    QString Status() const { return Child<QLabel>("StatusText")->text(); }
    QString Error() const { return Child<QLabel>("ErrorField")->text(); }
    QString Text() const { return Console()->toPlainText(); }

    // The list as the window last drew it on the screen, beside which a grab shows how it is drawn now.
    QImage ShownList() const {
        // Lets pending paint events run first, so the screen holds what the window chose to
        // redraw.
        QCoreApplication::processEvents();
        QWidget* viewport = List()->viewport();
        // The grab takes coordinates relative to the window, hence the mapping of the viewport's
        // corner.
        const QPoint corner = viewport->mapTo(window.get(), QPoint(0, 0));
        return window->screen()
            ->grabWindow(window->winId(), corner.x(), corner.y(), viewport->width(), viewport->height())
            .toImage();
    }

    // Reads the model and not the view, so it works while the panel is hidden.
    QStringList Rows() const {
        QStringList rows;
        const auto* model = List()->model();
        for (int row = 0; row < model->rowCount(); ++row) rows << model->index(row, 0).data().toString();
        return rows;
    }

    // Sends the keys straight to the console, wherever the focus is. The text goes in at the
    // caret, so a test that moved the caret must bring it back before typing more of a session.
    void Type(const QString& text) const { QTest::keyClicks(Console(), text); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        QTest::keyClick(Console(), key, modifiers);
    }
    void Enter() const { Key(Qt::Key_Return); }

    // Clicks at the place where the view has laid out the row, which is why callers show the panel
    // first.
    void SelectRow(int row) const {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCentre(row));
    }
    QPoint RowCentre(int row) const { return List()->visualRect(List()->model()->index(row, 0)).center(); }
    // A press with no release: the tests expect the pop-up to be open after the press alone.
    void RightPress(int row) const {
        QTest::mousePress(List()->viewport(), Qt::RightButton, {}, RowCentre(row));
    }
    // Gives -1 when no row is selected.
    int SelectedRow() const {
        const auto rows = List()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }

    // Sends one mouse move with the given buttons held, without a press before it. The y is in the
    // bar's own coordinates: -30 is 30 pixels above the bar's top, and the bar's height is the
    // edge where the list begins.
    void DragBar(Qt::MouseButtons buttons, int y) const {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, y), Bar()->mapToGlobal(QPointF(5, y)), Qt::NoButton,
                         buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(Bar(), &move);
    }

    // Includes the window frame. The list height setting is measured from this outer bottom edge
    // up to the list's top.
    float OuterHeightTwips() const {
        return static_cast<float>(PixelsToTwips(window->frameGeometry().height()));
    }
    float TwipsOf(int pixels) const { return static_cast<float>(PixelsToTwips(pixels)); }

    // Gives an empty list when there is no file. Skipping empty parts keeps the line break at the
    // end of the file from counting as a line, so the size is the number of settings written.
    static QStringList ConfigLines() {
        QFile file(QStringLiteral("config.ini"));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

// What precedes a value on its result line. It is four characters long, the ideographic space
// included, and a test below relies on that to find the first digit.
const QString R = QStringLiteral("\u3000-> ");

// An evaluation adds the result line and an empty line, and leaves the caret on the line after
// them. Enter on that empty last line evaluates the statement above again, which changes no text
// when the result is the same.
TEST_F(Form1Test, EnterWritesTheResultLineAndReEvaluatesFromAnEmptyLine) {
    Open();
    Type("1+2");
    Enter();
    EXPECT_EQ(Text(), "1+2\n" + R + "3\n\n");
    EXPECT_EQ(Status(), "1+2 = 3");
    EXPECT_TRUE(Console()->textCursor().atEnd());

    Type("2*3");
    Enter();
    const QString twoResults = "1+2\n" + R + "3\n\n2*3\n" + R + "6\n\n";
    EXPECT_EQ(Text(), twoResults);
    EXPECT_EQ(Status(), "2*3 = 6");

    Enter();
    EXPECT_EQ(Text(), twoResults);
    EXPECT_TRUE(Console()->textCursor().atEnd());

    // Nothing is written, yet the caret goes to the end, and a selection ending there is dropped.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Home, Qt::ControlModifier},
                                         std::pair{Qt::Key_A, Qt::ControlModifier}}) {
        Key(key, modifiers);
        Enter();
        EXPECT_EQ(Text(), twoResults);
        EXPECT_TRUE(Console()->textCursor().atEnd());
        EXPECT_FALSE(Console()->textCursor().hasSelection());
    }

    // At the end already, but come down from the end of the first line, so that the caret keeps that line's
    // column for going up and down: the Enter gives it the column of a caret placed at the end.
    const auto placedAtEnd = [this] {
        QTextCursor placed(Console()->document());
        // The text's length is also the document's last position, because each break between
        // blocks comes out as one line feed.
        placed.setPosition(static_cast<int>(Text().size()));
        return placed.verticalMovementX();
    };
    Key(Qt::Key_Home, Qt::ControlModifier);
    Key(Qt::Key_End);
    // The text has seven lines (two statements, two results, three empty lines), so six steps lead
    // from the first to the last.
    for (int line = 0; line < 6; ++line) Key(Qt::Key_Down);
    ASSERT_TRUE(Console()->textCursor().atEnd());
    // Without a differing column beforehand, the check after the Enter would pass even if Enter
    // did nothing.
    ASSERT_NE(Console()->textCursor().verticalMovementX(), placedAtEnd());
    Enter();
    EXPECT_EQ(Text(), twoResults);
    EXPECT_EQ(Console()->textCursor().verticalMovementX(), placedAtEnd());
    // A further Enter, with the column already right, must keep it.
    Enter();
    EXPECT_EQ(Console()->textCursor().verticalMovementX(), placedAtEnd());
}

// Enter again on the line below a result reads the lines as they stand, whatever edit came in between: in
// the statement, at its start, in its result, or above it all.
TEST_F(Form1Test, EnterAgainReadsTheLinesAsTheLastEditLeftThem) {
    const QString session = "2*3\n" + R + "6\n\n1+2\n" + R + "3\n\n";
    const qsizetype statement = session.indexOf(QStringLiteral("1+2"));
    struct Case {
        const char* Edit;
        qsizetype At;
        qsizetype Removed;
        QString Inserted;
        QString Text;  // after the Enter
        QString Status;
    };
    // In the first case the 2 at position 13 becomes 5, and the old result 3 must give way to 6.
    // In the third the result is overwritten with 4, and Enter must put the 3 back, giving the
    // session again. In the last only the positions shift; the new line z=0 is not what gets
    // evaluated.
    const std::vector<Case> cases = {
        {"in the statement", statement + 2, 1, "5", "2*3\n" + R + "6\n\n1+5\n" + R + "6\n\n", "1+5 = 6"},
        {"at its start", statement, 0, "2*", "2*3\n" + R + "6\n\n2*1+2\n" + R + "4\n\n", "2*1+2 = 4"},
        {"in its result", session.indexOf(R + "3") + 4, 1, "4", session, "1+2 = 3"},
        {"above it all", 0, 0, "z=0\n", "z=0\n" + session, "1+2 = 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Edit);
        Open();
        Type("2*3");
        Enter();
        Type("1+2");
        Enter();
        // Evaluates the statement a second time before the edit, so that a position or result
        // remembered from this Enter would be out of date afterwards.
        Enter();
        ASSERT_EQ(Text(), session);
        QTextCursor cursor(Console()->document());
        cursor.setPosition(static_cast<int>(c.At));
        // With nothing to remove, the anchor and the position coincide and the text is simply
        // inserted; otherwise it replaces the selected characters. This cursor is separate from
        // the console's own caret.
        cursor.setPosition(static_cast<int>(c.At + c.Removed), QTextCursor::KeepAnchor);
        cursor.insertText(c.Inserted);
        Key(Qt::Key_End, Qt::ControlModifier);
        Enter();
        EXPECT_EQ(Text(), c.Text);
        EXPECT_EQ(Status(), c.Status);
    }
}

// The caret at the top, and a selection that ends where the result goes, which the result does not replace.
TEST_F(Form1Test, EnterEvaluatesTheLastLineWhereverTheCaretIs) {
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_A}) {
        Open();
        Type("1+2");
        Enter();
        Type("3+4");
        Key(key, Qt::ControlModifier);
        Enter();
        EXPECT_EQ(Text(), "1+2\n" + R + "3\n\n3+4\n" + R + "7\n\n") << key;
        EXPECT_TRUE(Console()->textCursor().atEnd()) << key;
        EXPECT_FALSE(Console()->textCursor().hasSelection()) << key;
    }
}

TEST_F(Form1Test, EnterWithNothingToEvaluateInsertsAPlainLineBreakAtTheCaret) {
    Open();
    Key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Text(), "\n");
    // The plain text shows a line feed for a line separator inside a block as well, so only the
    // block count tells that a real new line was made.
    EXPECT_EQ(Console()->document()->blockCount(), 2);
    EXPECT_EQ(Status(), "");
}

TEST_F(Form1Test, FullWidthLineIsEvaluatedAndShownAsTyped) {
    Open();
    // QTest types Latin-1 characters only, so full-width text is inserted directly.
    Console()->insertPlainText(QStringLiteral("ａ＝１０＊２"));
    Enter();
    EXPECT_EQ(Text(), QStringLiteral("ａ＝１０＊２\n") + R + "0\n\n");  // an assignment's value is 0
    EXPECT_EQ(Status(), "a=10*2 = 0");
    // Row 2 is the first after pi and e. value() gives an empty string if the row is missing, so
    // the test fails cleanly instead of stopping on a bad index.
    EXPECT_EQ(Rows().value(2), "a = 20");
}

// Esc touches neither the variables nor the status, which still shows x=5 because x+1 was typed
// but never entered.
TEST_F(Form1Test, EscapeEmptiesTheConsoleOnlyAndUndoBringsTheTextBack) {
    Open();
    Type("x=5");
    Enter();
    Type("x+1");
    const QString before = Text();
    const QStringList rows = Rows();

    Key(Qt::Key_Escape);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Status(), "x=5 = 0");

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), before);
}

// The result line and the empty lines go in one undo step, while the typed statement stays.
TEST_F(Form1Test, UndoTakesBackAWholeEvaluation) {
    Open();
    Type("1+2");
    Enter();
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), "1+2");
}

TEST_F(Form1Test, ClsLineAndClearCommandResetConsoleAndVariables) {
    Open();
    const QStringList fresh = Rows();
    // The listing ends with an empty row after the last variable, which other tests use as a row
    // without a name.
    ASSERT_EQ(fresh, (QStringList{"pi = 3.1415926535", "e = 2.718281828", ""}));

    Type("x=5");
    Enter();
    EXPECT_EQ(Rows(), (QStringList{"pi = 3.1415926535", "e = 2.718281828", "x = 5", ""}));
    Type("cls");
    Enter();
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Rows(), fresh);
    // CLS is a command and not a statement, so the status keeps the last evaluation.
    EXPECT_EQ(Status(), "x=5 = 0");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), "x=5\n" + R + "0\n\ncls");

    Enter();  // the text says CLS again
    // A colon separates statements on one line, and the value shown is that of the last: y becomes
    // 1, then y+1 gives 2.
    Type("y=1:y+1");
    Enter();
    Action("clear")->trigger();
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Rows(), fresh);
    EXPECT_EQ(Status(), "y=1:y+1 = 2");
}

// Undo gives back the variables exactly (a value beyond the fifteen digits shown, pi as the user set it, and
// the slots, which the listing's order shows); redo clears them again, for the line and for the menu.
TEST_F(Form1Test, UndoOfTheClearCommandBringsTheVariablesBackAndRedoClearsThemAgain) {
    Open();
    const QStringList fresh = Rows();
    struct Clear {
        QString Typed;  // the line that clears, or nothing for the menu command
        std::function<void()> Run;
    };
    const Clear clears[] = {{"CLS", [this] { Type("CLS"), Enter(); }},
                            {"", [this] { Action("clear")->trigger(); }}};
    for (const auto& clear : clears) {
        SCOPED_TRACE(clear.Typed.toStdString());
        // Starts the second pass from fresh variables, as the first one leaves x, y and z behind.
        Action("clear")->trigger();
        Type("x=0.1+0.2:pi=3:y=x");
        Enter();
        const QStringList kept = Rows();
        ASSERT_EQ(kept, (QStringList{"pi = 3", "e = 2.718281828", "x = 0.3", "y = 0.3", ""}));
        // Undo must also bring back the typed CLS, which is part of the text before the clear; the
        // menu command leaves nothing there.
        const QString text = Text() + clear.Typed;

        clear.Run();
        EXPECT_EQ(Rows(), fresh);
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Rows(), kept);
        EXPECT_EQ(Text(), text);

        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(Rows(), fresh);
        EXPECT_EQ(Text(), "");
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Rows(), kept);

        Key(Qt::Key_Escape);  // keeps the variables
        Type("x-0.3");
        Enter();
        // 0.1+0.2 is not exactly 0.3 in binary, though both are listed as 0.3. Had undo restored x
        // from the listed text, the difference would be 0.
        EXPECT_EQ(Status(), "x-0.3 = 5.55111512312578E-17");
        Type("z=1");
        Enter();
        // The new variable takes the place after y and before the empty row, so the restored
        // variables hold the same slots as before.
        EXPECT_EQ(Rows(), kept.mid(0, 4) + QStringList({"z = 1", ""}));
    }
}

TEST_F(Form1Test, UndoOfAClearOfAnEmptyConsoleStillBringsTheVariablesBack) {
    Open();
    Type("w=2");
    Enter();
    const QStringList kept = Rows();
    // With the console already empty, the clear has no text to remove, yet it must still leave an
    // undo step for the variables.
    Key(Qt::Key_Escape);
    Action("clear")->trigger();
    ASSERT_NE(Rows(), kept);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Rows(), kept);
    // One undo takes back the clear alone, not the Esc before it.
    EXPECT_EQ(Text(), "");
}

TEST_F(Form1Test, ErrorFieldShowsTheStartOfALongMessageInRedWithTheWholeAsTooltip) {
    Open();
    Type("sqrt(4)");
    Enter();
    auto* field = Child<ErrorMessageField>("ErrorField");
    const QString message = QStringLiteral("関数 sqrt は定義されていません");
    EXPECT_EQ(field->text(), message);
    EXPECT_EQ(field->toolTip(), message);
    const QString shown = field->ShownText();
    ASSERT_TRUE(shown.endsWith(u'…')) << "fits at the default width: " << shown.toStdString();
    EXPECT_TRUE(message.startsWith(shown.chopped(1))) << shown.toStdString();
    // At least two characters of the message and the ellipsis.
    EXPECT_GE(shown.size(), 3);
    EXPECT_EQ(Status(), "sqrt(4) = 0");

    const QImage drawn = field->grab().toImage();
    int red = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            // Counts clearly red pixels by adding the condition as 0 or 1. A pixel of 200, 60, 60
            // counts, while a grey one with equal parts does not.
            red += pixel.red() > pixel.green() + 80 && pixel.red() > pixel.blue() + 60;
        }
    EXPECT_GT(red, 20);

    Type("1+1");
    Enter();
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(field->toolTip(), "");
}

TEST_F(Form1Test, ErrorFieldShowsTheEngineMessageOfTheLastEvaluation) {
    Open();
    Type("1/0+5");
    Enter();
    EXPECT_EQ(Error(), QStringLiteral("０で除算しました"));
    // Only the start is checked; the value after a division by zero is left open.
    EXPECT_TRUE(Status().startsWith("1/0+5 = "));
    Type("1+1");
    Enter();
    EXPECT_EQ(Error(), "");

    Type("1/0");
    Enter();
    Action("clear")->trigger();
    // A clear empties the error field too, though it leaves the status.
    EXPECT_EQ(Error(), "");
}

TEST_F(Form1Test, SelectingARowShowsItsTextAndARefillClearsTheSelection) {
    Open();
    Action("viewHensu")->trigger();
    SelectRow(1);
    EXPECT_EQ(Status(), "e = 2.718281828");
    SelectRow(2);
    EXPECT_EQ(Status(), "");

    // The evaluation changes the list, and the selected row must not survive it.
    Type("x=1");
    Enter();
    EXPECT_EQ(SelectedRow(), -1);
}

// The list updates only the rows that change; whatever happens, it must show what a whole refill from the
// engine would. The engine's variables are followed by replaying each evaluated statement into an engine of
// the test's own.
TEST_F(Form1Test, TheListShowsTheEnginesListingAfterEveryChangeAndNoRowStaysSelected) {
    Open();
    Action("viewHensu")->trigger();
    // The statements that produced the current variables, and those in force before the last
    // clear, which an undo brings back.
    std::vector<std::string> evaluated, beforeClear;
    const auto expectListing = [&](const char* after) {
        SCOPED_TRACE(after);
        // A new engine replays the whole history for each check, so nothing carries over from an
        // earlier comparison.
        Calc engine;
        for (const std::string& statement : evaluated) engine.MCalculation(statement);
        // The listing separates variables with @ and ends with one, and the split keeps the empty
        // last part as the list's empty row.
        EXPECT_EQ(Rows(), QString::fromStdString(engine.getHensuu()).split(u'@'));
        EXPECT_EQ(SelectedRow(), -1);
        EXPECT_FALSE(List()->currentIndex().isValid());
        // Compares the pixels on the screen with a fresh drawing of the same viewport. They differ
        // if a row changed in the model but the view was not told to repaint it.
        EXPECT_EQ(ShownList(), List()->viewport()->grab().toImage()) << "the rows on screen are not redrawn";
    };
    const auto evaluate = [&](const std::string& statement) {
        // Selects a row beforehand, as otherwise the check that none stays selected would prove
        // nothing.
        SelectRow(1);
        Console()->insertPlainText(QString::fromStdString(statement));
        Enter();
        evaluated.push_back(statement);
        expectListing(statement.c_str());
    };
    const auto clear = [&](const std::function<void()>& run) {
        SelectRow(0);
        run();
        // The history must be saved before it is emptied, since undo below takes it from here.
        beforeClear = evaluated;
        evaluated.clear();
        expectListing("a clear");
    };
    expectListing("the start");

    std::string many;
    // Makes 26 times 8, that is 208 variables, from vaa = 97*97 = 9409 to vzh = 122*104 = 12688,
    // so that changes can lie far apart in the list.
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'h'; ++b) many += std::string("v") + a + b + "=" + std::to_string(a * b) + ":";
    evaluate(many + "w=1");
    evaluate("pi=1");                   // the first row
    evaluate("vmd=vmd*3");              // one in the middle, longer
    evaluate("w=0.5");                  // the last variable
    evaluate("vaa=1/3:vzh=7:new=vzh");  // far apart, and a new variable
    evaluate("vbb=vbb:vcc=2");          // the same value again, then one more
    evaluate("x=(1+");                  // fails to compile
    evaluate("one=1:two=2:three=3");

    SelectRow(1);
    Enter();  // on the empty line: the statement above once more
    evaluated.push_back("one=1:two=2:three=3");
    expectListing("an earlier line");

    clear([this] { Type("CLS"), Enter(); });
    SelectRow(2);
    Key(Qt::Key_Z, Qt::ControlModifier);
    evaluated = beforeClear;
    expectListing("undo of the clear");
    SelectRow(2);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    evaluated.clear();
    expectListing("redo of the clear");
    // Brings the variables back once more for the steps that follow, which change vzh.
    Key(Qt::Key_Z, Qt::ControlModifier);
    evaluated = beforeClear;

    SelectRow(1);
    // The undo also brought back the line CLS at the end of the console. Emptying it keeps the
    // next statement from being appended to that line.
    Key(Qt::Key_Escape);
    EXPECT_EQ(SelectedRow(), 1) << "Esc leaves the list alone";
    evaluate("vzh=vzh+1");
    SelectRow(1);
    window->resize(window->size() + QSize(10, 10));
    expectListing("a resize");
    clear([this] { Action("clear")->trigger(); });
    evaluate("y=2");
}

TEST_F(Form1Test, PopUpCopiesTheSelectedNameAndNeverChangesTheSelection) {
    Open();
    Action("viewHensu")->trigger();
    auto* popup = Child<QMenu>("mnEdit");
    QAction* copy = Action("mnCopy");

    RightPress(0);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_FALSE(copy->isEnabled()) << "no row selected";
    EXPECT_EQ(SelectedRow(), -1);
    popup->hide();

    SelectRow(0);
    RightPress(1);
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_TRUE(copy->isEnabled());
    copy->trigger();
    // The copied name is the row's text before the equals sign, so the space after pi comes along.
    // It is row 0 that is copied, the selected one, not the row under the pointer.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "pi ");
    popup->hide();

    SelectRow(2);
    RightPress(2);
    EXPECT_FALSE(copy->isEnabled()) << "the empty row";
    popup->hide();
}

TEST_F(Form1Test, MenusCarryTheirCaptionsAndNoShortcuts) {
    Open();
    QStringList titles;
    for (QAction* menu : window->menuBar()->actions()) titles << menu->text();
    EXPECT_EQ(titles, (QStringList{"メニュー(&M)", "表示(&V)", "ヘルプ(&H)"}));

    const std::pair<const char*, const char*> items[] = {
        {"clear", "クリア(&C)"},           {"finish", "終了(&X)"},
        {"viewHensu", "変数表示(&C)"},     {"wConfig", "オプション(&O)"},
        {"version", "バージョン情報(&V)"}, {"mnCopy", "コピー"},
    };
    for (const auto& [name, caption] : items) {
        EXPECT_EQ(Action(name)->text(), QString::fromUtf8(caption));
        EXPECT_TRUE(Action(name)->shortcut().isEmpty()) << name;
    }
    EXPECT_EQ(Child<QMenu>("mnEdit")->title(), "編集");
    EXPECT_FALSE(Action("viewHensu")->isChecked());
    EXPECT_EQ(window->windowTitle(), "Korvane");
    EXPECT_EQ(window->focusWidget(), Console());
}

// Every menu draws its Japanese captions in a face that has Japanese, so none waits for a fallback search.
TEST_F(Form1Test, MenusUseAFaceWithJapanese) {
    Open();
    std::vector<QWidget*> menus = {window->menuBar(), Child<QMenu>("mnEdit")};
    for (const char* name : {"menu", "config", "help"}) menus.push_back(Child<QMenu>(name));
    for (QWidget* menu : menus) {
        // QFontInfo names the face actually used, which can differ from the family the font asks
        // for.
        const QString family = QFontInfo(menu->font()).family();
        EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese))
            << menu->objectName().toStdString() << ": " << family.toStdString();
    }
}

TEST_F(Form1Test, StartsWithoutConfigAsA5000TwipsWindowWithThePanelHidden) {
    Open();
    const QRect outer = window->frameGeometry();
    EXPECT_EQ(outer.topLeft(), QPoint(0, 0));
    EXPECT_EQ(outer.size(), QSize(TwipsToPixels(5000), TwipsToPixels(5000)));
    EXPECT_FALSE(List()->isVisible());
    EXPECT_EQ(Console()->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(Console()->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(Console()->font().pointSizeF(), 11);
    EXPECT_EQ(List()->font().pointSizeF(), 11);
    // The console reaches to 1100 twips above the outer bottom edge.
    EXPECT_NEAR(TwipsOf(Console()->height()), OuterHeightTwips() - 1100, 15);
}

TEST_F(Form1Test, StartsWithThePanelAndAListHeightThatFits) {
    WriteConfig("ListViewFlag=1\r\nListHeight=6000\r\nWindowWidth=5000\r\nWindowHeight=5000\r\n");
    Open();
    EXPECT_TRUE(Action("viewHensu")->isChecked());
    EXPECT_TRUE(List()->isVisible());
    // A list of 6000 twips cannot fit in a window of 5000, so the stored height gives way to 1500.
    EXPECT_EQ(AsTwips(ProgramSettings.ListHeight), 1500);
}

TEST_F(Form1Test, AppliesColoursWithRedInTheLowByteAndFractionalFontSizes) {
    // Blue is in the high byte: 255 is 0x0000FF and so red, 65280 is 0x00FF00, green, and 16711680
    // is 0xFF0000, blue. 8421504 is 0x808080, an even grey.
    WriteConfig(
        "WindowColor1=255\r\nFontColor1=65280\r\nFontSize1=10.5\r\nWindowColor2=16711680\r\n"
        "FontColor2=8421504\r\nFontSize2=14\r\n");
    Open();
    EXPECT_EQ(Console()->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(Console()->palette().color(QPalette::Text), QColor(0, 255, 0));
    EXPECT_EQ(Console()->font().pointSizeF(), 10.5);
    EXPECT_EQ(List()->palette().color(QPalette::Base), QColor(0, 0, 255));
    EXPECT_EQ(List()->palette().color(QPalette::Text), QColor(128, 128, 128));
    EXPECT_EQ(List()->font().pointSizeF(), 14);
}

TEST_F(Form1Test, PanelToggleFollowsTheCheckMarkAndPlacesTheList) {
    Open();
    QAction* toggle = Action("viewHensu");
    toggle->trigger();
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(AsNumber(ProgramSettings.ListViewFlag), 1);
    EXPECT_TRUE(List()->isVisible());
    // QRect's bottom() is the last row inside the rectangle, so one more is where the next widget
    // starts.
    EXPECT_EQ(List()->y(), Bar()->geometry().bottom() + 1);
    EXPECT_NEAR(TwipsOf(List()->geometry().bottom() + 1), OuterHeightTwips() - 1000, 15);

    toggle->trigger();
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(AsNumber(ProgramSettings.ListViewFlag), 0);
    EXPECT_FALSE(List()->isVisible());
    EXPECT_EQ(Bar()->y(), Console()->height());
}

TEST_F(Form1Test, DraggingTheBarWithTheLeftButtonMovesTheListTop) {
    Open();
    Action("viewHensu")->trigger();
    const int barTop = Bar()->y();

    // With the right button held as well, the move is not a drag.
    DragBar(Qt::LeftButton | Qt::RightButton, -30);
    EXPECT_EQ(Bar()->y(), barTop);

    DragBar(Qt::LeftButton, -30);
    // The pointer's place becomes the list's top edge, and the bar settles directly above it.
    EXPECT_EQ(AsTwips(ProgramSettings.ListHeight), OuterHeightTwips() - TwipsOf(barTop - 30));
    EXPECT_EQ(List()->y(), barTop - 30);
    EXPECT_EQ(Bar()->geometry().bottom() + 1, barTop - 30);

    const float listHeight = AsTwips(ProgramSettings.ListHeight);
    // Puts the pointer exactly 1100 twips above the outer bottom edge, where the drag is refused
    // and the height stays as it was.
    const int withinLimit = window->frameGeometry().height() - TwipsToPixels(1100) - Bar()->y();
    DragBar(Qt::LeftButton, withinLimit);
    EXPECT_EQ(AsTwips(ProgramSettings.ListHeight), listHeight);
}

// Each key drags the list's top edge, where it meets the bar, by its distance: a drag of the same distance
// gives the same list, and where a drag has no effect the key has none.
TEST_F(Form1Test, TheBarsKeysMoveItAsADragOfTheSameDistanceWithinTheDragsLimits) {
    Open();
    Action("viewHensu")->trigger();
    const SettingValue start = ProgramSettings.ListHeight;
    const QRect startList = List()->geometry();
    const int line = Console()->fontMetrics().lineSpacing();
    const int page = window->frameGeometry().height() / 10;
    struct Move {
        Qt::Key key;
        int y;
    };
    for (const Move& m : {Move{Qt::Key_Up, -line}, Move{Qt::Key_Down, line}, Move{Qt::Key_PageUp, -page},
                          Move{Qt::Key_PageDown, page}}) {
        SCOPED_TRACE(QKeySequence(m.key).toString().toStdString());
        // Returns to the same starting layout before the drag and again before the key, so the two
        // results can be compared.
        ProgramSettings.ListHeight = start;
        window->LayoutPass();
        // The bar's height is the local y of the list's top edge, so this moves that edge by
        // exactly m.y.
        DragBar(Qt::LeftButton, Bar()->height() + m.y);
        const QRect dragged = List()->geometry();
        const SettingValue draggedHeight = ProgramSettings.ListHeight;
        // Makes sure the drag had its effect; otherwise a key that did nothing would match it.
        EXPECT_EQ(dragged.top(), startList.top() + m.y);

        ProgramSettings.ListHeight = start;
        window->LayoutPass();
        QTest::keyClick(Bar(), m.key);
        EXPECT_EQ(List()->geometry(), dragged);
        EXPECT_EQ(ProgramSettings.ListHeight, draggedHeight);
    }

    // End: the lowest place where a drag still takes effect, the list just over 100 twips high.
    QTest::keyClick(Bar(), Qt::Key_End);
    const QRect lowest = List()->geometry();
    EXPECT_GT(AsTwips(ProgramSettings.ListHeight), 1100);
    // Within one pixel of the limit, so no lower pixel position would still be accepted.
    EXPECT_LE(AsTwips(ProgramSettings.ListHeight), 1100 + TwipsOf(1));
    QTest::keyClick(Bar(), Qt::Key_Down);
    DragBar(Qt::LeftButton, Bar()->height() + 1);
    EXPECT_EQ(List()->geometry(), lowest);

    // Home: the highest place where the bar still follows a drag; above it the console keeps its height.
    QTest::keyClick(Bar(), Qt::Key_Home);
    const int highest = Bar()->y();
    EXPECT_LE(highest, 1);
    EXPECT_EQ(List()->y(), Bar()->geometry().bottom() + 1);
    DragBar(Qt::LeftButton, -1);
    EXPECT_EQ(Bar()->y(), highest);
    QTest::keyClick(Bar(), Qt::Key_End);
    EXPECT_EQ(List()->geometry(), lowest);
}

TEST_F(Form1Test, ExitCommandSavesTheSettingsAndTheOuterGeometry) {
    Open();
    Action("viewHensu")->trigger();
    Action("finish")->trigger();
    const QStringList lines = ConfigLines();
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[6], "ListViewFlag=1");
    EXPECT_EQ(lines[8], "WindowX=0");
    EXPECT_EQ(lines[9], "WindowY=0");
    // At 15 twips a pixel no whole number of pixels makes 5000, so converting the window's size
    // back would write another number.
    EXPECT_EQ(lines[10], "WindowWidth=5000");  // the default size, still the window's pixels
    EXPECT_EQ(lines[11], "WindowHeight=5000");
}

TEST_F(Form1Test, UsersCloseSavesAndAnyOtherCloseDoesNot) {
    Open();
    // A close() from code is not spontaneous as Qt counts it, and must not write the settings.
    window->close();
    EXPECT_FALSE(QFile::exists("config.ini"));

    Open();
    QCloseEvent userClose;
    QSpontaneKeyEvent::setSpontaneous(&userClose);
    // Calls notify() directly, because sendEvent() would reset the spontaneous flag that marks the
    // close as the user's.
    QCoreApplication::instance()->notify(window.get(), &userClose);
    EXPECT_EQ(ConfigLines().size(), 12);
}

TEST_F(Form1Test, DialogsAreModelessAndShownOnceUntilClosed) {
    Open();
    Action("wConfig")->trigger();
    Action("wConfig")->trigger();
    auto options = [] {
        QList<Form2*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<Form2*>(w)) found << dialog;
        return found;
    };
    ASSERT_EQ(options().size(), 1);
    Form2* dialog = options().first();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());

    // Changes the settings behind the dialog's back and emits its signal, to test the window's
    // reaction alone. One value is a number and the other text, as a setting can hold either.
    ProgramSettings.WindowColor1 = int64_t{255};
    ProgramSettings.FontSize2 = std::string("20");
    emit dialog->applied();
    EXPECT_EQ(Console()->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(List()->font().pointSizeF(), 20);

    Type("2+2");  // the window stays usable beside the dialog
    Enter();
    EXPECT_EQ(Status(), "2+2 = 4");

    dialog->close();
    // The closed dialog is deleted by a deferred event, which must be delivered here as no event
    // loop is running. Only then does the command create a new dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(options().isEmpty());
    Action("wConfig")->trigger();
    EXPECT_EQ(options().size(), 1);

    Action("version")->trigger();
    Action("version")->trigger();
    int about = 0;
    // The cast gives null for other windows, so each adds 0, and a visible Form3 adds 1.
    for (QWidget* w : QApplication::topLevelWidgets()) about += qobject_cast<Form3*>(w) && w->isVisible();
    EXPECT_EQ(about, 1);
}

}  // namespace
