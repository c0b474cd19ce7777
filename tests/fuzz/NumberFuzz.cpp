// Doubles of every kind straight from the bytes (not-a-number, both infinities, both zeros,
// subnormals, the extremes) into the number text, into every function and operator code, and through
// the public Variable into statements, each run twice so that the second run is a cache hit.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "../engine/CalcInspector.h"
#include "ByteReader.h"
#include "EngineChecks.h"
#include "FuzzCheck.h"
#include "NumberConversion.h"
#include "NumberConversionCheck.h"
#include "NumberText.h"
#include "NumberTextCheck.h"
#include "Operators.h"

namespace {

constexpr double Special[] = {  // 0 first: it is what the bytes give once they run out
    0.0, -0.0, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(), INFINITY,
    -INFINITY, std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(), DBL_MIN,
    DBL_MAX, -DBL_MAX, 1.0, -1.0, 0.5, 2.0, 10.0, 1e15, 1e-5, 999999999999999.5, 0.00009999999999999995,
    709.8, 2147483647.5, -2147483648.5, 1.3407807929942596e154,
};

double ReadDouble(ByteReader& bytes) {
    const size_t pick = bytes.Pick(std::size(Special) + 8);
    return pick < std::size(Special) ? Special[pick] : bytes.RawDouble();
}

// A call with trouble gives 0 and a message of valid text; one without trouble on finite arguments gives
// a finite value.
void CheckCall(const Outcome& outcome, const std::string& message, bool finiteArguments) {
    FUZZ_CHECK(IsValidUtf8(message));
    FUZZ_CHECK((outcome.What == Trouble::None) == message.empty());
    if (outcome.What == Trouble::None) FUZZ_CHECK(!finiteArguments || std::isfinite(outcome.Value));
    else FUZZ_CHECK(outcome.Value == 0.0);
}

constexpr std::string_view Statements[] = {
    "x", "ln(x)", "log(x)", "log(x/y)", "ln(x*y)", "x+y", "x-y", "x*y", "x/y", "x^y", "x\\y", "x%y", "x<<y",
    "x>>y", "x==y", "x<y", "x|y", "-x", "z=x", "z=x/y:z", "z=ln(x):log(z)", "sqr(x)", "exp(x)", "asin(x)", "atanh(x)", "int(x)",
    "abs(x)", "sgn(x)", "log()", "x:log()", "ln(x)+ln(y)", "x+1", "1/x", "fix(x)", "sin(x)", "cos(x)", "tan(x)",
    "atan(x)", "sqr(x*x+y*y)", "exp(x)-y", "abs(x-y)*sgn(y-x)", "sin(x)^2+cos(y)^2", "-int(x/y)",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader bytes(data, size);
    const double x = ReadDouble(bytes), y = ReadDouble(bytes);

    const std::string text = NumberText(x);
    FUZZ_CHECK(IsNumberTextOf(x, text));
    FUZZ_CHECK(ConversionsAgree(x));
    char shortest[NumberCharsRoom];
    FUZZ_CHECK(ReadingsAgree(std::string_view(shortest, static_cast<size_t>(ShortestChars(shortest, x) - shortest))));

    // Every code, and one past each end, where no function or operator is.
    const bool finite = std::isfinite(x) && std::isfinite(y);
    for (int32_t code = FnInt - 1; code <= FnSgn + 1; ++code) {
        const Outcome outcome = CalcInspector::ApplyFunction(code, x);
        CheckCall(outcome, FunctionMessage(outcome, code, x, "f"), std::isfinite(x));
    }
    for (int32_t code = CodePower - 1; code <= CodeAssign + 1; ++code) {
        const Outcome outcome = CalcInspector::ApplyOperator(code, x, y);
        CheckCall(outcome, OperatorMessage(outcome, "^"), finite);
    }

    static CheckedSession session;
    session.Restart();
    session.SetVariable("x", x);
    session.SetVariable("y", y);
    std::string_view lines[3];
    size_t count = 0;
    while (count < std::size(lines) && !bytes.Empty()) lines[count++] = bytes.PickOf(Statements);
    for (int pass = 0; pass < 2; ++pass) {  // the second time from the cache
        for (size_t i = 0; i < count; ++i) session.RunLine(lines[i]);
    }
    session.CheckVariables();
    return 0;
}
