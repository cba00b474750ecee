// Album files and page templates read back: round trips with the writer, the parsing rules, links
// resolved again or reported missing, templates from packs, and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "album/album_library.h"
#include "album/load_photo_album.h"
#include "album_pack_fixture.h"
#include "classi/loadsave/record_header.h"
#include "classi/loadsave/record_keys.h"
#include "filters/filtri.h"
#include "formats/io_manager.h"
#include "support/recording_ui.h"
#include "surface/surface_data.h"

namespace {

using tvx::test::AlbumPackTest;
using tvx::test::ReadBytes;
using tvx::test::WriteBytes;
namespace fs = std::filesystem;

// Lays out a record file in memory: the header made from the tag, copied by its fixed size so that
// zero bytes in it survive, then the records in order, each closed by a NUL. That NUL is what
// separates two records, so a record passed in must not contain one itself.
std::string FileBytes(const char* tag, const std::vector<std::string>& records) {
  const s_RecordFileHeader header(tag);
  std::string out(reinterpret_cast<const char*>(header.bytes), s_RecordFileHeader::kSize);
  for (const std::string& r : records) {
    out += r;
    out += '\0';
  }
  return out;
}

// Puts the inner records between PAGE BEGIN and PAGE END of a single page in a 400 by 200 project.
// A caller can therefore pass page records or a whole object block, but a project record such as
// the dpi would land in the wrong place and needs FileBytes directly.
std::string AlbumFile(const std::vector<std::string>& inner) {
  std::vector<std::string> records{"[PHOTOALBUM]", "[PHOTOALBUM PROJECT WIDTH] 400 ", "[PHOTOALBUM PROJECT HEIGHT] 200 ",
                                   "[PHOTOALBUM PAGES BEGIN]", "[PHOTOALBUM PAGE BEGIN]"};
  records.insert(records.end(), inner.begin(), inner.end());
  for (const char* tail : {"[PHOTOALBUM PAGE END]", "[PHOTOALBUM PAGES END]", "[END]"}) records.push_back(tail);
  return FileBytes(s_RecordFileHeader::kTagPhotoAlbum, records);
}

// The records of one object with one container of the given type, between the page's object block.
std::vector<std::string> ObjectWithContainer(const std::vector<std::string>& containerRecords, int type = 3) {
  // The TYPE record comes before the caller's records because it picks which container of the
  // object the later values go to. The tests below show 1 reaching the frame, 2 the mask and 3 the
  // image.
  std::vector<std::string> r{"[PHOTOALBUM PAGE OBJECTS BEGIN]", "[PHOTOALBUM OBJECTS BEGIN]",
                             "[PHOTOALBUM OBJECTS CONTAINERS BEGIN]", "[PHOTOALBUM CONTAINER BEGIN]",
                             "[PHOTOALBUM CONTAINER TYPE] " + std::to_string(type)};
  r.insert(r.end(), containerRecords.begin(), containerRecords.end());
  for (const char* tail : {"[PHOTOALBUM CONTAINER END]", "[PHOTOALBUM OBJECTS CONTAINERS END]", "[PHOTOALBUM OBJECTS END]",
                           "[PHOTOALBUM PAGE OBJECTS END]"})
    r.push_back(tail);
  return r;
}

// Adds to the pack fixture a way to load an album from text records and a builder for an album
// with many fields set away from their defaults.
class AlbumLoadTest : public AlbumPackTest {
 protected:
  // Goes through a real file, since Load takes a path. Each call overwrites the same in.tmva and
  // replaces the open album, so page, object and container pointers taken before the call must be
  // fetched again after it.
  int LoadText(const std::string& bytes, int32_t* missing = nullptr) {
    const std::string path = Work() + "in.tmva";
    WriteBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return album->Load(path.c_str(), missing);
  }
  // Dereferences the head of page 1's object list without a check, so the album must be open and
  // that page must hold at least one object.
  s_TavrixPhotoAlbumObject* FirstObject() { return PageAt(1)->objects->GetHead()->item; }

