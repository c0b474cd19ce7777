#pragma once
// The calculator window: the console, the splitter bar, the variable list, the status bar and the menus.

#include <QMainWindow>
#include <QPointer>
#include <QTextCursor>
#include <memory>
#include <optional>
#include <string>

#include "Calc.h"
#include "ConsoleTail.h"
#include "Layout.h"
#include "Settings.h"
#include "SplitterBar.h"

class BatchLayout;
class ErrorMessageField;
class Form2;
class Form3;
class QAbstractUndoItem;
class ResultAnnouncer;
class QAction;
class QFocusEvent;
class QKeyEvent;
class QLabel;
class QListView;
class QMenu;
class QMouseEvent;
class QPlainTextEdit;
class VariableRowsModel;

class Form1 : public QMainWindow {
    Q_OBJECT

public:
    // Loads ProgramSettings (config.ini or the defaults) and applies them to the window.
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    void ListView();      // refills the variable list from the engine
    void ClearCommand();  // empty console, variables back to pi and e
    void LayoutPass();    // places console, bar and list for the current size and panel state

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void LoadWindowSettings();
    void PlaceWindow();
    void ApplyAppearance();
    void MatchOuterSize();

    // Enter in the console, in its steps.
    struct ChosenLine;
    bool ConsoleEnter(QKeyEvent* key);
    ChosenLine ChooseLine() const;
    std::optional<QTextCursor> WriteWhatDiffers(const ChosenLine& chosen, const QString& appendix);
    void PlaceCaret(const ChosenLine& chosen, std::optional<QTextCursor> written);
    void KeepLines(const ChosenLine& chosen, const std::string& written, const QString& appendix);
    void ShowOutcome(const std::string& status);

    void EmptyConsole(QAbstractUndoItem* alsoUndone = nullptr);
    void ShowSelectedRow();
    void SelectRowOnEntry(const QFocusEvent* focus);
    void TellFocusedRow();
    void ShowListPopup(const QPoint& at, bool fromKeyboard);
    QPoint SelectedRowCorner() const;
    void CopySelectedName();
    QString SelectedRowText() const;
    void ToggleVariablePanel();
    std::optional<ControlPlacement> PlacementFor(float listHeight, float consoleHeight) const;
    void SplitterMove(const QMouseEvent* move);
    std::optional<float> DraggedListHeight(int buttons, int pointerY) const;
    void DragBar(int buttons, int pointerY);
    void SplitterKey(SplitterBar::KeyMove move);
    int LowestDrag() const;
    int HighestDrag() const;
    SplitterBar::Position SplitterPosition() const;
    void ShowOptions();
    void ShowVersion();
    void SaveAndQuit();
    WindowGeometry GeometryToSave() const;

    Calc Engine;

    QPlainTextEdit* Text1 = nullptr;
    BatchLayout* ConsoleLayout = nullptr;  // Text1's
    ConsoleTail KeptLines;                 // Text1's last lines as the last Enter left them
    SplitterBar* Image1 = nullptr;
    QListView* List1 = nullptr;
    VariableRowsModel* ListRows = nullptr;
    bool TellRowPlace = false;  // the list was entered from another control, and its row is yet to be told
    QLabel* StatusText = nullptr;
    ErrorMessageField* ErrorField = nullptr;
    std::unique_ptr<ResultAnnouncer> Announcer;

    QAction* viewHensu = nullptr;
    QMenu* mnEdit = nullptr;
    QAction* mnCopy = nullptr;

    QPointer<Form2> OptionsDialog;
    QPointer<Form3> AboutDialog;

    // The outer size asked for at start-up, applied again once the window system reports the frame (not
    // on Wayland, where the size asked for is the client's).
    std::optional<QSize> PendingOuterSize;
};
