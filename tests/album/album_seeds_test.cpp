// Our own content pack in content/album/ reads whole, and the album fuzz targets' seeds are the files
// our writers make (with TVX_WRITE_SEEDS=1 in the environment they are written instead).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "album_pack_fixture.h"
#include "surface/surface_data.h"

namespace {

using tvx::test::AlbumPackTest;
using tvx::test::ReadBytes;
using tvx::test::WriteBytes;

void Seed(const std::string& target, const std::string& name, const std::vector<uint8_t>& made) {
  const std::string dir = std::string(TVX_SOURCE_DIR) + "/tests/fuzz/seeds/" + target;
  if (std::getenv("TVX_WRITE_SEEDS")) {
    std::filesystem::create_directories(dir);
    WriteBytes(dir + "/" + name, made);
  }
  EXPECT_EQ(ReadBytes(dir + "/" + name), made) << target << "/" << name;
}

TEST_F(AlbumPackTest, OurContentPackReadsWhole) {
  library->ScanLibraries(std::string(TVX_SOURCE_DIR) + "/content/album");
  ASSERT_EQ(library->GetCount(), 1);
  ASSERT_EQ(library->SelectLibrary(0), 1);
  EXPECT_EQ(library->GetCurrent().name, "Basic");
  EXPECT_EQ(library->GetCurrent().libraryId, "TVXBAS01");
  album->NewAlbum(1000, 500, 0, 0, 0, 300, 1);
  s_TavrixPhotoAlbumObject* bg = project->currentPage->background;
  for (int kind = 1; kind <= 4; ++kind) {
    const int count = kind == 1 ? library->GetBackgroundCount() : kind == 2 ? library->GetClipartCount()
                      : kind == 3 ? library->GetFrameCount() : library->GetMaskCount();
    EXPECT_EQ(count, 3) << kind;
    for (int n = 1; n <= count; ++n) {
      const std::string name = AlbumLibraryItemName(kind, n);
      ASSERT_NE(library->FindItem(name), nullptr) << name;
      s_TavrixPhotoAlbumContainer** target = kind == 4 ? &bg->mask : kind == 3 ? &bg->frame : &bg->image;
      EXPECT_EQ(library->LoadContainerFromItem(library->FindPreviewItem(name), target), 1) << name;
      CSurfaceData* full = nullptr;
      EXPECT_EQ(library->LoadItemImage(library->MakeLibLink(name), &full), 1) << name;
      delete full;
    }
  }
}

// The pack's masks keep the photo inside their shape: clear (0) in the middle, where the photo
// shows, opaque (255) in the corners, where the page shows instead.
TEST_F(AlbumPackTest, OurContentPacksMasksKeepThePhotoInTheirMiddle) {
  library->ScanLibraries(std::string(TVX_SOURCE_DIR) + "/content/album");
  ASSERT_EQ(library->SelectLibrary(0), 1);
  album->NewAlbum(1000, 500, 0, 0, 0, 300, 1);
  s_TavrixPhotoAlbumObject* bg = project->currentPage->background;
  for (int n = 1; n <= library->GetMaskCount(); ++n) {
    const std::string name = AlbumLibraryItemName(4, n);
    SCOPED_TRACE(name);
    ASSERT_EQ(library->LoadContainerFromItem(library->FindPreviewItem(name), &bg->mask), 1);
    const CSurfaceData* mask = bg->mask->previewSurface;
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->GetBytesPerPixel(), 1);
    const int w = mask->GetWidth(), h = mask->GetHeight();
    EXPECT_LE(*mask->GetPixelPtr8(w / 2, h / 2), 8);
    for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
      EXPECT_GE(*mask->GetPixelPtr8(x, y), 247) << x << ", " << y;
  }
}

// The side list's thumbnails of a kind, as the album panel receives them.
class CountingSink : public CAlbumLibraryListSink {
 public:
  void Clear() override { thumbnails = items = 0; }
  void SetThumbnailSize(int s) override { side = s; }
  void AddThumbnail(const CSurfaceData&) override { ++thumbnails; }
  void AddItem(const std::string&, int) override { ++items; }
  int side = 0, thumbnails = 0, items = 0;
};

