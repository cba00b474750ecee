// Album content packs: names scrambling, headers, contents tables, scanning, links, item loads, the
// list of a kind's thumbnails and installing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>

#include "album_pack_fixture.h"
#include "surface/surface_data.h"

namespace {

using tvx::test::AlbumPackTest;
using tvx::test::ReadBytes;
using tvx::test::WriteBytes;
namespace fs = std::filesystem;

// Builds the start of a pack in memory: a 1024-byte block that begins with 0x89 and the 20 magic
// characters (21 bytes together) and is zero after that, then the header records from offset 1024,
// each closed by a zero byte. Tests that need a contents table append it, and its trailer,
// themselves.
std::vector<uint8_t> PackBytes(const std::vector<std::string>& records, size_t pad = 0) {
  std::vector<uint8_t> out(1024, 0);
  out[0] = 0x89;
  std::memcpy(out.data() + 1, "TVXPHOTOLIBRARY00100", 20);
  for (const std::string& r : records) {
    out.insert(out.end(), r.begin(), r.end());
    out.push_back(0);
  }
  // The zero bytes at the end give item entries room to point into. Without them, an offset such
  // as 1100 could lie past the records.
  out.resize(out.size() + pad, 0);
  return out;
}

// Appends the value lowest byte first. The cast to uint32_t comes before the shift, so a negative
// value goes out as its two's complement bytes: -1 becomes FF FF FF FF.
void PutInt32(std::vector<uint8_t>& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * i)));
}

TEST(AlbumLibraryNames, ScrambleIsItsOwnInverseWithTheIdAndPositionTerms) {
  // id "AB": key bytes (0x41 + 0x5B) = 0x9C, (0x42 + 0x5B + 13) = 0xAA, (0x41 + 0x5B + 26) = 0xB6.
  EXPECT_EQ(ScrambleItemName("\\a\\", "AB"), std::string("\xC0\xCB\xEA"));
  // With an empty id the key at position 0 is the bare 0x5B, so the backslash 0x5C becomes 0x07.
  // In the case above, the third key byte uses 'A' again because the id repeats once its two
  // letters are used up, while the position term keeps growing by 13.
  EXPECT_EQ(ScrambleItemName("\\", ""), std::string(1, char(0x5C ^ 0x5B)));
  // The ids cover no key text, the usual eight characters, and a single letter that has to repeat
  // over the 18 characters of the name. Applying the function twice must give the name back, so
  // one routine serves for both storing and reading.
  for (const char* id : {"", "ABCD1234", "x"}) {
    const std::string name = "\\template\\017.tmvp";
    EXPECT_EQ(ScrambleItemName(ScrambleItemName(name, id), id), name) << id;
    EXPECT_NE(ScrambleItemName(name, id), name) << id;
  }
  // The preview copy of an item has _i before its extension. Stripping gives the name of the full
  // item, and a name without the suffix comes back unchanged.
  EXPECT_EQ(CTavrix_PhotoAlbumLibrary::StripPreviewSuffix("\\mask\\010_i.png"), "\\mask\\010.png");
  EXPECT_EQ(CTavrix_PhotoAlbumLibrary::StripPreviewSuffix("\\mask\\010.png"), "\\mask\\010.png");
  // The kind picks both the folder and the extension, and the number is padded to three digits:
  // kind 1 with 2 gives 002.jpg, kind 6 with 12 gives 012.tmvp.
  EXPECT_EQ(AlbumLibraryItemName(1, 2), "\\background\\002.jpg");
  EXPECT_EQ(AlbumLibraryItemName(6, 12), "\\templatecover\\012.tmvp");
  // The prefix is compared with its case, and a bare prefix with nothing behind it is no link.
  EXPECT_EQ(CTavrix_PhotoAlbumLibrary::IsLibLink("lib:\\ABCD1234\\\\a.png"), 1);
  EXPECT_EQ(CTavrix_PhotoAlbumLibrary::IsLibLink("LIB:\\ABCD1234\\\\a.png"), 0);
  EXPECT_EQ(CTavrix_PhotoAlbumLibrary::IsLibLink("lib:"), 0);
}

