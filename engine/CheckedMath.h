#pragma once
// Arithmetic that notices when a result would leave the finite doubles, as the three kinds of
// failure the engine reports: overflow, division by zero and invalid argument.

#include <cmath>
#include <cstdint>
#include <string_view>

enum class MathFailure { None, Overflow, DivisionByZero, InvalidArgument };

// How the messages describe each kind; one fixed text per kind.
constexpr std::string_view FailureDescription(MathFailure failure) {
    switch (failure) {
    case MathFailure::Overflow: return "オーバーフローしました。";
    case MathFailure::DivisionByZero: return "0 で除算しようとしました。";
    case MathFailure::InvalidArgument: return "引数が無効です。";
    case MathFailure::None: break;
    }
    return {};
}

// Keeps the first failure of a computation; later steps still run but their failures are not kept.
class CheckedMath {
public:
    MathFailure Failure() const { return failure_; }

    double Result(double r) {
        if (std::isnan(r)) return Fail(MathFailure::InvalidArgument);
        if (std::isinf(r)) return Fail(MathFailure::Overflow);
        return r;
    }
    double Add(double a, double b) { return Result(a + b); }
    double Sub(double a, double b) { return Result(a - b); }
    double Mul(double a, double b) { return Result(a * b); }
    double Div(double a, double b) {
        if (b == 0.0) return Fail(MathFailure::DivisionByZero);
        return Result(a / b);
    }
    double Pow(double base, double exponent) {
        const double r = std::pow(base, exponent);
        if (std::isinf(r) && base == 0.0) return Fail(MathFailure::DivisionByZero);
        return Result(r);
    }
    double Sqrt(double x) {
        if (x < 0.0) return Fail(MathFailure::InvalidArgument);
        return Result(std::sqrt(x));
    }
    double Ln(double x) {
        if (x == 0.0) return Fail(MathFailure::DivisionByZero);
        if (x < 0.0) return Fail(MathFailure::InvalidArgument);
        return Result(std::log(x));
    }
    double Exp(double x) { return Result(std::exp(x)); }
    double Atan(double x) { return Result(std::atan(x)); }
    double Sin(double x) { return Result(std::sin(x)); }
    double Cos(double x) { return Result(std::cos(x)); }
    double Tan(double x) { return Result(std::tan(x)); }
    double Floor(double x) { return Result(std::floor(x)); }

    // Nearest 32-bit integer, halves to even; outside the 32-bit range is an overflow.
    int32_t Round32(double x) {
        const double r = std::nearbyint(x);
        if (!(r >= -2147483648.0 && r <= 2147483647.0)) {
            Fail(MathFailure::Overflow);
            return 0;
        }
        return static_cast<int32_t>(r);
    }

    double Fail(MathFailure failure) {
        if (failure_ == MathFailure::None) failure_ = failure;
        return 0.0;
    }

private:
    MathFailure failure_ = MathFailure::None;
};

inline const double Ln10 = std::log(10.0);  // the same library call on the same constant, made once

// The functions whose one failure on a finite argument is a result that is not a finite number (the
// root of a negative number and the logarithm of one not positive give none), computed here for
// ApplyFunction and the compiled run alike.
namespace function {
inline double Int(double x) { return std::floor(x); }
inline double Fix(double x) { return std::floor(x + 0.5); }  // halves upward
inline double Sqr(double x) { return std::sqrt(x); }
inline double Sin(double x) { return std::sin(x); }
inline double Cos(double x) { return std::cos(x); }
inline double Tan(double x) { return std::tan(x); }
inline double Atan(double x) { return std::atan(x); }
inline double Exp(double x) { return std::exp(x); }
inline double Log(double x) { return std::log(x) / Ln10; }
inline double Ln(double x) { return std::log(x); }
inline double Abs(double x) { return std::fabs(x); }
inline double Sgn(double x) { return x < 0.0 ? -1.0 : (x > 0.0 ? 1.0 : 0.0); }
}  // namespace function