  // An album of two spreads and a cover, with objects whose containers carry a picture file, a
  // library item, a colour and a filter.
  void BuildAlbum(const std::string& picture) {
    // Two spreads give three pages, because the cover is a page of its own and comes last:
    // PageAt(1) and PageAt(2) are the spreads, PageAt(3) the cover.
    album->NewAlbum(1000, 500, 10, 5, 3, 240, 2);
    album->SetCoverSizes(1, 2, 3, 4, 5);
    // The brackets look like a record key. They must come back as part of the name and not start a
    // new record.
    PageAt(2)->name = "middle [2]";
    PageAt(2)->deleted = 1;
    Objects().AddObject();
    s_TavrixPhotoAlbumObject* o = project->selectedObject;
    // The leading blank is part of the name. The reader may drop just the one blank that separates
    // key and value, or this name would come back changed.
    o->name = " named";
    o->color = {1, 2, 3, 4};
    o->deleted = 1;
    ASSERT_EQ(LoadContainerImage(o->image, picture.c_str()), kSurfaceOk);
    o->image->angle = 12.3456789;
    o->image->scaleX = 1.25;
    o->image->uvs[2] = {0.5f, 0.25f};
    o->image->filterValues.Value[3] = -7;
    o->image->filterValues.Color[5] = {9, 8, 7, 6};
    // The initialiser starts with blue, as the pixel bytes do: the 50 here is byte 0 of the mask's
    // surface after the load. A COLOR record in a file runs the other way and starts with red.
    o->mask->color = {50, 100, 200, 255};
    o->mask->opacity = 40;
    Objects().AddObject();
    s_TavrixPhotoAlbumObject* second = project->selectedObject;
    // Needs a selected library that holds this item, so the caller scans and selects the sample
    // pack before calling BuildAlbum. A failed ASSERT here leaves this helper but not the test
    // that called it.
    s_TOCItem* item = library->FindPreviewItem("\\background\\002.jpg");
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(library->LoadContainerFromItem(item, &second->image), 1);
    // An empty base rectangle reads back as 1 x 1; the extra containers get a real one.
    for (int i = 1; i <= 3; ++i) {
      // The loop bound of 3 is the page count from NewAlbum above, cover included; a different
      // number of spreads there needs a different bound here.
      PageAt(i)->background->extra->ResetToRect(1, 2, 3, 4);
      for (auto* e = PageAt(i)->objects->GetHead(); e; e = e->next) e->item->extra->ResetToRect(1, 2, 3, 4);
    }
  }
};

// Saves a full album, loads it and saves it again. The single checks in the middle tell which part
// went wrong, while the byte comparison at the end also covers the fields that have no check of
// their own, such as the angle, the uvs and the filter values.
TEST_F(AlbumLoadTest, RoundTripWritesTheSameFileAgain) {
  WritePackFile(SamplePack(), folder.Path() + "album/s.dat");
  library->ScanLibraries(folder.Path() + "album/");
  ASSERT_EQ(library->SelectLibrary(0), 1);
  const std::string picture = Work() + "pic.png";
  WriteBytes(picture, tvx::test::EncodedPicture(Work(), "x.png", 30, 20, 10, 20, 30, 40));
  BuildAlbum(picture);
  const std::string first = folder.Path() + "a.tmva", second = folder.Path() + "b.tmva";
  ASSERT_EQ(album->Save(first.c_str(), nullptr), 1);
  library->SelectLibrary(-1);  // the link selects its library again

  // Starts at -1 so that the 0 expected below proves that Load wrote the count, and did not just
  // leave the variable alone.
  int32_t missing = -1;
  ASSERT_EQ(album->Load(first.c_str(), &missing), 1);
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(album->GetPageCount(), 3);
  EXPECT_EQ(project->cover.page, PageAt(3));
  // Loading makes the first page current, whatever page was current when the album was saved.
  EXPECT_EQ(project->currentPage, PageAt(1));
  EXPECT_EQ(PageAt(2)->name, "middle [2]");
  EXPECT_EQ(project->dpi, 240);
  EXPECT_EQ(project->cover.foldHeight, 5);
  s_TavrixPhotoAlbumObject* o = FirstObject();
  EXPECT_EQ(o->name, " named");
  ASSERT_NE(o->image->previewSurface, nullptr);
  // The picture was made with 10, 20, 30, 40 as its channel values, and the third byte of a pixel
  // is the 30. A container left with a plain colour surface would not show it.
  EXPECT_EQ(o->image->previewSurface->GetPixelPtr(0, 0)[2], 30);  // the picture file loaded again
  EXPECT_EQ(o->image->link, picture);
  s_TavrixPhotoAlbumObject* other = PageAt(1)->objects->GetTail()->item;
  // A library link names the library id first and the item path after it, which is how Load can
  // find and select the right library although none was selected.
  EXPECT_EQ(other->image->link, "lib:\\ABCD1234\\\\background\\002.jpg");
  EXPECT_EQ(other->image->previewSurface->GetWidth(), 8);
  EXPECT_EQ(o->mask->previewSurface->GetPixelPtr(5, 5)[0], 50);  // colour surfaces, B first
  ASSERT_NE(o->thumbnail, nullptr);

  ASSERT_EQ(album->Save(second.c_str(), nullptr), 1);
  const std::vector<uint8_t> a = ReadBytes(first), b = ReadBytes(second);
  EXPECT_EQ(b, a);
}

// Albums and page templates share the record format but carry different header tags, and each
// reader takes just its own. A wrong tag is refused without a message box; a file that cannot be
// opened does show one.
TEST_F(AlbumLoadTest, HeadersOfTheOtherKindAreRefused) {
  tvx::test::RecordingUi ui;
  // With zero spreads the album consists of the cover alone, so the template saved next comes from
  // the cover page.
  album->NewAlbum(100, 50, 0, 0, 0, 300, 0);
  const std::string tmvp = folder.Path() + "t.tmvp";
  ASSERT_EQ(album->SavePageTemplate(tmvp.c_str()), 1);
  EXPECT_EQ(album->Load(tmvp.c_str()), 0);
  // The refused load has still closed the album that was open, which is why a new one is made
  // below before the next save.
  EXPECT_FALSE(album->IsOpen());
  EXPECT_TRUE(ui.boxes.empty());

  album->NewAlbum(100, 50, 0, 0, 0, 300, 0);
  const std::string tmva = folder.Path() + "a.tmva";
  ASSERT_EQ(album->Save(tmva.c_str(), nullptr), 1);
  CTavrixPhotoOzmLoadSaveProject keys;
  CLoadPhotoAlbum reader(keys, project, library);
  // A pointer that is not null and must never be followed: the nullptr expected after the refusal
  // then proves that the reader clears the output itself.
  s_TavrixPhotoAlbumPage* page = reinterpret_cast<s_TavrixPhotoAlbumPage*>(1);
  const int64_t size = static_cast<int64_t>(fs::file_size(tmva));
  EXPECT_EQ(reader.LoadPageTemplateFromLib(tmva.c_str(), 0, size, &page), 0);
  EXPECT_EQ(page, nullptr);
  EXPECT_EQ(reader.LoadPageTemplateFromLib(tmvp.c_str(), 0, static_cast<int64_t>(fs::file_size(tmvp)), &page), 1);
  // A template that loads is appended to the open album's own page list, so the returned page
  // belongs to the project and the caller must not delete it.
  EXPECT_EQ(project->pages->GetTail()->item, page);
  EXPECT_EQ(project->cover.page, page);  // saved from the cover
  EXPECT_EQ(reader.LoadPageTemplateFromLib(tmvp.c_str(), 0, 9000, &page), 0);  // not inside its item
  EXPECT_TRUE(ui.boxes.empty());

  EXPECT_EQ(album->Load((folder.Path() + "none.tmva").c_str()), 0);
  // The box text is the path followed by the name of the reporting method. Being the sole entry,
  // it also confirms that the refusals above stayed silent.
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{folder.Path() + "none.tmva: CLoadPhotoAlbum::Load"}));
}