TEST_F(AlbumPackTest, HeaderValuesAreTakenAsTheyStand) {
  struct Case {
    std::vector<std::string> records;
    size_t pad;
    std::string name;
    uint8_t exclusive;
    int32_t background;
  };
  // The record is 6 + 1100 = 1106 bytes long, above the 1023 limit. The reader has to skip to its
  // closing zero, or the rest of it would be read as a record and the name after it lost.
  const std::string longRecord = "[NAME]" + std::string(1100, 'x');
  // Each row pins a reading rule. Text after a tag is kept with its leading space; an exclusive
  // tag without a value means 1, with 0 it means 0. Numbers stop at the first character that does
  // not fit (-3x gives -3, abc gives 0) and stick at INT32_MAX when too large. Tags need their
  // brackets and exact case, and a record after [END] is ignored.
  const Case cases[] = {
      {{"[NAME] Spaced", "[LIBRARY ESCLUSIVE]", "[LIBRARY BACKGROUND] -3x", "[END]"}, 0, " Spaced", 1, -3},
      {{"[NAME]A", "[LIBRARY ESCLUSIVE]0", "[LIBRARY BACKGROUND]abc", "[END]", "[NAME]B"}, 0, "A", 0, 0},
      {{"[NAME]A", "NAME B", "[name]C", "[LIBRARY BACKGROUND]+12"}, 0, "A", 0, 12},  // no [END]: still valid
      {{longRecord, "[NAME]after"}, 0, "after", 0, 0},  // a record over 1023 bytes is skipped
      {{"[LIBRARY BACKGROUND]99999999999"}, 0, "", 0, INT32_MAX},
      {{}, 0, "", 0, 0},
  };
  for (const Case& c : cases) {
    const std::string path = Work() + "h.dat";
    WriteBytes(path, PackBytes(c.records, c.pad));
    s_Project p;
    // Even the row without records must answer 1 and leave the fields at empty or zero, since no
    // tag is required for a pack to be valid.
    ASSERT_EQ(library->ReadHeader(path.c_str(), &p), 1);
    EXPECT_EQ(p.name, c.name);
    EXPECT_EQ(p.exclusive, c.exclusive);
    EXPECT_EQ(p.backgroundCount, c.background);
    // The folder is stored with its closing slash, so a file name can be appended to it directly.
    EXPECT_EQ(p.folder, Work());
    EXPECT_EQ(p.path, path);
  }
  // The magic alone decides: 21 bytes are a pack, a wrong magic or a folder is not.
  std::vector<uint8_t> bytes = PackBytes({});
  bytes.resize(21);
  WriteBytes(Work() + "short.dat", bytes);
  EXPECT_EQ(library->IsLibraryFile((Work() + "short.dat").c_str()), 1);
  // Index 20 is the last character of the magic, so the check has to compare the full 21 bytes to
  // notice this change.
  bytes[20] = '1';
  WriteBytes(Work() + "bad.dat", bytes);
  s_Project untouched;
  // The earlier name shows that a refused file leaves the caller's structure as it was, instead of
  // clearing it first.
  untouched.name = "kept";
  EXPECT_EQ(library->ReadHeader((Work() + "bad.dat").c_str(), &untouched), 0);
  EXPECT_EQ(untouched.name, "kept");
  EXPECT_EQ(library->IsLibraryFile(Work().c_str()), 0);
  EXPECT_EQ(library->IsLibraryFile((Work() + "none.dat").c_str()), 0);
}

