/*
 * Picks an image format from a file name's extension and hands the load or save to the one reader
 * or writer object kept for that format. The name becomes a code through one table, the code is
 * checked against the enable flags, and a switch makes the call. Fitted loads and thumbnails build
 * on this: they first get a surface, from the general load or from the reduced JPEG read, then
 * pass it with its result code to one shared scaling step that takes over its ownership. Failures
 * of the readers and writers come back as result codes, which are passed on unchanged.
 */
#include "formats/file_format.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "formats/bmp.h"
#include "formats/c_array.h"
#include "formats/format_io.h"
#include "formats/camera_raw.h"
#include "formats/hdr.h"
#include "formats/iff.h"
#include "formats/jpg.h"
#include "formats/pcx.h"
#include "formats/png.h"
#include "formats/pnm.h"
#include "formats/psd.h"
#include "formats/ras.h"
#include "formats/raw.h"
#include "formats/tga.h"
#include "formats/tiff.h"
#include "formats/wbmp.h"
#include "formats/wmf.h"
#include "surface/surface_resize.h"

namespace {

// The extension table, searched in this order. A new format adds its extensions here and its calls
// in LoadByCode and SaveByCode below.
struct s_FormatExtension {
  // Upper case and without the dot, because FormatFromName upper-cases the name before it
  // compares; a lower-case entry would never match.
  const char* extension;
  FormatCode code;
};

// Several extensions may share one code, but an extension listed twice would resolve to its first
// entry.
constexpr s_FormatExtension kExtensions[] = {
    {"BMP", FORMAT_BMP},  {"HDR", FORMAT_HDR},   {"IFF", FORMAT_IFF},  {"J__", FORMAT_JPG},
    {"JPG", FORMAT_JPG},  {"JPEG", FORMAT_JPG},  {"PCD", FORMAT_PCD},  {"PCX", FORMAT_PCX},
    {"PNG", FORMAT_PNG},  {"PNX", FORMAT_PNG},   {"PSD", FORMAT_PSD},  {"RAW", FORMAT_RAW},
    {"TGA", FORMAT_TGA},  {"TIF", FORMAT_TIFF},  {"TIFF", FORMAT_TIFF}, {"XTP", FORMAT_PCX},
    {"PNM", FORMAT_PNM},  {"PBM", FORMAT_PNM},   {"PGM", FORMAT_PNM},  {"PPM", FORMAT_PNM},
    {"RAS", FORMAT_RAS},  {"WBMP", FORMAT_WBMP}, {"WMF", FORMAT_WMF},  {"H", FORMAT_H},
    {"DNG", FORMAT_RAWEX}, {"CR2", FORMAT_RAWEX}, {"CRW", FORMAT_RAWEX}, {"NEF", FORMAT_RAWEX},
    {"ORF", FORMAT_RAWEX}, {"PEF", FORMAT_RAWEX}, {"ARW", FORMAT_RAWEX},
};

// The numbers of FormatCode have gaps (nothing lies between 2 and 7, for example), so being below
// FORMAT_COUNT does not make a code a real format; being in the table does.
bool IsAssigned(FormatCode code) {
  for (const auto& e : kExtensions)
    if (e.code == code) return true;
  return false;
}

}  // namespace

// The format objects are created up front and reused by later calls, so a setting made on one of
// them, such as the JPEG quality, lasts as long as the dispatcher.
CFileFormat::CFileFormat()
    : bmp_(new CFormat_BMP()),
      iff_(new CFormat_IFF()),
      jpg_(new CFormat_JPG()),
      raw_(new CFormat_RAW()),
      rawex_(new CFormat_RAWEX()),
      pcx_(new CFormat_PCX()),
      psd_(new CFormat_PSD()),
      png_(new CFormat_PNG()),
      tga_(new CFormat_TGA()),
      tiff_(new CFormat_TIFF()),
      pnm_(new CFormat_PNM()),
      ras_(new CFormat_RAS()),
      wbmp_(new CFormat_WBMP()),
      wmf_(new CFormat_WMF()),
      hdr_(new CFormat_HDR()),
      h_(new CFormat_H()) {
  // The array is indexed by the code itself, so the slots of unused numbers and of FORMAT_NONE are
  // switched on too; the latter lets an unknown extension get past the flag test in Load and be
  // reported as unsupported.
  for (auto& flag : enabled_) flag = 1;
}

