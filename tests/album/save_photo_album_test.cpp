// The album and page-template writers: exact bytes under a comma locale, long texts, and a failed
// save that keeps the old file and the recent list.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <clocale>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>

#include "album/save_photo_album.h"
#include "album_fixture.h"
#include "classi/loadsave/recent_files.h"
#include "classi/loadsave/record_keys.h"

namespace {

using tvx::test::AlbumTest;

// Binary mode keeps every byte as written, NULs included. A file that cannot be opened reads as an
// empty string, so a missing file shows up as a failed comparison in the caller.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fixed 8192-byte block both writers put before their records: 0x89, the 15-character mark in
// bytes 1 to 15, a 3 in byte 16, the tag from byte 19, zeros elsewhere. Each replace swaps equal
// lengths, so the block keeps its size whatever the tag's length.
std::string Header(const char* tag) {
  std::string h(8192, '\0');
  h[0] = char(0x89);
  h.replace(1, 15, "[TVXPHTOZM0300]");
  h[16] = 3;
  h.replace(19, std::strlen(tag), tag);
  return h;
}

// Records as the file holds them: each text followed by its NUL.
std::string Records(std::initializer_list<std::string> texts) {
  std::string out;
  // The NUL is added as a char; inside a C string literal it would end the text and be lost.
  // "[END]" therefore takes six bytes.
  for (const std::string& t : texts) out += t + '\0';
  return out;
}

// Numeric records end in a space before their NUL: unit -3 becomes "[PHOTOALBUM PROJECT UNIT] -3
// ". The block closes with the plain "[PHOTOALBUM END]", unlike the cover block, whose end record
// carries its own name.
std::string Project(int unit, int w, int h, int bleed, int safety, int gum, int dpi, int pages) {
  auto r = [](const char* key, int v) { return std::string(key) + " " + std::to_string(v) + " "; };
  return Records({"[PHOTOALBUM PROJECT BEGIN]", r("[PHOTOALBUM PROJECT UNIT]", unit),
                  r("[PHOTOALBUM PROJECT WIDTH]", w), r("[PHOTOALBUM PROJECT HEIGHT]", h),
                  r("[PHOTOALBUM PROJECT ABBONDANCE]", bleed), r("[PHOTOALBUM PROJECT SAFETY]", safety),
                  r("[PHOTOALBUM PROJECT GUM]", gum), r("[PHOTOALBUM PROJECT DPI]", dpi),
                  r("[PHOTOALBUM PROJECT NUMBERPAGES]", pages), "[PHOTOALBUM END]"});
}

// The cover's unit is expected to be 2 whatever unit the project has; EmptyAlbumBytes pairs it
// with a project unit of -3.
std::string Cover(int w, int h, int ew, int eh, int s, int fw, int fh) {
  auto r = [](const char* key, int v) { return std::string(key) + " " + std::to_string(v) + " "; };
  return Records({"[PHOTOALBUM COVERPROJECT BEGIN]", r("[PHOTOALBUM COVERPROJECT UNIT]", 2),
                  r("[PHOTOALBUM COVERPROJECT WIDTH]", w), r("[PHOTOALBUM COVERPROJECT HEIGHT]", h),
                  r("[PHOTOALBUM COVERPROJECT EDGEWIDTH]", ew), r("[PHOTOALBUM COVERPROJECT EDGEHEIGHT]", eh),
                  r("[PHOTOALBUM COVERPROJECT SPINE]", s), r("[PHOTOALBUM COVERPROJECT FOLDWIDTH]", fw),
                  r("[PHOTOALBUM COVERPROJECT FOLDHEIGHT]", fh), "[PHOTOALBUM COVERPROJECT END]"});
}

// A container block written by hand: type 4 as the constructor leaves it, with the given geometry.
std::string ExtraContainer(const std::string& angle) {
  // The angle comes in as text so the caller spells out the decimal point and the eight digits.
  // The FILTERGPUREG and FILTERGPUCOLOR records have no space before their NUL, unlike the other
  // numeric ones. The filter, time and colour values here must match what
  // PageTemplateBytesOfTheCover sets.
  return Records({"[PHOTOALBUM CONTAINER BEGIN]", "[PHOTOALBUM CONTAINER TYPE] 4 ", "[PHOTOALBUM CONTAINER ID] ",
                  "[PHOTOALBUM CONTAINER PARENTID] ", "[PHOTOALBUM CONTAINER COUNTID] 0 ",
                  "[PHOTOALBUM CONTAINER CENTER] 0 0 ", "[PHOTOALBUM CONTAINER DIMENSION] 0 0 0 0 ",
                  "[PHOTOALBUM CONTAINER ANGLE] " + angle + " ",
                  "[PHOTOALBUM CONTAINER SIZE] 0.00000000 0.00000000 ",
                  "[PHOTOALBUM CONTAINER POINTS] 0 0 0 0 0 0 0 0 ",
                  "[PHOTOALBUM CONTAINER UVS] 0.00000000 0.00000000 0.00000000 0.00000000 0.00000000 0.00000000 "
                  "0.00000000 0.00000000 ",
                  "[PHOTOALBUM CONTAINER COLOR] 255 255 255 0 ", "[PHOTOALBUM CONTAINER OPACITY] 100 ",
                  "[PHOTOALBUM CONTAINER LINK] ", "[PHOTOALBUM CONTAINER LINKED] 0 ",
                  "[PHOTOALBUM CONTAINER LINKNEW] 0 ", "[PHOTOALBUM CONTAINER TIMEFILE] 7 4294967295 ",
                  "[PHOTOALBUM CONTAINER FILTER] -3 ", "[PHOTOALBUM CONTAINER FILTERGPUREG] 1 2 3 4 5 6 7 -8",
                  "[PHOTOALBUM CONTAINER FILTERGPUCHANNEL] 7 ",
                  "[PHOTOALBUM CONTAINER FILTERGPUCOLOR] 0 255 255 255 255",
                  "[PHOTOALBUM CONTAINER FILTERGPUCOLOR] 1 255 255 255 255",
                  "[PHOTOALBUM CONTAINER FILTERGPUCOLOR] 2 30 20 10 40", "[PHOTOALBUM CONTAINER INVERT] 0 ",
                  "[PHOTOALBUM CONTAINER END]"});
}

// Switches the whole process to a locale with a decimal comma for the life of the object, so a
// writer that formats by locale would produce "-90,00000000" and fail the byte comparison.
class CommaLocale {
 public:
  CommaLocale() {
    // Copied into a string at once, because the next setlocale call may overwrite the buffer this
    // pointer refers to.
    previous = std::setlocale(LC_ALL, nullptr);
    // Italian is tried only when German is not installed. If both fail, the locale stays as it was
    // and active is false.
    active = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "it_IT.UTF-8");
  }
  // Runs also when an ASSERT leaves the test early, so later tests do not inherit the comma.
  ~CommaLocale() { std::setlocale(LC_ALL, previous.c_str()); }
  bool active = false;
  std::string previous;
};