TEST_F(AlbumPackTest, ContentsTableKeepsOnlyEntriesWithinThePack) {
  const std::string id = "ID000001";
  // Writes one contents entry: a length byte, the name scrambled with the library's id, then
  // offset, size and a third number as 32-bit values. The id must equal the one in the header
  // records, because the reader unscrambles with that.
  auto entry = [&](std::vector<uint8_t>& out, const std::string& name, int32_t offset, int32_t size) {
    const std::string stored = ScrambleItemName(name, id);
    out.push_back(static_cast<uint8_t>(stored.size()));
    out.insert(out.end(), stored.begin(), stored.end());
    PutInt32(out, offset);
    PutInt32(out, size);
    PutInt32(out, 7);
  };
  // The records end at 1024 + 8 + 21 + 6 = 1059, and 100 bytes of padding put the table at 1159.
  // Item data must end at or before that place: 1100 + 10 fits, 1154 + 10 does not.
  std::vector<uint8_t> bytes = PackBytes({"[NAME]T", "[LIBRARY ID]" + id, "[END]"}, 100);
  const int32_t table = static_cast<int32_t>(bytes.size());
  entry(bytes, "\\a.png", 1100, 10);
  entry(bytes, "\\beyond.png", table - 5, 10);  // runs into the table
  entry(bytes, "\\negative.png", -1, 4);
  // 1100 + INT32_MAX does not fit in 32 bits. A sum that wrapped to a negative value would look as
  // if it ended before the table, so the bounds check must not overflow.
  entry(bytes, "\\huge.png", 1100, INT32_MAX);
  // The three numbers follow the length byte at once. The entry therefore stays in step with the
  // reader and is kept with an empty name, since 1030 + 4 lies within the pack.
  bytes.push_back(200);  // a length of 200 reads as no name bytes
  PutInt32(bytes, 1030);
  PutInt32(bytes, 4);
  PutInt32(bytes, 0);
  bytes.push_back(5);  // cut by the trailer: dropped
  bytes.push_back('x');
  // The last four bytes of a pack hold the offset of its contents table. The reader starts from
  // here, and the entries end where this number begins.
  PutInt32(bytes, table);
  const std::string path = Work() + "toc.dat";
  WriteBytes(path, bytes);
  library->ScanLibraries(Work());
  ASSERT_EQ(library->GetCount(), 1);
  ASSERT_EQ(library->SelectLibrary(0), 1);
  cList<s_TOCItem*>* toc = library->GetContents();
  // Two entries remain: the first one and the nameless one. The three with bad ranges and the cut
  // one are left out without making the load fail.
  ASSERT_EQ(toc->Count(), 2);
  EXPECT_EQ(toc->GetHead()->item->name, "\\a.png");
  EXPECT_EQ(toc->GetHead()->item->reserved, 7);
  EXPECT_EQ(toc->GetTail()->item->name, "");
  EXPECT_EQ(library->FindItem("\\a.png"), toc->GetHead()->item);

  // A table offset outside 1024..size-4 leaves no contents and the library not loaded.
  for (int32_t bad : {0, 1023, table + 1000, -8}) {
    std::vector<uint8_t> broken = bytes;
    // Drops the old trailer so that the bad offset takes its place as the last four bytes; the
    // entries themselves stay intact.
    broken.resize(broken.size() - 4);
    PutInt32(broken, bad);
    WriteBytes(path, broken);
    EXPECT_EQ(library->SelectLibrary(0), 0) << bad;
    EXPECT_EQ(library->IsLoaded(), 0);
    // The pointer was fetched before the failed loads, so this also pins that the list is emptied
    // in place and not replaced by a new one.
    EXPECT_EQ(toc->Count(), 0);
  }
  // A pack that cannot be opened leaves the previous table in place.
  WriteBytes(path, bytes);
  // The failed loads above emptied the table. It has to be filled again before the pack is
  // removed, or the count of 2 below would prove nothing.
  ASSERT_EQ(library->SelectLibrary(0), 1);
  fs::remove(path);
  EXPECT_EQ(library->SelectLibrary(0), 0);
  EXPECT_EQ(library->GetContents()->Count(), 2);
  // One slot is in use, so 1 and -1 are the nearest indices outside the range; both are refused.
  EXPECT_EQ(library->SelectLibrary(1), 0);
  EXPECT_EQ(library->SelectLibrary(-1), 0);
}

