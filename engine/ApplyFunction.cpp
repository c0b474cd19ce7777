// The twenty built-in functions by number, each computed by its formula as written.
#include "Calc.h"
#include "CheckedMath.h"

namespace {

// The same library call on the same constant every time, so it is made once.
const double Atan1 = std::atan(1.0);

}  // namespace

Outcome Calc::ApplyFunction(int32_t code, double x) {
    CheckedMath m;
    double result = 0.0;
    switch (code) {
    case FnInt: result = m.Result(function::Int(x)); break;
    case FnFix: result = m.Result(function::Fix(x)); break;
    case FnSqr: result = m.Result(function::Sqr(x)); break;  // a negative x gives NaN
    case FnSin: result = m.Result(function::Sin(x)); break;
    case FnCos: result = m.Result(function::Cos(x)); break;
    case FnTan: result = m.Result(function::Tan(x)); break;
    case FnAsin:
        result = x == 1.0 ? 1.57079632675 : m.Atan(m.Div(x, m.Sqrt(m.Add(m.Mul(-x, x), 1.0))));
        break;
    case FnAcos:
        result = x == 1.0 ? 0.0
                          : m.Add(m.Atan(m.Div(-x, m.Sqrt(m.Add(m.Mul(-x, x), 1.0)))), m.Mul(2.0, Atan1));
        break;
    case FnAtan: result = m.Result(function::Atan(x)); break;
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
    case FnExp: result = m.Result(function::Exp(x)); break;
    case FnLog:
    case FnLn:
        if (!(x > 0.0)) return Outcome{0.0, Trouble::NotPositive};
        result = m.Result(code == FnLog ? function::Log(x) : function::Ln(x));
        break;
    case FnAbs: result = function::Abs(x); break;
    case FnSgn: result = function::Sgn(x); break;
    default: return Outcome{0.0, Trouble::NotDefined};
    }
    if (m.Failure() != MathFailure::None) return Outcome{0.0, Trouble::Failed, m.Failure()};
    return Outcome{result};
}
