// Reading an album back: Load of a 200-spread album whose objects link 1600x1200 JPEG files and
// whose backgrounds link items of a content pack, beside the same pictures decoded alone (the fitted
// file loads and the embedded item loads the reader makes), in the same run.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "album/album_library.h"
#include "album/album_object.h"
#include "album/photo_album.h"
#include "bench_support.h"
#include "engine/tavrix_ozm.h"
#include "formats/file_format.h"
#include "platform/os/program_folder.h"

namespace {

constexpr int kSpreads = 200, kObjects = 5, kFiles = 10, kItems = 10;

// Appends the value low byte first whatever the host's byte order. The cast to unsigned makes the
// shift of a negative value take its plain bit pattern.
void PutInt32(std::vector<uint8_t>& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * i)));
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The album file, the pictures and the pack, made once in a temporary program folder.
struct Fixture {
  // The order matters: the pack must be on disk before the library scan, and the links must be set
  // before the album is saved, since the benchmarks work from the saved files.
  Fixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tvx-album-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs the writable string. The slash is
    // added because later paths are built by plain concatenation.
    folder = std::string(::mkdtemp(pattern.data())) + "/";
    tvx::os::SetProgramFolder(folder);
    std::filesystem::create_directories(folder + "album/bench");
    CFileFormat format;
    format.SetJpegQuality(90);
    for (int i = 0; i < kFiles; ++i) {
      std::unique_ptr<CSurfaceData> photo = tvx::bench::SmoothPhoto(1600 + i, 1200);
      CSurfaceData* p = photo.get();
      files.push_back(folder + "photo" + std::to_string(i) + ".jpg");
      format.Save(p, files.back().c_str());
    }
    // A pack of full items and their previews (1600x1200 and 400x300).
    const std::string id = "BENCH001";
    // A zeroed header of 1024 bytes: one marker byte, then 20 bytes of magic at offsets 1 to 20.
    // The text records start right after it, at offset 1024.
    std::vector<uint8_t> pack(1024, 0);
    pack[0] = 0x89;
    std::memcpy(pack.data() + 1, CTavrix_PhotoAlbumLibrary::kMagic, 20);
    // Each text record ends with a zero byte.
    for (const std::string& r : {std::string("[NAME]Bench"), "[LIBRARY ID]" + id, "[LIBRARY BACKGROUND]" + std::to_string(kItems), std::string("[END]")}) {
      pack.insert(pack.end(), r.begin(), r.end());
      pack.push_back(0);
    }
    struct Entry {
      std::string name;
      int32_t offset, size;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < kItems; ++i)
      for (int preview = 0; preview < 2; ++preview) {
        // The full items differ in height, 1200 to 1209, while the previews are all 400x300.
        std::unique_ptr<CSurfaceData> photo = tvx::bench::SmoothPhoto(preview ? 400 : 1600, preview ? 300 : 1200 + i);
        CSurfaceData* p = photo.get();
        format.Save(p, (folder + "item.jpg").c_str());
        const std::vector<uint8_t> bytes = ReadAll(folder + "item.jpg");
        std::string name = AlbumLibraryItemName(1, i + 1);
        // The last four characters, the extension, give way to "_i.jpg"; the search for "_i."
        // below picks the previews out by this mark.
        if (preview) name = name.substr(0, name.size() - 4) + "_i.jpg";
        // The offset is the pack's size before the bytes are appended, so this must come before
        // the insert.
        entries.push_back({name, int32_t(pack.size()), int32_t(bytes.size())});
        pack.insert(pack.end(), bytes.begin(), bytes.end());
      }
    // Taken before the first table record is added; it becomes the last four bytes of the pack.
    const int32_t table = int32_t(pack.size());
    for (const Entry& e : entries) {
      // A record is one length byte, the name scrambled with the library id, then offset, size and
      // a zero: 13 bytes plus the name, which must fit in 255.
      const std::string stored = ScrambleItemName(e.name, id);
      pack.push_back(uint8_t(stored.size()));
      pack.insert(pack.end(), stored.begin(), stored.end());
      PutInt32(pack, e.offset);
      PutInt32(pack, e.size);
      PutInt32(pack, 0);
    }
    PutInt32(pack, table);
    packPath = folder + "album/bench/bench.dat";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the scan reads it.
    std::ofstream(packPath, std::ios::binary).write(reinterpret_cast<const char*>(pack.data()), std::streamsize(pack.size()));
    for (const Entry& e : entries)
      if (e.name.find("_i.") != std::string::npos) previews.push_back({e.name, e.offset, e.size});

