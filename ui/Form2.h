#pragma once
// The options dialog: colours and font sizes of the console and of the variable list.

#include <QColor>
#include <QDialog>
#include <functional>
#include <optional>

class QFrame;
class QLineEdit;

class Form2 : public QDialog {
    Q_OBJECT

public:
    // Fills the controls from ProgramSettings. Modeless, and unloaded (deleted) by its close box.
    explicit Form2(QWidget* parent = nullptr);

    // The modal steps, replaceable so that tests need not answer real dialogs.
    std::function<std::optional<QColor>(const QColor& initial)> pickColour;  // nullopt: cancelled
    std::function<void(const QString& message)> showMessage;
    std::function<void()> beep;

signals:
    // ProgramSettings now holds the six applied fields; the main window takes its colours and fonts from them.
    void applied();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct GroupNames;
    struct Group {
        QFrame* background;
        QFrame* text;
        QLineEdit* size;
    };
    Group BuildGroup(int left, const GroupNames& names);
    void Fill();
    void PickColour(QFrame* swatch);
    void Apply();
    void Cancel();
    bool FilterSizeKey(QLineEdit* box, QKeyEvent* key);

    QFrame* Picture1 = nullptr;
    QFrame* Picture2 = nullptr;
    QFrame* Picture3 = nullptr;
    QFrame* Picture4 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
};
