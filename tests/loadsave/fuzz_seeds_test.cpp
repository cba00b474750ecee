// The seed files of the record, prefs and recent fuzz targets are made here by our own writers, so
// they follow the formats as they are written today. The test checks the files in the source tree;
// with TVX_WRITE_SEEDS=1 in the environment it writes them instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "classi/loadsave/recent_files.h"
#include "classi/loadsave/record_header.h"
#include "classi/loadsave/record_writer.h"
#include "loadsave/loadsave_support.h"
#include "support/temp_folder.h"

using namespace std::string_literals;
using tvx::test::ReadFile;

namespace {

using Seeds = std::map<std::string, std::string>;

// Runs the given function on a writer over a fresh memory stream and returns the bytes produced. A
// writer error fails the test, but the bytes are still returned.
std::string Records(const std::function<void(CRecordWriter&)>& write) {
  CIOManagerMem mem;
  mem.Open();
  CRecordWriter w(mem, tvx::test::Keys());
  write(w);
  EXPECT_TRUE(w.Ok());
  return tvx::test::Bytes(mem);
}

Seeds RecordSeeds() {
  Seeds seeds;
  seeds["project"] = Records([](CRecordWriter& w) {
    // Two pixels of four bytes. The image records below announce 2 x 1 and 8 bytes, and the
    // payload has to follow its record directly with exactly that length.
    const uint8_t thumb[8] = {1, 2, 3, 255, 4, 5, 6, 255};
    w.WriteHeader(nullptr);
    w.WriteImageRecord(1, 2, 1, 8);
    w.WritePayload(thumb, 8);
    w.WriteRecord(10, " %d %d ", {2, 1});
    w.WriteRecord(20, " %d ", {0});
    w.WriteRecord(30, " %d ", {300});
    w.WriteRecord(50, " %d ", {3});
    w.WriteRecord(70, " %d %d %d %d ", {255, 0, 0, 128});
    w.WriteKey(100);
    w.WriteText(101, "Layer [1]");
    w.WriteRecord(105, " %6.8f %6.8f ", {1.0, 1.0});
    w.WriteRecord(107, " %6.8f ", {0.0});
    w.WriteImageRecord(112, 2, 1, 8);
    w.WritePayload(thumb, 8);
    w.WriteKey(115);
    w.WriteKey(300);
    w.WriteText(200, "Mask");
    // A mask has one byte a pixel, so 2 x 1 announces 2 bytes. The length is passed on its own
    // because the first payload byte is zero.
    w.WriteImageRecord(211, 2, 1, 2);
    w.WritePayload("\x00\xFF", 2);
    w.WriteKey(214);
    w.WriteKey(301);
    w.WriteRecord(401, " %d %d %d %d %d %d %d %d ", {0, 0, 2, 0, 2, 1, 0, 1});
    w.WriteEnd();
  });
  seeds["script"] = Records([](CRecordWriter& w) {
    w.WriteHeader(s_RecordFileHeader::kTagFilterLabScript);
    w.WriteKey(10000);
    w.WriteText(10001, "Warm look");
    w.WriteText(10002, "");
    w.WriteRecord(10010, " %d ", {80});
    w.WriteKey(10024);
    w.WriteEnd();
  });
  // A payload announced longer than the file, then an overlong record.
  seeds["hostile"] = Records([](CRecordWriter& w) {
    // Announces 1073741824 bytes and writes none, so the next record stands where the payload
    // should be.
    w.WriteImageRecord(113, 100, 100, 1 << 30);
    // The 9000 characters pass the reader's 8192-byte limit, so the key text behind them lies in
    // the part that is cut off and must not be read as a record.
    w.WriteText(101, std::string(9000, 'z') + "[LAYER DPI] 5 ");
  });
  return seeds;
}

// Written by hand, not by a writer: the second seed mixes a byte order mark, bare line feeds,
// lower-case names, both kinds of quotes and a repeated section.
Seeds PrefsSeeds() {
  return {{"auth", "[Setup]\r\nLang=it\r\n[AUTH]\r\nNAME=Mario\r\nLASTNAME=Rossi\r\nEMAIL=mario@rossi.it\r\n"},
          {"mixed", "\xEF\xBB\xBF; installer\n[auth]\n  name = \"Anna\" \nEmail='a@b.c'\n[AUTH]\nNAME=again\n[x]\n"}};
}

Seeds RecentSeeds() {
  tvx::test::TempFolder dir("seeds");
  dir.MakeProgramFolder();
  std::filesystem::create_directories(dir.Path() + "cfg");
  {
    // The list writes its file when it is destroyed, so this block has to end before the file is
    // opened below.
    CRecentFiles list("cfg/list.ini");
    for (const char* p : {"/home/anna/a.jpg", "/home/anna/b [2].tmvz", "/media/c.png"}) list.AddRecent(p);
  }
  std::ifstream in(dir.Path() + "cfg/list.ini", std::ios::binary);
  // The last seed needs the s suffix: as a plain literal it would end at its first NUL, after
  // "a.j".
  return {{"list", std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())},
          {"lines", "a.jpg\r\n\r\nx\r\n/ok/path.jpg\n\r\r/no/final/break.png"},
          {"nul_in_line", "a.j\0\0\0\0\0\0\0\0\0pg\r\n\r\nx\r\n/ok/path.jpg\n\r\r/no/final/break.png"s}};
}

}  // namespace

TEST(FuzzSeeds, MatchWhatTheWritersMake) {
  // The variable is tested for null before a string is built from it, and a value other than "1"
  // leaves the files alone.
  const bool write = std::getenv("TVX_WRITE_SEEDS") && std::string(std::getenv("TVX_WRITE_SEEDS")) == "1";
  const std::map<std::string, Seeds> targets = {
      {"records", RecordSeeds()}, {"prefs", PrefsSeeds()}, {"recent", RecentSeeds()}};
  for (const auto& [target, seeds] : targets) {
    const std::filesystem::path folder = std::filesystem::path(TVX_SOURCE_DIR) / "tests/fuzz/seeds" / target;
    for (const auto& [name, bytes] : seeds) {
      // The temporary stream is closed at the end of its statement, so the comparison below reads
      // the finished file in writing mode too. Files in the folder that have no entry in the map
      // go unnoticed.
      if (write) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << bytes;
      }
      EXPECT_EQ(ReadFile(folder / name), bytes) << target << "/" << name << " (TVX_WRITE_SEEDS=1 rewrites it)";
    }
  }
}
