/*
 * Checks the bytes CRecordWriter puts into a stream, how the header check and the reader take them
 * back, and how SaveFileSafely replaces a file on disk. The stream tests open a CIOManagerMem,
 * write through a CRecordWriter, ask Ok() and then compare the bytes or feed them to a
 * RecordStream. The save tests pass a callback that writes and reports success, then look at the
 * target file and at what else is left in its folder.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "classi/loadsave/record_header.h"
#include "classi/loadsave/record_writer.h"
#include "loadsave/loadsave_support.h"
#include "support/recording_ui.h"
#include "support/temp_folder.h"

using tvx::test::Bytes;
using tvx::test::RecordStream;
using namespace std::string_literals;
using tvx::test::Keys;
using tvx::test::ReadFile;
using tvx::test::WriteFile;

namespace {

// Builds the expected header by hand, so that the writer is not measured against itself. Its size
// stays 8192 because both replacements are as long as what they replace: the signature fills bytes
// 1 to 15, and a tag starts at byte 19 with zeros behind it.
std::string Header(const char* tag) {
  std::string h(8192, '\0');
  h[0] = '\x89';
  h.replace(1, 15, "[TVXPHTOZM0300]");
  h[16] = '\x03';
  if (tag) h.replace(19, std::string(tag).size(), tag);
  return h;
}

}  // namespace

TEST(RecordWriter, WritesExactBytes) {
  CIOManagerMem mem;
  ASSERT_TRUE(mem.Open());
  CRecordWriter w(mem, Keys());
  w.WriteHeader(nullptr);
  w.WriteKey(100);
  w.WriteText(101, "  %s%n[x]");  // a name is written as it is, never as a format
  // An empty text still gives a full record: the key, one separating space and the closing zero.
  w.WriteText(200, "");
  w.WriteRecord(103, " %d %d ", {-3, 40});
  w.WriteRecord(105, " %6.8f %6.8f ", {1.0, 0.25});
  w.WriteImageRecord(112, 2, 1, 8);
  // The length is passed because the payload holds zeros. It goes out bare, with no key before it
  // and no closing zero after it.
  w.WritePayload("B\0R\0[\0\0\xFF", 8);
  w.WriteEnd();
  ASSERT_TRUE(w.Ok());
  // The s suffix keeps the zeros inside the literals; as plain C strings they would end at the
  // first one. The layer name shows three spaces: one separator and the two that belong to the
  // name.
  const std::string expected = Header(nullptr) + "[LAYER]\0"s + "[LAYER NAME]   %s%n[x]\0"s + "[SURFACE NAME] \0"s +
                               "[LAYER POSITION] -3 40 \0"s + "[LAYER SIZE] 1.00000000 0.25000000 \0"s +
                               "[LAYER IMAGE RAW] 2 1 8 \0"s + "B\0R\0[\0\0\xFF"s + "[END]\0"s;
  EXPECT_EQ(Bytes(mem), expected);
}

TEST(RecordWriter, HeadersOfEveryKind) {
  const struct { const char* tag; size_t tagLength; } cases[] = {
      {nullptr, 0},
      {s_RecordFileHeader::kTagFilterLabScript, 19},
      {s_RecordFileHeader::kTagPhotoAlbum, 19},
      {s_RecordFileHeader::kTagPageTemplate, 21},
  };
  for (const auto& c : cases) {
    CIOManagerMem mem;
    ASSERT_TRUE(mem.Open());
    CRecordWriter w(mem, Keys());
    w.WriteHeader(c.tag);
    ASSERT_TRUE(w.Ok());
    const std::string bytes = Bytes(mem);
    EXPECT_EQ(bytes, Header(c.tag));
    // The lengths written out in the table also check the tag constants: a tag of 19 must leave
    // zeros from byte 38 to the end.
    EXPECT_EQ(bytes.find_first_not_of('\0', 19 + c.tagLength), std::string::npos);
  }
}

TEST(RecordWriter, ReadersCompareTheirShareOfTheHeader) {
  const std::string project = Header(nullptr), script = Header(s_RecordFileHeader::kTagFilterLabScript);
  std::string badFirst = project, badVersion = project;
  badFirst[0] = '\x88';
  badVersion[16] = '\x02';
  // The project share takes in the version at byte 16 but not the tag at byte 19, which is why a
  // script passes it. The short file is refused although its compared bytes are intact, since the
  // full 8192 must be there.
  const struct { std::string file; const char* readerTag; size_t compare; bool accepted; } cases[] = {
      {project, nullptr, s_RecordFileHeader::kCompareProject, true},
      {script, nullptr, s_RecordFileHeader::kCompareProject, true},  // a script passes the project test
      {script, s_RecordFileHeader::kTagFilterLabScript, s_RecordFileHeader::kCompareTagged, true},
      {script, s_RecordFileHeader::kTagPhotoAlbum, s_RecordFileHeader::kCompareTagged, false},
      {Header(s_RecordFileHeader::kTagPageTemplate), s_RecordFileHeader::kTagPageTemplate, s_RecordFileHeader::kCompareTemplate, true},
      {badFirst, nullptr, s_RecordFileHeader::kCompareProject, false},
      {badVersion, nullptr, s_RecordFileHeader::kCompareProject, false},
      {project.substr(0, 8191), nullptr, s_RecordFileHeader::kCompareProject, false},  // short file
  };
  for (const auto& c : cases) {
    std::string bytes = c.file;
    CIOManagerMem in(reinterpret_cast<uint8_t*>(bytes.data()), static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(s_RecordFileHeader(c.readerTag).ReadAndCompare(in, c.compare), c.accepted)
        << (c.readerTag ? c.readerTag : "project") << " " << c.compare;
  }
}

TEST(RecordWriter, RoundTripThroughTheReader) {
  // Names of any length and with brackets come back; a name beyond the record limit comes back cut
  // and the records behind it are not disturbed.
  const std::string longName(20000, 'n');
  CIOManagerMem mem;
  ASSERT_TRUE(mem.Open());
  CRecordWriter w(mem, Keys());
  w.WriteText(101, "Sky [evening]");
  w.WriteRecord(107, " %6.8f ", {-12.5});
  w.WriteText(200, longName);
  w.WriteRecord(30, " %d ", {300});
  w.WriteEnd();
  ASSERT_TRUE(w.Ok());
  RecordStream s(Bytes(mem), &Keys());
  CRecordReader& r = s.reader;
  r.ReadRecord();
  EXPECT_EQ(r.MatchKey(), 101);
  EXPECT_EQ(r.TrimLeadingSpaces(), "Sky [evening]");
  r.ReadRecord();
  EXPECT_EQ(r.MatchKey(), 107);
  EXPECT_EQ(r.ReadDouble(), -12.5);
  r.ReadRecord();
  EXPECT_EQ(r.MatchKey(), 200);
  // The cut record keeps 8192 characters, and "[SURFACE NAME] " takes 15 of them, so 8177 of the
  // 20000 remain.
  EXPECT_EQ(r.TrimLeadingSpaces(), longName.substr(0, 8192 - 15));
  r.ReadRecord();
  EXPECT_EQ(r.MatchKey(), 30);
  EXPECT_EQ(r.ReadInt(), 300);
  r.ReadRecord();
  // 99999 is the number MatchKey() gives for the [END] record.
  EXPECT_EQ(r.MatchKey(), 99999);
}

TEST(RecordWriter, AFaultyRecordFailsTheWriterAndStopsIt) {
  CIOManagerMem mem;
  ASSERT_TRUE(mem.Open());
  CRecordWriter w(mem, Keys());
  w.WriteKey(100);
  w.WriteRecord(11, " %d ", {1});  // no such key
  EXPECT_FALSE(w.Ok());
  // This key is valid, yet nothing is added: after a failure the writer ignores further records.
  w.WriteKey(100);
  EXPECT_EQ(Bytes(mem), "[LAYER]\0"s);
  // The failure belongs to the writer and not to the stream, so a new writer starts with a clean
  // state.
  CRecordWriter big(mem, Keys());
  // The product is 17179344900, well above 2^32. The cast comes first so that it is computed in 64
  // bits.
  big.WriteImageRecord(112, 65535, 65535, int64_t(65535) * 65535 * 4);  // no 32-bit byte count
  EXPECT_FALSE(big.Ok());
}

TEST(SaveFileSafely, ReplacesTheFileOnlyWhenEverythingWasWritten) {
  tvx::test::TempFolder dir("save");
  tvx::test::RecordingUi ui;
  const std::string path = dir.Path() + "a.tmvz";
  WriteFile(path, "old");
  // Writes three bytes in both cases, so the failing save has already produced data when it
  // reports false.
  auto write = [](const char* text, bool ok) {
    return [=](CIOManager& out) { return out.Write(text, 1, 3) == 3 && ok; };
  };
  EXPECT_EQ(SaveFileSafely(path.c_str(), write("new", false), "CSaveProject::Save"), kSaveWriteFailed);
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(SaveFileSafely(path.c_str(), write("new", true), "CSaveProject::Save"), kSaveOk);
  EXPECT_EQ(ReadFile(path), "new");
  EXPECT_EQ(dir.CountFiles(""), 1);  // no temporary file left behind
  EXPECT_TRUE(ui.boxes.empty());

  const std::string missing = dir.Path() + "no/such/folder/b.tmvz";
  // The folder does not exist, so the save ends before writing. This is the one outcome here that
  // shows a message box; the failed write above left ui.boxes empty.
  EXPECT_EQ(SaveFileSafely(missing.c_str(), write("new", true), "CSaveProject::Save"), kSaveNotCreated);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], missing + ": CSaveProject::Save");
}

// Run in a child process: writes beyond 4096 bytes fail (the signal ignored, so the write reports the
// error); exits with 0 when the save says so.
void SaveUnderFileSizeLimit(const std::string& path) {
  ::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{4096, 4096};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  // The header alone, at 8192 bytes, is past the limit; the long text goes further beyond it.
  const std::string big(100000, 'n');
  const int result = SaveFileSafely(path.c_str(), [&](CIOManager& out) {
    CRecordWriter w(out, Keys());
    w.WriteHeader(nullptr);
    w.WriteText(101, big);
    w.WriteEnd();
    return w.Ok();
  });
  std::exit(result == kSaveWriteFailed ? 0 : 1);
}

TEST(SaveFileSafelyDeathTest, AFileSizeLimitKeepsTheOldFile) {
  tvx::test::TempFolder dir("fsize");
  const std::string path = dir.Path() + "a.tmvz";
  const std::string old(10000, 'o');
  WriteFile(path, old);
  // The limit and the ignored signal stay in the child process, so the parent can still read the
  // 10000 old bytes and count the files.
  EXPECT_EXIT(SaveUnderFileSizeLimit(path), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(dir.CountFiles(""), 1);
}
