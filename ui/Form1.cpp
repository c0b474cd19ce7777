#include "Form1.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BatchLayout.h"
#include "ClearUndo.h"
#include "ConsoleEnter.h"
#include "ControlNames.h"
#include "ErrorMessageField.h"
#include "Form2.h"
#include "Form3.h"
#include "Layout.h"
#include "NumberText.h"
#include "PixelTwips.h"
#include "ProgramIcon.h"
#include "ResultAnnouncer.h"
#include "ScreenFit.h"
#include "SettingColour.h"
#include "SplitterBar.h"
#include "SteadyListView.h"
#include "SteadyScrollBar.h"
#include "Twips.h"
#include "Utf8.h"
#include "VariableRowsModel.h"
#include "WindowSystem.h"

namespace {

constexpr double StatusBarHeight = 375;

const QEvent::Type RowFocusEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

float Twips(int pixels, const QWidget* widget) { return static_cast<float>(PixelsToTwips(pixels, widget)); }

// Converted by edges, so that the bar and the list meet without a gap or an overlap.
QRect PixelRect(const TwipsBox& box, const QWidget* widget) {
    const int left = TwipsToPixels(box.Left, widget);
    const int top = TwipsToPixels(box.Top, widget);
    return QRect(left, top, TwipsToPixels(box.Left + box.Width, widget) - left,
                 TwipsToPixels(box.Top + box.Height, widget) - top);
}

void ApplyColoursAndSize(QWidget* box, const SettingValue& background, const SettingValue& text,
                         const SettingValue& size) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, ToQColor(AsColour(background)));
    palette.setColor(QPalette::Text, ToQColor(AsColour(text)));
    box->setPalette(palette);
    if (const auto points = AsNumber(size); points && *points > 0) {
        QFont font = box->font();
        font.setPointSizeF(*points);
        box->setFont(font);
    }
}

bool IsRightButtonEvent(const QEvent* event) {
    const auto type = event->type();
    return (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
            type == QEvent::MouseButtonDblClick) &&
           static_cast<const QMouseEvent*>(event)->button() == Qt::RightButton;
}

// The keys that open a control's pop-up menu from the keyboard.
bool IsPopupKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

// One edit that a screen reader hears as a line break: it speaks the text inserted last in a box, and the
// result is announced. So while one listens, the closing line break goes in as an edit of its own, written
// again with the character before it, and joined to the rest in one undo step.
void InsertAsHeard(QTextCursor& cursor, const QString& text) {
    const bool heard = QAccessible::isActive() && text.size() > 1;
    cursor.beginEditBlock();
    cursor.insertText(heard ? text.first(text.size() - 1) : text);
    cursor.endEditBlock();
    if (!heard) return;
    cursor.joinPreviousEditBlock();
    cursor.setPosition(cursor.position() - 1, QTextCursor::KeepAnchor);  // the last character written
    cursor.insertText(text.last(2));
    cursor.endEditBlock();
}

// The menu captions are Japanese. Drawn in a face without Japanese, each needs a fallback face, and finding
// one has Qt rank every installed font before the first frame; the menus take the usual Japanese face
// directly where it is installed. Nothing when the menus' face has Japanese already or that face is missing.
std::optional<QFont> JapaneseMenuFont(const QFont& menuFont) {
    if (QFontDatabase::writingSystems(menuFont.family()).contains(QFontDatabase::Japanese)) return std::nullopt;
    const QString face = QStringLiteral("Noto Sans CJK JP");
    if (!QFontDatabase::families(QFontDatabase::Japanese).contains(face)) return std::nullopt;
    QFont japanese = menuFont;
    japanese.setFamilies({face});
    return japanese;
}

// The horizontal position a cursor placed at the end of the text takes, reckoned as the cursor reckons it
// (from the last line's layout, laid out first if need be) but without finding that line in the
// document's trees again.
int EndOfTextX(const QTextBlock& last) {
    const QTextLayout* layout = last.layout();
    if (layout->lineCount() == 0) last.document()->documentLayout()->blockBoundingRect(last);
    const int offset = last.length() - 1;
    const QTextLine line = layout->lineForTextPosition(offset);
    return line.isValid() ? static_cast<int>(line.cursorToX(offset)) : -1;
}

