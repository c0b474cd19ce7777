// What a screen reader is given by the three windows: roles, names and descriptions through Qt's
// accessibility interfaces, the announcement after each Enter, and the list's pop-up from the keyboard.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "Form1.h"
#include "Form2.h"
#include "Form3.h"
#include "Settings.h"

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleAnnouncementEvent>
#endif

// The offscreen platform has no screen reader to switch accessibility on; the tests do it the way
// Qt's own tests do.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

// Sets the state that QAccessible::isActive reports. It holds for the whole process, so a test
// that turns it on must not leave it on; TearDown turns it off again.
void SetReaderListening(bool listening) {
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(listening);
}

struct SeenEvent {
    QAccessible::Event type;
    // A QPointer turns null when its object dies, so an event kept past the life of a window
    // cannot match a new object at the same address.
    QPointer<QObject> object;
    QString text;  // the announcement, the text a text change inserts, or the object's name when the event came
    int position = -1;  // where a text change starts
};
// Global because Qt takes the update handler as a plain function pointer, which can carry no
// state. SetUp empties it before each test.
std::vector<SeenEvent> seenEvents;

void RecordEvent(QAccessibleEvent* event) {
    // The event lives only as long as this call, so what the tests ask for later is copied out
    // now. The type tells which subclass the event really is, which makes the casts below valid.
    SeenEvent seen{event->type(), event->object(), {}};
    if (event->type() == QAccessible::TextInserted) {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        seen.text = inserted->textInserted();
        seen.position = inserted->changePosition();
    } else if (event->type() == QAccessible::TextUpdated) {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        seen.text = updated->textInserted();
        seen.position = updated->changePosition();
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement)
        seen.text = static_cast<QAccessibleAnnouncementEvent*>(event)->message();
#endif
    // For events that bring no text, the name is read now because it may have changed by the time
    // a test looks. An event about a child, such as a list row taking the focus, gives the child's
    // interface, so the row's name is kept and not the list's.
    if (seen.text.isEmpty())
        if (QAccessibleInterface* iface = event->accessibleInterface()) seen.text = iface->text(QAccessible::Name);
    seenEvents.push_back(seen);
}

QAccessibleInterface* Iface(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(iface, nullptr) << (object ? object->objectName().toStdString() : "no object");
    return iface;
}
QString NameOf(QObject* object) { return Iface(object)->text(QAccessible::Name); }
QString DescriptionOf(QObject* object) { return Iface(object)->text(QAccessible::Description); }

// Every node below root, hidden ones included, as "role name" lines for those that have no name.
void CollectNameless(QAccessibleInterface* node, const QString& path, QStringList& nameless) {
    // The path lists the role numbers from the root down in hexadecimal, so a nameless button
    // directly in a dialog reads "/12/2b" and can be found from the failure message.
    const QString here = path + u'/' + QString::number(node->role(), 16);
    // Separators are let off because they have nothing to read. The walk goes on below a nameless
    // node, so one run reports nested ones together.
    if (node->role() != QAccessible::Separator && node->text(QAccessible::Name).isEmpty()) nameless << here;
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* child = node->child(i)) CollectNameless(child, here, nameless);
    }
}
QStringList NamelessNodes(QObject* root) {
    QStringList nameless;
    CollectNameless(Iface(root), QString(), nameless);
    return nameless;
}

class AccessibilityTest : public testing::Test {
protected:
    void SetUp() override {
        // The reader's state and the handler must both be in place before a test makes its window,
        // so that nothing the window sends is missed.
        SetReaderListening(true);
        QAccessible::installUpdateHandler(RecordEvent);
        seenEvents.clear();
    }
    void TearDown() override {
        // The handler goes first, so hiding the window is no longer recorded.
        QAccessible::installUpdateHandler(nullptr);
        if (window) window->hide();
        SetReaderListening(false);
    }