// Deleting needs the complete classes, which the header merely declares, so this must stay in a
// file that includes them. A pointer taken from GetJpeg is dead afterwards.
CFileFormat::~CFileFormat() {
  delete bmp_;
  delete iff_;
  delete jpg_;
  delete raw_;
  delete rawex_;
  delete pcx_;
  delete psd_;
  delete png_;
  delete tga_;
  delete tiff_;
  delete pnm_;
  delete ras_;
  delete wbmp_;
  delete wmf_;
  delete hdr_;
  delete h_;
}

FormatCode CFileFormat::FormatFromName(const char* path) {
  if (!path) return FORMAT_NONE;
  std::string name(path);
  // Just the ASCII letters are changed, so the result does not depend on the locale and other
  // bytes of the path stay as they are.
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // The last dot counts: "a.tar.Jpg" gives "JPG". For "dir.d/file" the text after the dot is
  // "D/FILE", which matches no entry and so gives FORMAT_NONE.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return FORMAT_NONE;
  const std::string extension = name.substr(dot + 1);
  for (const auto& e : kExtensions)
    if (extension == e.extension) return e.code;
  return FORMAT_NONE;
}

// `out` must hold null or a valid surface on entry, because it is tested and used after the reader
// returns, whatever the result was.
int CFileFormat::Load(CSurfaceData*& out, const char* path, const int32_t* rawSize, const s_RAWOption* rawOptions,
                      int preview) {
  FormatCode code = FormatFromName(path);
  // A headerless file cannot be read without its width and height, so a RAW name without them is
  // taken for a camera-raw file.
  if (code == FORMAT_RAW && !rawSize) code = FORMAT_RAWEX;
  if (code < FORMAT_COUNT && !enabled_[code]) return FMT_ERR_DISABLED;
  if (code == FORMAT_NONE || !IsAssigned(code)) return FMT_ERR_UNSUPPORTED;

  int result;
  switch (code) {
    case FORMAT_JPG: result = jpg_->Load(out, path); break;
    case FORMAT_BMP: result = bmp_->Load(out, path); break;
    case FORMAT_PNG: result = png_->Load(out, path); break;
    case FORMAT_PCX: result = pcx_->Load(out, path); break;
    case FORMAT_PNM: result = pnm_->Load(out, path); break;
    case FORMAT_TGA: result = tga_->Load(out, path); break;
    case FORMAT_RAW: result = raw_->Load(out, path, rawSize); break;
    case FORMAT_RAWEX:
      // The decoding options reach the full decode but not the preview.
      result = preview ? rawex_->LoadPreview(out, path) : rawex_->Load(out, path, rawOptions);
      break;
    case FORMAT_IFF: result = iff_->Load(out, path); break;
    case FORMAT_PSD: result = psd_->Load(out, path); break;
    case FORMAT_WBMP: result = wbmp_->Load(out, path); break;
    case FORMAT_WMF: result = wmf_->Load(out, path); break;
    case FORMAT_RAS: result = ras_->Load(out, path); break;
    case FORMAT_HDR: result = hdr_->Load(out, path); break;
    case FORMAT_H: result = h_->Load(out, path); break;
    case FORMAT_TIFF: result = tiff_->Load(out, path); break;
    // PCD has no reader.
    default: result = FMT_ERR_DISABLED; break;
  }
  if (out) out->SetFormatCode(code);
  return result;
}

int CFileFormat::LoadEmbedded(CSurfaceData*& out, const char* container, const char* item, int64_t offset,
                              int64_t length, int preview) {
  (void)preview;
  // The extension of `item` decides; the name of the container plays no part.
  switch (FormatFromName(item)) {
    case FORMAT_JPG: return jpg_->LoadAt(out, container, offset, length);
    case FORMAT_BMP: return bmp_->LoadAt(out, container, offset, length);
    case FORMAT_PNG: return png_->LoadAt(out, container, offset, length);
    default: return FMT_ERR_UNSUPPORTED;
  }
}

