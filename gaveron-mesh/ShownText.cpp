#include "OutputRules.h"

#include <cstdint>

namespace {

void appendEscaped(std::string& text, unsigned char byte) {
    static const char kDigits[] = "0123456789abcdef";
    text += "\\x";
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xf];
}

// The length of the well-formed UTF-8 sequence of a printable character at word[at], or 0.
std::size_t printableSequenceAt(std::string_view word, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(word[i]); };
    const unsigned char lead = byte(at);
    if (lead >= 0x20 && lead < 0x7f) return 1;
    // the lead byte of a sequence of 2, 3 or 4 bytes: its marker bits, and the smallest code
    // point of that length (anything below it is an overlong form)
    struct Lead {
        unsigned char mask;
        unsigned char marker;
        std::size_t length;
        std::uint32_t least;
    };
    static const Lead kLeads[] = {{0xe0, 0xc0, 2, 0x80}, {0xf0, 0xe0, 3, 0x800}, {0xf8, 0xf0, 4, 0x10000}};
    const Lead* found = nullptr;
    for (const Lead& candidate : kLeads) {
        if ((lead & candidate.mask) == candidate.marker) found = &candidate;
    }
    if (!found) return 0;
    const std::size_t length = found->length;
    std::uint32_t code = lead & static_cast<unsigned char>(~found->mask);
    if (at + length > word.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3f);
    }
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    const bool c1Control = code < 0xa0;
    if (code < found->least || code > 0x10ffff || surrogate || c1Control) return 0;
    return length;
}

}  // namespace

std::string shownWord(std::string_view word) {
    std::string text = "'";
    for (std::size_t at = 0; at < word.size();) {
        if (word[at] == '\\') {
            text += "\\\\";
            ++at;
            continue;
        }
        const std::size_t length = printableSequenceAt(word, at);
        if (length == 0) {
            appendEscaped(text, static_cast<unsigned char>(word[at]));
            ++at;
            continue;
        }
        text.append(word.substr(at, length));
        at += length;
    }
    return text + "'";
}