    void Open() {
        // Not done in SetUp, so that a test can set ProgramSettings or switch the reader off
        // before the window exists.
        window = std::make_unique<Form1>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    template <typename T = QWidget>
    T* Child(const char* name) const {
        T* child = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QPlainTextEdit* Console() const { return Child<QPlainTextEdit>("Text1"); }
    void Type(const QString& text) const { QTest::keyClicks(Console(), text); }
    void Enter() const { QTest::keyClick(Console(), Qt::Key_Return); }

    // What the window asked screen readers to speak, in order.
    QStringList Announcements() const {
        QStringList spoken;
        // Before Qt 6.8 there is no announcement event. There the window's ResultNotification
        // object takes its place: each time it is shown counts as one announcement, with the name
        // it had at that moment as the spoken text.
        const QObject* notification = window->findChild<QObject*>(QStringLiteral("ResultNotification"));
        for (const SeenEvent& seen : seenEvents) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
            if (seen.type == QAccessible::Announcement) spoken << seen.text;
#else
            if (seen.type == QAccessible::ObjectShow && seen.object == notification) spoken << seen.text;
#endif
        }
        return spoken;
    }

    std::unique_ptr<Form1> window;
};

TEST_F(AccessibilityTest, TheCalculatorsControlsHaveRolesNamesAndDescriptions) {
    Open();
    struct Expected {
        const char* object;
        QAccessible::Role role;
        const char* name;
        const char* description;
    };
    for (const Expected& e : {
             Expected{"Text1", QAccessible::EditableText, "数式画面",
                      "1 行に 1 つの式を書き、Enter で計算します。Ctrl+Tab で次へ移ります"},
             Expected{"Image1", QAccessible::Splitter, "分割バー",
                      "ドラッグするか上下の矢印キー、Page Up、Page Down、Home、End で変数画面の高さが変わります"},
             Expected{"List1", QAccessible::List, "変数画面",
                      "変数とその値。Menu キーか Shift+F10 でコピーのメニューを開きます"},
             Expected{"StatusBar1", QAccessible::StatusBar, "ステータスバー", ""},
             Expected{"StatusText", QAccessible::StaticText, "直前の計算なし", "直前の計算"},
             Expected{"ErrorField", QAccessible::StaticText, "エラーなし", "エラー"},
             Expected{"ResultNotification", QAccessible::Notification, "計算結果", ""},
         }) {
        SCOPED_TRACE(e.object);
        QAccessibleInterface* iface = Iface(Child(e.object));
        EXPECT_EQ(iface->role(), e.role);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(e.name));
        EXPECT_EQ(iface->text(QAccessible::Description), QString::fromUtf8(e.description));
    }
    EXPECT_EQ(NamelessNodes(window.get()), QStringList());
    EXPECT_EQ(NamelessNodes(Child<QMenu>("mnEdit")), QStringList());
}

TEST_F(AccessibilityTest, TheStatusFieldsAreReadByTheirTexts) {
    Open();
    // The failed division counts as 0, so the sum is still 5, and result and error stand side by
    // side in their own fields. The next statement without an error resets the error field.
    Type("1/0+5");
    Enter();
    EXPECT_EQ(NameOf(Child("StatusText")), QStringLiteral("1/0+5 = 5"));
    EXPECT_EQ(NameOf(Child("ErrorField")), QStringLiteral("０で除算しました"));
    Type("2");
    Enter();
    EXPECT_EQ(NameOf(Child("ErrorField")), QStringLiteral("エラーなし"));
}

TEST_F(AccessibilityTest, ListRowsAreReadAsTheyShowAndTheEmptyLastRowHasAName) {
    Open();
    Type("x=5");
    Enter();
    QStringList rows;
    QAccessibleInterface* list = Iface(Child("List1"));
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* row = list->child(i);
        // Only list items are taken, whatever else the list has as children. pi and e come before
        // x although the test never defines them, and the empty row comes last.
        if (row && row->role() == QAccessible::ListItem) rows << row->text(QAccessible::Name);
    }
    EXPECT_EQ(rows, QStringList({"pi = 3.1415926535", "e = 2.718281828", "x = 5", "空の行"}));
}

