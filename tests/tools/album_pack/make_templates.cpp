// album_pack_templates: lays out the page and cover templates of our own content pack on a
// 2000 x 1000 spread (the size templates are stored at), saves them as template files into a
// folder laid out for album_pack (template/001.tmvp, templatecover/001.tmvp, ...) and draws their
// thumbnail strips (template.jpg, template_cover.jpg: a 128 x 128 square per template).
//   album_pack_templates <folder>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "album/album_object.h"
#include "album/photo_album.h"
#include "engine/tavrix_ozm.h"
#include "formats/file_format.h"
#include "platform/os/program_folder.h"
#include "surface/surface_data.h"

namespace {

constexpr int kSpreadWidth = 2000, kSpreadHeight = 1000;
constexpr int kThumb = 128;

struct Slot {
  int x, y, w, h;
};
using Layout = std::vector<Slot>;

// Page templates: one to six photos, landscape and portrait, with margins of 80 and full bleed.
const std::vector<Layout> kPageLayouts = {
    {{1000, 0, 1000, 1000}},                                                    // one, right page bleed
    {{1080, 200, 840, 600}},                                                    // one landscape, margins
    {{200, 80, 600, 840}},                                                      // one portrait, margins
    {{0, 0, 1000, 1000}, {1000, 0, 1000, 1000}},                                // two, bleed
    {{1080, 80, 400, 840}, {1520, 80, 400, 840}},                               // two portraits, margins
    {{80, 80, 840, 400}, {80, 520, 840, 400}},                                  // two landscapes, margins
    {{0, 0, 1000, 1000}, {1080, 80, 840, 400}, {1080, 520, 840, 400}},          // three, bleed and margins
    {{80, 250, 840, 500}, {1080, 80, 400, 840}, {1520, 80, 400, 840}},          // three, mixed
    {{1080, 80, 400, 400}, {1520, 80, 400, 400}, {1080, 520, 400, 400}, {1520, 520, 400, 400}},  // four
    {{0, 0, 1000, 500}, {0, 500, 1000, 500}, {1000, 0, 500, 1000}, {1500, 0, 500, 1000}},        // four, bleed
    {{80, 80, 840, 840}, {1080, 80, 400, 400}, {1520, 80, 400, 400}, {1080, 520, 400, 400},
     {1520, 520, 400, 400}},                                                    // five
    {{80, 80, 840, 400}, {80, 520, 410, 400}, {510, 520, 410, 400}, {1080, 80, 410, 400}, {1510, 80, 410, 400},
     {1080, 520, 840, 400}},                                                    // six
};

// Cover templates: the back cover on the left half, the front cover on the right.
const std::vector<Layout> kCoverLayouts = {
    {{1000, 0, 1000, 1000}},                       // front, bleed
    {{1100, 100, 800, 600}},                       // front with room for a title
    {{100, 100, 800, 800}, {1100, 100, 800, 800}}, // back and front
    {{0, 0, 2000, 1000}},                          // one photo around the whole cover
};

// The photo placeholders' colour: a light grey, so a layout shows before photos are dropped on it.
constexpr s_FilterColor kPlaceholder{200, 200, 200, 255};

void AddSlots(CTavrix_PhotoAlbum& album, const Layout& layout) {
  for (const Slot& s : layout) {
    album.GetObjects()->AddObject();
    s_TavrixPhotoAlbumObject* object = album.GetCurrentObjects()->GetTail()->item;
    for (s_TavrixPhotoAlbumContainer* c : {object->frame, object->mask, object->image, object->extra})
      if (c) c->ResetToRect(s.x, s.y, s.w, s.h);
    object->image->color = kPlaceholder;
    // A mask placeholder is read as grey values: black keeps the photo, white would hide it.
    object->mask->color = s_FilterColor{0, 0, 0, 0};
  }
}

bool SaveSurface(CSurfaceData* s, const std::string& path) {
  CFileFormat format;
  format.SetJpegQuality(90);
  if (format.Save(s, path.c_str()) == 1) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

void FillRect(CSurfaceData& s, int x0, int y0, int x1, int y1, uint8_t b, uint8_t g, uint8_t r) {
  for (int y = std::max(y0, 0); y < std::min(y1, s.GetHeight()); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, s.GetWidth()); ++x) {
      uint8_t* p = s.GetPixelPtr(x, y);
      p[0] = b, p[1] = g, p[2] = r, p[3] = 255;
    }
}

// One square of a strip: the spread in white on grey, its fold, and each photo as a grey box with a
// darker edge.
void DrawThumbnail(CSurfaceData& strip, int index, const Layout& layout) {
  const int left = index * kThumb, w = kThumb, h = kThumb * kSpreadHeight / kSpreadWidth;
  const int top = (kThumb - h) / 2;
  FillRect(strip, left, 0, left + kThumb, kThumb, 96, 96, 96);
  FillRect(strip, left, top, left + w, top + h, 255, 255, 255);
  auto sx = [&](int x) { return left + x * w / kSpreadWidth; };
  auto sy = [&](int y) { return top + y * h / kSpreadHeight; };
  for (const Slot& s : layout) {
    FillRect(strip, sx(s.x), sy(s.y), sx(s.x + s.w), sy(s.y + s.h), 70, 70, 70);
    FillRect(strip, sx(s.x) + 1, sy(s.y) + 1, sx(s.x + s.w) - 1, sy(s.y + s.h) - 1, 190, 175, 160);
  }
  FillRect(strip, left + w / 2, top, left + w / 2 + 1, top + h, 150, 150, 150);
}

bool MakeKind(CTavrix_PhotoAlbum& album, const std::string& root, const char* folder, const char* strip,
              const std::vector<Layout>& layouts, bool cover) {
  std::filesystem::create_directories(root + folder);
  CSurfaceData thumbs(kThumb * static_cast<int>(layouts.size()), kThumb, 4, 0);
  for (size_t i = 0; i < layouts.size(); ++i) {
    album.NewAlbum(kSpreadWidth / 2, kSpreadHeight, 0, 0, 0, 300, 1);
    if (cover) album.SelectCover();
    AddSlots(album, layouts[i]);
    char name[32];
    std::snprintf(name, sizeof name, "/%03zu.tmvp", i + 1);
    const std::string path = root + folder + name;
    if (album.SavePageTemplate(path.c_str()) != 1) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return false;
    }
    DrawThumbnail(thumbs, static_cast<int>(i), layouts[i]);
  }
  return SaveSurface(&thumbs, root + strip);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string root = std::string(argv[1]) + "/";
  std::filesystem::create_directories(root);
  // The engine's scratch files go into the output folder's own tmp/, removed at the end.
  const std::string scratch = root + "engine/";
  std::filesystem::create_directories(scratch);
  tvx::os::SetProgramFolder(scratch);
  RegisterAlbum();
  bool ok = false;
  {
    CTavrixOzm engine(s_TavrixFont{"Sans", 12, 0});
    CTavrix_PhotoAlbum& album = *engine.GetAlbum();
    ok = MakeKind(album, root, "template", "template.jpg", kPageLayouts, false) &&
         MakeKind(album, root, "templatecover", "template_cover.jpg", kCoverLayouts, true);
    album.Close();
  }
  std::filesystem::remove_all(scratch);
  return ok ? 0 : 1;
}
