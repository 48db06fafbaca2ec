// The integer-text test. The text is read as the C library reads an integer (an optional sign and
// the digits that follow) and written back; only a text equal to what is written back counts. The
// reading is done here in 64 bits with a cut-off, so the 32-bit range is checked on every platform
// (a long is 64 bits on Linux).
#include "dialogs/integer_text.h"

#include <string>

namespace {

bool isTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::optional<std::int32_t> integerTextValue(std::string_view text) {
    while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && isTrimmed(text.back())) text.remove_suffix(1);
    std::size_t p = 0;
    bool negative = false;
    if (p < text.size() && (text[p] == '-' || text[p] == '+')) negative = text[p++] == '-';
    std::int64_t value = 0;
    constexpr std::int64_t CutOff = std::int64_t{1} << 40;  // far beyond 32 bits, far from overflow
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p)
        if (value < CutOff) value = value * 10 + (text[p] - '0');
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    if (std::to_string(value) != text) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

int isIntegerText(std::string_view text) { return integerTextValue(text) ? 1 : 0; }