// Whether the text box holds text inserted as its lines split at '\n' and reads them back unchanged: valid
// UTF-8, and no other character that starts a line (a carriage return, a paragraph separator) or a frame.
bool WrittenAsGiven(const std::string& utf8, const QString& text) {
    for (const QChar c : text) {
        if (c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1) ||
            c.isSurrogate())
            return false;
    }
    return text.toStdString() == utf8;
}

void ShowModeless(QDialog* dialog) {
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace

Form1::Form1(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Korvane"));
    setWindowIcon(ProgramIcon());
    BuildControls();
    BuildMenus();
    NameCalculatorControls(this);
    LoadWindowSettings();
}

// The dialogs have no owner, so they go with the window.
Form1::~Form1() {
    delete OptionsDialog.data();
    delete AboutDialog.data();
}

void Form1::BuildControls() {
    auto* client = new QWidget(this);
    setCentralWidget(client);

    Text1 = new QPlainTextEdit(client);
    Text1->setObjectName(QStringLiteral("Text1"));
    ConsoleLayout = BatchLayout::Install(Text1);  // an Enter's edits reach the text box at once
    connect(Text1->document(), &QTextDocument::contentsChange, this, [this](int from, int removed, int added) {
        KeptLines.Edited(static_cast<size_t>(from), static_cast<size_t>(removed), static_cast<size_t>(added));
    });
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SteadyScrollBar::ReplaceVertical(Text1);  // in a long console an Enter seldom moves the handle by a pixel
    Text1->setGeometry(TwipsRect(0, 0, 5175, 3375, this));
    Text1->installEventFilter(this);

    Image1 = new SplitterBar(client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->installEventFilter(this);
    connect(Image1, &SplitterBar::keyMove, this, &Form1::SplitterKey);
    Image1->position = [this] { return SplitterPosition(); };

    List1 = new SteadyListView(client);  // rows of one size: a refill of thousands of rows stays instant
    List1->setObjectName(QStringLiteral("List1"));
    ListRows = new VariableRowsModel(List1);
    List1->setModel(ListRows);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setContextMenuPolicy(Qt::PreventContextMenu);
    List1->viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    List1->viewport()->installEventFilter(this);
    List1->installEventFilter(this);  // the pop-up keys
    List1->hide();
    connect(List1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &Form1::ShowSelectedRow);

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setFixedHeight(TwipsToPixels(StatusBarHeight, this));
    // Ignored widths: a long statement or message must not widen the window.
    StatusText = new QLabel(bar);
    StatusText->setObjectName(QStringLiteral("StatusText"));
    StatusText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(StatusText, 2);
    ErrorField = new ErrorMessageField(bar);
    ErrorField->setObjectName(QStringLiteral("ErrorField"));
    bar->addPermanentWidget(ErrorField, 1);

    setTabOrder(Text1, List1);
    setTabOrder(List1, Image1);
    Text1->setFocus();
    Announcer = std::make_unique<ResultAnnouncer>(client);
}

void Form1::BuildMenus() {
    // Pop-up menus are windows of their own and take no font from the bar, so each gets it.
    const std::optional<QFont> menuFont = JapaneseMenuFont(menuBar()->font());
    const auto useMenuFont = [&menuFont](QWidget* menu) {
        if (menuFont) menu->setFont(*menuFont);
    };
    useMenuFont(menuBar());
    const auto addMenu = [this, &useMenuFont](const char* caption, const char* name) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(caption));
        menu->setObjectName(QLatin1String(name));
        useMenuFont(menu);
        return menu;
    };
    const auto addCommand = [this](QMenu* menu, const char* caption, const char* name, void (Form1::*command)()) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, command);
        return action;
    };

    QMenu* menu = addMenu("メニュー(&M)", "menu");
    addCommand(menu, "クリア(&C)", "clear", &Form1::ClearCommand);
    menu->addSeparator()->setObjectName(QStringLiteral("border1"));
    addCommand(menu, "終了(&X)", "finish", &Form1::SaveAndQuit);

    QMenu* config = addMenu("表示(&V)", "config");
    viewHensu = addCommand(config, "変数表示(&C)", "viewHensu", &Form1::ToggleVariablePanel);
    viewHensu->setCheckable(true);
    config->addSeparator()->setObjectName(QStringLiteral("border2"));
    addCommand(config, "オプション(&O)", "wConfig", &Form1::ShowOptions);

    QMenu* help = addMenu("ヘルプ(&H)", "help");
    addCommand(help, "バージョン情報(&V)", "version", &Form1::ShowVersion);

    // F10 opens the first menu, as on the desktops Korvane runs on; Alt alone does where the style says so.
    auto* openMenus = new QAction(this);
    openMenus->setObjectName(QStringLiteral("openMenus"));
    openMenus->setShortcut(Qt::Key_F10);
    connect(openMenus, &QAction::triggered, this, [this, menu] { menuBar()->setActiveAction(menu->menuAction()); });
    addAction(openMenus);

    // Never in the menu bar: the variable list's pop-up.
    mnEdit = new QMenu(QStringLiteral("編集"), this);
    mnEdit->setObjectName(QStringLiteral("mnEdit"));
    useMenuFont(mnEdit);
    mnCopy = addCommand(mnEdit, "コピー", "mnCopy", &Form1::CopySelectedName);
}