// Without NewAlbum there are no pages, and the file then has no pages block at all: the cover
// block is followed directly by "[END]".
TEST_F(AlbumTest, EmptyAlbumBytes) {
  CommaLocale comma;
  project->width = 2040;
  project->height = 840;
  project->bleed = 20;
  project->dpi = 300;
  project->unit = -3;
  const std::string path = folder.Path() + "empty.tmva";
  ASSERT_EQ(album->Save(path.c_str(), nullptr), 1);
  EXPECT_EQ(ReadFile(path), Header("PHOTOALBUMCRIPT0100") + Records({"[PHOTOALBUM]"}) +
                                Project(-3, 2040, 840, 20, 0, 0, 300, 0) + Cover(0, 0, 0, 0, 0, 0, 0) +
                                Records({"[END]"}));
}

TEST_F(AlbumTest, PageTemplateBytesOfTheCover) {
  CommaLocale comma;
  album->NewAlbum(100, 50, 0, 0, 0, 300, 0);  // one 200 x 50 spread, the cover
  s_TavrixPhotoAlbumPage* page = PageAt(1);
  page->name = "my page";
  s_TavrixPhotoAlbumObject* bg = page->background;
  // A fixed id makes the bytes predictable. Its two leading spaces must survive, which gives three
  // spaces after the key in the expected record.
  bg->id = "  ab  cd  ef  01";
  // Only the extra container is compared by hand; the others are checked for order and count.
  s_TavrixPhotoAlbumContainer* e = bg->extra;
  e->angle = -90;
  // The largest 32-bit value must come out as 4294967295, not as -1.
  e->timeFile = {7, 0xFFFFFFFFu};
  e->filter = -3;
  for (int i = 0; i < 8; ++i) e->filterValues.Value[i] = i + 1;
  // Replaces the 8 the loop stored, so the record reads 1 to 7 and then -8, which also covers a
  // negative value.
  e->filterValues.Value[7] = -8;
  e->filterValues.ChannelMask = 7;
  // Written as "30 20 10 40": the first and third components change places in the file, the fourth
  // stays.
  e->filterValues.Color[2] = {10, 20, 30, 40};
  const std::string path = folder.Path() + "p.tmvp";
  ASSERT_EQ(album->SavePageTemplate(path.c_str()), 1);
  const std::string bytes = ReadFile(path);
  const std::string head = Header("PHOTOALBUMTEMPLATE100") +
                           Records({"[PHOTOALBUM]", "[PHOTOALBUM PAGE BEGIN]", "[PHOTOALBUM PAGE DELETED] 0 ",
                                    "[PHOTOALBUM PAGE NAME] my page", "[PHOTOALBUM PAGE ISCOVER] 0 ",
                                    "[PHOTOALBUM PAGE OBJECTS BEGIN]", "[PHOTOALBUM OBJECTS BEGIN]",
                                    "[PHOTOALBUM OBJECTS BACKGROUND]", "[PHOTOALBUM OBJECTS VISIBLE] 1 ",
                                    "[PHOTOALBUM OBJECTS DELETED] 0 ", "[PHOTOALBUM OBJECTS NAME] BackGround",
                                    "[PHOTOALBUM OBJECTS ID]   ab  cd  ef  01", "[PHOTOALBUM OBJECTS TYPE] 1 ",
                                    "[PHOTOALBUM OBJECTS COLOR] 255 255 255 255 ", "[PHOTOALBUM OBJECTS FILTER] 0 ",
                                    "[PHOTOALBUM OBJECTS CONTAINERS BEGIN]"}) +
                           ExtraContainer("-90.00000000");
  // Stops here on a short file, since compare below throws when its start lies past the end.
  ASSERT_GE(bytes.size(), head.size());
  EXPECT_EQ(bytes.substr(0, head.size()), head);
  // The frame follows with the spread's rectangle, then mask and image; the file ends the page.
  const std::string frame = Records({"[PHOTOALBUM CONTAINER BEGIN]", "[PHOTOALBUM CONTAINER TYPE] 1 "});
  EXPECT_EQ(bytes.compare(head.size(), frame.size(), frame), 0);
  EXPECT_NE(bytes.find(Records({"[PHOTOALBUM CONTAINER POINTS] 0 0 200 0 200 50 0 50 "})), std::string::npos);
  EXPECT_NE(bytes.find(Records({"[PHOTOALBUM CONTAINER ANGLE] 0.00000000 "})), std::string::npos);
  const std::string tail = Records({"[PHOTOALBUM OBJECTS CONTAINERS END]", "[PHOTOALBUM OBJECTS END]",
                                    "[PHOTOALBUM PAGE OBJECTS END]", "[PHOTOALBUM PAGE END]", "[END]"});
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
  // Each search starts at the previous hit, so the loop passes only if the containers come in the
  // order 4, 1, 2, 3.
  size_t types = 0;
  for (const char* t : {"TYPE] 4 ", "TYPE] 1 ", "TYPE] 2 ", "TYPE] 3 "}) {
    const size_t at = bytes.find(std::string("[PHOTOALBUM CONTAINER ") + t, types);
    ASSERT_NE(at, std::string::npos) << t;
    types = at;
  }
}