    RegisterAlbum();
    engine = std::make_unique<CTavrixOzm>(s_TavrixFont{"Sans", 12, 0});
    engine->GetAlbumLibrary()->ScanLibraries(folder + "album");
    CTavrix_PhotoAlbum* album = engine->GetAlbum();
    album->NewAlbum(3000, 2000, 0, 0, 0, 300, kSpreads - 1);
    int n = 0;
    for (auto* e = engine->GetAlbumProject().pages->GetHead(); e; e = e->next) {
      // The page is made current before AddObject, and the new object is then reached as the
      // selected one.
      engine->GetAlbumProject().currentPage = e->item;
      e->item->background->image->link = "lib:\\" + id + "\\" + AlbumLibraryItemName(1, n % kItems + 1);
      for (int k = 0; k < kObjects; ++k, ++n) {
        album->GetObjects()->AddObject();
        // n runs on across spreads: the first takes files 0 to 4, the second 5 to 9, the third 0
        // to 4 again.
        engine->GetAlbumProject().selectedObject->image->link = files[n % kFiles];
      }
    }
    albumPath = folder + "bench.tmva";
    album->Save(albumPath.c_str(), nullptr);
  }
  ~Fixture() {
    // The engine goes before its folder is deleted. The error_code overload keeps a failed removal
    // from throwing out of the destructor.
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::string folder, packPath, albumPath;
  std::vector<std::string> files;
  struct Item {
    std::string name;
    int32_t offset, size;
  };
  std::vector<Item> previews;
  std::unique_ptr<CTavrixOzm> engine;
};

// Built on the first call and shared by both benchmarks, which call it ahead of their timing
// loops, so the setup isn't measured.
Fixture& F() {
  static Fixture fixture;
  return fixture;
}

void BM_AlbumLoad(benchmark::State& state) {
  Fixture& f = F();
  for (auto _ : state) {
    if (f.engine->GetAlbum()->Load(f.albumPath.c_str()) != 1) state.SkipWithError("load failed");
  }
  // Spreads loaded over wall time: 10 iterations in 5 seconds give 2000 / 5 = 400 spreads/s.
  state.counters["spreads/s"] = benchmark::Counter(double(kSpreads) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AlbumLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pictures of the same album decoded alone: one fitted file load per object and one embedded
// preview load per spread.
void BM_AlbumPicturesAlone(benchmark::State& state) {
  Fixture& f = F();
  CFileFormat format;
  for (auto _ : state) {
    // One iteration makes 200 preview loads and 1000 file loads, so each of the 10 files is
    // decoded 100 times.
    for (int s = 0, n = 0; s < kSpreads; ++s) {
      const Fixture::Item& item = f.previews[s % kItems];
      CSurfaceData* out = nullptr;
      format.LoadEmbedded(out, f.packPath.c_str(), item.name.c_str(), item.offset, item.size);
      delete out;
      for (int k = 0; k < kObjects; ++k, ++n) {
        // Cleared because the surface it pointed to has just been deleted.
        out = nullptr;
        format.LoadImageFitted(out, f.files[n % kFiles].c_str(), 256, 256, 4);
        delete out;
      }
    }
  }
  state.counters["spreads/s"] = benchmark::Counter(double(kSpreads) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AlbumPicturesAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