TEST_F(AccessibilityTest, ThePanelToggleIsACheckBoxCheckedOrNot) {
    Open();
    QMenu* config = Child<QMenu>("config");
    QAction* viewHensu = Child<QAction>("viewHensu");
    QAccessibleInterface* menu = Iface(config);
    ASSERT_EQ(menu->childCount(), 3);

    QAccessibleInterface* toggle = menu->child(0);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->object(), viewHensu);
    EXPECT_EQ(toggle->role(), QAccessible::CheckBox);
    EXPECT_EQ(toggle->text(QAccessible::Name), QStringLiteral("変数表示(C)"));
    EXPECT_TRUE(toggle->state().checkable);
    EXPECT_FALSE(toggle->state().checked);
    EXPECT_EQ(menu->indexOfChild(toggle), 0);  // a reader that cannot place an item in its menu skips it
    EXPECT_EQ(toggle->parent(), menu);

    // The toggle is worked through the accessibility interface and not through the QAction. It
    // must reach the action, show the panel and come back in the checked state, or a reader would
    // tell something other than what is on the screen.
    toggle->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(viewHensu->isChecked());
    EXPECT_TRUE(Child("List1")->isVisible());
    EXPECT_TRUE(toggle->state().checked);

    EXPECT_EQ(menu->child(1)->role(), QAccessible::Separator);
    EXPECT_EQ(menu->child(2)->role(), QAccessible::MenuItem);
    EXPECT_EQ(menu->child(2)->text(QAccessible::Name), QStringLiteral("オプション(O)"));
    EXPECT_EQ(menu->indexOfChild(menu->child(2)), 2);
}

TEST_F(AccessibilityTest, EachEnterAnnouncesTheResultAndTheErrorOnce) {
    Open();
    Type("1/0+5");
    Enter();
    // The spoken text is the status text, an ideographic space and the error text in one string,
    // so a result with an error is one announcement and not two.
    const QString divided = QStringLiteral("1/0+5 = 5\u3000０で除算しました");
    EXPECT_EQ(Announcements(), QStringList({divided}));

    Enter();  // the same statement again: nothing in the window changes, and it is heard again
    EXPECT_EQ(Announcements(), QStringList({divided, divided}));

    Type("2*3");
    Enter();
    EXPECT_EQ(Announcements(), QStringList({divided, divided, "2*3 = 6"}));

    QTest::keyClick(Console(), Qt::Key_Escape);
    Type("cls");
    Enter();  // clears, and evaluates nothing
    EXPECT_EQ(Announcements(), QStringList({divided, divided, "2*3 = 6", "クリアしました"}));
}

// The copy and the clear command show nothing a reader would hear of: they are confirmed to the ear alone.
TEST_F(AccessibilityTest, CopyAndClearAreConfirmedToTheEarAndShowNothingMore) {
    // ProgramSettings is shared by the whole process, so it is set back to the defaults in case
    // another test changed it.
    ProgramSettings = DefaultSettings();
    Open();
    Child<QAction>("viewHensu")->trigger();
    Type("x=12");
    Enter();
    auto* list = Child<QListView>("List1");
    // Rows 0 and 1 are pi and e, so row 2 is x.
    list->setCurrentIndex(list->model()->index(2, 0));
    const QString status = Child<QLabel>("StatusText")->text();
    const QString text = Console()->toPlainText();
    seenEvents.clear();
    Child<QAction>("mnCopy")->trigger();
    // The row "x = 12" is copied up to its equals sign, which leaves the blank after x. The spoken
    // name comes without that blank.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("x "));
    EXPECT_EQ(Announcements(), QStringList({"「x」をコピーしました"}));
    EXPECT_EQ(Child<QLabel>("StatusText")->text(), status);
    EXPECT_EQ(Console()->toPlainText(), text);

    Child<QAction>("clear")->trigger();
    EXPECT_EQ(Announcements(), QStringList({"「x」をコピーしました", "クリアしました"}));
    EXPECT_EQ(Console()->toPlainText(), QString());
}