TEST_F(AlbumTest, AlbumFileMarksCoverAndDeletedAndCutsLongTexts) {
  album->NewAlbum(100, 50, 0, 0, 0, 300, 1);
  PageAt(1)->deleted = 1;
  album->GetObjects()->AddObject();
  project->selectedObject->deleted = 1;
  // A link whose record would pass 8192 bytes: cut before a two-byte character that would straddle.
  const std::string key = "[PHOTOALBUM CONTAINER LINK] ";
  // The key has 28 bytes, so this makes 8163 letters. Swapping the last for the two-byte character
  // gives 8164, and key, link and NUL come to 8193, one over the limit.
  std::string link(8192 - key.size() - 1, 'a');  // one byte too long with the é
  link.replace(link.size() - 1, 1, "\xC3\xA9");
  project->selectedObject->image->link = link;
  const std::string path = folder.Path() + "a.tmva";
  ASSERT_EQ(album->Save(path.c_str(), nullptr), 1);
  const std::string bytes = ReadFile(path);
  // Deleted pages and objects are still written, with their flag set. ISCOVER is 1 on this
  // ordinary page and 0 on the cover.
  EXPECT_NE(bytes.find(Records({"[PHOTOALBUM PAGES BEGIN]", "[PHOTOALBUM PAGE BEGIN]", "[PHOTOALBUM PAGE DELETED] 1 ",
                                "[PHOTOALBUM PAGE NAME] PAGE", "[PHOTOALBUM PAGE ISCOVER] 1 "})),
            std::string::npos);
  EXPECT_NE(bytes.find(Records({"[PHOTOALBUM PAGE NAME] COVER", "[PHOTOALBUM PAGE ISCOVER] 0 "})), std::string::npos);
  EXPECT_NE(bytes.find(Records({"[PHOTOALBUM OBJECTS VISIBLE] 1 ", "[PHOTOALBUM OBJECTS DELETED] 1 "})),
            std::string::npos);
  const size_t at = bytes.find(key + "aaa");
  ASSERT_NE(at, std::string::npos);
  const size_t end = bytes.find('\0', at);
  // 28 + 8164 - 2 = 8190 bytes: dropping only the last byte would fit the limit but leave half a
  // character.
  EXPECT_EQ(end - at, key.size() + link.size() - 2);  // the straddling character is left out whole
  EXPECT_EQ(bytes.substr(bytes.size() - 6), std::string("[END]") + '\0');
}