TEST_F(AlbumPackTest, ScanWalksRegularPacksOnlyInNameOrder) {
  const std::string root = folder.Path() + "album/";
  fs::create_directories(root + "b/inner");
  fs::create_directories(root + "a");
  // The packs are written out of order on purpose: the expected One, Two, Three follows from the
  // paths a/, b/inner/ and c.dat.bak, not from the order of creation.
  WritePackFile(SamplePack("Two", "ID000002"), root + "b/inner/two.dat");
  WritePackFile(SamplePack("One", "ID000001"), root + "a/one.dat");
  WritePackFile(SamplePack("Three", "ID000003"), root + "c.dat.bak");  // contains ".dat"
  // These two files each meet half of the condition: the first has the .dat name but no magic, the
  // second a valid start but no .dat in its name. Neither may take a slot.
  WriteBytes(root + "b/not-a-pack.dat", {1, 2, 3});
  WriteBytes(root + "b/readme.txt", PackBytes({"[NAME]txt"}));
  fs::create_directory_symlink(root, root + "b/loop");          // a loop is never entered
  fs::create_symlink(root + "a/one.dat", root + "b/link.dat");  // nor a link to a pack taken
  library->ScanLibraries(root);
  // The old entry must be gone afterwards, because the call replaces the contents of the vector
  // instead of appending.
  std::vector<std::string> names{"stale"};
  EXPECT_EQ(library->GetLibraryNames(&names), 3);
  EXPECT_EQ(names, (std::vector<std::string>{"One", "Two", "Three"}));
  EXPECT_EQ(library->GetSlot(1).folder, root + "b/inner/");
}

TEST_F(AlbumPackTest, LinksResolveToTheFirstLibraryOfTheirId) {
  const std::string root = folder.Path() + "album/";
  WritePackFile(SamplePack("First", "ABCD1234"), root + "1.dat");
  tvx::tools::s_Pack other = SamplePack("Second", "ABCD1234");
  // Both packs carry the same id, and 1.dat is scanned first. Taking items out of the second makes
  // the choice visible: a lookup that went to it would not find background 001.
  other.items.erase(other.items.begin(), other.items.begin() + 2);  // no first background
  WritePackFile(other, root + "2.dat");
  // A library with a three-letter id can make links but they cannot be followed. Cut eight
  // characters after the prefix, the id would read ABC\\mas, which matches none of the three
  // packs.
  WritePackFile(SamplePack("Short", "ABC"), root + "3.dat");
  library->ScanLibraries(root);
  ASSERT_EQ(library->GetCount(), 3);
  // Selects the third library first, so that the later check on the current name shows that
  // following a link switches the selection to the library that owns the item.
  ASSERT_EQ(library->SelectLibrary(2), 1);
  // The link is the prefix, the id, a backslash and the item name. The name starts with a
  // backslash of its own, which is why two stand in a row after the id.
  EXPECT_EQ(library->MakeLibLink("\\mask\\001.png"), "lib:\\ABC\\\\mask\\001.png");

  // The link names the full picture, yet the lookup answers with the entry of its preview copy.
  // LoadItemImage below takes the same kind of link and delivers the picture itself.
  s_TOCItem* preview = library->FindItemByLink("lib:\\ABCD1234\\\\background\\001.jpg");
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->name, "\\background\\001_i.jpg");
  EXPECT_EQ(library->GetCurrent().name, "First");
  // A link with an id that is not 8 characters is split at the fixed places anyway.
  EXPECT_EQ(library->FindItemByLink("lib:\\ABC\\\\mask\\001.png"), nullptr);
  // The id is complete but no item name follows, so there is nothing to look up. The two checks
  // after it use an id no library has.
  EXPECT_EQ(library->FindItemByLink("lib:\\ABCD1234\\"), nullptr);
  EXPECT_EQ(library->FindItemByLink("lib:\\NOTTHERE\\\\mask\\001.png"), nullptr);
  EXPECT_EQ(library->SelectLibraryById("NOTTHERE"), 0);

  CSurfaceData* full = nullptr;
  ASSERT_EQ(library->LoadItemImage("lib:\\ABCD1234\\\\background\\002.jpg", &full), 1);
  EXPECT_EQ(full->GetWidth(), 40);
  EXPECT_EQ(full->GetHeight(), 30);
  // The loaded surface belongs to the caller. The pointer is reset before the next load so that
  // the null check after the failure is not fooled by the old address.
  delete full;
  full = nullptr;
  EXPECT_EQ(library->LoadItemImage("lib:\\ABCD1234\\\\background\\009.jpg", &full), 0);
  EXPECT_EQ(full, nullptr);
}