TEST_F(AlbumLoadTest, RecordValuesFollowTheParsingRules) {
  // The blank between key and value is optional, as the -12 shows. For a text value exactly one
  // blank is dropped: two before "two" leave one, and the inner and trailing blanks stay.
  ASSERT_EQ(LoadText(AlbumFile({"[PHOTOALBUM PAGE DELETED]-12", "[PHOTOALBUM PAGE NAME]  two  blanks [x] "})), 1);
  EXPECT_EQ(PageAt(1)->deleted, -12);
  EXPECT_EQ(PageAt(1)->name, " two  blanks [x] ");
  EXPECT_EQ(project->cover.page, nullptr);  // no ISCOVER 0
  struct Case {
    std::string record;
    int32_t expected;
  };
  // A number starts at the first digit or sign that begins one and ends at the first character
  // that cannot continue it: "1-2" gives 1 and "x-5y" gives -5. No digits give 0, and a value too
  // large for int32 stops at INT32_MAX instead of wrapping.
  const Case ints[] = {{"[PHOTOALBUM PAGE DELETED] 1-2", 1}, {"[PHOTOALBUM PAGE DELETED]", 0},
                       {"[PHOTOALBUM PAGE DELETED] 99999999999", INT32_MAX}, {"[PHOTOALBUM PAGE DELETED] x-5y", -5}};
  for (const Case& c : ints) {
    ASSERT_EQ(LoadText(AlbumFile({c.record})), 1) << c.record;
    EXPECT_EQ(PageAt(1)->deleted, c.expected) << c.record;
  }
  // The corners are given in the wrong order, 100 50 before 10 20. The reader sorts each axis, so
  // the container runs from 10, 20 to 100, 50 and measures 90 by 30.
  ASSERT_EQ(LoadText(AlbumFile(ObjectWithContainer({"[PHOTOALBUM CONTAINER DIMENSION] 100 50 10 20"}))), 1);
  const s_TavrixPhotoAlbumContainer* c = FirstObject()->image;
  EXPECT_EQ((std::vector<int>{c->dimension[0], c->dimension[1], c->dimension[2], c->dimension[3], c->width, c->height}),
            (std::vector<int>{10, 20, 100, 50, 90, 30}));
  // Edge values together in one container: an empty rectangle, a time beyond 32 bits, filter
  // colours with index 12 and then index 7, a coordinate of fifty nines and a record that belongs
  // to no album key used here. The load must still succeed and apply the good values.
  ASSERT_EQ(LoadText(AlbumFile(ObjectWithContainer({"[PHOTOALBUM CONTAINER DIMENSION] 0 0 0 0",
                                                    "[PHOTOALBUM CONTAINER TIMEFILE] 4294967295 4294967301 ",
                                                    "[PHOTOALBUM CONTAINER FILTERGPUCOLOR] 12 1 2 3 4",
                                                    "[PHOTOALBUM CONTAINER FILTERGPUCOLOR] 7 1 2 3 4",
                                                    "[PHOTOALBUM CONTAINER UVS] " + std::string(50, '9') + " 0.5",
                                                    "[PROJECT DIM] 5 5"}))),
            1);
  // Fetched again because the load replaced the album that the earlier pointer belonged to.
  c = FirstObject()->image;
  EXPECT_EQ(c->dimension[2], 1);
  EXPECT_EQ(c->dimension[3], 1);
  EXPECT_EQ(c->timeFile.low, 4294967295u);
  // 4294967301 is 2^32 + 5, so the unsigned value keeps its low 32 bits, 5. It wraps, unlike the
  // signed numbers above, which stop at their limit.
  EXPECT_EQ(c->timeFile.high, 5u);
  EXPECT_EQ(c->filterValues.Color[7].R, 1);
  EXPECT_EQ(c->filterValues.Color[7].A, 4);
  EXPECT_EQ(c->uvs[0].u, 0.0f);  // beyond a float: ignored
  // The two coordinates are judged one by one: the first is out of range and keeps its 0, yet the
  // second is still read from the same record.
  EXPECT_EQ(c->uvs[0].v, 0.5f);

  // Values with no object or container, and a container type outside 1..4, are ignored.
  ASSERT_EQ(LoadText(AlbumFile({"[PHOTOALBUM PAGE OBJECTS BEGIN]", "[PHOTOALBUM OBJECTS NAME] lost",
                                "[PHOTOALBUM OBJECTS CONTAINERS BEGIN]", "[PHOTOALBUM CONTAINER LINK] /x.png",
                                "[PHOTOALBUM OBJECTS CONTAINERS END]", "[PHOTOALBUM OBJECTS BEGIN]",
                                "[PHOTOALBUM OBJECTS CONTAINERS BEGIN]", "[PHOTOALBUM CONTAINER TYPE] 9",
                                "[PHOTOALBUM CONTAINER OPACITY] 3", "[PHOTOALBUM CONTAINER END]",
                                "[PHOTOALBUM OBJECTS CONTAINERS END]", "[PHOTOALBUM OBJECTS END]",
                                "[PHOTOALBUM OBJECTS END]", "[PHOTOALBUM PAGE OBJECTS END]"})),
            1);
  // One object, although the records also hold a name and a link outside an object and one OBJECTS
  // END too many. The stray name is dropped and not saved up for the next object, which keeps the
  // name it has when no NAME record sets one.
  ASSERT_EQ(PageAt(1)->objects->Count(), 1);
  EXPECT_EQ(FirstObject()->name, "OBJECTS");
  // The opacity of 3 followed a container type of 9. It must not fall through to one of the
  // object's four containers, so each still has 100.
  for (auto* cont : {FirstObject()->extra, FirstObject()->frame, FirstObject()->mask, FirstObject()->image})
    EXPECT_EQ(cont->opacity, 100);

  // dpi outside 1..65535 reads as 300.
  for (const char* dpi : {"0", "65536", "-4"}) {
    // Built with FileBytes because the dpi record has to stand before the pages. Width and height
    // are left out here, and the load succeeds without them.
    ASSERT_EQ(LoadText(FileBytes(s_RecordFileHeader::kTagPhotoAlbum,
                                 {"[PHOTOALBUM PROJECT DPI] " + std::string(dpi), "[PHOTOALBUM PAGES BEGIN]",
                                  "[PHOTOALBUM PAGE BEGIN]", "[PHOTOALBUM PAGE END]", "[PHOTOALBUM PAGES END]", "[END]"})),
              1);
    EXPECT_EQ(project->dpi, 300) << dpi;
  }
}

