// The twenty built-in functions by number, each computed by its formula as written.
#include "Calc.h"
#include "CheckedMath.h"
#include "NumberText.h"

namespace {

// The same library calls on the same constants every time, so they are made once.
const double Ln10 = std::log(10.0);
const double Atan1 = std::atan(1.0);

}  // namespace

double Calc::ApplyFunction(int32_t code, double x) {
    CheckedMath m;
    double result = 0.0;
    switch (code) {
    case 1: result = m.Floor(x); break;                  // int
    case 2: result = m.Floor(m.Add(x, 0.5)); break;      // fix: halves upward
    case 3: result = m.Sqrt(x); break;                   // sqr
    case 4: result = m.Sin(x); break;
    case 5: result = m.Cos(x); break;
    case 6: result = m.Tan(x); break;
    case 7:                                              // asin
        result = x == 1.0 ? 1.57079632675 : m.Atan(m.Div(x, m.Sqrt(m.Add(m.Mul(-x, x), 1.0))));
        break;
    case 8:                                              // acos
        result = x == 1.0 ? 0.0
                          : m.Add(m.Atan(m.Div(-x, m.Sqrt(m.Add(m.Mul(-x, x), 1.0)))), m.Mul(2.0, Atan1));
        break;
    case 9: result = m.Atan(x); break;
    case 10: result = m.Div(m.Sub(m.Exp(x), m.Exp(-x)), 2.0); break;  // sinh
    case 11: result = m.Div(m.Add(m.Exp(x), m.Exp(-x)), 2.0); break;  // cosh
    case 12:                                                           // tanh
        result = m.Div(m.Sub(m.Exp(x), m.Exp(-x)), m.Add(m.Exp(-x), m.Exp(x)));
        break;
    case 13: result = m.Ln(m.Add(m.Sqrt(m.Add(m.Mul(x, x), 1.0)), x)); break;  // asinh
    case 14: result = m.Ln(m.Add(m.Sqrt(m.Sub(m.Mul(x, x), 1.0)), x)); break;  // acosh
    case 15:                                                                    // atanh
        result = x == 1.0 ? 0.0 : m.Div(m.Ln(m.Div(m.Add(x, 1.0), m.Sub(1.0, x))), 2.0);
        break;
    case 16: result = m.Exp(x); break;
    case 17:  // log
    case 18:  // ln
        if (!(x > 0.0)) {
            ErrorMessage_ = (code == 17 ? "関数 Logにおける引数 " : "関数 Lnにおける引数 ") + NumberText(x) +
                            " は正ではありません";
            return 0.0;
        }
        result = code == 17 ? m.Div(m.Ln(x), Ln10) : m.Ln(x);
        break;
    case 19: result = std::fabs(x); break;
    case 20: result = x < 0.0 ? -1.0 : (x > 0.0 ? 1.0 : 0.0); break;
    default:
        ErrorMessage_ = "No Function";
        return 0.0;
    }
    if (m.Failure() != MathFailure::None) {
        ErrorMessage_ = FailureMessage("Function Error", m.Failure());
        return 0.0;
    }
    return result;
}