TEST_F(AlbumPackTest, ItemLoadsIntoAContainerWithItsFullLink) {
  WritePackFile(SamplePack(), folder.Path() + "album/s.dat");
  library->ScanLibraries(folder.Path() + "album/");
  ASSERT_EQ(library->SelectLibrary(0), 1);
  album->NewAlbum(1000, 500, 0, 0, 0, 300, 1);
  s_TavrixPhotoAlbumObject* bg = project->currentPage->background;
  // Values left from an earlier mask; the load has to set both back to 0, or the new mask would be
  // drawn with the old filter and inversion.
  bg->mask->filter = 3;
  bg->mask->invert = 1;
  // The item passed in is the preview copy, but the link stored in the container names the full
  // item without _i, so that the full picture can be found from it later.
  ASSERT_EQ(library->LoadContainerFromItem(library->FindPreviewItem("\\mask\\001.png"), &bg->mask), 1);
  EXPECT_EQ(bg->mask->link, "lib:\\ABCD1234\\\\mask\\001.png");
  EXPECT_EQ(bg->mask->linked, 1);
  EXPECT_EQ(bg->mask->linkNew, 1);
  EXPECT_EQ(bg->mask->filter, 0);
  EXPECT_EQ(bg->mask->invert, 0);
  ASSERT_NE(bg->mask->previewSurface, nullptr);
  // A mask keeps one byte per pixel, taken from the alpha of the PNG, while the image container
  // loaded further down gets four.
  EXPECT_EQ(bg->mask->previewSurface->GetBytesPerPixel(), 1);
  EXPECT_EQ(bg->mask->previewSurface->GetWidth(), 5);  // the preview copy, at its stored size
  EXPECT_EQ(*bg->mask->previewSurface->GetPixelPtr8(2, 2), 66);  // the PNG's alpha
  EXPECT_EQ(*bg->mask->workSurface->GetPixelPtr8(4, 3), 66);

  ASSERT_EQ(library->LoadContainerFromItem(library->FindPreviewItem("\\background\\002.jpg"), &bg->image), 1);
  EXPECT_EQ(bg->image->previewSurface->GetBytesPerPixel(), 4);
  EXPECT_EQ(bg->image->link, "lib:\\ABCD1234\\\\background\\002.jpg");

  // Null arguments and an item whose bytes do not decode.
  EXPECT_EQ(library->LoadContainerFromItem(nullptr, &bg->image), 0);
  EXPECT_EQ(library->LoadContainerFromItem(library->FindItem("\\background.jpg"), nullptr), 0);
  // The range starts at 1024, where the header records are, so the eight bytes can be read but are
  // no picture.
  s_TOCItem garbage("\\x.png", 1024, 8, 0);
  EXPECT_EQ(library->LoadContainerFromItem(&garbage, &bg->image), 0);
  // The background picture had just been loaded into this container. A decode failure clears both
  // the preview and the link, so no old picture stays under a failed load.
  EXPECT_EQ(bg->image->previewSurface, nullptr);
  EXPECT_EQ(bg->image->link, "");
}

// Stands in for the list window and keeps what it receives. The thumbnail's middle pixel is stored
// by its first byte, which is blue, and a caption is joined with its index as in 001@0, so one
// comparison covers text and position.
struct RecordingSink : CAlbumLibraryListSink {
  void Clear() override {
    thumbnails.clear();
    captions.clear();
    ++clears;
  }
  void SetThumbnailSize(int side) override { size = side; }
  void AddThumbnail(const CSurfaceData& t) override {
    thumbnails.push_back({t.GetWidth(), t.GetHeight(), *t.GetPixelPtr(t.GetWidth() / 2, t.GetHeight() / 2)});
  }
  void AddItem(const std::string& caption, int index) override { captions.push_back(caption + "@" + std::to_string(index)); }
  struct Thumb {
    int w, h, centreBlue;
  };
  std::vector<Thumb> thumbnails;
  std::vector<std::string> captions;
  int size = 0;
  int clears = 0;
};