TEST_F(AlbumLoadTest, UnknownRecordsAreReportedOncePerLoop) {
  tvx::test::RecordingUi ui;
  ASSERT_EQ(LoadText(AlbumFile({"[PHOTOALBUM PAGE NAME] p", "[NOT A KEY] 1", "[NOR THIS]"})), 1);
  // The first unknown record gives two boxes, one naming the reading method and one naming the
  // record read just before it. The second unknown record in the same loop gives none, so a badly
  // damaged file cannot flood the user with messages.
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"[NOT A KEY] 1: CLoadPhotoAlbum::LoadPages",
                                                "[NOT A KEY] 1: [PHOTOALBUM PAGE NAME] p"}));
}

// A picture that cannot be found does not fail the load. It is counted in missing, the link text
// stays so that saving again does not lose it, and the container falls back to a surface of its
// colour.
TEST_F(AlbumLoadTest, MissingPicturesKeepTheirLinks) {
  const std::string gone = Work() + "gone.png";
  int32_t missing = 0;
  ASSERT_EQ(LoadText(AlbumFile(ObjectWithContainer({"[PHOTOALBUM CONTAINER COLOR] 1 2 3 255",
                                                    "[PHOTOALBUM CONTAINER LINK] " + gone,
                                                    "[PHOTOALBUM CONTAINER LINKED] 1"})),
                     &missing),
            1);
  s_TavrixPhotoAlbumContainer* c = FirstObject()->image;
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(c->link, gone);
  // The file says LINKED 1, but the flag reflects whether the picture was really loaded, so it
  // ends as 0.
  EXPECT_EQ(c->linked, 0);
  ASSERT_NE(c->previewSurface, nullptr);
  EXPECT_EQ(c->previewSurface->GetPixelPtr(0, 0)[2], 1);  // the colour surface, R

  // A folder in the place of a picture is not opened.
  fs::create_directories(Work() + "dir.png");
  ASSERT_EQ(LoadText(AlbumFile(ObjectWithContainer({"[PHOTOALBUM CONTAINER LINK] " + Work() + "dir.png"})), &missing), 1);
  // Still 1 and not 2: the count is set afresh by each load, not added to the value already in the
  // variable. The last load of this test, with no link at all, brings it back to 0.
  EXPECT_EQ(missing, 1);

  // A library that is not installed: link and colour surfaces stay.
  ASSERT_EQ(LoadText(AlbumFile(ObjectWithContainer({"[PHOTOALBUM CONTAINER COLOR] 9 9 9 9",
                                                    "[PHOTOALBUM CONTAINER LINK] lib:\\NOTHERE1\\\\frame\\001.png"})),
                     &missing),
            1);
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(FirstObject()->image->link, "lib:\\NOTHERE1\\\\frame\\001.png");
  EXPECT_EQ(FirstObject()->image->previewSurface->GetWidth(), 32);

  ASSERT_EQ(LoadText(AlbumFile(ObjectWithContainer({})), &missing), 1);
  EXPECT_EQ(missing, 0);
}