// Entered from the keyboard, the list selects its current row and a reader is told which row has the focus.
TEST_F(AccessibilityTest, EnteringTheListSelectsAndReadsItsCurrentRow) {
    ProgramSettings = DefaultSettings();
    Open();
    Child<QAction>("viewHensu")->trigger();
    Type("x=12");
    Enter();  // the refill leaves no row selected and none current
    auto* list = Child<QListView>("List1");
    QAccessibleInterface* rows = Iface(list);
    const auto focusedRow = [&]() -> QString {
        for (auto seen = seenEvents.rbegin(); seen != seenEvents.rend(); ++seen) {
            if (seen->type == QAccessible::Focus && seen->object == list) return seen->text;
        }
        return QStringLiteral("(no focus event for a row)");
    };
    struct Entry {
        int currentBefore;  // -1: none
        const char* heard;
        const char* told;  // with its place among the rows
    };
    // Each entry starts from another current row: none, in which case row 0 is taken, then the row
    // of x, then the empty last row. The announcement adds the place and the count, so "1 の 4" is
    // the first of four.
    for (const Entry& e : {Entry{-1, "pi = 3.1415926535", "pi = 3.1415926535, 1 の 4"}, Entry{2, "x = 12", "x = 12, 3 の 4"},
                           Entry{3, "空の行", "空の行, 4 の 4"}}) {
        SCOPED_TRACE(e.heard);
        // The focus has to leave the list first, or setting it below would change nothing and send
        // no event.
        Console()->setFocus();
        // NoUpdate moves the current row without selecting it. A selection seen afterwards can
        // then only come from entering the list.
        if (e.currentBefore >= 0)
            list->selectionModel()->setCurrentIndex(list->model()->index(e.currentBefore, 0), QItemSelectionModel::NoUpdate);
        seenEvents.clear();
        list->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const int row = e.currentBefore < 0 ? 0 : e.currentBefore;
        EXPECT_EQ(list->selectionModel()->selectedRows(), QModelIndexList({list->model()->index(row, 0)}));
        EXPECT_EQ(Child<QLabel>("StatusText")->text(), list->model()->index(row, 0).data().toString());
        QAccessibleInterface* item = rows->focusChild();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(QAccessible::Name), QString::fromUtf8(e.heard));
        EXPECT_TRUE(item->state().selected);
        EXPECT_EQ(focusedRow(), QString::fromUtf8(e.heard));
        EXPECT_EQ(Announcements(), QStringList({QString::fromUtf8(e.told)}));
        list->clearSelection();
    }

    list->clearFocus();
    list->setFocus(Qt::MouseFocusReason);  // a click selects what it clicks
    EXPECT_FALSE(list->selectionModel()->hasSelection());
}

TEST_F(AccessibilityTest, F10OpensTheFirstMenu) {
    Open();
    // The key goes to the console, so the console has to let it through to the menu bar and type
    // nothing.
    QTest::keyClick(Console(), Qt::Key_F10);
    QMenu* first = Child<QMenu>("menu");
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(window->menuBar()->activeAction(), first->menuAction());
    first->hide();
    EXPECT_EQ(Console()->toPlainText(), QString());
}

// A reader speaks the text an edit inserted last, which for a result line is its closing line break: the
// result is heard once, from the announcement. Unheard, the line is written in one edit, to the same text.
TEST_F(AccessibilityTest, AResultLineReachesTheReaderEndingInALineBreak) {
    Open();
    Type("2*3");
    seenEvents.clear();
    Enter();
    std::vector<std::pair<int, QString>> changes;
    for (const SeenEvent& seen : seenEvents) {
        if ((seen.type == QAccessible::TextInserted || seen.type == QAccessible::TextUpdated) && seen.object == Console())
            changes.emplace_back(seen.position, seen.text);
    }
    // Qt reports a line break inside a document as the paragraph separator, not as a line feed.
    const QString lineBreak(QChar::ParagraphSeparator);
    // The statement fills positions 0 to 2, so the first change starts at 3 and puts in seven
    // characters: a break, the wide space, "-> 6" and a break, which lands at 9. The second change
    // starts at that break and reports two, which leaves an empty line below the result. A reader
    // that speaks the latest insertion therefore has only line breaks to say.
    const std::vector<std::pair<int, QString>> pieces = {{3, lineBreak + QStringLiteral("\u3000-> 6") + lineBreak},
                                                         {9, lineBreak + lineBreak}};
    EXPECT_EQ(changes, pieces);
}

