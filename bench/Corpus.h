/*
 * A compile-time table that pairs each computation with its two spellings, so that both engines'
 * benchmarks loop over the same rows.
 */
#pragma once
// The statements every engine benchmark runs: Korvane's spelling and the same statement for the peer.

#include <array>
#include <string_view>

struct CorpusStatement {
    // Becomes the last part of the benchmark names, as in "evaluate/add" and "peer-evaluate/add",
    // which lets results be matched.
    std::string_view Name;
    std::string_view Korvane;
    std::string_view Peer;  // muparser's spelling of the same computation
};

// The size must follow the rows: an extra row fails to compile, while a missing one leaves an
// entry with empty texts that would still be registered.
inline constexpr std::array<CorpusStatement, 20> Corpus{{
    {"add", "2+3", "2+3"},
    {"precedence", "2+3*4", "2+3*4"},
    {"parentheses", "(2+3)*(4-1)", "(2+3)*(4-1)"},
    {"power", "2^10-1", "2^10-1"},
    {"division", "1/3+2/3", "1/3+2/3"},
    {"unary", "-(4+5)*2", "-(4+5)*2"},
    {"variable", "x*x+y", "x*x+y"},
    {"assignment", "x=3*4", "x=3*4"},
    {"constant", "pi*r^2", "pi*r^2"},
    {"sine", "sin(pi/6)", "sin(pi/6)"},
    {"trig", "sin(x)^2+cos(x)^2", "sin(x)^2+cos(x)^2"},
    {"sqrt", "sqr(x*x+y*y)", "sqrt(x*x+y*y)"},
    {"log", "log(1000)+ln(e)", "log10(1000)+ln(e)"},
    {"exp", "exp(1)-e", "exp(1)-e"},
    {"compare", "x<y==1", "(x<y)==1"},
    {"logic", "x>1&y<10|x==y", "((x>1)&&(y<10))||(x==y)"},
    {"abs", "abs(x-y)*sgn(y-x)", "abs(x-y)*sign(y-x)"},
    {"pieces", "a=1:b=a+1", "a=1,b=a+1"},
    {"long", "1+2*3-4/5+6*7-8/9+x*y-x/y+2^3", "1+2*3-4/5+6*7-8/9+x*y-x/y+2^3"},
    {"nested", "((((x+1)*2)+3)*4)+5", "((((x+1)*2)+3)*4)+5"},
}};
