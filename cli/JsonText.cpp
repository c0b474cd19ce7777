#include "JsonText.h"

#include <cmath>

#include "NumberConversion.h"
#include "Utf8Sequence.h"

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    size_t plainStart = 0;  // plain bytes are copied in runs
    for (size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            ++at;
            continue;
        }
        Utf8Sequence sequence{1, true};
        if (c >= 0x80) {
            sequence = NextSequence(text, at);
            if (sequence.WellFormed) {
                at += sequence.Length;
                continue;
            }
        }
        out.append(text.substr(plainStart, at - plainStart));
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += Hex[c >> 4];
                out += Hex[c & 0xF];
            } else {
                out += "\uFFFD";
            }
            break;
        }
        at += sequence.Length;
        plainStart = at;
    }
    out.append(text.substr(plainStart));
    out += '"';
}

void AppendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[NumberCharsRoom];
    out.append(buffer, ShortestChars(buffer, value));
}