void Form1::LoadWindowSettings() {
    ProgramSettings = StartupSettings();
    RepairForStartup(ProgramSettings);

    ApplyAppearance();  // before the placement, whose minimum height holds a line of the console's font
    PlaceWindow();

    if (AsNumber(ProgramSettings.ListViewFlag) == 1) {
        viewHensu->setChecked(true);
        if (Twips(frameGeometry().height(), this) < AsTwips(ProgramSettings.ListHeight)) {
            ProgramSettings.ListHeight = int64_t{1500};
        }
        LayoutPass();
    }
}

// The saved outer rectangle (the client's on Wayland, where the compositor keeps the place to itself), brought
// onto the available area of the screen that holds its top left corner (of the primary screen when none
// does), never smaller than the menu bar's titles in one row above a line of the console and the status bar.
void Form1::PlaceWindow() {
    const int consoleLine = Text1->fontMetrics().lineSpacing() + 2 * Text1->frameWidth() +
                            2 * static_cast<int>(std::ceil(Text1->document()->documentMargin()));
    const ScreenSize minimum{menuBar()->sizeHint().width(),
                             MinimumClientHeight(menuBar()->sizeHint().height(), TwipsToPixels(StatusBarHeight, this),
                                                 TwipsToPixels(HiddenPanelMargin, this), consoleLine)};
    setMinimumSize(minimum.Width, minimum.Height);

    const double dpi = LogicalDpi(this);
    const auto pixels = [dpi](const SettingValue& twips) { return AsTwips(twips) * dpi / 1440.0; };
    const double left = pixels(ProgramSettings.WindowX), top = pixels(ProgramSettings.WindowY);
    const auto nearestInt = [](double value) { return qRound(std::clamp(value, -1e9, 1e9)); };
    const QScreen* screen = QGuiApplication::screenAt(QPoint(nearestInt(left), nearestInt(top)));
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const ScreenBox fitted =
        FitOntoArea(left, top, pixels(ProgramSettings.WindowWidth), pixels(ProgramSettings.WindowHeight),
                    {area.x(), area.y(), area.width(), area.height()}, minimum);
    move(fitted.Left, fitted.Top);
    const QSize size(fitted.Width, fitted.Height);
    resize(size);
    if (!OnWayland()) PendingOuterSize = size;  // there the size is the client's
}

void Form1::ApplyAppearance() {
    ApplyColoursAndSize(Text1, ProgramSettings.WindowColor1, ProgramSettings.FontColor1,
                        ProgramSettings.FontSize1);
    ApplyColoursAndSize(List1, ProgramSettings.WindowColor2, ProgramSettings.FontColor2,
                        ProgramSettings.FontSize2);
}

// The size is asked for as the outer size, but the frame is known only once the window system has
// decorated the window: then the client size is set again so that the outer size is the one asked for.
void Form1::MatchOuterSize() {
    if (!PendingOuterSize || !isVisible()) return;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.isNull()) return;
    const QSize client = *PendingOuterSize - frame;
    PendingOuterSize.reset();
    resize(client);
}

void Form1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    MatchOuterSize();
}

void Form1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    MatchOuterSize();
    LayoutPass();
}

void Form1::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    MatchOuterSize();
}

