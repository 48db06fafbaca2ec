// The integer-text test of the dialogs' number fields: a field holds an integer only when it reads
// back exactly as that integer's decimal form, and the integer fits in 32 bits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The value of a text that, trimmed of blanks (and other control characters) at both ends, is the
// decimal form of a 32-bit integer: "-5", "150", " 7 "; none for "", "+5", "05", "-0", "5x", "7.0"
// and values beyond the 32-bit range.
std::optional<std::int32_t> integerTextValue(std::string_view text);

// 1 when integerTextValue finds a value, else 0.
int isIntegerText(std::string_view text);
