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
#include "SteadyListView.h"
#include "SteadyScrollBar.h"
#include "Twips.h"
#include "Utf8.h"
#include "VariableRowsModel.h"

namespace {

constexpr double StatusBarHeight = 375;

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

// One undo step, written a line at a time, a closing line break written again with the character before
// it. A screen reader keeps only the text inserted last, so of a result line written so it hears no more
// than a line break, and the result once, from the announcement.
void ReplaceByLines(QTextCursor& cursor, const QString& text) {
    qsizetype start = 0;
    do {
        const qsizetype lineBreak = text.indexOf(u'\n', start + 1);
        const qsizetype end = lineBreak < 0 ? text.size() : lineBreak;
        QString piece = text.mid(start, end - start);
        if (start == 0) {
            cursor.beginEditBlock();
        } else {
            cursor.joinPreviousEditBlock();
            if (piece == u"\n") {
                // The character before is the last one written, known without asking the document.
                cursor.setPosition(cursor.position() - 1, QTextCursor::KeepAnchor);
                piece.prepend(text[start - 1]);
            }
        }
        cursor.insertText(piece);
        cursor.endEditBlock();
        start = end;
    } while (start < text.size());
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

    Image1 = new QWidget(client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setCursor(Qt::SizeVerCursor);
    Image1->installEventFilter(this);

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

// The saved outer rectangle, brought onto the available area of the screen that holds its top left
// corner (of the primary screen when none does), never smaller than the menu bar's titles in one row
// above a line of the console and the status bar.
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
    const QSize outer(fitted.Width, fitted.Height);
    resize(outer);
    PendingOuterSize = outer;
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
    const QRect outer = frameGeometry();
    const auto placement = LayoutControls({Twips(outer.height(), this), Twips(outer.width(), this),
                                           AsTwips(ProgramSettings.ListHeight), viewHensu->isChecked(),
                                           Twips(Text1->height(), this)});
    if (!placement) return;
    Text1->setGeometry(PixelRect(placement->Console, this));
    Text1->ensureCursorVisible();  // a console made lower keeps the caret line in view
    Image1->setGeometry(PixelRect(placement->Bar, this));
    List1->setGeometry(PixelRect(placement->List, this));
    List1->setVisible(placement->ListShown);
    ListView();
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

// True when the key was used up; otherwise the text box inserts its line break at the caret.
bool Form1::ConsoleEnter(QKeyEvent* key) {
    const QTextDocument* document = Text1->document();
    // The lines are asked for from the last one upwards: stepping back a block is cheaper than finding
    // one by number in a long console.
    const QTextBlock lastBlock = document->lastBlock();
    QTextBlock block = lastBlock;
    int blockNumber = document->blockCount() - 1;
    // The text ends where its last line does: what characterCount() counts, found from the line just looked
    // up instead of by a walk of its own through the document's trees.
    const size_t documentLength = static_cast<size_t>(lastBlock.position() + lastBlock.length() - 1);
    const size_t lineCount = static_cast<size_t>(blockNumber + 1);
    std::string lastRead;  // the lines are read up to the chosen one, which is read last
    const EnterAction action =
        DecideEnter(lineCount, documentLength,
                    [&](size_t i) {
                        if (const std::string* kept = KeptLines.Line(i, lineCount)) return lastRead = *kept;
                        const int wanted = static_cast<int>(i);
                        if (wanted > blockNumber) {
                            block = document->findBlockByNumber(wanted);
                            blockNumber = wanted;
                        }
                        for (; blockNumber > wanted; --blockNumber) block = block.previous();
                        // Reading a line's text looks up its place in the document's trees; an empty
                        // line (only its line break) needs no look-up.
                        return lastRead = block.length() == 1 ? std::string() : block.text().toStdString();
                    });
    if (action.Kind == EnterKind::LineBreakOnly) {
        key->setModifiers(key->modifiers() & ~Qt::ShiftModifier);  // a new line, never a soft line break
        return false;
    }
    if (action.Kind == EnterKind::Clear) {
        ClearCommand();
        return true;
    }

    const std::string number = NumberText(Engine.MCalculation(action.Statement));
    // Only the end of the document changes, in one undo step that includes the key's line break, and
    // only where it differs: a result written again unchanged touches nothing. What stands there now was
    // read while the line was chosen.
    const std::string written = ResultAppendix(number) + '\n';
    const QString appendix = QString::fromStdString(written);
    const QString old = QString::fromStdString(action.Below);
    qsizetype same = 0;
    while (same < old.size() && same < appendix.size() && old[same] == appendix[same]) ++same;
    // The document's end is known from the text read: placing the cursor there by number spares the
    // look-ups that moving it to the end makes.
    const int end = static_cast<int>(documentLength);
    const bool writes = same < old.size() || same < appendix.size();
    // The caret mostly stands where the text goes, and a copy of it needs no placing: a cursor placed
    // outside an edit lays out its line anew to learn its horizontal position.
    QTextCursor cursor = writes ? Text1->textCursor() : QTextCursor(Text1->document());
    if (writes) {
        const int start = static_cast<int>(action.KeepCharacters + same);
        if (cursor.hasSelection() || cursor.position() != start) cursor.setPosition(start);
        if (start < end) cursor.setPosition(end, QTextCursor::KeepAnchor);
        // Told to the text box at once: it places its scroll bar and lays out the new lines once, not per edit.
        const BatchLayout::Batch batch(*ConsoleLayout);
        const QString text = appendix.mid(same);
        if (QAccessible::isActive()) {
            ReplaceByLines(cursor, text);
        } else {
            // Unheard, the text goes in as one edit: the document finds its place and tells the view once.
            cursor.beginEditBlock();
            cursor.insertText(text);
            cursor.endEditBlock();
        }
    } else if (const QTextCursor caret = Text1->textCursor();
               caret.position() == end && caret.anchor() == end &&
               caret.verticalMovementX() == EndOfTextX(lastBlock)) {
        cursor = caret;  // already what placing a cursor at the end would make
    } else {
        cursor.setPosition(end);
    }
    // Giving the text box a caret equal to its own would have it find both on screen, block by block from
    // the top of the view, to repaint them; scrolling the caret into view is all that is left to do then.
    const QTextCursor caret = Text1->textCursor();
    if (caret.position() == cursor.position() && caret.anchor() == cursor.anchor() &&
        caret.verticalMovementX() == cursor.verticalMovementX()) {
        Text1->ensureCursorVisible();
    } else {
        Text1->setTextCursor(cursor);  // which scrolls the caret into view
    }
    // From the chosen line on, the text is now that line and what was written after it, which the next
    // Enter reads from here while no edit reaches them.
    if (WrittenAsGiven(written, appendix)) {
        std::vector<std::string> lines = SplitLines(std::string_view(written).substr(1));
        lines.insert(lines.begin(), lastRead);
        KeptLines.Remember(action.KeepCharacters - Utf16Length(lastRead), std::move(lines));
    }

    ListView();
    StatusText->setText(QString::fromStdString(action.Statement + " = " + number));
    const QString message = QString::fromStdString(Engine.ErrorMessage());
    ErrorField->ShowMessage(message);
    Announcer->Announce(StatusText->text(), message);
    return true;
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
    QGuiApplication::clipboard()->setText(row.left(row.indexOf(u'=')));
}

void Form1::ToggleVariablePanel() {
    ProgramSettings.ListViewFlag = int64_t{viewHensu->isChecked() ? 1 : 0};
    LayoutPass();
}

void Form1::SplitterMove(const QMouseEvent* move) {
    const int buttons =
        static_cast<int>(move->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton));
    const auto listHeight =
        DragListHeight(buttons, Twips(Image1->y(), this), Twips(qRound(move->position().y()), this),
                       Twips(frameGeometry().height(), this));
    if (!listHeight) return;
    ProgramSettings.ListHeight = *listHeight;
    LayoutPass();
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
    if (const std::string failure = SaveSettings(ProgramSettings, OuterGeometry()); !failure.empty())
        std::fprintf(stderr, "korvane: %s\n", failure.c_str());
    QCoreApplication::exit(0);
}

// Each number read from config.ini goes back as it was while the window is still where it puts it.
WindowGeometry Form1::OuterGeometry() const {
    const QRect outer = frameGeometry();
    const double dpi = LogicalDpi(this);
    const auto kept = [dpi](const SettingValue& read, int pixels) { return KeptTwips(AsTwips(read), pixels, dpi); };
    return {kept(ProgramSettings.WindowX, outer.x()), kept(ProgramSettings.WindowY, outer.y()),
            kept(ProgramSettings.WindowWidth, outer.width()), kept(ProgramSettings.WindowHeight, outer.height())};
}