// Measured against the outer size and placed below the menu bar (in the central widget), as the margins
// expect: they leave room for a frame, a title bar and the status bar. Where the window system draws a
// thinner frame than that, a band stays free above the status bar.
void Form1::LayoutPass() {
    const auto placement = PlacementFor(AsTwips(ProgramSettings.ListHeight), Twips(Text1->height(), this));
    if (!placement) return;
    Text1->setGeometry(PixelRect(placement->Console, this));
    Text1->ensureCursorVisible();  // a console made lower keeps the caret line in view
    Image1->setGeometry(PixelRect(placement->Bar, this));
    List1->setGeometry(PixelRect(placement->List, this));
    List1->setVisible(placement->ListShown);
    ListView();
}

// consoleHeight: what the console keeps where the window is too low to give it a height.
std::optional<ControlPlacement> Form1::PlacementFor(float listHeight, float consoleHeight) const {
    const QRect outer = frameGeometry();
    return LayoutControls({Twips(outer.height(), this), Twips(outer.width(), this), listHeight,
                           viewHensu->isChecked(), consoleHeight});
}

void Form1::ListView() {
    ListRows->ShowVariables(Engine);
    List1->selectionModel()->clear();  // every refill leaves no row selected, as a whole new list would
}

void Form1::ClearCommand() {
    EmptyConsole(new ClearUndo(Engine, [this] { ListView(); }));
    Engine.Class_Initialize();
    ListView();
    ErrorField->ShowMessage(QString());  // the message belonged to variables that are gone
    Announcer->Confirm(QStringLiteral("クリアしました"));
}

// Through a cursor, so that undo brings the text back, and with it whatever alsoUndone brings back.
void Form1::EmptyConsole(QAbstractUndoItem* alsoUndone) {
    QTextCursor cursor(Text1->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    if (alsoUndone) Text1->document()->appendUndoItem(alsoUndone);
    cursor.endEditBlock();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab is a character of the console, so Ctrl+Tab leaves it, to the list and the bar.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier))
            return focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
        if ((key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier) return false;
        if (key->key() == Qt::Key_Escape) {
            EmptyConsole();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return ConsoleEnter(key);
        return false;
    }
    if (watched == List1->viewport() && IsRightButtonEvent(event)) {
        if (event->type() == QEvent::MouseButtonPress)
            ShowListPopup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint(), false);
        return true;  // the pop-up acts on the row already selected
    }
    if (watched == List1 && event->type() == QEvent::FocusIn) SelectRowOnEntry(static_cast<QFocusEvent*>(event));
    if (watched == List1 && event->type() == RowFocusEvent) {
        TellFocusedRow();
        return true;
    }
    if (watched == List1 && IsPopupKey(event)) {
        ShowListPopup(SelectedRowCorner(), true);
        return true;
    }
    if (watched == Image1) {
        if (event->type() == QEvent::MouseMove) SplitterMove(static_cast<QMouseEvent*>(event));
        return event->type() == QEvent::MouseButtonPress;  // accepted, so the bar keeps the pointer
    }
    return QMainWindow::eventFilter(watched, event);
}

// What Enter found in the console: what to do, and what was read to decide it.
struct Form1::ChosenLine {
    EnterAction Action;
    QTextBlock LastBlock;
    int End = 0;       // the text's length: where the caret goes
    std::string Text;  // the chosen line as read
};

// True when the key was used up; otherwise the text box inserts its line break at the caret.
bool Form1::ConsoleEnter(QKeyEvent* key) {
    const ChosenLine chosen = ChooseLine();
    if (chosen.Action.Kind == EnterKind::LineBreakOnly) {
        key->setModifiers(key->modifiers() & ~Qt::ShiftModifier);  // a new line, never a soft line break
        return false;
    }
    if (chosen.Action.Kind == EnterKind::Clear) {
        ClearCommand();
        return true;
    }
    const std::string number = NumberText(Engine.MCalculation(chosen.Action.Statement));
    // After the chosen line: its result line, and the key's own line break.
    const std::string written = ResultAppendix(number) + '\n';
    const QString appendix = QString::fromStdString(written);
    PlaceCaret(chosen, WriteWhatDiffers(chosen, appendix));
    KeepLines(chosen, written, appendix);
    ListView();
    ShowOutcome(chosen.Action.Statement + " = " + number);
    return true;
}