TEST_F(AlbumPackTest, InstallExtractsStripsAndListsAKind) {
  const std::string pack = WritePackFile(SamplePack("My Pack"), Work() + "my.dat");
  RecordingSink sink;
  // Without a loaded library the list is still cleared once, so entries of an earlier library
  // could not remain on screen.
  library->FillListView(&sink, 1);  // nothing loaded yet
  EXPECT_EQ(sink.clears, 1);
  EXPECT_TRUE(sink.captions.empty());

  ASSERT_EQ(library->InstallLibrary(pack.c_str()), 1);
  // The install folder is the pack's name in lower case; the pack file keeps its own name inside
  // it.
  const std::string installed = folder.Path() + "album/my pack/";
  EXPECT_EQ(ReadBytes(installed + "my.dat"), ReadBytes(pack));
  EXPECT_TRUE(fs::exists(installed + "background.jpg"));
  EXPECT_TRUE(fs::exists(installed + "mask.jpg"));
  EXPECT_FALSE(fs::exists(installed + "frame.jpg"));
  EXPECT_EQ(library->GetCount(), 1);
  // After an install the current library is the copy under album/, not the file it was installed
  // from.
  EXPECT_EQ(library->GetCurrent().path, installed + "my.dat");
  EXPECT_EQ(library->GetBackgroundCount(), 3);

  library->FillListView(&sink, 1);
  EXPECT_EQ(sink.size, 64);
  // Captions count from 1 with three digits, while the index passed along counts from 0.
  EXPECT_EQ(sink.captions, (std::vector<std::string>{"001@0", "002@1", "003@2"}));
  ASSERT_EQ(sink.thumbnails.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sink.thumbnails[i].w, 64);
    // The samples have blue values of 40, 80 and 120. The tolerance of 3 is there because the
    // strip is a JPEG, which does not keep exact values.
    EXPECT_NEAR(sink.thumbnails[i].centreBlue, 40 * (i + 1), 3) << i;
  }
  library->FillListView(&sink, 2);  // no cliparts
  EXPECT_TRUE(sink.captions.empty());
  library->FillListView(&sink, 0);
  EXPECT_TRUE(sink.captions.empty());

  // The library writes the version texts into the caller's buffers. The same pack is compared with
  // its installed copy, so both read 2.1; a pack with another id finds no match and gives 0.
  char before[256], after[256];
  EXPECT_EQ(library->FindInstalledVersion(pack.c_str(), before, after), 1);
  EXPECT_STREQ(before, "2.1");
  EXPECT_STREQ(after, "2.1");
  const std::string other = WritePackFile(SamplePack("Else", "OTHER001"), Work() + "else.dat");
  EXPECT_EQ(library->FindInstalledVersion(other.c_str(), before, after), 0);
}

TEST_F(AlbumPackTest, ListTakesNoMoreThanTheTableAndTheStripHold) {
  tvx::tools::s_Pack pack = SamplePack("Wide");
  // header[6] is the announced background count. The list must stop at the number of entries in
  // the contents table, however large the announced number is.
  pack.header[6].second = "500";  // more backgrounds announced than the pack has entries
  ASSERT_EQ(library->InstallLibrary(WritePackFile(pack, Work() + "wide.dat").c_str()), 1);
  RecordingSink sink;
  library->FillListView(&sink, 1);
  const size_t entries = pack.items.size();
  ASSERT_EQ(sink.captions.size(), entries);
  // The caption check assumes between 10 and 99 entries, as it puts a single zero before the
  // number: with 12 entries the last would be 012@11.
  EXPECT_EQ(sink.captions.back(), "0" + std::to_string(entries) + "@" + std::to_string(entries - 1));
  EXPECT_NEAR(sink.thumbnails[2].centreBlue, 120, 3);
  EXPECT_EQ(sink.thumbnails[3].centreBlue, 0);  // beyond the strip: blank
}

