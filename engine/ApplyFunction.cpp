// The twenty built-in functions by number, each computed by its formula as written.
#include "Calc.h"
#include "CheckedMath.h"

namespace {

// The same library call on the same constant every time, so it is made once.
const double Atan1 = std::atan(1.0);

// A function with an instruction of its own: what the instruction computes, and when it fails.
template <FunctionForm Form>
Outcome OwnFunction(double (*compute)(double), double x) {
    if (Form == FunctionForm::Positive && !(x > 0.0)) return Outcome{0.0, Trouble::NotPositive};
    const double result = compute(x);
    if (Form == FunctionForm::Any) return Outcome{result};
    CheckedMath m;
    m.Result(result);
    if (m.Failure() != MathFailure::None) return Outcome{0.0, Trouble::Failed, m.Failure()};
    return Outcome{result};
}

}  // namespace

Outcome Calc::ApplyFunction(int32_t code, double x) {
    CheckedMath m;
    double result = 0.0;
    switch (code) {
#define KORVANE_CASE(name, text, form) \
    KORVANE_OWN_##form(case Fn##name: return OwnFunction<FunctionForm::form>(function::name, x);)
        KORVANE_FUNCTIONS(KORVANE_CASE)
#undef KORVANE_CASE
    case FnAsin:
        result = x == 1.0 ? 1.57079632675 : m.Atan(m.Div(x, m.Sqrt(m.Add(m.Mul(-x, x), 1.0))));
        break;
    case FnAcos:
        result = x == 1.0 ? 0.0
                          : m.Add(m.Atan(m.Div(-x, m.Sqrt(m.Add(m.Mul(-x, x), 1.0)))), m.Mul(2.0, Atan1));
        break;
    case FnSinh: result = m.Div(m.Sub(m.Exp(x), m.Exp(-x)), 2.0); break;
    case FnCosh: result = m.Div(m.Add(m.Exp(x), m.Exp(-x)), 2.0); break;
    case FnTanh:
        result = m.Div(m.Sub(m.Exp(x), m.Exp(-x)), m.Add(m.Exp(-x), m.Exp(x)));
        break;
    case FnAsinh: result = m.Ln(m.Add(m.Sqrt(m.Add(m.Mul(x, x), 1.0)), x)); break;
    case FnAcosh: result = m.Ln(m.Add(m.Sqrt(m.Sub(m.Mul(x, x), 1.0)), x)); break;
    case FnAtanh:
        result = x == 1.0 ? 0.0 : m.Div(m.Ln(m.Div(m.Add(x, 1.0), m.Sub(1.0, x))), 2.0);
        break;
    default: return Outcome{0.0, Trouble::NotDefined};
    }
    if (m.Failure() != MathFailure::None) return Outcome{0.0, Trouble::Failed, m.Failure()};
    return Outcome{result};
}
