/*
 * Converts numbers to and from text with std::to_chars and std::from_chars, which ignore the
 * locale. The parsers share TrimFront for what may precede the number and write to `out` only
 * after the last check.
 */
#include "platform/os/number_text.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace tvx::os {

std::string FormatInt(long long value) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string FormatFixed(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The largest double has 309 digits before the point, so with sign and point there is still room
  // for 89 decimals.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

namespace {
std::string_view TrimFront(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  // from_chars accepts no plus sign, so it is dropped here. "+-5" keeps its plus and is therefore
  // refused instead of being read as -5.
  if (t.size() > 1 && t.front() == '+' && t[1] != '-') t.remove_prefix(1);
  return t;
}
}  // namespace

bool ParseInt(std::string_view text, long long& out, bool allowTrailing) {
  text = TrimFront(text);
  long long v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc()) return false;
  if (!allowTrailing && r.ptr != text.data() + text.size()) return false;
  out = v;
  return true;
}

bool ParseInt(std::string_view text, int& out, bool allowTrailing) {
  long long v = 0;
  // 3000000000 fits a long long but not an int, so it is refused here rather than cut down.
  if (!ParseInt(text, v, allowTrailing) || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool ParseDouble(std::string_view text, double& out, bool allowTrailing) {
  text = TrimFront(text);
  double v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc()) return false;
  if (!allowTrailing && r.ptr != text.data() + text.size()) return false;
  out = v;
  return true;
}

}  // namespace tvx::os