// Runs in the death test's child process, since the lowered limit and std::exit must not reach the
// other tests. With SIGXFSZ ignored, a write past the limit returns an error instead of killing
// the process.
void SaveUnderFileSizeLimit(CTavrix_PhotoAlbum* album, const std::string& path, CRecentFiles* recent) {
  ::signal(SIGXFSZ, SIG_IGN);
  // 9000 bytes leave room for the 8192-byte header and 808 bytes of records, so the save fails
  // partway through.
  const rlimit limit{9000, 9000};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  const int result = album->Save(path.c_str(), recent);
  std::exit(result == 0x10004 && recent->GetItem(0) == nullptr ? 0 : 1);
}

TEST_F(AlbumTest, FailedSaveKeepsTheOldFileAndTheRecentList) {
  // Other tests of the program may have started the worker pool: the child starts afresh.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  album->NewAlbum(100, 50, 0, 0, 0, 300, 3);
  const std::string path = folder.Path() + "b.tmva";
  // Differs from anything the writer produces, so even a partial overwrite would show.
  const std::string old(10000, 'o');
  // The temporary stream closes at the end of this statement, so the old content is on disk before
  // the save starts.
  std::ofstream(path, std::ios::binary) << old;
  CRecentFiles recent((folder.Path() + "recent.txt").c_str());
  EXPECT_EXIT(SaveUnderFileSizeLimit(album, path, &recent), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFile(path), old);
  // The limit held only in the child, so the same save succeeds here and enters the path in the
  // list.
  ASSERT_EQ(album->Save(path.c_str(), &recent), 1);
  ASSERT_NE(recent.GetItem(0), nullptr);
  EXPECT_EQ(std::string(recent.GetItem(0)), path);
  // A folder that does not exist gives 0, a different result from the 0x10004 of a write that
  // fails midway.
  EXPECT_EQ(album->Save((folder.Path() + "no/such/c.tmva").c_str(), &recent), 0);
}

}  // namespace
