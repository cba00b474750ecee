#include "classi/loadsave/text_field.h"

#include <cstring>

namespace tvx::loadsave {

size_t Utf8CutLength(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  auto continuation = [&](size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
  // The byte behind the cut starts a character: the cut is clean.
  if (!continuation(maxBytes)) return maxBytes;
  // Otherwise drop the character the cut falls in, back to its lead byte (at most 3 bytes back).
  for (size_t i = maxBytes; i > 0 && maxBytes - i < 3;) {
    --i;
    if (!continuation(i)) return i;
  }
  return maxBytes;  // no lead byte near: not UTF-8, cut where asked
}

size_t Utf8CompleteLength(std::string_view text) {
  const size_t n = text.size();
  for (size_t back = 1; back <= 4 && back <= n; ++back) {
    const unsigned char b = static_cast<unsigned char>(text[n - back]);
    if ((b & 0xC0) == 0x80) continue;
    const size_t need = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
    return need > back ? n - back : n;
  }
  return n;
}

std::string CutUtf8(std::string_view text, size_t maxBytes) {
  return std::string(text.substr(0, Utf8CutLength(text, maxBytes)));
}

void CopyTextField(char* field, size_t capacity, std::string_view text) {
  if (!field || capacity == 0) return;
  const size_t n = Utf8CutLength(text, capacity - 1);
  std::memcpy(field, text.data(), n);
  field[n] = 0;
}

}  // namespace tvx::loadsave