// A file stores the filter number and its values, not the filtered pixels, so the load has to run
// the filter again. A stored value outside the filter's range is clamped first: 900 becomes 500.
TEST_F(AlbumLoadTest, StoredFilterIsRunAgainWithinItsSliders) {
  const std::string picture = Work() + "pic.png";
  WriteBytes(picture, tvx::test::EncodedPicture(Work(), "x.png", 16, 8, 60, 120, 180));
  ASSERT_EQ(LoadText(AlbumFile(ObjectWithContainer({"[PHOTOALBUM CONTAINER LINK] " + picture,
                                                    "[PHOTOALBUM CONTAINER FILTER] 27",
                                                    "[PHOTOALBUM CONTAINER FILTERGPUREG] 900 0 0 0 0 0 0 0",
                                                    "[PHOTOALBUM CONTAINER INVERT] 1"}))),
            1);
  s_TavrixPhotoAlbumContainer* c = FirstObject()->image;
  EXPECT_EQ(c->filter, 27);
  EXPECT_EQ(c->invert, 1);
  EXPECT_EQ(c->filterValues.Value[0], 500);
  ASSERT_NE(c->filtri, nullptr);
  // The preview is the working copy through the filter at the clamped value.
  CFiltri runner;
  // A copy, because Apply takes a pointer that is not const and the container's own values should
  // stay as the load left them.
  s_FiltriValues values = c->filterValues;
  CSurfaceData* work = c->workSurface;
  CSurfaceData* expected = new CSurfaceData(work->GetWidth(), work->GetHeight(), 4, 0);
  runner.Apply(27, &work, &expected, &values, 0);
  for (int x = 0; x < work->GetWidth(); ++x)
    EXPECT_EQ(std::memcmp(c->previewSurface->GetPixelPtr(x, 3), expected->GetPixelPtr(x, 3), 4), 0) << x;
  // Guards the comparison above: if the filter changed nothing, preview and expected picture would
  // agree even when it had not been run. Three bytes are compared, leaving out alpha.
  EXPECT_NE(std::memcmp(c->previewSurface->GetPixelPtr(0, 0), work->GetPixelPtr(0, 0), 3), 0);
  delete expected;
}