Form1::ChosenLine Form1::ChooseLine() const {
    const QTextDocument* document = Text1->document();
    ChosenLine chosen;
    // The lines are asked for from the last one upwards, so each is the block before the one read last.
    chosen.LastBlock = document->lastBlock();
    QTextBlock block = chosen.LastBlock;
    int blockNumber = document->blockCount() - 1;
    // The text ends where its last line does: what characterCount() counts, found from the line just looked
    // up instead of by a walk of its own through the document's trees.
    chosen.End = chosen.LastBlock.position() + chosen.LastBlock.length() - 1;
    const size_t lineCount = static_cast<size_t>(blockNumber + 1);
    chosen.Action = DecideEnter(lineCount, static_cast<size_t>(chosen.End), [&](size_t i) {
        // The lines are read up to the chosen one, which is read last.
        if (const std::string* kept = KeptLines.Line(i, lineCount)) return chosen.Text = *kept;
        const int wanted = static_cast<int>(i);
        if (wanted > blockNumber) {
            block = document->findBlockByNumber(wanted);
            blockNumber = wanted;
        }
        for (; blockNumber > wanted; --blockNumber) block = block.previous();
        // Reading a line's text looks up its place in the document's trees; an empty line (only its line
        // break) needs no look-up.
        return chosen.Text = block.length() == 1 ? std::string() : block.text().toStdString();
    });
    return chosen;
}

// Only the end of the text changes, in one undo step, and only where it differs from what stands there
// (read while the line was chosen): a result written again unchanged touches nothing. Gives the cursor
// after what was written, or nothing when nothing was.
std::optional<QTextCursor> Form1::WriteWhatDiffers(const ChosenLine& chosen, const QString& appendix) {
    const QString old = QString::fromStdString(chosen.Action.Below);
    qsizetype same = 0;
    while (same < old.size() && same < appendix.size() && old[same] == appendix[same]) ++same;
    if (same == old.size() && same == appendix.size()) return std::nullopt;
    // The caret mostly stands where the text goes, and a copy of it needs no placing.
    QTextCursor cursor = Text1->textCursor();
    const int start = static_cast<int>(chosen.Action.KeepCharacters + same);
    if (cursor.hasSelection() || cursor.position() != start) cursor.setPosition(start);
    // The document's end is known from the text read: placing the cursor there by number spares the
    // look-ups that moving it to the end makes.
    if (start < chosen.End) cursor.setPosition(chosen.End, QTextCursor::KeepAnchor);
    // Told to the text box at once: it places its scroll bar and lays out the new lines once, not per edit.
    const BatchLayout::Batch batch(*ConsoleLayout);
    InsertAsHeard(cursor, appendix.mid(same));
    return cursor;
}

// The caret goes to the end of the text. A cursor placed outside an edit lays out its line anew to learn its
// horizontal position, so the caret is kept where it already stands there.
void Form1::PlaceCaret(const ChosenLine& chosen, std::optional<QTextCursor> written) {
    const QTextCursor caret = Text1->textCursor();
    QTextCursor cursor;
    if (written) {
        cursor = *written;
    } else if (caret.position() == chosen.End && caret.anchor() == chosen.End &&
               caret.verticalMovementX() == EndOfTextX(chosen.LastBlock)) {
        cursor = caret;  // already what placing a cursor at the end would make
    } else {
        cursor = QTextCursor(Text1->document());
        cursor.setPosition(chosen.End);
    }
    // Giving the text box a caret equal to its own would have it find both on screen, block by block from
    // the top of the view, to repaint them; scrolling the caret into view is all that is left to do then.
    if (caret.position() == cursor.position() && caret.anchor() == cursor.anchor() &&
        caret.verticalMovementX() == cursor.verticalMovementX()) {
        Text1->ensureCursorVisible();
    } else {
        Text1->setTextCursor(cursor);  // which scrolls the caret into view
    }
}

// From the chosen line on, the text is now that line and what was written after it, which the next Enter
// reads from here while no edit reaches them.
void Form1::KeepLines(const ChosenLine& chosen, const std::string& written, const QString& appendix) {
    if (!WrittenAsGiven(written, appendix)) return;
    std::vector<std::string> lines = SplitLines(std::string_view(written).substr(1));
    lines.insert(lines.begin(), chosen.Text);
    KeptLines.Remember(chosen.Action.KeepCharacters - Utf16Length(chosen.Text), std::move(lines));
}

void Form1::ShowOutcome(const std::string& status) {
    StatusText->setText(QString::fromStdString(status));
    const QString message = QString::fromStdString(Engine.ErrorMessage());
    ErrorField->ShowMessage(message);
    Announcer->Announce(StatusText->text(), message);
}

