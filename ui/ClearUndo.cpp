#include "ClearUndo.h"

#include <utility>

#include "Calc.h"

ClearUndo::ClearUndo(Calc& engine, std::function<void()> variablesChanged)
    : Engine(engine), VariablesChanged(std::move(variablesChanged)), Variables(engine.TakeSnapshot()) {}

// The snapshot gives every variable back its slot.
void ClearUndo::undo() {
    Engine.RestoreSnapshot(Variables);
    VariablesChanged();
}

void ClearUndo::redo() {
    Engine.Class_Initialize();
    VariablesChanged();
}