// Heard or not, each Enter leaves the same text and takes one undo step: a new result, the same result again
// (nothing written), a longer and a shorter one written over the old, a result after a failure.
TEST_F(AccessibilityTest, HeardOrNotEnterWritesTheSameTextInOneUndoStep) {
    // Runs the same keystrokes and edits on whichever window is open and returns the text after
    // each Enter, so the heard and the unheard run can be compared as lists.
    const auto session = [this] {
        QStringList texts;
        const auto enterOnLastLine = [this] {
            QTextCursor end(Console()->document());
            end.movePosition(QTextCursor::End);
            Console()->setTextCursor(end);
            Enter();
        };
        const auto rewriteFirstLine = [this](const QString& statement) {
            QTextCursor first(Console()->document());
            // The fresh cursor starts at the top of the document, so this selects the first line
            // and insertText replaces it, leaving the old result below for Enter to overwrite.
            first.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            first.insertText(statement);
        };
        Type("1+2");
        Enter();
        texts << Console()->toPlainText();
        Enter();  // below the result: the same result, nothing written
        texts << Console()->toPlainText();
        for (const char* statement : {"1000*1000", "7", "1/0"}) {
            rewriteFirstLine(QString::fromUtf8(statement));
            QTextCursor below(Console()->document());
            // The text ends in two line breaks, so its end is the second empty line. One line up
            // is the line just below the result.
            below.movePosition(QTextCursor::End);
            below.movePosition(QTextCursor::Up);
            Console()->setTextCursor(below);
            const QString before = Console()->toPlainText();
            Enter();
            texts << Console()->toPlainText();
            // One undo has to bring back the exact text from before Enter. With a reader listening
            // the line is written in two pieces, so this also checks that they are joined into one
            // step.
            Console()->undo();
            EXPECT_EQ(Console()->toPlainText(), before) << statement;
            Console()->redo();
            EXPECT_EQ(Console()->toPlainText(), texts.last()) << statement;
        }
        enterOnLastLine();
        texts << Console()->toPlainText();
        return texts;
    };
    Open();
    const QStringList heard = session();
    SetReaderListening(false);
    window.reset();
    Open();
    const QStringList unheard = session();
    EXPECT_EQ(heard, unheard);
    // The list holds one text per Enter: index 0 is the first result, 1 the repeat, 2 the first
    // rewritten statement.
    EXPECT_EQ(heard[0], QStringLiteral("1+2\n\u3000-> 3\n\n"));
    EXPECT_EQ(heard[2], QStringLiteral("1000*1000\n\u3000-> 1000000\n\n"));
}

TEST_F(AccessibilityTest, NothingIsAnnouncedWhileNoScreenReaderListens) {
    SetReaderListening(false);
    Open();
    Type("1+2");
    Enter();
    SetReaderListening(true);
    EXPECT_EQ(Announcements(), QStringList());
    EXPECT_FALSE(Child("ResultNotification")->isVisible());
}

