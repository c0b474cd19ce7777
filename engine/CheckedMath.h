#pragma once
// Arithmetic that notices when a result would leave the finite doubles, as the three kinds of
// failure the engine reports: overflow, division by zero and invalid argument.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

enum class MathFailure { None, Overflow, DivisionByZero, InvalidArgument };

// The descriptions that follow "Operation Error -" and "Function Error -"; one fixed text per kind.
constexpr std::string_view FailureDescription(MathFailure failure) {
    switch (failure) {
    case MathFailure::Overflow: return "オーバーフローしました。";
    case MathFailure::DivisionByZero: return "0 で除算しようとしました。";
    case MathFailure::InvalidArgument: return "引数が無効です。";
    case MathFailure::None: break;
    }
    return {};
}

// "Operation Error -" or "Function Error -" followed directly by the description, as the evaluator expects.
inline std::string FailureMessage(std::string_view marker, MathFailure failure) {
    std::string message(marker);
    message += " -";
    message += FailureDescription(failure);
    return message;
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
