#pragma once
#include <QTextDocument>
#include <functional>

#include "Calc.h"

// Part of the console's undo step for the clear command: the engine's variables as the clear found them,
// so that undoing it brings back the variables with the text, and redoing it clears them again. Made just
// before the clear.
class ClearUndo : public QAbstractUndoItem {
public:
    // variablesChanged runs after each undo and redo, for whatever shows the variables.
    ClearUndo(Calc& engine, std::function<void()> variablesChanged);

    void undo() override;
    void redo() override;

private:
    Calc& Engine;
    std::function<void()> VariablesChanged;
    Calc::VariableSnapshot Variables;
};