TEST_F(AccessibilityTest, TheListsPopUpOpensFromTheKeyboardOnTheSelectedRow) {
    ProgramSettings = DefaultSettings();
    Open();
    Child<QAction>("viewHensu")->trigger();
    auto* list = Child<QListView>("List1");
    QMenu* popup = Child<QMenu>("mnEdit");
    QAction* copy = Child<QAction>("mnCopy");
    list->setFocus();

    struct PopupKey {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const PopupKey& k : {PopupKey{Qt::Key_Menu, Qt::NoModifier}, PopupKey{Qt::Key_F10, Qt::ShiftModifier}}) {
        SCOPED_TRACE(QKeySequence(k.key | k.modifiers).toString().toStdString());
        // With nothing selected the pop-up still opens, but its copy entry is disabled.
        list->selectionModel()->clearSelection();
        QTest::keyClick(list, k.key, k.modifiers);
        ASSERT_TRUE(popup->isVisible());
        EXPECT_FALSE(copy->isEnabled());  // no row selected
        popup->hide();

        list->setCurrentIndex(list->model()->index(1, 0));
        QTest::keyClick(list, k.key, k.modifiers);
        ASSERT_TRUE(popup->isVisible());
        EXPECT_TRUE(copy->isEnabled());
        EXPECT_EQ(popup->activeAction(), copy);
        // visualRect is in viewport coordinates, hence the mapping. The menu opens at the lower
        // left corner of the row, so it does not cover the row it acts on.
        const QRect row = list->visualRect(list->currentIndex());
        EXPECT_EQ(popup->pos(), list->viewport()->mapToGlobal(row.bottomLeft()));
        popup->activeAction()->trigger();
        popup->hide();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("e "));
    }

    QTest::keyClick(list, Qt::Key_F10);  // F10 alone is no pop-up key
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(AccessibilityTest, TheBarTakesTheFocusAfterTheListAndSaysWhereItIs) {
    ProgramSettings = DefaultSettings();
    Open();
    Child<QAction>("viewHensu")->trigger();
    QWidget* list = Child("List1");
    QWidget* bar = Child("Image1");
    Console()->setFocus();
    QTest::keyClick(Console(), Qt::Key_Tab, Qt::ControlModifier);  // Tab alone is typed into the console
    EXPECT_TRUE(list->hasFocus());
    QTest::keyClick(list, Qt::Key_Tab);
    ASSERT_TRUE(bar->hasFocus());
    QTest::keyClick(bar, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(list->hasFocus());
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(Console()->toPlainText(), QString());
    QAccessibleInterface* iface = Iface(bar);
    EXPECT_EQ(iface->role(), QAccessible::Splitter);
    EXPECT_TRUE(iface->state().focusable);
    EXPECT_TRUE(iface->state().focused);
    QAccessibleValueInterface* place = iface->valueInterface();
    ASSERT_NE(place, nullptr);
    // The bar must start strictly between its limits; at the minimum, Page Up could not lower the
    // value any further.
    const int before = place->currentValue().toInt();
    EXPECT_LT(place->minimumValue().toInt(), before);
    EXPECT_LT(before, place->maximumValue().toInt());

    seenEvents.clear();
    QTest::keyClick(bar, Qt::Key_PageUp);
    EXPECT_LT(place->currentValue().toInt(), before);
    // The new value must also be reported by an event, or a reader would go on with the old one.
    const bool told = std::any_of(seenEvents.begin(), seenEvents.end(), [&](const SeenEvent& seen) {
        return seen.type == QAccessible::ValueChanged && seen.object == bar;
    });
    EXPECT_TRUE(told);
    QTest::keyClick(bar, Qt::Key_End);
    EXPECT_EQ(place->currentValue(), place->maximumValue());
    QTest::keyClick(bar, Qt::Key_Home);
    EXPECT_EQ(place->currentValue(), place->minimumValue());
}

// Uses the same set-up for a dialog instead of the main window. A test assigns a dialog made with
// new, Find searches inside it, and TearDown deletes it.
class DialogAccessibilityTest : public AccessibilityTest {
protected:
    void SetUp() override {
        AccessibilityTest::SetUp();
        ProgramSettings = DefaultSettings();
        // The low byte is the red part: 0x0000FF reads as red 255, green 0, blue 0 and starts the
        // picker at #ff0000. If the bytes were taken in the other order, the tests would see blue.
        ProgramSettings.WindowColor1 = int64_t{0x0000FF};  // red
    }
    void TearDown() override {
        // The pointer is null if the dialog is already gone, and deleting null does nothing. The
        // dialog goes before the base class switches accessibility off.
        delete dialog;
        AccessibilityTest::TearDown();
    }
    template <typename T = QWidget>
    T* Find(const char* name) const {
        T* widget = dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QPointer<QDialog> dialog;
};

TEST_F(DialogAccessibilityTest, TheOptionsControlsAreToldApartAndTheSwatchesSayTheirColour) {
    auto* options = new Form2();
    dialog = options;
    dialog->show();
    struct Expected {
        const char* object;
        QAccessible::Role role;
        const char* name;
    };
    for (const Expected& e : {
             Expected{"Picture1", QAccessible::Button, "数式画面の画面色：赤 255、緑 0、青 0"},
             Expected{"Picture2", QAccessible::Button, "数式画面の文字色：赤 0、緑 0、青 0"},
             Expected{"Picture3", QAccessible::Button, "変数画面の画面色：赤 255、緑 255、青 255"},
             Expected{"Picture4", QAccessible::Button, "変数画面の文字色：赤 0、緑 0、青 0"},
             Expected{"Text1", QAccessible::SpinBox, "数式画面の文字サイズ"},
             Expected{"Text2", QAccessible::SpinBox, "変数画面の文字サイズ"},
         }) {
        SCOPED_TRACE(e.object);
        QAccessibleInterface* iface = Iface(Find(e.object));
        EXPECT_EQ(iface->role(), e.role);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(e.name));
    }
    const QWidget* spinner = Find("UpDown2");
    EXPECT_EQ(NameOf(spinner->findChild<QWidget*>("Up")), QStringLiteral("変数画面の文字サイズを 1 増やす"));
    EXPECT_EQ(NameOf(spinner->findChild<QWidget*>("Down")), QStringLiteral("変数画面の文字サイズを 1 減らす"));
    EXPECT_EQ(DescriptionOf(Find("Picture1")), QStringLiteral("クリックするか Space か Enter で色を選べます"));
    EXPECT_EQ(NamelessNodes(dialog), QStringList());

    // A picked colour is read at once, and readers are told the name changed.
    options->pickColour = [](const QColor&) { return QColor(0x12, 0x34, 0x56); };
    seenEvents.clear();
    // The click gets its colour from the pickColour set above, so the test does not wait for
    // anybody to choose one.
    QTest::mouseClick(Find<QPushButton>("Command6"), Qt::LeftButton);
    // The parts 0x12, 0x34 and 0x56 are 18, 52 and 86 in the spoken name.
    EXPECT_EQ(NameOf(Find("Picture4")), QStringLiteral("変数画面の文字色：赤 18、緑 52、青 86"));
    const bool told = std::any_of(seenEvents.begin(), seenEvents.end(), [&](const SeenEvent& seen) {
        return seen.type == QAccessible::NameChanged && seen.object == Find("Picture4");
    });
    EXPECT_TRUE(told);
}

// Each swatch comes after its button in the tab order, and Space or Enter on it opens the picker as a click
// does; Enter is the swatch's then, not the default button's.
TEST_F(DialogAccessibilityTest, TheSwatchesAreButtonsToTheKeyboard) {
    auto* options = new Form2();
    dialog = options;
    dialog->show();
    dialog->activateWindow();
    // Tab moves the focus only in an active window, so the test stops here if the dialog never
    // becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    Find("Command3")->setFocus();
    QStringList order;
    // The focus is asked for anew in each round, since the next Tab must go to the control that
    // has it now.
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, QStringList({"Picture1", "Command4", "Picture2", "Text1", "Command5", "Picture3", "Command6",
                                  "Picture4", "Text2"}));

    QStringList asked;  // the colour each opening started from
    options->pickColour = [&](const QColor& initial) {
        asked << initial.name();
        return QColor(0x12, 0x34, 0x56);
    };
    struct Press {
        const char* swatch;
        Qt::Key key;
        const char* startedFrom;
    };
    // Qt tells the main Return key from the keypad's Enter, so both are tried, each on another
    // swatch.
    for (const Press& p : {Press{"Picture1", Qt::Key_Space, "#ff0000"}, Press{"Picture3", Qt::Key_Return, "#ffffff"},
                           Press{"Picture4", Qt::Key_Enter, "#000000"}}) {
        SCOPED_TRACE(p.swatch);
        QWidget* swatch = Find(p.swatch);
        swatch->setFocus();
        EXPECT_TRUE(Iface(swatch)->state().focusable);
        EXPECT_TRUE(Iface(swatch)->state().focused);
        asked.clear();
        QTest::keyClick(swatch, p.key);
        EXPECT_EQ(asked, QStringList({p.startedFrom}));
        EXPECT_TRUE(NameOf(swatch).endsWith(QStringLiteral("：赤 18、緑 52、青 86")));
        EXPECT_TRUE(dialog->isVisible());  // nothing applied
    }
    // Picture3 was given a new colour above, but the program's settings keep white: a pick alone
    // changes only the dialog.
    EXPECT_EQ(AsColour(ProgramSettings.WindowColor2), 0xFFFFFF);

    // A reader's press is a click too.
    asked.clear();
    // Picture2 was not touched above, so the picker starts from the default black.
    QAccessibleActionInterface* press = Iface(Find("Picture2"))->actionInterface();
    ASSERT_NE(press, nullptr);
    press->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(asked, QStringList({"#000000"}));
}

