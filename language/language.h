// CLanguage: every user-visible text of the program under its numeric text id (language/text_ids.h), in
// the language selected from the catalogue files of the program's cat/ folder.
//
// Start-up order: construct (key names only, every text is the error text), ScanCatalogs(ProgramFolder() +
// "cat/"), GetLanguageNames for the language menu, SelectLanguageById with the code of the options file (or
// DefaultLanguageCode() of language/default_language.h). GetText and IsItalian may be read at any time
// afterwards. Everything runs on the user-interface thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/text_ids.h"

// A section of the key table.
struct s_LanguageGroup {
  int firstId = -1;  // -1 while unused
  int lastId = -1;   // inclusive
  std::string name;
};

// One installed language, from the two header lines of its catalogue file.
struct s_LanguageEntry {
  std::string id;    // language code, e.g. "en" or "it"
  std::string name;  // display name for the language menu
  std::string path;  // the catalogue file, as it is opened
};

class CLanguage {
 public:
  static constexpr int kMaxTextIds = 15000;  // valid text ids are 0..kMaxTextIds-1
  static constexpr int kMaxGroups = 500;
  static constexpr int kMaxLanguages = 256;
  static constexpr const char* kMissingText = "< ERROR > LANGUAGE ID NOT FOUND!";
  static constexpr const char* kCannotOpenText = "Could not open File Catalog";

  // One slot per text id; empty when the catalogue gave no text for the id.
  using TextTable = std::vector<std::optional<std::string>>;

  CLanguage();
  ~CLanguage();
  CLanguage(const CLanguage&) = delete;
  CLanguage& operator=(const CLanguage&) = delete;

  // The text of `id` in the selected language; kMissingText when it has none or the id is outside
  // 0..14999. The string belongs to this object and lives until the next catalogue load: copy it.
  const char* GetText(int id) const;
  // 1 when the loaded catalogue's language code begins with "it", else 0.
  uint8_t IsItalian() const { return italian_; }

  // Appends the display name of every language, index 0 first (the index is the menu item's Tag).
  void GetLanguageNames(std::vector<std::string>& list) const;
  // The language code of entry `index`; null when index < 0 or index >= GetLanguageCount().
  const char* GetLanguageId(int index) const;
  // Loads the first language whose code equals `id` exactly; nothing happens when none has it (or id is
  // null). Returns 0.
  int SelectLanguageById(const char* id);
  // Loads language `index` (with line-break conversion); nothing happens outside 0..count-1. Returns 0.
  int SelectLanguage(int index);
  // Clears every text, then loads the catalogue at `path` into the active table.
  void OpenCatalog(const std::string& path, int convertNewLines);
  // Frees every text of the active table.
  void ClearTexts();
  // Sets the Italian flag from a language code.
  void SetLanguageCode(std::string_view code);
  // Turns every backslash-n pair of `text` into CR LF, in place (the length stays the same).
  static void ConvertNewLines(std::string& text);
  // The id whose key name equals `name` exactly (case matters), searching from `start` to the last key and
  // then from 0 to `start`; -1 when there is none.
  int FindKey(std::string_view name, int start) const;
  // 1 when no listed language has the code `id`, else 0.
  int IsNewLanguageId(std::string_view id) const;

  // Rebuilds the language list from the header lines of every catalogue (a file with ".cat" in its path
  // below `folder`) in `folder` and its subfolders; the first catalogue listed for a code wins.
  void ScanCatalogs(const std::string& folder);
  // Reads the catalogue at `path` into `texts` (sized kMaxTextIds). takeHeader 1: the entries start after
  // the two header lines ("-name", "-code"), and the code sets the Italian flag. convertNewLines 1: texts
  // get their backslash-n pairs turned into CR LF. A file that cannot be opened is reported in a message
  // box and leaves `texts` as it was; the result says whether the file was read.
  bool LoadCatalog(const std::string& path, TextTable& texts, int takeHeader, int convertNewLines);

  // Read access to the tables.
  int GetLanguageCount() const { return static_cast<int>(languages_.size()); }
  const s_LanguageEntry* GetLanguage(int index) const;
  int GetGroupCount() const { return groupCount_; }
  const s_LanguageGroup& GetGroup(int index) const;  // index 0..kMaxGroups-1
  // The key name of `id`, or null for an id without a key.
  const char* GetKeyName(int id) const;

 private:
  void FillKeyTable();

  std::array<s_LanguageGroup, kMaxGroups> groups_;
  int groupCount_ = 0;
  std::vector<const char*> keyNames_;  // kMaxTextIds slots; null = no key
  std::vector<s_LanguageEntry> languages_;
  TextTable texts_;
  uint8_t italian_ = 0;
};
