#include "ClearUndo.h"

#include "Calc.h"

// The listing names the variables in slot order; their values are read again by name, since the listing
// rounds them to fifteen digits.
ClearUndo::ClearUndo(Calc& engine, std::function<void()> variablesChanged)
    : Engine(engine), VariablesChanged(std::move(variablesChanged)) {
    const std::string listing = Engine.getHensuu();
    for (size_t start = 0, end; (end = listing.find('@', start)) != std::string::npos; start = end + 1) {
        std::string name = listing.substr(start, listing.find(" = ", start) - start);
        const double value = Engine.Variable(name);
        Variables.emplace_back(std::move(name), value);
    }
}

// A fresh engine holds pi and e in slots 1 and 2, as every engine's store begins, so giving the names back
// in slot order puts each variable in its old slot.
void ClearUndo::undo() {
    Engine.Class_Initialize();
    for (const auto& [name, value] : Variables) Engine.Variable(name, value);
    VariablesChanged();
}

void ClearUndo::redo() {
    Engine.Class_Initialize();
    VariablesChanged();
}
