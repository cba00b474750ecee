// Test helper: the texts a catalogue file gives, by text id, read exactly as selecting its language reads
// them (header, comments, line-break conversion, unknown keys skipped). A file that cannot be read gives no
// texts (and its message box goes to the installed UI hooks). Tests that use it link tvx_language.
#pragma once

#include <map>
#include <string>

#include "language/language.h"

namespace tvx::test {

struct CatalogTexts {
  bool read = false;
  std::map<int, std::string> texts;  // text id -> text, for every key the catalogue gives
};

inline CatalogTexts ReadCatalogTexts(const std::string& path) {
  CLanguage lang;
  CLanguage::TextTable table(CLanguage::kMaxTextIds);
  CatalogTexts result;
  result.read = lang.LoadCatalog(path, table, 1, 1);
  for (int id = 0; id < CLanguage::kMaxTextIds; ++id)
    if (table[id]) result.texts.emplace(id, *table[id]);
  return result;
}

}  // namespace tvx::test