// The page and cover templates of our pack: listed with their thumbnails, and each one reads as a
// spread of one to six photo placeholders; a cover template becomes the cover.
TEST_F(AlbumPackTest, OurContentPackHasPageAndCoverTemplatesThatLoad) {
  library->ScanLibraries(std::string(TVX_SOURCE_DIR) + "/content/album");
  ASSERT_EQ(library->SelectLibrary(0), 1);
  EXPECT_GE(library->GetTemplateCount(), 12);
  EXPECT_GE(library->GetCoverTemplateCount(), 4);
  for (int kind : {5, 6}) {
    const int count = kind == 5 ? library->GetTemplateCount() : library->GetCoverTemplateCount();
    CountingSink sink;
    library->FillListView(&sink, kind);
    EXPECT_EQ(sink.side, 128) << kind;
    EXPECT_EQ(sink.thumbnails, count) << kind;
    EXPECT_EQ(sink.items, count) << kind;
    std::set<size_t> objectCounts;
    for (int n = 1; n <= count; ++n) {
      SCOPED_TRACE(AlbumLibraryItemName(kind, n));
      album->NewAlbum(1000, 1000, 0, 0, 0, 300, 1);
      s_TavrixPhotoAlbumPage* page = nullptr;
      EXPECT_GT(library->LoadTemplate(AlbumLibraryItemName(kind, n), &page), 0.0f);
      ASSERT_NE(page, nullptr);
      const int objects = page->objects->Count();
      EXPECT_GE(objects, 1);
      EXPECT_LE(objects, 6);
      objectCounts.insert(size_t(objects));
      EXPECT_EQ(project->cover.page == page, kind == 6);
      for (auto* e = page->objects->GetHead(); e; e = e->next) {
        const s_TavrixPhotoAlbumContainer& image = *e->item->image;
        EXPECT_GT(image.width, 0);
        EXPECT_GT(image.height, 0);
        EXPECT_LE(image.dimension[2], 2000);
        EXPECT_LE(image.dimension[3], 1000);
      }
    }
    if (kind == 5) EXPECT_EQ(objectCounts, (std::set<size_t>{1, 2, 3, 4, 5, 6}));
  }
}

TEST_F(AlbumPackTest, FuzzSeedsMatchWhatTheWritersMake) {
  // An album with a library link, a file link and a cover, and a page template.
  tvx::tools::s_Pack pack = SamplePack("Seeds", "SEEDS001");
  library->ScanLibraries(WritePackFile(pack, folder.Path() + "album/s.dat").substr(0, folder.Path().size() + 6));
  ASSERT_EQ(library->SelectLibrary(0), 1);
  album->NewAlbum(200, 100, 4, 0, 0, 300, 1);
  CTavrix_PhotoAlbumObject& objects = Objects();
  objects.AddObject();
  s_TavrixPhotoAlbumObject* o = project->selectedObject;
  ASSERT_EQ(library->LoadContainerFromItem(library->FindPreviewItem("\\mask\\001.png"), &o->mask), 1);
  o->image->link = "/no/such/picture.png";
  o->name = "object [1]";
  int n = 0;  // fixed ids, so the seeds do not change from run to run
  auto fix = [&](s_TavrixPhotoAlbumObject* object) {
    object->id = "seed" + std::to_string(n++);
    for (auto* c : {object->extra, object->frame, object->mask, object->image}) {
      c->id = object->id + std::to_string(c->type);
      c->parentId = object->id;
    }
  };
  for (auto* e = project->pages->GetHead(); e; e = e->next) {
    fix(e->item->background);
    for (auto* obj = e->item->objects->GetHead(); obj; obj = obj->next) fix(obj->item);
  }
  const std::string albumPath = Work() + "seed.tmva", templatePath = Work() + "seed.tmvp";
  ASSERT_EQ(album->Save(albumPath.c_str(), nullptr), 1);
  ASSERT_EQ(album->SavePageTemplate(templatePath.c_str()), 1);
  Seed("album", "album", ReadBytes(albumPath));
  Seed("album", "template", ReadBytes(templatePath));
  pack.header[10].second = "1";
  pack.items.push_back({"\\template\\001.tmvp", ReadBytes(templatePath)});
  Seed("albumpack", "pack", tvx::tools::BuildPack(pack));
}

}  // namespace
