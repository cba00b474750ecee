/*
 * Checks cutting text at UTF-8 character borders, reading and erasing ini sections, and moving the
 * user's name and email out of prefs.ini. The ini tests work on text in memory. The PrefsAuth
 * tests first make a temporary folder the program folder, because ReadAuthFromPrefs and
 * EraseAuthFromPrefs take no path and look for prefs.ini there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "classi/loadsave/ini_file.h"
#include "classi/loadsave/prefs_auth.h"
#include "classi/loadsave/text_field.h"
#include "support/temp_folder.h"
#include "loadsave/loadsave_support.h"

using tvx::test::ReadFile;
using tvx::test::WriteFile;

TEST(TextField, CutsBetweenCharacters) {
  const struct { std::string text; size_t max; size_t length; } cases[] = {
      {"abc", 5, 3},          {"abc", 2, 2},
      {"a\xC3\xA9z", 2, 1},   // inside the two-byte é: é goes
      {"a\xC3\xA9z", 3, 3},   // right behind it
      {"\xE2\x82\xAC\xE2\x82\xAC", 5, 3},  // inside the second €
      {"\xF0\x9F\x93\xB7!", 3, 0},          // inside a four-byte character
      {"\x80\x80\x80\x80\x80", 2, 2},      // not UTF-8: cut where asked
  };
  for (const auto& c : cases) EXPECT_EQ(tvx::loadsave::Utf8CutLength(c.text, c.max), c.length) << c.text << " " << c.max;
  char field[4];
  // Four bytes hold three of text and the closing zero. "abé" needs four, and stopping at three
  // would split the é, so it is dropped whole.
  tvx::loadsave::CopyTextField(field, sizeof field, "ab\xC3\xA9");
  EXPECT_STREQ(field, "ab");
  // Two of the three bytes of a € are an unfinished character and do not count; with the third
  // byte the length is the full 5.
  EXPECT_EQ(tvx::loadsave::Utf8CompleteLength("ab\xE2\x82"), 2u);
  EXPECT_EQ(tvx::loadsave::Utf8CompleteLength("ab\xE2\x82\xAC"), 5u);
}

TEST(IniFile, NamesWithoutCaseAndValuesAsWindowsGivesThem) {
  CIniFile ini;
  // The name in [Other] and the commented one are decoys: a lookup that ignored sections or
  // comments would return them.
  ini.LoadText("\xEF\xBB\xBF; comment\r\n[Other]\r\nname=no\r\n[auth]\r\n  Name =  Mario  \r\n"
               "; NAME=commented\r\nEMAIL=\"m@x.it\"\r\nempty=\r\n[AUTH]\r\nLASTNAME=second section\r\n");
  EXPECT_TRUE(ini.HasSection("AUTH"));
  EXPECT_FALSE(ini.HasSection("AUT"));
  const struct { const char* key; const char* value; } cases[] = {
      {"NAME", "Mario"}, {"email", "m@x.it"}, {"EMPTY", ""},
      {"LASTNAME", "fallback"},  // only the first section of a name is read
  };
  // A key that is present with nothing behind it gives an empty text, not the fallback. Spaces
  // around a value and the quotes enclosing it are removed.
  for (const auto& c : cases) EXPECT_EQ(ini.GetValue("Auth", c.key, "fallback"), c.value) << c.key;
  EXPECT_EQ(ini.GetValue("missing", "NAME", "dflt"), "dflt");
}

TEST(IniFile, ErasingASectionKeepsEveryOtherByte) {
  CIniFile ini;
  ini.LoadText("[A]\r\nx=1\r\n[Auth]\nNAME=a\n\n[B]\ny=2\n[AUTH]\nEMAIL=b\n");
  EXPECT_TRUE(ini.EraseSection("auth"));
  // One call removes both sections of that name, each from its header line up to the next header,
  // blank line included. The mixed line ends elsewhere stay as they were.
  EXPECT_EQ(ini.Text(), "[A]\r\nx=1\r\n[B]\ny=2\n");
  EXPECT_FALSE(ini.EraseSection("auth"));
}

TEST(PrefsAuth, ImportsOnceAndErasesTheSection) {
  tvx::test::TempFolder dir("prefs");
  dir.MakeProgramFolder();
  const std::string prefs = dir.Path() + "prefs.ini";
  WriteFile(prefs, "[Setup]\r\nLang=it\r\n[AUTH]\r\nNAME=Mario\r\nLASTNAME=Rossi\r\nEMAIL=mario@rossi.it\r\n");
  s_PrefsAuth auth;
  ASSERT_EQ(ReadAuthFromPrefs(auth), 1);
  // The last name comes first in the full name.
  EXPECT_EQ(auth.fullName, "Rossi Mario");
  EXPECT_EQ(auth.email, "mario@rossi.it");
  EraseAuthFromPrefs();
  EXPECT_EQ(ReadFile(prefs), "[Setup]\r\nLang=it\r\n");
  EXPECT_EQ(ReadAuthFromPrefs(auth), 0);
}

TEST(PrefsAuth, NothingIsImportedWithoutAValidEmail) {
  tvx::test::TempFolder dir("prefs");
  dir.MakeProgramFolder();
  const std::string prefs = dir.Path() + "prefs.ini";
  const struct { const char* file; } cases[] = {
      {"[AUTH]\nNAME=Mario\nLASTNAME=Rossi\n"},            // the default "email" fails the check
      {"[AUTH]\nNAME=Mario\nEMAIL=mario@rossi\n"},          // no "."
      {"[AUTH]\nNAME=Mario\nEMAIL=mario.rossi.it\n"},       // no "@"
      {"[NOAUTH]\nNAME=Mario\nEMAIL=mario@rossi.it\n"},     // no AUTH section
  };
  for (const auto& c : cases) {
    WriteFile(prefs, c.file);
    // Filled beforehand to show that a refused import leaves the caller's fields alone.
    s_PrefsAuth auth{"kept", "kept"};
    EXPECT_EQ(ReadAuthFromPrefs(auth), 0) << c.file;
    EXPECT_EQ(auth.fullName, "kept");
  }
  // Defaults fill what is missing; the full name is cut to 128 bytes between characters.
  WriteFile(prefs, "[AUTH]\nEMAIL=a@b.c\nLASTNAME=" + std::string(127, 'L') + "\xC3\xA9\n");
  s_PrefsAuth auth;
  ASSERT_EQ(ReadAuthFromPrefs(auth), 1);
  // The 127 letters and the two-byte é make 129 bytes. A cut at 128 would fall inside the é, so
  // 127 remain and the first name no longer fits.
  EXPECT_EQ(auth.fullName, std::string(127, 'L'));
  WriteFile(prefs, "[AUTH]\nEMAIL=a@b.c\n");
  ASSERT_EQ(ReadAuthFromPrefs(auth), 1);
  EXPECT_EQ(auth.fullName, "Last Name Name");

  // A missing prefs.ini stays missing.
  std::filesystem::remove(prefs);
  EXPECT_EQ(ReadAuthFromPrefs(auth), 0);
  // Erasing must not create the file as a side effect.
  EraseAuthFromPrefs();
  EXPECT_FALSE(std::filesystem::exists(prefs));
}
