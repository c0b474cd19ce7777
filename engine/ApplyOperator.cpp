// The binary operators by code.
#include "Calc.h"
#include "CheckedMath.h"

namespace {

constexpr std::string_view DivisionByZeroMessage = "０で除算しました";

}  // namespace

double Calc::ApplyOperator(int32_t code, double left, double right) {
    CheckedMath math;
    double result = 0.0;
    switch (code) {
    case 1: result = math.Pow(left, right); break;
    case 3: result = math.Mul(left, right); break;
    case 4:
        if (right == 0.0) {
            ErrorMessage_ = DivisionByZeroMessage;
            return 0.0;
        }
        result = math.Div(left, right);
        break;
    case 6:
    case 7: {
        if (right == 0.0) {
            ErrorMessage_ = DivisionByZeroMessage;
            return 0.0;
        }
        const int32_t divisor = math.Round32(right);
        const int32_t dividend = math.Round32(left);
        if (math.Failure() != MathFailure::None) break;
        if (divisor == 0) {
            math.Fail(MathFailure::DivisionByZero);
        } else if (dividend == INT32_MIN && divisor == -1) {
            math.Fail(MathFailure::Overflow);
        } else {
            result = code == 6 ? dividend / divisor : dividend % divisor;
        }
        break;
    }
    case 9: result = math.Add(left, right); break;
    case 10: result = math.Sub(left, right); break;
    case 12: result = math.Mul(left, math.Pow(2.0, right)); break;
    case 13: {
        const double power = math.Pow(2.0, right);
        if (math.Failure() == MathFailure::None) result = math.Div(left, power);
        break;
    }
    case 15: result = left == right ? 1.0 : 0.0; break;
    case 16: result = left != right ? 1.0 : 0.0; break;
    case 17: result = left <= right ? 1.0 : 0.0; break;
    case 18: result = left >= right ? 1.0 : 0.0; break;
    case 19: result = left < right ? 1.0 : 0.0; break;
    case 20: result = left > right ? 1.0 : 0.0; break;
    case 22: result = (left != 0.0 || right != 0.0) ? 1.0 : 0.0; break;
    case 23: result = (left != 0.0 && right != 0.0) ? 1.0 : 0.0; break;
    default:
        ErrorMessage_ = "No Operation";
        return 0.0;
    }
    if (math.Failure() != MathFailure::None) {
        ErrorMessage_ = FailureMessage("Operation Error", math.Failure());
        return 0.0;
    }
    return result;
}
