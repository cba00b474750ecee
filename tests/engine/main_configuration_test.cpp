// The options file, the prefs.ini import and the engine's recent lists.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "classi/loadsave/recent_files.h"
#include "engine/main_configuration.h"
#include "engine_fixtures.h"
#include "loadsave/loadsave_support.h"

namespace tvx::test {
namespace {

// Checks the options file by writing or loading real files in the fixture's own folder and
// comparing struct fields or raw bytes. The file is a run of records, each a bracketed key, a
// space and a value closed by a NUL byte, which is what Rec appends. Most cases go through
// CMain_Configuration, whose SaveOptions and LoadOptions pass the values in an s_TavrixOptions.
// The last case instead follows the engine's recent list through the destruction of one engine and
// the construction of the next.
std::string Rec(const std::string& text) { return text + std::string(1, '\0'); }

class OptionsFileTest : public EngineTest {
 protected:
  OptionsFileTest() { ::mkdir((folder.Path() + "cfg").c_str(), 0755); }
  std::string OptionsPath() { return folder.Path() + CMain_Configuration::kOptionsFile; }
};

TEST_F(OptionsFileTest, DefaultsAreWrittenInOrderByteForByte) {
  // Three channels get different values so that a swapped order shows: in memory the colour is B,
  // G, R, A = 1, 0, 3, 4, while its record lists R, G, B, A as "3 0 1 4".
  s_TavrixOptions o;
  o.helperColour[0] = 1;  // B
  o.helperColour[2] = 3;  // R
  o.helperColour[3] = 4;  // A
  ASSERT_EQ(CMain_Configuration().SaveOptions(&o), 1);
  // Text records end right after the value, number records carry one more space before the NUL,
  // and an empty text leaves just the key and its space.
  const std::string expected =
      Rec("[VERSION] ") + Rec("[LANGUAGE] en") + Rec("[AUTH NAME] ") + Rec("[AUTH EMAIL] ") + Rec("[AUTH SEND] 0 ") +
      Rec("[AUTH GET] 0 ") + Rec("[BROWSER WORK DIR] ") + Rec("[GENERAL OPTIMIZE CPU] 0 ") +
      Rec("[GENERAL OPTIMIZE SOLVENAR] 0 ") + Rec("[GENERAL FORCE64] 0 ") + Rec("[GENERAL ACCUMULATOR] 0 ") +
      Rec("[GENERAL ENGINESOLVENAR] 32 ") + Rec("[GENERAL VIEW CPU] 1 ") + Rec("[GENERAL VIEWFAST] 0 ") +
      Rec("[LOAD RAW BGR] 0 ") + Rec("[LOAD RAW INTERPOLATE] 1 ") + Rec("[LOAD RAW PIXELCORRECTION] 1 ") +
      Rec("[LOAD RAW WHITEBALANCE] 1 ") + Rec("[LOAD RAW ENGINE] 0 ") + Rec("[SAVE PRJ COMPRESSION] 2 ") +
      Rec("[SAVE JPEG QUALITY] 80 ") + Rec("[HELPER COLOR] 3 0 1 4 ") + Rec("[HELPER OPACITY] 50 ") +
      Rec("[HELPER STARTOPACITY] 50 ") + Rec("[INTERFACE TOOLBARMAIN] 0 ") + Rec("[PHOTOALBUM WARNING QUALITY] 1 ") +
      Rec("[PHOTOALBUM WARNING LINKS] 1 ") + Rec("[PHOTOALBUM JPG QUALITY] 80 ") +
      Rec("[PHOTOALBUM RENDERENGINE QUALITY] 0 ") + Rec("[PHOTOALBUM FIRST PAGE WHITE] 1 ") +
      Rec("[PHOTOALBUM LAST PAGE WHITE] 1 ") + Rec("[WINDOW WIZARD] 1 ") + Rec("[WINDOW FORUM] 1 ") +
      Rec("[WINDOW BANNER] 1 ") + Rec("[WINDOW BANNERRAVN] 1 ") + Rec("[WINE UPDATE SYSTEM] 0 ") + Rec("[END]");
  EXPECT_EQ(ReadFile(OptionsPath()), expected);
}

TEST_F(OptionsFileTest, RoundTripKeepsEveryOption) {
  s_TavrixOptions o;
  std::strcpy(o.userName, "Rossi Mario");
  std::strcpy(o.userEmail, "m@x.it");
  // The brackets inside the folder name must not be taken for the start of another key.
  std::strcpy(o.browserFolder, "/photos/[2024] trip");
  std::strcpy(o.language, "it");
  o.prefsImported = 1;
  o.workerThreads = 6;
  o.rawImport.engine = 1;
  // The default written above is 2, so a lost record would show as 2 and not pass for the saved 0.
  o.projectCompression = 0;
  o.helperColour[1] = 200;
  o.wineUpdate = 1;
  ASSERT_EQ(CMain_Configuration().SaveOptions(&o), 1);
  s_TavrixOptions back;
  CMain_Configuration config;
  ASSERT_EQ(config.LoadOptions(&back), 1);
  EXPECT_STREQ(back.userName, "Rossi Mario");
  EXPECT_STREQ(back.userEmail, "m@x.it");
  EXPECT_STREQ(back.browserFolder, "/photos/[2024] trip");
  EXPECT_STREQ(back.language, "it");
  EXPECT_EQ(back.workerThreads, 6);
  EXPECT_EQ(back.rawImport.engine, 1);
  EXPECT_EQ(back.projectCompression, 0);
  EXPECT_EQ(back.helperColour[1], 200);
  EXPECT_EQ(back.wineUpdate, 1);
  // The version is kept by the configuration object, not in the options struct, hence the named
  // config here.
  EXPECT_STREQ(config.GetVersion(), "");
}

TEST_F(OptionsFileTest, OddRecordsReadSafely) {
  // The records come in another order than SaveOptions writes them, with text before the first
  // bracket, a number too big for 32 bits and a number followed by a letter.
  WriteFile(OptionsPath(), Rec("junk[VERSION] 3.1") + Rec("[SAVE JPEG QUALITY] 99999999999 ") +
                               Rec("[HELPER OPACITY] -7x ") + Rec("[LANGUAGE] deutsch-lang") +
                               Rec("[WINDOW BANNERRAVN] 0 ") + Rec("[WINDOW BANNER] 0 ") +
                               Rec("[NOT AN OPTION] 5 ") + Rec("[SAVE PRJ COMPRESSION] 1 "));
  s_TavrixOptions o;
  CMain_Configuration config;
  ASSERT_EQ(config.LoadOptions(&o), 1);
  EXPECT_STREQ(config.GetVersion(), "3.1");
  EXPECT_EQ(o.jpegQuality, 2147483647);  // saturated
  EXPECT_EQ(o.helperOpacity, -7);
  EXPECT_STREQ(o.language, "deutsch");  // cut to the field
  EXPECT_EQ(o.showSecondBanner, 0);
  EXPECT_EQ(o.showBanner, 0);
  // The record after the unknown key says 1, so the default 2 proves it was not read.
  EXPECT_EQ(o.projectCompression, 2);  // reading stops at the unknown key
}

TEST_F(OptionsFileTest, WithoutAFileTheLanguageIsTheLocales) {
  const char* saved = std::getenv("LC_ALL");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string keep = saved ? saved : "";
  ::setenv("LC_ALL", "it_IT.UTF-8", 1);
  s_TavrixOptions o;
  CMain_Configuration().LoadOptions(&o);
  EXPECT_STREQ(o.language, "it");
  // The environment belongs to the whole process, so later tests need the old value back; a
  // variable that was unset is removed, not set to empty.
  if (saved) ::setenv("LC_ALL", keep.c_str(), 1);
  else ::unsetenv("LC_ALL");
}

TEST_F(OptionsFileTest, PrefsAreImportedOnceThenErased) {
  const std::string prefs = folder.Path() + "prefs.ini";
  // Section and key names are in mixed case on purpose: they must match whatever their case. The
  // user name is then built as last name, space, first name.
  WriteFile(prefs, "[Other]\r\nx=1\r\n[auth]\r\nname=Mario\r\nLASTNAME=Rossi\r\nEmail=mario@rossi.it\r\n");
  s_TavrixOptions o;
  CMain_Configuration().LoadOptions(&o);
  EXPECT_STREQ(o.userName, "Rossi Mario");
  EXPECT_STREQ(o.userEmail, "mario@rossi.it");
  EXPECT_EQ(o.prefsImported, 1);
  EXPECT_EQ(ReadFile(prefs), "[Other]\r\nx=1\r\n");
  // The [auth] section is gone from prefs.ini by now, so the name can come back only from the
  // options file.
  s_TavrixOptions back;  // the options file was saved with the import
  CMain_Configuration().LoadOptions(&back);
  EXPECT_STREQ(back.userName, "Rossi Mario");
  EXPECT_EQ(back.prefsImported, 1);

  // An invalid e-mail imports nothing and leaves the file alone.
  std::remove(OptionsPath().c_str());
  WriteFile(prefs, "[AUTH]\r\nEMAIL=nobody\r\n");
  s_TavrixOptions none;
  CMain_Configuration().LoadOptions(&none);
  EXPECT_STREQ(none.userName, "");
  EXPECT_EQ(none.prefsImported, 0);
  EXPECT_EQ(ReadFile(prefs), "[AUTH]\r\nEMAIL=nobody\r\n");
}

TEST_F(OptionsFileTest, SavesGoToTheRecentListWhichOutlivesTheEngine) {
  OpenPattern(3, 3);
  const std::string project = folder.Path() + "p.tmvz";
  const std::string image = folder.Path() + "i.png";
  ASSERT_EQ(engine->SaveProject(project.c_str()), 1);
  ASSERT_EQ(engine->SaveImage(image.c_str()), 1);
  // The newest save comes first: the image was written after the project.
  EXPECT_STREQ(engine->GetRecentPhotos()->GetItem(0), image.c_str());
  EXPECT_STREQ(engine->GetRecentPhotos()->GetItem(1), project.c_str());
  // Destroying the engine writes the list, so the file is read only after this.
  engine.reset();
  EXPECT_EQ(ReadFile(folder.Path() + "cfg/photoozm3.ini"), image + "\r\n" + project + "\r\n");
  engine = std::make_unique<CTavrixOzm>(s_TavrixFont{"Sans", 12, 0});
  EXPECT_STREQ(engine->GetRecentPhotos()->GetItem(1), project.c_str());
  EXPECT_EQ(engine->GetRecentAlbums()->GetItem(0), nullptr);
}

}  // namespace
}  // namespace tvx::test
