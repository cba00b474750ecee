// The catalogues the program ships: each one is found by the scan, names its language, and gives a
// non-empty text for every key of the table.
#include <gtest/gtest.h>

#include <string>

#include "language/language.h"
#include "language/text_key_table.h"
#include "support/catalog_texts.h"
#include "support/recording_ui.h"

namespace {

const std::string kCatFolder = std::string(TVX_SOURCE_DIR) + "/content/cat/";

TEST(ShippedCatalogs, EveryKeyHasATextInEveryLanguage) {
  for (const char* file : {"english.cat", "italiano.cat"}) {
    tvx::test::RecordingUi ui;
    auto cat = tvx::test::ReadCatalogTexts(kCatFolder + file);
    ASSERT_TRUE(cat.read) << file;
    EXPECT_TRUE(ui.boxes.empty()) << file;
    for (const auto& key : TextKeys()) {
      auto it = cat.texts.find(key.id);
      if (it == cat.texts.end()) {
        ADD_FAILURE() << file << " has no text for " << key.name;
      } else {
        EXPECT_FALSE(it->second.empty()) << file << ": " << key.name;
        EXPECT_NE(it->second, key.name) << file << ": " << key.name;
      }
    }
  }
}

TEST(ShippedCatalogs, ScanListsBothLanguagesAndSelectsByCode) {
  CLanguage lang;
  lang.ScanCatalogs(kCatFolder);
  ASSERT_EQ(lang.GetLanguageCount(), 2);
  lang.SelectLanguageById("it");
  EXPECT_EQ(lang.IsItalian(), 1);
  EXPECT_STREQ(lang.GetText(LANG_MENU_FILE), "File");
  lang.SelectLanguageById("en");
  EXPECT_EQ(lang.IsItalian(), 0);
  EXPECT_STREQ(lang.GetText(LANG_MNUFILE_OPEN), "Open...");
}

}  // namespace
