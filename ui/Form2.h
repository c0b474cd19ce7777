#pragma once
// The options dialog: colours and font sizes of the console and of the variable list.

#include <QColor>
#include <QDialog>
#include <functional>
#include <optional>

class ColourSwatch;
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
        ColourSwatch* background;
        ColourSwatch* text;
        QLineEdit* size;
    };
    Group BuildGroup(int left, const GroupNames& names);
    void Fill();
    void PickColour(ColourSwatch* swatch);
    void Apply();
    void Cancel();
    bool FilterSizeKey(QLineEdit* box, QKeyEvent* key);

    ColourSwatch* Picture1 = nullptr;
    ColourSwatch* Picture2 = nullptr;
    ColourSwatch* Picture3 = nullptr;
    ColourSwatch* Picture4 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
};