TEST_F(AlbumPackTest, InstallNamesOneFolderBelowAlbumAndFailsWholly) {
  struct Case {
    std::string name;
    std::string folderName;  // empty: refused
  };
  // Slashes, backslashes and control characters each become an underscore and letters are lowered,
  // so the name stays a single folder directly below album/. Names that are empty or just . or ..
  // would mean album/ itself or its parent and are refused.
  const Case cases[] = {{"../../Escape", ".._.._escape"}, {"a\\b\x01", "a_b_"}, {"..", ""}, {".", ""}, {"", ""}};
  int count = 0;
  for (const Case& c : cases) {
    // The counter makes an eight-character id such as N0000000 and advances only after a
    // successful install, so the installed packs have different ids.
    const std::string pack = WritePackFile(SamplePack(c.name, "N" + std::to_string(count) + "000000"), Work() + "n.dat");
    const int result = library->InstallLibrary(pack.c_str());
    EXPECT_EQ(result, c.folderName.empty() ? 0 : 1) << c.name;
    if (result) {
      EXPECT_TRUE(fs::is_regular_file(folder.Path() + "album/" + c.folderName + "/n.dat")) << c.name;
      ++count;
    }
    EXPECT_EQ(library->GetCount(), count);
  }
  EXPECT_FALSE(fs::exists(folder.Path() + "escape"));

  // A pack whose announced strip is missing takes no slot and writes nothing.
  tvx::tools::s_Pack noStrip = SamplePack("NoStrip", "NOSTRIP1");
  // The last item of the sample is a strip that its header announces, so removing it makes the
  // pack incomplete.
  noStrip.items.pop_back();
  EXPECT_EQ(library->InstallLibrary(WritePackFile(noStrip, Work() + "ns.dat").c_str()), 0);
  EXPECT_FALSE(fs::exists(folder.Path() + "album/nostrip"));
  EXPECT_EQ(library->GetCount(), count);

  // An install folder that is a link is not written through.
  fs::create_directories(folder.Path() + "elsewhere");
  fs::create_directory_symlink(folder.Path() + "elsewhere", folder.Path() + "album/linked");
  EXPECT_EQ(library->InstallLibrary(WritePackFile(SamplePack("Linked", "LINKED01"), Work() + "l.dat").c_str()), 0);
  EXPECT_TRUE(fs::is_empty(folder.Path() + "elsewhere"));

  // A failed reinstall keeps the installed pack.
  const std::string good = WritePackFile(SamplePack("Keep", "KEEP0001"), Work() + "keep.dat");
  ASSERT_EQ(library->InstallLibrary(good.c_str()), 1);
  // The installed bytes are read before the second attempt, which uses the same pack name and file
  // name and so aims at the very same target.
  const std::vector<uint8_t> kept = ReadBytes(folder.Path() + "album/keep/keep.dat");
  tvx::tools::s_Pack broken = SamplePack("Keep", "KEEP0001");
  broken.items.pop_back();
  EXPECT_EQ(library->InstallLibrary(WritePackFile(broken, Work() + "keep.dat").c_str()), 0);
  EXPECT_EQ(ReadBytes(folder.Path() + "album/keep/keep.dat"), kept);

  // Without album/ nothing can be installed.
  fs::remove_all(folder.Path() + "album");
  EXPECT_EQ(library->InstallLibrary(good.c_str()), 0);
}

