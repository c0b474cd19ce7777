// Folding the parts of a postfix queue that name no variable into the numbers they give, so that
// running the queue again does less. A part is folded only when computing it leaves no message:
// everything that can fail or warn stays in the queue and happens, as written, when it runs.
#include "Calc.h"

void Calc::FoldConstants(const TokenQueue& postfix, TokenQueue& run) {
    run.Count = 0;
    // For each value the queue would push: whether it is a number known now. A known number is
    // always the last token emitted so far when it is on top.
    std::vector<char>& known = FoldKnown;
    known.clear();
    const auto takeKnown = [&known]() {
        if (known.empty()) return false;  // a pop from the empty stack: left to the run
        const bool wasKnown = known.back() != 0;
        known.pop_back();
        return wasKnown;
    };
    const auto lastValue = [&run]() -> double& { return run.Tokens[static_cast<size_t>(run.Count - 1)].Value; };
    // ApplyOperator and ApplyFunction report through ErrorMessage_, empty while a statement compiles.
    const auto leftNoMessage = [this] {
        const bool clean = ErrorMessage_.empty();
        ErrorMessage_.clear();
        return clean;
    };

    // The token stays as it is; the value it leaves is not known now.
    const auto keep = [&](const Token& token) {
        PushToken(run, token);
        known.push_back(false);
    };

    for (int32_t i = 0; i < postfix.Count; ++i) {
        const Token& token = postfix.Tokens[static_cast<size_t>(i)];
        switch (token.Kind) {
        case KindNumber:
            PushToken(run, token);
            known.push_back(true);
            break;
        case KindIdentifier:
            keep(token);
            break;
        case KindUnaryMinus:
        case KindFunction: {
            const bool operandKnown = takeKnown();
            if (operandKnown) {
                const double value =
                    token.Kind == KindUnaryMinus ? -lastValue() : ApplyFunction(token.Code, lastValue());
                if (leftNoMessage()) {
                    lastValue() = value;
                    known.push_back(true);
                    break;
                }
            }
            keep(token);
            break;
        }
        case KindOperator: {
            const bool rightKnown = takeKnown();
            const bool leftKnown = takeKnown();
            if (rightKnown && leftKnown && token.Code != AssignmentCode) {
                const double right = run.Tokens[static_cast<size_t>(run.Count - 1)].Value;
                const double left = run.Tokens[static_cast<size_t>(run.Count - 2)].Value;
                const double value = ApplyOperator(token.Code, left, right);
                if (leftNoMessage()) {
                    --run.Count;
                    lastValue() = value;
                    known.push_back(true);
                    break;
                }
            }
            keep(token);
            break;
        }
        default:
            PushToken(run, token);  // skipped when the queue runs
            break;
        }
    }
}