TEST_F(AlbumLoadTest, TruncatedFilesLeaveNoAlbumOpen) {
  WritePackFile(SamplePack(), folder.Path() + "album/s.dat");
  library->ScanLibraries(folder.Path() + "album/");
  library->SelectLibrary(0);
  const std::string picture = Work() + "pic.png";
  WriteBytes(picture, tvx::test::EncodedPicture(Work(), "x.png", 30, 20, 10, 20, 30, 40));
  BuildAlbum(picture);
  const std::string path = folder.Path() + "a.tmva";
  ASSERT_EQ(album->Save(path.c_str(), nullptr), 1);
  const std::vector<uint8_t> whole = ReadBytes(path);
  // Cut inside the header, the pages, a page, the objects and a container, and before "[END]".
  for (size_t cut : {size_t(100), size_t(8300), whole.size() / 3, whole.size() / 2, whole.size() - 8}) {
    // The last cut drops 8 bytes. "[END]" with its NUL takes 6 of them, so the record before it
    // loses its end as well.
    WriteBytes(Work() + "cut.tmva", std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)));
    EXPECT_EQ(album->Load((Work() + "cut.tmva").c_str()), 0) << cut;
    EXPECT_FALSE(album->IsOpen()) << cut;
    // The project outlives the failed load, so its cover pointer must not keep pointing at a page
    // that went away with the album.
    EXPECT_EQ(project->cover.page, nullptr);
  }
}

TEST_F(AlbumLoadTest, TemplatesFromAPackScaleOntoTheSpread) {
  // A template saved from a cover spread with one object, stored in a pack.
  album->NewAlbum(1000, 1000, 0, 0, 0, 300, 0);
  Objects().AddObject();
  project->selectedObject->name = "in template";
  const std::string tmvp = Work() + "t.tmvp";
  ASSERT_EQ(album->SavePageTemplate(tmvp.c_str()), 1);
  tvx::tools::s_Pack pack = SamplePack();
  pack.header[10].second = "1";
  pack.items.push_back({"\\template\\001.tmvp", ReadBytes(tmvp)});
  std::vector<uint8_t> cut = ReadBytes(tmvp);
  // Ten bytes short, the second template loses its final "[END]" record and must be refused,
  // though its header and most of its records are intact.
  cut.resize(cut.size() - 10);
  pack.items.push_back({"\\template\\002.tmvp", cut});
  pack.items.push_back({"\\template.jpg", Strip(1, 128)});
  WritePackFile(pack, folder.Path() + "album/t.dat");
  library->ScanLibraries(folder.Path() + "album/");
  ASSERT_EQ(library->SelectLibrary(0), 1);

  struct Case {
    int w, h;
    float scale;
  };
  // The template's own spread is 2000 x 1000, and the scale is the smaller of the two side ratios.
  // For 4000 x 1500 these are 2 and 1.5, so the height decides; for 3000 x 2500 they are 1.5 and
  // 2.5, so the width does.
  for (const Case& c : {Case{2000, 1500, 1.5f}, Case{1500, 2500, 1.5f}}) {  // spreads 4000 x 1500, 3000 x 2500
    album->NewAlbum(c.w, c.h, 0, 0, 0, 300, 0);
    s_TavrixPhotoAlbumPage* page = nullptr;
    EXPECT_EQ(library->LoadTemplate("\\template\\001.tmvp", &page), c.scale);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objects->GetHead()->item->name, "in template");
    EXPECT_EQ(project->pages->GetTail()->item, page);
    EXPECT_EQ(project->cover.page, page);
  }
  const int before = album->GetPageCount();
  s_TavrixPhotoAlbumPage* page = nullptr;
  EXPECT_EQ(library->LoadTemplate("\\template\\002.tmvp", &page), 0.0f);
  EXPECT_EQ(page, nullptr);
  // Pages are added to the album as they are read, so a template that fails halfway must take its
  // page out again; the count shows that nothing was left behind.
  EXPECT_EQ(album->GetPageCount(), before);
  EXPECT_EQ(library->LoadTemplate("\\template\\003.tmvp", &page), 0.0f);
  album->Close();
  EXPECT_EQ(library->LoadTemplate("\\template\\001.tmvp", &page), 0.0f);  // no current spread
}

}  // namespace

