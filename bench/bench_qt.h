// One offscreen QApplication for the benchmarks that drive widgets.
#pragma once

#include <QApplication>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_support.h"
#include "formats/format_codes.h"
#include "formats/jpg.h"

namespace tvx::bench {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QApplication> app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return std::make_unique<QApplication>(argc, argv);
  }();
  return *app;
}

// The 6000x4000 photo as a JPEG file, written once per process.
inline const std::string& PhotoJpeg() {
  static const std::string path = [] {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("tvx_bench_photo_" + std::to_string(getpid()) + ".jpg")).string();
    CSurfaceData* photo = Photo();
    if (CFormat_JPG().Save(photo, file.c_str()) != FMT_OK) std::abort();
    return file;
  }();
  return path;
}

}  // namespace tvx::bench
