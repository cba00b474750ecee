// Numbers as text in files: always the C locale's form ('.' decimal point, no grouping),
// whatever the user's locale is.
#pragma once

#include <string>
#include <string_view>

namespace tvx::os {

std::string FormatInt(long long value);
// Like printf("%.*f"): fixed notation with `decimals` digits after the point.
std::string FormatFixed(double value, int decimals = 6);

// Parse a whole number or a decimal number. Leading blanks and a leading '+' are accepted;
// the rest of the text must be the number alone unless `allowTrailing` is set.
// Return false (and leave `out` alone) when the text is not a number or out of range.
bool ParseInt(std::string_view text, long long& out, bool allowTrailing = false);
bool ParseInt(std::string_view text, int& out, bool allowTrailing = false);
bool ParseDouble(std::string_view text, double& out, bool allowTrailing = false);

}  // namespace tvx::os
