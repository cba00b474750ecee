// Windows metafiles (placeable WMF, or an enhanced metafile under the same extension) rendered into
// a raster image at screen resolution by our own record playback. No writer.
#pragma once

#include <cstdint>

#include "formats/format_codes.h"
#include "formats/io_manager.h"
#include "surface/progress_bar.h"
#include "surface/surface_data.h"

class CFormat_WMF {
 public:
  CFormat_WMF();
  ~CFormat_WMF();
  CFormat_WMF(const CFormat_WMF&) = delete;
  CFormat_WMF& operator=(const CFormat_WMF&) = delete;

  int Load(CSurfaceData*& out, const char* path);
  // There is no metafile writer: FMT_ERR_DISABLED, and no file is made.
  int Save(CSurfaceData*& surface, const char* path);
  int Decode(CSurfaceData*& out, CIOManager* stream);

  // Keeps the aspect ratio within 4000 pixels a side.
  static void LimitSize(int64_t& w, int64_t& h);
  static constexpr int64_t kMaxSide = 4000;

 private:
  CProgressBarLoading* progress_;
};
