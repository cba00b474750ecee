// An engine of its own for the benchmarks of project work: a private program folder (removed with
// the object) and a new project holding the 6000x4000 photo of bench_support.h.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/project.h"
#include "engine/tavrix_ozm.h"
#include "platform/os/program_folder.h"
#include "surface/surface_data.h"

namespace tvx::bench {

struct BenchEngine {
  std::string folder;
  std::unique_ptr<CTavrixOzm> engine;

  BenchEngine() {
    char templ[] = "/tmp/tvx-bench-engine-XXXXXX";
    if (mkdtemp(templ)) folder = std::string(templ) + "/";
    std::error_code ec;
    std::filesystem::create_directories(folder + "cfg", ec);
    tvx::os::SetProgramFolder(folder);
    engine = std::make_unique<CTavrixOzm>(s_TavrixFont{"Sans", 12, 0});
  }
  ~BenchEngine() {
    engine.reset();
    tvx::os::SetProgramFolder("");
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
  BenchEngine(const BenchEngine&) = delete;
  BenchEngine& operator=(const BenchEngine&) = delete;

  // A new project holding the photo (with its first eraser layer, as every new photo has); true when made.
  bool OpenPhoto() {
    const CSurfaceData& photo = *Photo();
    std::vector<uint8_t> block(size_t(kW) * kH * 4);
    for (int y = 0; y < kH; ++y) std::memcpy(&block[size_t(y) * kW * 4], photo.GetRowPtr(y), size_t(kW) * 4);
    const s_PixelBlock b{block.data(), kW, kH};
    return engine->NewProjectFromFile(nullptr, &b) == 1;
  }
};

}  // namespace tvx::bench
