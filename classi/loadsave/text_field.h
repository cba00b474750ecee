// Text values of records and settings files are UTF-8 in practice; where a value must be cut to a
// field's capacity it is cut between characters, never inside one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tvx::loadsave {

// The longest prefix of `text` that has at most `maxBytes` bytes and does not end inside a UTF-8
// sequence. Bytes that are not UTF-8 at all count as characters of one byte.
size_t Utf8CutLength(std::string_view text, size_t maxBytes);

// The length of `text` without a UTF-8 sequence left incomplete at its end.
size_t Utf8CompleteLength(std::string_view text);

// `text` cut as above to at most `maxBytes` bytes.
std::string CutUtf8(std::string_view text, size_t maxBytes);

// Copies `text` into a NUL-terminated field of `capacity` bytes (capacity - 1 characters at most).
void CopyTextField(char* field, size_t capacity, std::string_view text);

}  // namespace tvx::loadsave