// Entered from the keyboard, the list selects its current row (its first after a refill), as the arrow keys
// would, so that a screen reader says where the user is; the empty last row is a row like the others.
void Form1::SelectRowOnEntry(const QFocusEvent* focus) {
    if (focus->reason() != Qt::MouseFocusReason && !List1->selectionModel()->hasSelection()) {
        const QModelIndex current = List1->currentIndex();
        const QModelIndex row = current.isValid() ? current : ListRows->index(0);
        if (row.isValid()) List1->setCurrentIndex(row);
    }
    // Readers are told of the list's own focus after this event, which would bury the row told during it.
    // Its place is told only on coming from another control, not on coming back from the pop-up.
    TellRowPlace = focus->reason() != Qt::PopupFocusReason && focus->reason() != Qt::ActiveWindowFocusReason &&
                   focus->reason() != Qt::MouseFocusReason;
    if (QAccessible::isActive()) QCoreApplication::postEvent(List1, new QEvent(RowFocusEvent));
}

void Form1::TellFocusedRow() {
    if (!List1->hasFocus()) return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(List1);
    QAccessibleInterface* row = list ? list->focusChild() : nullptr;
    if (!row) return;
    const int index = list->indexOfChild(row);
    QAccessibleEvent event(List1, QAccessible::Focus);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
    // Readers say a row's place only when asked to, so it is told with the row: "x = 12, 3 の 4".
    if (std::exchange(TellRowPlace, false))
        Announcer->Confirm(QStringLiteral("%1, %2 の %3").arg(row->text(QAccessible::Name)).arg(index + 1).arg(list->childCount()));
}

QString Form1::SelectedRowText() const {
    const QModelIndexList selected = List1->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : selected.first().data().toString();
}

void Form1::ShowSelectedRow() {
    if (List1->selectionModel()->hasSelection()) StatusText->setText(SelectedRowText());
}

// From the keyboard the copy command is made current at once, so that a screen reader names it.
void Form1::ShowListPopup(const QPoint& at, bool fromKeyboard) {
    mnCopy->setEnabled(!SelectedRowText().isEmpty());
    mnEdit->popup(at);
    if (fromKeyboard && mnCopy->isEnabled()) mnEdit->setActiveAction(mnCopy);
}

// Where the keyboard opens the pop-up: below the selected row, or at the list's corner without one.
QPoint Form1::SelectedRowCorner() const {
    const QModelIndexList selected = List1->selectionModel()->selectedIndexes();
    const QRect row = selected.isEmpty() ? QRect() : List1->visualRect(selected.first());
    return List1->viewport()->mapToGlobal(row.isValid() ? row.bottomLeft() : QPoint(0, 0));
}

void Form1::CopySelectedName() {
    const QString row = SelectedRowText();
    const QString name = row.left(row.indexOf(u'='));
    QGuiApplication::clipboard()->setText(name);
    Announcer->Confirm(u'「' + name.trimmed() + QStringLiteral("」をコピーしました"));
}

void Form1::ToggleVariablePanel() {
    ProgramSettings.ListViewFlag = int64_t{viewHensu->isChecked() ? 1 : 0};
    LayoutPass();
}

void Form1::SplitterMove(const QMouseEvent* move) {
    const int buttons =
        static_cast<int>(move->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton));
    DragBar(buttons, qRound(move->position().y()));
}

// pointerY: pixels from the bar's top. The new ListHeight, or nothing where the drag has no effect.
std::optional<float> Form1::DraggedListHeight(int buttons, int pointerY) const {
    return DragListHeight(buttons, Twips(Image1->y(), this), Twips(pointerY, this), Twips(frameGeometry().height(), this));
}

void Form1::DragBar(int buttons, int pointerY) {
    const auto listHeight = DraggedListHeight(buttons, pointerY);
    if (!listHeight) return;
    ProgramSettings.ListHeight = SettingValue(*listHeight);
    LayoutPass();
    Image1->Moved();
}

