/*
 * Exercises the language object without a catalogue loaded, so lookups by id must fall back to the
 * error text while lookups by key name already work from the built-in table. The newline
 * conversion and the Italian flag are checked here too, as neither needs a catalogue.
 */
#include <gtest/gtest.h>

#include <string>

#include "language/language.h"

namespace {

TEST(Language, EveryIdAnswersTheErrorTextBeforeACatalogue) {
  CLanguage lang;
  EXPECT_EQ(lang.GetLanguageCount(), 0);
  EXPECT_EQ(lang.IsItalian(), 0);
  // Ids with a key, ids past the last key (1285) and negative ids get the same answer, so the
  // range must be checked before the table is indexed.
  for (int id : {0, 1, 1284, 1285, 14999, 15000, 40000, -1, -32768})
    EXPECT_STREQ(lang.GetText(id), "< ERROR > LANGUAGE ID NOT FOUND!") << id;
  EXPECT_EQ(lang.GetLanguageId(0), nullptr);
  EXPECT_EQ(lang.SelectLanguageById("en"), 0);
  EXPECT_STREQ(lang.GetText(LANG_MENU_FILE), CLanguage::kMissingText);
}

TEST(Language, ConvertNewLinesKeepsTheLength) {
  // A backslash and an n become CR and LF, two characters for two. In the third row the first
  // backslash stays, since no n follows it.
  const struct { std::string in, out; } cases[] = {
      {"a\\nb\\nc", "a\r\nb\r\nc"},
      {"a\\tb\\", "a\\tb\\"},
      {"\\\\n", "\\\r\n"},
      {"\\n\\n", "\r\n\r\n"},
      {"n\\", "n\\"},
      {"", ""}};
  for (const auto& c : cases) {
    std::string text = c.in;
    CLanguage::ConvertNewLines(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

TEST(Language, FindKeyIsExactAndWrapsAround) {
  CLanguage lang;
  const struct { const char* name; int start, id; } cases[] = {
      {"LANG_MENU_FILE", 500, 1},       {"LANG_MENU_FILE", 1, 1},   {"LANG_MENU_FILE", 2, 1},
      {"LANG_ERROR_END", 1284, 1284},   {"LANG_ERROR_END", 0, 1284}, {"lang_menu_file", 0, -1},
      {"LANG_MENU_FIL", 0, -1},         {"LANG_MENU_FILE ", 0, -1}, {"", 0, -1},
      {"LANG_NONE", 14999, 0}};
  for (auto c : cases) EXPECT_EQ(lang.FindKey(c.name, c.start), c.id) << c.name << " from " << c.start;
}

TEST(Language, LanguageCodeSetsTheItalianFlag) {
  CLanguage lang;
  // Two matching characters are enough here, so "itx" sets the flag.
  const struct { const char* code; int italian; } cases[] = {
      {"it", 1}, {"it_IT", 1}, {"itx", 1}, {"en", 0}, {"IT", 0}, {"i", 0}, {"", 0}};
  for (auto c : cases) {
    lang.SetLanguageCode(c.code);
    EXPECT_EQ(lang.IsItalian(), c.italian) << c.code;
  }
}

}  // namespace
