// One offscreen QApplication for the benchmarks that drive widgets.
#pragma once

#include <QApplication>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_support.h"
#include "formats/format_codes.h"
#include "formats/jpg.h"

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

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

// The 6000x4000 generated real photograph as a 4:4:4 JPEG of quality 92 (as a camera or an editor
// saves at its best setting), written once per process: it decodes like a photograph, unlike the
// smooth picture above.
inline const std::string& RealPhotoJpeg() {
  static const std::string path = [] {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("tvx_bench_real_" + std::to_string(getpid()) + ".jpg")).string();
    std::unique_ptr<CSurfaceData> photo = RealPhoto(kW, kH);
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) std::abort();
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = kW;
    cinfo.image_height = kH;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 92, TRUE);
    for (int c = 0; c < 3; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> line(size_t(kW) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
      const uint8_t* row = photo->GetRowPtr(int(cinfo.next_scanline));
      for (int x = 0; x < kW; ++x) {
        line[3 * x] = row[4 * x + 2];
        line[3 * x + 1] = row[4 * x + 1];
        line[3 * x + 2] = row[4 * x];
      }
      JSAMPROW rows[1] = {line.data()};
      jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    if (std::fclose(f) != 0) std::abort();
    return file;
  }();
  return path;
}

}  // namespace tvx::bench
