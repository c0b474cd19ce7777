/*
 * Turns a typed console line into the compact half-width text that is evaluated. CleanLine first
 * drops the blanks byte by byte, then hands the rest to NarrowText, which decodes one character at
 * a time and replaces it by arithmetic or from a sorted table. IsCleanLine is the cheap test that
 * lets a caller skip both passes. The functions share no state beyond the constant table.
 */
#include "LineCleaning.h"

#include <algorithm>
#include <iterator>

#include "Utf8.h"

namespace {

struct NarrowForm {
    char32_t Wide;
    // UTF-8, and two characters for a voiced kana: U+30AC becomes the half-width ka followed by
    // its separate voicing mark.
    const char* Narrow;
};

// Characters outside U+FF01..U+FF5E that have a half-width form, sorted by code.
constexpr NarrowForm NarrowForms[] = {
    {0x3001, "､"},
    {0x3002, "｡"},
    {0x300C, "｢"},
    {0x300D, "｣"},
    {0x309B, "ﾞ"},
    {0x309C, "ﾟ"},
    {0x30A1, "ｧ"},
    {0x30A2, "ｱ"},
    {0x30A3, "ｨ"},
    {0x30A4, "ｲ"},
    {0x30A5, "ｩ"},
    {0x30A6, "ｳ"},
    {0x30A7, "ｪ"},
    {0x30A8, "ｴ"},
    {0x30A9, "ｫ"},
    {0x30AA, "ｵ"},
    {0x30AB, "ｶ"},
    {0x30AC, "ｶﾞ"},
    {0x30AD, "ｷ"},
    {0x30AE, "ｷﾞ"},
    {0x30AF, "ｸ"},
    {0x30B0, "ｸﾞ"},
    {0x30B1, "ｹ"},
    {0x30B2, "ｹﾞ"},
    {0x30B3, "ｺ"},
    {0x30B4, "ｺﾞ"},
    {0x30B5, "ｻ"},
    {0x30B6, "ｻﾞ"},
    {0x30B7, "ｼ"},
    {0x30B8, "ｼﾞ"},
    {0x30B9, "ｽ"},
    {0x30BA, "ｽﾞ"},
    {0x30BB, "ｾ"},
    {0x30BC, "ｾﾞ"},
    {0x30BD, "ｿ"},
    {0x30BE, "ｿﾞ"},
    {0x30BF, "ﾀ"},
    {0x30C0, "ﾀﾞ"},
    {0x30C1, "ﾁ"},
    {0x30C2, "ﾁﾞ"},
    {0x30C3, "ｯ"},
    {0x30C4, "ﾂ"},
    {0x30C5, "ﾂﾞ"},
    {0x30C6, "ﾃ"},
    {0x30C7, "ﾃﾞ"},
    {0x30C8, "ﾄ"},
    {0x30C9, "ﾄﾞ"},
    {0x30CA, "ﾅ"},
    {0x30CB, "ﾆ"},
    {0x30CC, "ﾇ"},
    {0x30CD, "ﾈ"},
    {0x30CE, "ﾉ"},
    {0x30CF, "ﾊ"},
    {0x30D0, "ﾊﾞ"},
    {0x30D1, "ﾊﾟ"},
    {0x30D2, "ﾋ"},
    {0x30D3, "ﾋﾞ"},
    {0x30D4, "ﾋﾟ"},
    {0x30D5, "ﾌ"},
    {0x30D6, "ﾌﾞ"},
    {0x30D7, "ﾌﾟ"},
    {0x30D8, "ﾍ"},
    {0x30D9, "ﾍﾞ"},
    {0x30DA, "ﾍﾟ"},
    {0x30DB, "ﾎ"},
    {0x30DC, "ﾎﾞ"},
    {0x30DD, "ﾎﾟ"},
    {0x30DE, "ﾏ"},
    {0x30DF, "ﾐ"},
    {0x30E0, "ﾑ"},
    {0x30E1, "ﾒ"},
    {0x30E2, "ﾓ"},
    {0x30E3, "ｬ"},
    {0x30E4, "ﾔ"},
    {0x30E5, "ｭ"},
    {0x30E6, "ﾕ"},
    {0x30E7, "ｮ"},
    {0x30E8, "ﾖ"},
    {0x30E9, "ﾗ"},
    {0x30EA, "ﾘ"},
    {0x30EB, "ﾙ"},
    {0x30EC, "ﾚ"},
    {0x30ED, "ﾛ"},
    {0x30EF, "ﾜ"},
    {0x30F2, "ｦ"},
    {0x30F3, "ﾝ"},
    {0x30F4, "ｳﾞ"},
    {0x30F7, "ﾜﾞ"},
    {0x30FA, "ｦﾞ"},
    {0x30FB, "･"},
    {0x30FC, "ｰ"},
    {0xFFE0, "¢"},
    {0xFFE1, "£"},
    {0xFFE2, "¬"},
    {0xFFE3, "¯"},
    {0xFFE4, "¦"},
    {0xFFE5, "¥"},
    {0xFFE6, "₩"},
};

}  // namespace

std::string NarrowText(std::string_view text) {
    std::string out;
    // Only a first guess: a voiced kana grows from three bytes to six, and the string then
    // reallocates.
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const DecodedChar d = DecodeUtf8(text, at);
        if (d.Code >= 0xFF01 && d.Code <= 0xFF5E) {
            // U+FF11, the full-width 1, gives 0x10 + 0x21 = 0x31, the ASCII digit.
            out += static_cast<char>(d.Code - 0xFF01 + 0x21);
        } else {
            // The search gives the first entry not below the code, so equality must still be
            // checked: U+30EE has no entry and lands on U+30EF.
            const auto* form = std::lower_bound(std::begin(NarrowForms), std::end(NarrowForms), d.Code,
                                                [](const NarrowForm& f, char32_t c) { return f.Wide < c; });
            if (form != std::end(NarrowForms) && form->Wide == d.Code) {
                out += form->Narrow;
            } else {
                out.append(text.substr(at, d.Length));  // unchanged, stray bytes included
            }
        }
        at += d.Length;
    }
    return out;
}

std::string CleanLine(std::string_view line) {
    static constexpr std::string_view IdeographicSpace = "\u3000";
    std::string kept;
    kept.reserve(line.size());
    for (size_t at = 0; at < line.size();) {
        if (line[at] == '\t' || line[at] == ' ') {
            ++at;
        } else if (line.substr(at, IdeographicSpace.size()) == IdeographicSpace) {
            at += IdeographicSpace.size();
        } else {
            // Copying single bytes is enough, since no byte of a multi-byte character equals a tab
            // or space.
            kept += line[at++];
        }
    }
    std::string cleaned = NarrowText(kept);
    // Done after narrowing, so that a full-width equals sign at the end counts as well. Only one
    // goes: "1+1==" becomes "1+1=".
    if (!cleaned.empty() && cleaned.back() == '=') cleaned.pop_back();
    return cleaned;
}

bool IsCleanLine(std::string_view line) {
    if (!line.empty() && line.back() == '=') return false;
    for (const char c : line) {
        // The cast matters where char is signed, as such bytes would be negative there.
        if (c == '\t' || c == ' ' || static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

bool IsClsLine(std::string_view line) {
    // Setting bit 0x20 turns 'C' (0x43) into 'c' (0x63), and no other byte gives that value.
    return line.size() == 3 && (line[0] | 0x20) == 'c' && (line[1] | 0x20) == 'l' && (line[2] | 0x20) == 's';
}
