// The binary operators by code.
#include "Calc.h"
#include "CheckedMath.h"
#include "Operators.h"

namespace {

// Why an operator's result left the finite doubles.
MathFailure FailureOf(int32_t code, double left, double result) {
    if (std::isnan(result)) return MathFailure::InvalidArgument;
    return code == CodePower && left == 0.0 ? MathFailure::DivisionByZero : MathFailure::Overflow;
}

// Integer division and remainder: both operands rounded to 32-bit integers, the divisor first.
double DivideRounded(bool remainder, double left, double right, CheckedMath& math) {
    const int32_t divisor = math.Round32(right);
    const int32_t dividend = math.Round32(left);
    if (math.Failure() != MathFailure::None) return 0.0;
    if (divisor == 0) return math.Fail(MathFailure::DivisionByZero);
    if (dividend == INT32_MIN && divisor == -1) return math.Fail(MathFailure::Overflow);
    return remainder ? dividend % divisor : dividend / divisor;
}

}  // namespace

Outcome Calc::ApplyOperator(int32_t code, double left, double right) {
    const OperatorRule* rule = RuleOfCode(code);
    if (!rule || code == CodeAssign) return Outcome{0.0, Trouble::NotDefined};
    const bool divides = code == CodeDivide || code == CodeIntegerDivide || code == CodeRemainder;
    if (divides && right == 0.0) return Outcome{0.0, Trouble::ZeroDivisor};

    CheckedMath math;
    double result = 0.0;
    if (rule->Compute) {
        // The compiled run uses the same arithmetic and hands over wherever the result is not finite.
        result = rule->Compute(left, right);
        if (!std::isfinite(result)) math.Fail(FailureOf(code, left, result));
    } else if (code == CodeIntegerDivide || code == CodeRemainder) {
        result = DivideRounded(code == CodeRemainder, left, right, math);
    } else if (code == CodeShiftLeft) {
        result = math.Mul(left, math.Pow(2.0, right));
    } else {  // CodeShiftRight
        const double power = math.Pow(2.0, right);
        if (math.Failure() == MathFailure::None) result = math.Div(left, power);
    }
    if (math.Failure() != MathFailure::None) return Outcome{0.0, Trouble::Failed, math.Failure()};
    return Outcome{result};
}