// An install refused after the folder was made takes back every file it wrote: no pack copy is left
// for the next scan to register, no strip it extracted stays. Files that were there before stay.
TEST_F(AlbumPackTest, RefusedInstallLeavesNoPackForTheNextScan) {
  struct Case {
    // The folder on disk is the lower-case form of this name. The first case stops the install at
    // a strip, the second at the pack copy itself.
    const char* name;
    const char* blocked;  // a non-empty folder where the install wants to write a file
  } cases[] = {{"StripBlocked", "mask.jpg"}, {"PackBlocked", "packblocked.dat"}};
  const std::string root = folder.Path() + "album/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string lower = c.name;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const std::string installed = root + lower + "/";
    // A folder with something in it cannot be replaced by a file, which makes the write fail even
    // for a user whom permissions would not stop.
    fs::create_directories(installed + c.blocked + "/inside");
    WriteBytes(installed + "notes.txt", {'k', 'e', 'e', 'p'});
    const std::string pack = WritePackFile(SamplePack(c.name, "BLOCKED1"), Work() + lower + ".dat");
    EXPECT_EQ(library->InstallLibrary(pack.c_str()), 0);
    EXPECT_EQ(library->GetCount(), 0);
    // In the second case a folder of this name exists because the test made it, so only a regular
    // file counts as a pack left behind.
    EXPECT_FALSE(fs::exists(installed + lower + ".dat") && fs::is_regular_file(installed + lower + ".dat"));
    EXPECT_FALSE(fs::exists(installed + "background.jpg"));
    EXPECT_TRUE(fs::exists(installed + "notes.txt"));
    EXPECT_TRUE(fs::exists(installed + c.blocked + "/inside"));
  }
  // A fresh library object has no slots of its own, so its count after the scan depends only on
  // what is on disk.
  CTavrix_PhotoAlbumLibrary rescan(engine.get(), project);
  rescan.ScanLibraries(root);
  EXPECT_EQ(rescan.GetCount(), 0);
}

// A strip name that is a link to a set-id file elsewhere: the install replaces the link by a plain file
// with the usual permissions and leaves the file it pointed at as it was.
TEST_F(AlbumPackTest, InstallReplacesALinkedStripWithoutTakingItsMode) {
  const std::string outside = Work() + "tool";
  WriteBytes(outside, {'t', 'o', 'o', 'l'});
  // Mode 04755 is the set-user-ID bit with rwxr-xr-x. It differs from 0644 in several bits, so a
  // mode copied through the link would show.
  ASSERT_EQ(::chmod(outside.c_str(), 04755), 0);
  const std::string installed = folder.Path() + "album/linkedstrip/";
  fs::create_directories(installed);
  fs::create_symlink(outside, installed + "background.jpg");
  ASSERT_EQ(library->InstallLibrary(WritePackFile(SamplePack("LinkedStrip"), Work() + "ls.dat").c_str()), 1);
  // The word struct is required here, because the function stat hides the type of the same name.
  struct stat strip {}, kept {};
  // lstat looks at the name itself and does not follow a link, so a link still in place would fail
  // the regular file check.
  ASSERT_EQ(::lstat((installed + "background.jpg").c_str(), &strip), 0);
  EXPECT_TRUE(S_ISREG(strip.st_mode));
  // The mask 07777 covers the set-id and sticky bits besides the nine permission bits; 0777 would
  // miss a set-user-ID bit.
  EXPECT_EQ(strip.st_mode & 07777, mode_t(0644));
  ASSERT_EQ(::stat(outside.c_str(), &kept), 0);
  EXPECT_EQ(kept.st_mode & 07777, mode_t(04755));
  EXPECT_EQ(ReadBytes(outside), (std::vector<uint8_t>{'t', 'o', 'o', 'l'}));
}

TEST_F(AlbumPackTest, TheHundredAndFirstInstallIsRefused) {
  tvx::tools::s_Pack pack = SamplePack("Full", "FULL0001");
  pack.header[6].second = "0";
  pack.header[9].second = "0";
  const std::string path = WritePackFile(pack, Work() + "full.dat");
  // The same pack goes in each time, and each install still takes a slot of its own, although id
  // and folder repeat. That fills the table with one file.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(library->InstallLibrary(path.c_str()), 1) << i;
  // The refused install leaves the count at 100, and the list of names agrees with it.
  EXPECT_EQ(library->InstallLibrary(path.c_str()), 0);
  EXPECT_EQ(library->GetCount(), 100);
  std::vector<std::string> names;
  EXPECT_EQ(library->GetLibraryNames(&names), 100);
}

}  // namespace
