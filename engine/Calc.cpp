// The engine object and the driver that takes one statement through every stage.
#include "Calc.h"

Calc::Calc() { Class_Initialize(); }

void Calc::Class_Initialize() {
    FunctionCount = 20;
    FunctionStart.fill(0);
    FunctionStart[1] = 1;
    int32_t j = 2;
    for (size_t i = 0; i < FunctionNames.size(); ++i) {
        if (FunctionNames[i] == ' ') FunctionStart[j++] = static_cast<int32_t>(i) + 2;  // 1-based, after the blank
    }
    VarNames.assign(1, std::string());
    VarValues.assign(1, 0.0);
    VarIndex.clear();
    VarCount = 0;
    // Cached queues name slots of the store just emptied, so they go with it.
    CacheEntries.clear();
    CacheIndex.clear();
    CacheFirstSerial = 0;
    InitSetting();
}

void Calc::InitSetting() {
    CacheSize_ = 0;
    Variable("pi", 3.1415926535);
    Variable("e", 2.718281828);
}

double Calc::Calculation(std::string_view buf) {
    ErrorMessage_.clear();
    Normalize(buf, Statement);
    const std::string& s = Statement;

    const CacheEntry* cached = FindCachedQueue(s);
    if (cached) {
        PostfixQueue = cached->Queue;
        RunQueue = cached->RunQueue;
        CachedRunTexts = cached->SourceTexts;
        RanFromCache = true;
    } else {
        ErrorMessage_ = CheckParentheses(s);
        if (!ErrorMessage_.empty()) return 0.0;  // both queues still hold the last statement
        RanFromCache = false;
        InfixQueue.Count = 0;  // fresh queues; their storage is kept for reuse
        PostfixQueue.Count = 0;
        ErrorMessage_ = Tokenize(s, InfixQueue);
        if (!ErrorMessage_.empty()) return 0.0;
        ErrorMessage_ = ResolveNames(InfixQueue);
        if (!ErrorMessage_.empty()) return 0.0;
        ToPostfix(InfixQueue, PostfixQueue);
        if (!ErrorMessage_.empty()) return 0.0;
        FoldConstants(PostfixQueue, RunQueue);
    }

    const double value = EvaluatePostfix(RunQueue);
    if (!cached) StoreCachedQueue(s);
    return value;
}

double Calc::MCalculation(std::string_view buf) {
    double result = 0.0;
    size_t pieceStart = 0;
    for (size_t i = 0; i < buf.size(); ++i) {
        if (buf[i] == ':') {
            result = Calculation(buf.substr(pieceStart, i - pieceStart));
            pieceStart = i + 1;
        }
    }
    if (pieceStart < buf.size()) result = Calculation(buf.substr(pieceStart));
    return result;
}

std::string_view Calc::FunctionName(int32_t code) const {
    if (code < 1 || code > FunctionCount) return {};
    const size_t start = static_cast<size_t>(FunctionStart[code]) - 1;
    const size_t end = FunctionNames.find(' ', start);
    return FunctionNames.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}