// Each key drags with the left button, from where the bar meets the list: by a line of the console, by a
// tenth of the window, or to the farthest place a drag reaches. So a key never goes where a drag cannot, and
// a move that a drag would not make leaves the bar where it is.
void Form1::SplitterKey(SplitterBar::KeyMove move) {
    const int line = Text1->fontMetrics().lineSpacing();
    const int page = std::max(1, frameGeometry().height() / 10);
    const int listTop = Image1->height();
    switch (move) {
        case SplitterBar::KeyMove::LineUp: return DragBar(1, listTop - line);
        case SplitterBar::KeyMove::LineDown: return DragBar(1, listTop + line);
        case SplitterBar::KeyMove::PageUp: return DragBar(1, listTop - page);
        case SplitterBar::KeyMove::PageDown: return DragBar(1, listTop + page);
        case SplitterBar::KeyMove::Highest: return DragBar(1, HighestDrag());
        case SplitterBar::KeyMove::Lowest: return DragBar(1, LowestDrag());
    }
}

// The lowest pointer position, from the bar's top, at which a drag still takes effect (the client area's top
// where none does).
int Form1::LowestDrag() const {
    int y = frameGeometry().height() - Image1->y();
    while (y > -Image1->y() && !DraggedListHeight(1, y)) --y;
    return std::max(y, -Image1->y());
}

// Nothing limits a drag towards the top, but above a certain place the console keeps its height and the bar
// stays below it: the highest pointer position, from the bar's top, at which the bar still follows.
int Form1::HighestDrag() const {
    for (int y = -Image1->y(); y < 0; ++y) {
        const auto listHeight = DraggedListHeight(1, y);
        if (!listHeight) continue;
        const auto placement = PlacementFor(*listHeight, -1);
        if (placement && placement->Console.Height > 0) return y;
    }
    return 0;
}

// The bar's top in percent of the client area, now and where Home and End would take it.
SplitterBar::Position Form1::SplitterPosition() const {
    const int area = std::max(1, centralWidget()->height());
    const auto percent = [area](int top) { return static_cast<int>(std::lround(100.0 * top / area)); };
    const auto barTopAfter = [this](int y) {
        const auto listHeight = DraggedListHeight(1, y);
        const auto placement = listHeight ? PlacementFor(*listHeight, Twips(Text1->height(), this)) : std::nullopt;
        return placement ? PixelRect(placement->Bar, this).top() : Image1->y();
    };
    return {percent(Image1->y()), percent(barTopAfter(HighestDrag())), percent(barTopAfter(LowestDrag()))};
}

void Form1::ShowOptions() {
    if (!OptionsDialog) {
        OptionsDialog = new Form2();
        connect(OptionsDialog, &Form2::applied, this, &Form1::ApplyAppearance);
    }
    ShowModeless(OptionsDialog);
}

void Form1::ShowVersion() {
    if (!AboutDialog) AboutDialog = new Form3();
    ShowModeless(AboutDialog);
}

// The user's close saves like the exit command; any other close (the program's own, the session's end)
// goes ahead without saving.
void Form1::closeEvent(QCloseEvent* event) {
    if (event->spontaneous()) {
        event->ignore();
        SaveAndQuit();
        return;
    }
    if (OptionsDialog) OptionsDialog->close();
    if (AboutDialog) AboutDialog->close();
    QMainWindow::closeEvent(event);
}

// Ends the program whether or not the file could be written; a failure is told on standard error, the
// window having no place left to show it.
void Form1::SaveAndQuit() {
    if (const std::string failure = SaveSettings(ProgramSettings, GeometryToSave()); !failure.empty())
        std::fprintf(stderr, "korvane: %s\n", failure.c_str());
    QCoreApplication::exit(0);
}

// Each number read from config.ini goes back as it was while the window is still where it puts it. On
// Wayland, where the compositor keeps the place to itself, the place read at start-up goes back, and the
// size is the client's, as start-up gave it, so that no title bar drawn by Qt is added to it at every run.
WindowGeometry Form1::GeometryToSave() const {
    const double dpi = LogicalDpi(this);
    const auto kept = [dpi](const SettingValue& read, int pixels) { return KeptTwips(AsTwips(read), pixels, dpi); };
    if (OnWayland()) {
        return {AsTwips(ProgramSettings.WindowX), AsTwips(ProgramSettings.WindowY),
                kept(ProgramSettings.WindowWidth, width()), kept(ProgramSettings.WindowHeight, height())};
    }
    const QRect outer = frameGeometry();
    return {kept(ProgramSettings.WindowX, outer.x()), kept(ProgramSettings.WindowY, outer.y()),
            kept(ProgramSettings.WindowWidth, outer.width()), kept(ProgramSettings.WindowHeight, outer.height())};
}
