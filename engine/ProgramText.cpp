// A readable listing of the program last compiled, for tests and for reading fuzz findings.
#include "Calc.h"
#include "NumberConversion.h"
#include "Operators.h"

namespace {

// The shortest text that reads back as the same double, whatever the locale.
std::string ExactText(double value) {
    char buffer[NumberCharsRoom];
    return std::string(buffer, ShortestChars(buffer, value));
}

// firstForm must be the operator's stack form, the one a rule's Instruction holds; the number and
// variable forms would find nothing. The result is nullptr when no rule with a Compute matches.
const OperatorRule* RuleOfInstruction(int32_t firstForm) {
    for (const OperatorRule& rule : OperatorRules) {
        if (rule.Instruction == firstForm && rule.Compute) return &rule;
    }
    return nullptr;
}

}  // namespace

std::string Calc::ProgramText() const {
    const Program& program = CompiledProgram;
    if (!program.Runnable) return "step by step";
    std::string text;
    for (const Instruction& instruction : program.Code) {
        if (!text.empty()) text += "; ";
        // Worked out before the instruction is known: Slot may instead hold a function number or
        // an operator code, so the range check guards the look-up, and only the cases that name a
        // variable use the result.
        const std::string_view variable =
            instruction.Slot >= 1 && instruction.Slot <= VarCount
                ? std::string_view(VarNames[static_cast<size_t>(instruction.Slot)])
                : std::string_view("?");
        switch (instruction.Op) {
        case OpEnd: text += "end"; break;
        case OpNumber: text += "number " + ExactText(instruction.Value); break;
        case OpVariable: text.append("variable ").append(variable); break;
        case OpNegate: text += "negate"; break;
        case OpFunction: {
            const std::string_view name = FunctionName(instruction.Slot);
            text.append("function ").append(name.empty() ? std::to_string(instruction.Slot) : std::string(name));
            break;
        }
        case OpOperator: {
            if (const OperatorRule* rule = RuleOfCode(instruction.Slot)) text.append(rule->Name);
            else text += "operator " + std::to_string(instruction.Slot);
            break;
        }
        case OpAssign: text.append("assign ").append(variable); break;
        default: {
            // The functions' own instructions follow the operators' in ProgramOp, so they must be
            // taken out before the arithmetic below, which holds for operator forms alone.
            if (FunctionOfInstruction(instruction.Op) != FnNone) {
                text.append("function ").append(FunctionName(instruction.Slot));
                break;
            }
            // Operator forms come in threes from OpPower, which is 7. OpAdd is 16, so its variable
            // form 18 gives (18 - 7) % 3 = 2, FormVariable, and 18 - 2 leads back to OpAdd for the
            // rule.
            const int32_t form = (instruction.Op - OpPower) % 3;
            const OperatorRule* rule = RuleOfInstruction(instruction.Op - form);
            text += rule ? rule->Name : "?";
            if (form == FormNumber) text += " " + ExactText(instruction.Value);
            if (form == FormVariable) text.append(" ").append(variable);
            break;
        }
        }
    }
    return text;
}
