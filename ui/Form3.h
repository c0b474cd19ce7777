#pragma once
// The about dialog: the program's icon, name and version.

#include <QDialog>

class Form3 : public QDialog {
    Q_OBJECT

public:
    // Modeless; OK and Esc hide it, its close box unloads (deletes) it.
    explicit Form3(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
