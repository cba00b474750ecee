// Packs made in code for the library and reader tests: encoded pictures, a pack with every kind, and
// a temporary program folder with album/.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "album/album_library.h"
#include "album_fixture.h"
#include "formats/file_format.h"
#include "surface/surface_data.h"
#include "tools/album_pack/pack_writer.h"

namespace tvx::test {

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A w x h picture of one colour (B, G, R, A) encoded as the extension of `name` says.
inline std::vector<uint8_t> EncodedPicture(const std::string& folder, const std::string& name, int w, int h,
                                           uint8_t b, uint8_t g, uint8_t r, uint8_t a = 255) {
  CSurfaceData* s = new CSurfaceData(w, h, 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = s->GetPixelPtr(x, y);
      p[0] = b;
      p[1] = g;
      p[2] = r;
      p[3] = a;
    }
  const std::string path = folder + name;
  CFileFormat format;
  format.SetJpegQuality(90);  // the same bytes whatever ran before
  format.Save(s, path.c_str());
  delete s;
  return ReadBytes(path);
}

class AlbumPackTest : public AlbumTest {
 protected:
  AlbumPackTest() {
    library = engine->GetAlbumLibrary();
    std::filesystem::create_directories(folder.Path() + "album");
    std::filesystem::create_directories(folder.Path() + "work");
  }

  std::string Work() const { return folder.Path() + "work/"; }

  // A pack with 3 backgrounds (red, green, blue), 1 mask (PNG, alpha 77) and their previews and
  // strips; the strip's thumbnail i has the grey value 40 (i + 1).
  tools::s_Pack SamplePack(const std::string& name = "Sample", const std::string& id = "ABCD1234") {
    tools::s_Pack pack;
    pack.libraryId = id;
    const int32_t counts[6] = {3, 0, 0, 1, 0, 0};
    pack.header = tools::PackHeader(name, id, "2.1", "me", "free", false, counts);
    const uint8_t colours[3][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}};
    for (int i = 0; i < 3; ++i) {
      const std::string n = AlbumLibraryItemName(1, i + 1);
      pack.items.push_back({n, EncodedPicture(Work(), "b.jpg", 40, 30, colours[i][0], colours[i][1], colours[i][2])});
      pack.items.push_back({n.substr(0, n.size() - 4) + "_i.jpg",
                            EncodedPicture(Work(), "p.jpg", 8, 6, colours[i][0], colours[i][1], colours[i][2])});
    }
    pack.items.push_back({"\\mask\\001.png", EncodedPicture(Work(), "m.png", 20, 10, 0, 0, 0, 77)});
    pack.items.push_back({"\\mask\\001_i.png", EncodedPicture(Work(), "m.png", 5, 4, 0, 0, 0, 66)});
    pack.items.push_back({"\\background.jpg", Strip(3, 64)});
    pack.items.push_back({"\\mask.jpg", Strip(1, 64)});
    return pack;
  }

  // A JPEG strip of n squares of side S; square i grey 40 (i + 1). Saved lossless enough to compare
  // within a few levels.
  std::vector<uint8_t> Strip(int n, int S) {
    CSurfaceData* s = new CSurfaceData(n * S, S, 4, 0);
    for (int y = 0; y < S; ++y)
      for (int x = 0; x < n * S; ++x) {
        uint8_t* p = s->GetPixelPtr(x, y);
        p[0] = p[1] = p[2] = static_cast<uint8_t>(40 * (x / S + 1));
        p[3] = 255;
      }
    const std::string path = Work() + "strip.jpg";
    CFileFormat format;
    format.SetJpegQuality(100);
    format.Save(s, path.c_str());
    delete s;
    return ReadBytes(path);
  }

  std::string WritePackFile(const tools::s_Pack& pack, const std::string& path) {
    EXPECT_TRUE(tools::WritePack(pack, path));
    return path;
  }

  CTavrix_PhotoAlbumLibrary* library = nullptr;
};

}  // namespace tvx::test