// Up, Down and typing change the number a reader is told of; the text stays the box's own.
TEST_F(DialogAccessibilityTest, TheSizeBoxesTellTheirNumberAsItChanges) {
    ProgramSettings.FontSize1 = std::string("12");
    dialog = new Form2();
    dialog->show();
    QWidget* box = Find("Text1");
    QAccessibleInterface* iface = Iface(box);
    ASSERT_NE(iface->valueInterface(), nullptr);
    ASSERT_NE(iface->textInterface(), nullptr);
    EXPECT_EQ(iface->valueInterface()->currentValue().toDouble(), 12);
    EXPECT_EQ(iface->valueInterface()->minimumValue().toInt(), 1);
    EXPECT_EQ(iface->valueInterface()->maximumValue().toInt(), 100);
    // Lists one entry per value event on this box. The value is read when the list is made, not
    // when the event came, so after several events every entry shows the latest number and only
    // the count says more.
    const auto toldValues = [&] {
        QStringList told;
        for (const SeenEvent& seen : seenEvents) {
            if (seen.type == QAccessible::ValueChanged && seen.object == box)
                told << iface->valueInterface()->currentValue().toString();
        }
        return told;
    };
    box->setFocus();
    seenEvents.clear();
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(toldValues(), QStringList({"13"}));
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(iface->valueInterface()->currentValue().toDouble(), 11);
    EXPECT_EQ(toldValues().size(), 3);
    // The cursor goes behind "11"; Backspace leaves 1 and the 7 makes 17. Both lie within 1 to 100
    // and each edit is told, so three events become five.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_7);
    EXPECT_EQ(iface->textInterface()->text(0, iface->textInterface()->characterCount()), QStringLiteral("17"));
    EXPECT_EQ(iface->valueInterface()->currentValue().toDouble(), 17);
    EXPECT_EQ(toldValues().size(), 5);
    seenEvents.clear();
    QTest::keyClick(box, Qt::Key_Period);  // refused: no change, nothing told
    EXPECT_EQ(toldValues(), QStringList());
}

TEST_F(DialogAccessibilityTest, TheAboutBoxCarriesItsTextsAndNamesItsIcon) {
    dialog = new Form3();
    dialog->show();
    // The dialog itself carries the title as its name and the text as its description, so a reader
    // can speak both when the box opens, without looking for a label first.
    EXPECT_EQ(NameOf(dialog), QStringLiteral("バージョン情報"));
    EXPECT_EQ(DescriptionOf(dialog), QStringLiteral("Korvane ver1.1\u3000本ソフトは無保証です"));
    QAccessibleInterface* icon = Iface(Find("Picture1"));
    EXPECT_EQ(icon->role(), QAccessible::Graphic);
    EXPECT_EQ(icon->text(QAccessible::Name), QStringLiteral("Korvane のアイコン"));
    EXPECT_EQ(NamelessNodes(dialog), QStringList());
}

}  // namespace
