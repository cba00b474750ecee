/*
 * Writes small catalogue files into a temporary folder and checks what CLanguage makes of them:
 * the entries, the two dash lines of the header, the list built by a folder scan and the message
 * for a file that will not open. Texts are reached in two ways: OpenCatalog takes a path directly,
 * while SelectLanguage and SelectLanguageById need the list that ScanCatalogs has filled. Several
 * tests load one object repeatedly, so their later checks also show that nothing of the earlier
 * load remains.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "language/language.h"
#include "support/catalog_texts.h"
#include "support/recording_ui.h"
#include "support/temp_folder.h"

namespace {

// Binary mode keeps CR LF and the byte order mark exactly as given. The unnamed stream closes at
// the end of its statement, so the bytes are on file before the caller reads them; an existing
// file is replaced.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(CatalogFile, EntriesFollowTheHeaderAndTheFormat) {
  // A line of 254 characters was the old reader's limit: the entry that starts right after it must stay
  // part of the long text, not become an entry of its own.
  const std::string head = "LANG_MENU_NEWVERSION:>";
  // The head has 22 characters, so 232 x's fill the line to 254 and LANG_MENU_PROMO begins exactly
  // at offset 254.
  const std::string longText = std::string(254 - head.size(), 'x') + "LANG_MENU_PROMO:>split";
  const std::string catalogue =
      "stray line\n"
      "LANG_MENU_VIEW:>before the header\n"
      "-Testish\n"
      "LANG_MENU_MODIFY:>between the header lines\n"
      "-te\n"
      "; comment LANG_MENU_OPTIONS:>no\n"
      "LANG_MENU_FILE:>File\n"
      "LANG_MENU_ERASER:>a:>b\n"
      "LANG_MENU_HELPER :>key with a space\n"
      "LANG_MENU_FILTERS:>\n"
      "LANG_MENU_TOOLS:>one\\ntwo\\tthree\n"
      "LANG_NOT_A_KEY:>x\n"
      "-LANG_MENU_OPTIONS:>dash line\n"
      "no separator\n"
      "lang_menu_help:>lower case\n"
      "LANG_MENU_HELP:>first\n"
      "LANG_MENU_HELP:>second\n"
      "LANG_MENU_UPDATE:>crlf\r\n" +
      head + longText + "\n" +
      "LANG_ERROR_END:>last line without a line feed";
  tvx::test::TempFolder dir("catalog");
  WriteFile(dir.Path() + "test.cat", catalogue);

  const tvx::test::CatalogTexts read = tvx::test::ReadCatalogTexts(dir.Path() + "test.cat");
  EXPECT_TRUE(read.read);
  // VIEW and MODIFY are absent because they stand before the second dash line, which completes the
  // header. A text starts after the first separator, so a:>b stays whole; the backslash-n pair
  // becomes CR LF while backslash-t stays, and the later of two equal keys wins.
  const std::map<int, std::string> expected = {
      {LANG_MENU_FILE, "File"}, {LANG_MENU_ERASER, "a:>b"}, {LANG_MENU_FILTERS, ""},
      {LANG_MENU_TOOLS, "one\r\ntwo\\tthree"}, {LANG_MENU_HELP, "second"}, {LANG_MENU_UPDATE, "crlf"},
      {LANG_MENU_NEWVERSION, longText}, {LANG_ERROR_END, "last line without a line feed"}};
  EXPECT_EQ(read.texts, expected);

  // Through the language object: an empty text is a text, a key without one answers the error text.
  CLanguage lang;
  lang.SetLanguageCode("it");
  lang.OpenCatalog(dir.Path() + "test.cat", 1);
  EXPECT_STREQ(lang.GetText(LANG_MENU_FILTERS), "");
  EXPECT_STREQ(lang.GetText(LANG_MENU_PROMO), CLanguage::kMissingText);
  EXPECT_EQ(lang.IsItalian(), 0);  // the code "te" of this catalogue

  // Without conversion the backslash-n pairs stay; without the header flag entries count from line 1.
  CLanguage::TextTable raw(CLanguage::kMaxTextIds);
  EXPECT_TRUE(lang.LoadCatalog(dir.Path() + "test.cat", raw, 0, 0));
  EXPECT_EQ(*raw[LANG_MENU_TOOLS], "one\\ntwo\\tthree");
  EXPECT_EQ(*raw[LANG_MENU_VIEW], "before the header");
}

TEST(CatalogFile, ByteOrderMarkAndHeaderVariants) {
  tvx::test::TempFolder dir("catalog");
  // The mark has to be skipped for the first line to count as a dash line. In the literal, the
  // hyphen also ends the last hex escape, which a letter from A to F would extend.
  WriteFile(dir.Path() + "bom.cat", "\xEF\xBB\xBF-English\r\n-en\r\nLANG_MENU_FILE:>File\r\n");
  CLanguage lang;
  lang.ScanCatalogs(dir.Path());
  ASSERT_EQ(lang.GetLanguageCount(), 1);
  EXPECT_EQ(lang.GetLanguage(0)->name, "English");
  EXPECT_STREQ(lang.GetLanguageId(0), "en");
  lang.SelectLanguage(0);
  EXPECT_STREQ(lang.GetText(LANG_MENU_FILE), "File");

  // The language code of the loaded catalogue sets the Italian flag.
  const struct { const char* code; int italian; } cases[] = {{"-it", 1}, {"-itx", 1}, {"-en", 0}, {"-IT", 0}, {"-i", 0}};
  // The flag follows a case-sensitive match on the first two letters: itx counts, IT and the short
  // i do not. Since the object is reused, en after itx also shows the flag being cleared.
  for (auto c : cases) {
    WriteFile(dir.Path() + "code.cat", std::string("-Name\n") + c.code + "\nLANG_MENU_FILE:>x\n");
    lang.OpenCatalog(dir.Path() + "code.cat", 1);
    EXPECT_EQ(lang.IsItalian(), c.italian) << c.code;
  }
}

TEST(CatalogFile, UnopenableCatalogueIsReportedAndLeavesNoTexts) {
  tvx::test::TempFolder dir("catalog");
  WriteFile(dir.Path() + "good.cat", "-English\n-en\nLANG_MENU_FILE:>File\n");
  // On Linux a folder can be opened for reading and fails only when read, so it is a different
  // case from a missing path.
  std::filesystem::create_directory(dir.Path() + "folder.cat");
  tvx::test::RecordingUi ui;
  CLanguage lang;
  for (const std::string& bad : {dir.Path() + "missing.cat", dir.Path() + "folder.cat"}) {
    // Loading the good file anew each round gives the failed open a text to remove; otherwise the
    // second round would prove nothing.
    lang.OpenCatalog(dir.Path() + "good.cat", 1);
    ASSERT_STREQ(lang.GetText(LANG_MENU_FILE), "File");
    lang.OpenCatalog(bad, 1);
    EXPECT_STREQ(lang.GetText(LANG_MENU_FILE), CLanguage::kMissingText) << bad;
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back(), bad + ": Could not open File Catalog");
  }
  EXPECT_EQ(ui.boxes.size(), 2u);
}

TEST(CatalogFile, ScanListsEachLanguageOnceFromItsRealFile) {
  // The folder's own path holds ".cat": that must not turn every file into a catalogue.
  tvx::test::TempFolder root("install.cat");
  const std::string cat = root.Path() + "cat/";
  WriteFile(cat + "Deutsch.CAT", "-Deutsch\n-de\nLANG_MENU_FILE:>Datei\nLANG_MENU_VIEW:>Ansicht\n");
  WriteFile(cat + "english.cat", "-English\n-en\nLANG_MENU_FILE:>File\n");
  WriteFile(cat + "empty.cat", "");
  WriteFile(cat + "italiano.cat", "-Italiano\n-it\nLANG_MENU_FILE:>Archivio\n");
  // Listed although .cat does not end its name, and although it holds a header without entries.
  WriteFile(cat + "notes.catalog", "-Notes\n-nt\n");
  WriteFile(cat + "one-line.cat", "-Lonely\n");
  WriteFile(cat + "readme.txt", "-Readme\n-rd\n");
  // This second en must neither add a language nor take the place of english.cat, whose path is
  // checked below.
  WriteFile(cat + "sub/another.cat", "-English too\n-en\nLANG_MENU_FILE:>Other\n");
  ASSERT_EQ(::mkfifo((cat + "pipe.cat").c_str(), 0600), 0);  // opening it would block the scan

  CLanguage lang;
  lang.ScanCatalogs(cat);
  // The entry put in beforehand shows that GetLanguageNames appends to the vector instead of
  // clearing it.
  std::vector<std::string> names = {"kept"};
  lang.GetLanguageNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "Deutsch", "English", "Italiano", "Notes"}));
  ASSERT_EQ(lang.GetLanguageCount(), 4);
  const char* codes[] = {"de", "en", "it", "nt"};
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(lang.GetLanguageId(i), codes[i]);
  EXPECT_EQ(lang.GetLanguage(0)->path, cat + "Deutsch.CAT");
  EXPECT_EQ(lang.GetLanguage(1)->path, cat + "english.cat");
  EXPECT_EQ(lang.GetLanguageId(-1), nullptr);
  EXPECT_EQ(lang.GetLanguageId(4), nullptr);

  // Selection by code: exact, case-sensitive; an unknown code or index keeps the texts.
  EXPECT_EQ(lang.SelectLanguageById("de"), 0);
  EXPECT_STREQ(lang.GetText(LANG_MENU_FILE), "Datei");
  EXPECT_STREQ(lang.GetText(LANG_MENU_VIEW), "Ansicht");
  lang.SelectLanguageById("en");
  EXPECT_STREQ(lang.GetText(LANG_MENU_FILE), "File");
  EXPECT_STREQ(lang.GetText(LANG_MENU_VIEW), CLanguage::kMissingText);  // nothing of German survives
  EXPECT_EQ(lang.IsItalian(), 0);
  // Selecting de returned 0 too, so the result does not tell a known code from an unknown one; the
  // text checked afterwards does. The cast gives the list a single element type, which a bare
  // nullptr would prevent.
  for (const char* other : {"EN", "xx", "e", static_cast<const char*>(nullptr)}) EXPECT_EQ(lang.SelectLanguageById(other), 0);
  EXPECT_EQ(lang.SelectLanguage(4), 0);
  EXPECT_EQ(lang.SelectLanguage(-1), 0);
  EXPECT_STREQ(lang.GetText(LANG_MENU_FILE), "File");
  lang.SelectLanguageById(lang.GetLanguageId(2));
  EXPECT_STREQ(lang.GetText(LANG_MENU_FILE), "Archivio");
  EXPECT_EQ(lang.IsItalian(), 1);

  // A later scan starts the list again; a missing folder leaves it empty.
  lang.ScanCatalogs(root.Path() + "nothing/");
  EXPECT_EQ(lang.GetLanguageCount(), 0);
}

TEST(CatalogFile, ScanKeepsAtMost256Languages) {
  tvx::test::TempFolder dir("catalog");
  for (int i = 0; i < 257; ++i) {
    char name[16];
    // Leading zeros make name order equal number order, 002 before 010, so the 257th file is c256.
    std::snprintf(name, sizeof name, "%03d", i);
    WriteFile(dir.Path() + name + ".cat", std::string("-Language ") + name + "\n-c" + name + "\n");
  }
  CLanguage lang;
  lang.ScanCatalogs(dir.Path());
  ASSERT_EQ(lang.GetLanguageCount(), CLanguage::kMaxLanguages);
  // A folder listing has no fixed order, so finding c255 last and c256 left out means the files
  // are ordered before the list is cut.
  EXPECT_STREQ(lang.GetLanguageId(255), "c255");
  EXPECT_EQ(lang.IsNewLanguageId("c256"), 1);
  EXPECT_EQ(lang.IsNewLanguageId("c000"), 0);
}

}  // namespace