int CFileFormat::Save(CSurfaceData*& surface, const char* path) {
  const FormatCode code = FormatFromName(path);
  // An unknown extension passes this test, since the flag of FORMAT_NONE is set, and ends in the
  // default case below with FMT_ERR_DISABLED, where Load would answer FMT_ERR_UNSUPPORTED.
  if (code < FORMAT_COUNT && !enabled_[code]) return FMT_ERR_DISABLED;
  if (!surface) return FMT_ERR_WRITE;

  // Writers take 4-byte pixels: a grey or mask value v goes to B, G, R and A alike.
  CSurfaceData* temp = nullptr;
  if (surface->GetBytesPerPixel() == 1) {
    try {
      temp = new CSurfaceData(surface->GetWidth(), surface->GetHeight(), 4, CMemManager::ModeAuto);
    } catch (...) {
      return FMT_ERR_NOMEM;
    }
    temp->CopyFrom(*surface);
  }
  // The writers take a reference to a pointer, so this must name a real variable: the local copy
  // if one was made, otherwise the caller's own.
  CSurfaceData*& source = temp ? temp : surface;
  int result;
  switch (code) {
    case FORMAT_JPG: result = jpg_->Save(source, path); break;
    case FORMAT_BMP: result = bmp_->Save(source, path); break;
    case FORMAT_PNG: result = png_->Save(source, path); break;
    case FORMAT_PCX: result = pcx_->Save(source, path); break;
    case FORMAT_PNM: result = pnm_->Save(source, path); break;
    case FORMAT_TGA: result = tga_->Save(source, path); break;
    case FORMAT_RAW: result = raw_->Save(source, path); break;
    case FORMAT_WBMP: result = wbmp_->Save(source, path); break;
    case FORMAT_WMF: result = wmf_->Save(source, path); break;
    case FORMAT_HDR: result = hdr_->Save(source, path); break;
    case FORMAT_H: result = h_->Save(source, path); break;
    case FORMAT_TIFF: result = tiff_->Save(source, path); break;
    // No writer: nothing is created.
    default: result = FMT_ERR_DISABLED; break;
  }
  // Null when the surface already had 4-byte pixels, and then the delete does nothing; the
  // caller's surface is not released here.
  delete temp;
  return result;
}

int CFileFormat::LoadImageFitted(CSurfaceData*& out, const char* path, int boxWidth, int boxHeight,
                                 uint8_t resizeType) {
  CSurfaceData* full = nullptr;
  // No raw size is passed, so a RAW name also goes to the camera-raw preview.
  const int result = Load(full, path, nullptr, nullptr, 1);
  return FitLoaded(out, full, result, boxWidth, boxHeight, resizeType, false);
}

int CFileFormat::LoadThumbnail(CSurfaceData*& out, const char* path, int boxWidth, int boxHeight,
                               uint8_t resizeType) {
  const FormatCode code = FormatFromName(path);
  // A disabled JPEG takes the general way too, where Load reports it as disabled.
  if (code != FORMAT_JPG || !enabled_[code]) return LoadImageFitted(out, path, boxWidth, boxHeight, resizeType);
  CSurfaceData* reduced = nullptr;
  const int result = jpg_->LoadReduced(reduced, path, std::min(boxWidth, boxHeight));
  // The reduced read may already have the final size; keepFitted then saves a second scaling.
  return FitLoaded(out, reduced, result, boxWidth, boxHeight, resizeType, true);
}

// Takes `full` (what a load with `result` gave) and scales it so that its longer side equals the
// box's smaller side; with `keepFitted` a picture that already has that size is handed on as it is.
int CFileFormat::FitLoaded(CSurfaceData*& out, CSurfaceData* full, int result, int boxWidth, int boxHeight,
                           uint8_t resizeType, bool keepFitted) {
  if (result != FMT_OK || !full) {
    // A reader can fail after it has created its surface, as CFormat_HDR::Decode does on a broken
    // scanline, so the surface is released on failure as well. Success without a surface is turned
    // into a decode error.
    delete full;
    return result == FMT_OK ? FMT_ERR_DECODE : result;
  }
  const int w = full->GetWidth(), h = full->GetHeight();
  int newWidth, newHeight;
  // A very long, thin picture still keeps one pixel across.
  FittedSize(w, h, std::min(boxWidth, boxHeight), newWidth, newHeight);
  // A 4000 x 3000 picture for a 160 x 120 box has the target 120 x 90: the smaller box side, 120,
  // becomes the longer picture side.
  if (keepFitted && w == newWidth && h == newHeight) {
    out = full;
    return result;
  }
  CSurfaceResize resizer(0);
  CSurfaceData* scaled = nullptr;
  try {
    scaled = resizer.ResizeSurface(resizeType, full, newWidth, newHeight);
  } catch (...) {
    scaled = nullptr;
  }
  // The source is released whether or not the scaling worked, and `out` is written after the last
  // point of failure.
  delete full;
  if (!scaled) return FMT_ERR_NOMEM;
  out = scaled;
  return result;
}

void CFileFormat::SetJpegQuality(int quality) {
  // Limited before the cast, since int16_t could not hold a large value: 65546 would wrap to 10.
  if (quality > 100) quality = 100;
  if (quality < 0) quality = 0;
  jpg_->SetQuality(static_cast<int16_t>(quality));
}