namespace {

// Counts the reads of container pictures, reading through the usual reader.
int g_reads = 0;
// Set by ReaderInForce to the reader it displaced. CountingReader calls through it, so it may be
// put in force just through that type.
ContainerPictureReader g_usualReader = nullptr;
int CountingReader(CSurfaceData*& out, const char* path) {
  ++g_reads;
  return g_usualReader(out, path);
}

// A reader that finds no memory, as the allocator or a picture buffer reports it.
int OutOfMemoryReader(CSurfaceData*&, const char*) { throw std::bad_alloc(); }
// An int is not a std::exception, so a handler for std::bad_alloc alone would let it pass. Load
// has to turn both into the same result.
int NoStorageReader(CSurfaceData*&, const char*) { throw 1; }

// Puts a picture reader in force for the lifetime of the object.
struct ReaderInForce {
  // Two of these must not be alive at once: the inner one would overwrite g_usualReader with the
  // outer one's reader, and a nested CountingReader would end up calling itself.
  explicit ReaderInForce(ContainerPictureReader reader) { g_usualReader = SetContainerPictureReader(reader); }
  ~ReaderInForce() { SetContainerPictureReader(g_usualReader); }
};

// The records of one object whose containers (type, link) link pictures.
std::vector<std::string> LinkingObject(const std::vector<std::pair<int, std::string>>& links) {
  // Unlike ObjectWithContainer, this leaves out the PAGE OBJECTS records, so a caller can join
  // several objects and wrap them in one block.
  std::vector<std::string> r{"[PHOTOALBUM OBJECTS BEGIN]", "[PHOTOALBUM OBJECTS CONTAINERS BEGIN]"};
  for (const auto& [type, link] : links)
    for (const std::string& record : {std::string("[PHOTOALBUM CONTAINER BEGIN]"),
                                      "[PHOTOALBUM CONTAINER TYPE] " + std::to_string(type),
                                      "[PHOTOALBUM CONTAINER LINK] " + link, std::string("[PHOTOALBUM CONTAINER END]")})
      r.push_back(record);
  r.push_back("[PHOTOALBUM OBJECTS CONTAINERS END]");
  r.push_back("[PHOTOALBUM OBJECTS END]");
  return r;
}

// Copies row by row, taking just the bytes of the pixels. The size of the surface is not part of
// the result.
std::vector<uint8_t> Pixels(const CSurfaceData& s) {
  std::vector<uint8_t> out;
  for (int y = 0; y < s.GetHeight(); ++y) {
    const uint8_t* row = s.GetRowPtr(y);
    out.insert(out.end(), row, row + s.GetWidth() * s.GetBytesPerPixel());
  }
  return out;
}

}  // namespace

// Many containers linking one file: the file is decoded once for the whole load, and every container
// holds what loading the file into it alone gives (the photo as read, the mask as its alpha).
TEST_F(AlbumLoadTest, EachLinkedFileIsDecodedOncePerLoad) {
  const std::string photo = Work() + "photo.png", other = Work() + "other.png";
  WriteBytes(photo, tvx::test::EncodedPicture(Work(), "x.png", 30, 20, 10, 20, 30, 90));
  WriteBytes(other, tvx::test::EncodedPicture(Work(), "y.png", 12, 12, 200, 100, 0));
  std::vector<std::string> objects{"[PHOTOALBUM PAGE OBJECTS BEGIN]"};
  for (int i = 0; i < 12; ++i) {
    // The frame links the other file when i is 0, 4 or 8 and the photo otherwise, so 36 containers
    // share two files.
    const std::vector<std::string> o = LinkingObject({{3, photo}, {2, photo}, {1, i % 4 ? photo : other}});
    objects.insert(objects.end(), o.begin(), o.end());
  }
  objects.push_back("[PHOTOALBUM PAGE OBJECTS END]");
  ReaderInForce counting(&CountingReader);
  g_reads = 0;
  int32_t missing = -1;
  ASSERT_EQ(LoadText(AlbumFile(objects), &missing), 1);
  EXPECT_EQ(g_reads, 2);
  EXPECT_EQ(missing, 0);

  // These are loaded after the read count has been checked, so reads made for them cannot disturb
  // it.
  s_TavrixPhotoAlbumContainer image(3, 4), mask(2, 1), frame(1, 4);
  ASSERT_EQ(LoadContainerImage(&image, photo.c_str()), 1);
  ASSERT_EQ(LoadContainerImage(&mask, photo.c_str()), 1);
  ASSERT_EQ(LoadContainerImage(&frame, other.c_str()), 1);
  EXPECT_EQ(*mask.previewSurface->GetPixelPtr8(3, 3), 90);
  ASSERT_EQ(PageAt(1)->objects->Count(), 12);
  int i = 0;
  for (auto* e = PageAt(1)->objects->GetHead(); e; e = e->next, ++i) {
    SCOPED_TRACE(i);
    const s_TavrixPhotoAlbumObject& o = *e->item;
    const s_TavrixPhotoAlbumContainer& expectedFrame = i % 4 ? image : frame;
    using Pair = std::pair<const s_TavrixPhotoAlbumContainer*, const s_TavrixPhotoAlbumContainer*>;
    for (const auto& [loaded, expected] : {Pair{o.image, &image}, Pair{o.mask, &mask}, Pair{o.frame, &expectedFrame}}) {
      ASSERT_NE(loaded->previewSurface, nullptr);
      EXPECT_EQ(Pixels(*loaded->previewSurface), Pixels(*expected->previewSurface));
      EXPECT_EQ(Pixels(*loaded->workSurface), Pixels(*expected->workSurface));
      EXPECT_NE(loaded->previewSurface, expected->previewSurface);
      EXPECT_EQ(loaded->link, expected->link);
      EXPECT_EQ(loaded->linked, 1);
      // A container filled from an already decoded picture must also get the time of the linked
      // file, not just the pixels.
      EXPECT_EQ(loaded->timeFile.low, expected->timeFile.low);
      EXPECT_EQ(loaded->timeFile.high, expected->timeFile.high);
    }
  }
  // The next load reads the files again.
  g_reads = 0;
  ASSERT_EQ(LoadText(AlbumFile(objects)), 1);
  // Two again, not zero: decoded pictures are kept for one load, so a file changed between two
  // loads is seen.
  EXPECT_EQ(g_reads, 2);
  // A load keeps no more pictures than its budget: with room for one, each change between the two
  // files reads again (the other file at objects 0, 4 and 8, the photo after each).
  const int64_t budget = CLoadPhotoAlbum::PictureBudget;
  CLoadPhotoAlbum::PictureBudget = 1;
  g_reads = 0;
  ASSERT_EQ(LoadText(AlbumFile(objects)), 1);
  CLoadPhotoAlbum::PictureBudget = budget;
  // Object 0 reads the photo and the other file, object 1 the photo again: 3. Object 4 reads the
  // other file and object 5 the photo: 5. Objects 8 and 9 do the same: 7.
  EXPECT_EQ(g_reads, 7);
  EXPECT_EQ(Pixels(*FirstObject()->mask->previewSurface), Pixels(*mask.previewSurface));
}

