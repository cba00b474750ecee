// CLanguage: the key table, the active text table, the language list and language selection. Reading the
// catalogue files themselves is in catalog_file.cpp.
#include "language/language.h"

#include "language/text_key_table.h"

CLanguage::CLanguage() : keyNames_(kMaxTextIds, nullptr), texts_(kMaxTextIds) { FillKeyTable(); }

CLanguage::~CLanguage() { ClearTexts(); }

void CLanguage::FillKeyTable() {
  int count = 0;
  for (const s_TextKeyGroup& g : TextKeyGroups()) {
    groups_[count].firstId = g.firstId;
    groups_[count].lastId = g.lastId;
    groups_[count].name = g.name;
    ++count;
  }
  groupCount_ = count;
  for (const s_TextKey& k : TextKeys()) keyNames_[k.id] = k.name;
}

const char* CLanguage::GetText(int id) const {
  if (id < 0 || id >= kMaxTextIds || !texts_[id]) return kMissingText;
  return texts_[id]->c_str();
}

void CLanguage::GetLanguageNames(std::vector<std::string>& list) const {
  for (const s_LanguageEntry& e : languages_) list.push_back(e.name);
}

const char* CLanguage::GetLanguageId(int index) const {
  const s_LanguageEntry* e = GetLanguage(index);
  return e ? e->id.c_str() : nullptr;
}

const s_LanguageEntry* CLanguage::GetLanguage(int index) const {
  if (index < 0 || index >= GetLanguageCount()) return nullptr;
  return &languages_[index];
}

int CLanguage::SelectLanguageById(const char* id) {
  if (!id) return 0;  // a menu Tag outside the list gives no code
  for (int i = 0; i < GetLanguageCount(); ++i) {
    if (languages_[i].id == id) {
      SelectLanguage(i);
      break;
    }
  }
  return 0;
}

int CLanguage::SelectLanguage(int index) {
  if (index >= 0 && index < GetLanguageCount()) OpenCatalog(languages_[index].path, 1);
  return 0;
}

void CLanguage::OpenCatalog(const std::string& path, int convertNewLines) {
  ClearTexts();
  LoadCatalog(path, texts_, 1, convertNewLines);
}

void CLanguage::ClearTexts() {
  for (std::optional<std::string>& t : texts_) t.reset();
}

void CLanguage::SetLanguageCode(std::string_view code) { italian_ = code.substr(0, 2) == "it" ? 1 : 0; }

void CLanguage::ConvertNewLines(std::string& text) {
  // One pass is enough: a CR LF written here can never form a new backslash-n pair.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\\' && text[i + 1] == 'n') {
      text[i] = '\r';
      text[i + 1] = '\n';
      ++i;
    }
  }
}

int CLanguage::FindKey(std::string_view name, int start) const {
  // The catalogue reader resumes at its previous hit, so a catalogue in table order finds each key at once.
  if (start < 0) start = 0;
  if (start > kLastTextKeyId) start = kLastTextKeyId;  // no key lies beyond
  auto matches = [&](int id) { return keyNames_[id] && name == keyNames_[id]; };
  for (int id = start; id <= kLastTextKeyId; ++id)
    if (matches(id)) return id;
  for (int id = 0; id <= start; ++id)
    if (matches(id)) return id;
  return -1;
}

int CLanguage::IsNewLanguageId(std::string_view id) const {
  for (const s_LanguageEntry& e : languages_)
    if (e.id == id) return 0;
  return 1;
}

const s_LanguageGroup& CLanguage::GetGroup(int index) const {
  static const s_LanguageGroup unused;
  if (index < 0 || index >= kMaxGroups) return unused;
  return groups_[index];
}

const char* CLanguage::GetKeyName(int id) const {
  if (id < 0 || id >= kMaxTextIds) return nullptr;
  return keyNames_[id];
}