// Memory running out while an album is read ends the load, not the program: the no-memory code,
// the out-of-memory message, no album open (the one before was closed first); the command answers
// the same.
TEST_F(AlbumLoadTest, RunningOutOfMemoryLeavesTheAlbumClosed) {
  const std::string photo = Work() + "photo.png";
  WriteBytes(photo, tvx::test::EncodedPicture(Work(), "x.png", 8, 8, 1, 2, 3));
  std::vector<std::string> objects{"[PHOTOALBUM PAGE OBJECTS BEGIN]"};
  const std::vector<std::string> o = LinkingObject({{3, photo}});
  objects.insert(objects.end(), o.begin(), o.end());
  objects.push_back("[PHOTOALBUM PAGE OBJECTS END]");
  const std::string path = Work() + "big.tmva";
  const std::string bytes = AlbumFile(objects);
  WriteBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  for (ContainerPictureReader reader : {&OutOfMemoryReader, &NoStorageReader}) {
    // An album is opened first so that the closed state checked after the failed load really is
    // the work of that load.
    album->NewAlbum(100, 50, 0, 0, 0, 300, 1);
    tvx::test::RecordingUi ui;
    ReaderInForce failing(reader);
    EXPECT_EQ(album->Load(path.c_str()), kSurfaceNoMemory);
    EXPECT_FALSE(album->IsOpen());
    EXPECT_EQ(project->cover.page, nullptr);
    // Checked before the command below runs, since the recorder is still alive then and would
    // collect that load's message too.
    EXPECT_EQ(ui.boxes, (std::vector<std::string>{"WARNING: OUT OF MEMORY"}));

    album->NewAlbum(100, 50, 0, 0, 0, 300, 1);
    // Send takes pointers to data that is not const, so the path goes into a buffer of its own,
    // with the NUL that a C string needs.
    std::vector<char> text(path.begin(), path.end());
    text.push_back('\0');
    CommandResult cell = Send(227, {text.data()});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(cell), kSurfaceNoMemory);
    EXPECT_FALSE(engine->IsAlbumOpen());
  }
  // A null reader stands for the usual one. The same file now loads, so the earlier failures came
  // from the readers and left nothing behind that blocks a later load.
  ReaderInForce usual(nullptr);
  EXPECT_EQ(album->Load(path.c_str()), 1);
}

// A frame whose points lie at the ends of int32 (as a file may give them): a click inside the
// outline selects the object, as the exact cross products say.
TEST_F(AlbumLoadTest, FarFramePointsFromAFileStillHitTest) {
  const std::string lo = "-2147483648", hi = "2147483647";
  // The frame is a square over the whole int32 range. One side is 4294967295 long, too much for
  // int32, and a product of two such lengths is about 1.8e19, beyond int64 as well, so a hit test
  // in plain integers would get the wrong sign.
  ASSERT_EQ(LoadText(AlbumFile(ObjectWithContainer(
                {"[PHOTOALBUM CONTAINER POINTS] " + lo + " " + lo + " " + hi + " " + lo + " " + hi + " " + hi + " " +
                 lo + " " + hi}, 1))),
            1);
  s_TavrixPhotoAlbumObject* far = FirstObject();
  ASSERT_EQ(far->frame->points[2].x, INT32_MAX);
  struct Case {
    int32_t x, y;
  } cases[] = {{1000, -1000}, {INT32_MAX - 5, 0}, {INT32_MIN + 1, INT32_MIN + 1}, {0, 0}};
  for (Case c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    // Cleared before each click, or the selection from the case before would make this one pass.
    project->selectedObject = nullptr;
    Send(263, {&c.x, &c.y});
    EXPECT_EQ(project->selectedObject, far);
  }
}
