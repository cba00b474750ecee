// The one entry point through which the rest of the system reads and writes image files by name:
// the extension picks the format class, which does the work.
#pragma once

#include <cstdint>

#include "formats/format_codes.h"
#include "surface/surface_data.h"

class CFormat_BMP;
class CFormat_H;
class CFormat_HDR;
class CFormat_IFF;
class CFormat_JPG;
class CFormat_PCX;
class CFormat_PNG;
class CFormat_PNM;
class CFormat_PSD;
class CFormat_RAS;
class CFormat_RAW;
class CFormat_RAWEX;
class CFormat_TGA;
class CFormat_TIFF;
class CFormat_WBMP;
class CFormat_WMF;
struct s_RAWOption;  // camera-raw decoding options, owned by the camera-raw reader

class CFileFormat {
 public:
  CFileFormat();
  ~CFileFormat();
  CFileFormat(const CFileFormat&) = delete;
  CFileFormat& operator=(const CFileFormat&) = delete;

  // The format of a file name by its extension (compared upper-cased and whole).
  static FormatCode FormatFromName(const char* path);
  FormatCode GetFormatCode(const char* path) const { return FormatFromName(path); }

  // rawSize: width and height of a headerless raw file, or null. preview 1 asks camera-raw files
  // for their quick preview. A new surface owned by the caller is written to `out`.
  int Load(CSurfaceData*& out, const char* path, const int32_t* rawSize = nullptr,
           const s_RAWOption* rawOptions = nullptr, int preview = 0);
  // An image stored as `length` bytes at `offset` of the file `container`; its format comes from the
  // extension of `item`. Only JPEG, BMP and PNG are taken.
  int LoadEmbedded(CSurfaceData*& out, const char* container, const char* item, int64_t offset,
                   int64_t length, int preview = 0);
  int Save(CSurfaceData*& surface, const char* path);
  // Loads (camera-raw files give their preview) and scales the picture so that its longer side equals
  // the smaller side of the box, enlarging small pictures too; resizeType is a CSurfaceResize method.
  // On failure `out` is not written.
  int LoadImageFitted(CSurfaceData*& out, const char* path, int boxWidth, int boxHeight, uint8_t resizeType);
  // As LoadImageFitted, for thumbnails: a JPEG larger than the box is read reduced
  // (CFormat_JPG::LoadReduced), so its whole picture is never decoded.
  int LoadThumbnail(CSurfaceData*& out, const char* path, int boxWidth, int boxHeight, uint8_t resizeType);
  // Quality of every later JPEG save through this dispatcher (0 or below: 80; above 100: 100).
  void SetJpegQuality(int quality);

  CFormat_JPG* GetJpeg() const { return jpg_; }

 private:
  int FitLoaded(CSurfaceData*& out, CSurfaceData* full, int result, int boxWidth, int boxHeight, uint8_t resizeType,
                bool keepFitted);

  int32_t enabled_[FORMAT_COUNT];
  CFormat_BMP* bmp_;
  CFormat_IFF* iff_;
  CFormat_JPG* jpg_;
  CFormat_RAW* raw_;
  CFormat_RAWEX* rawex_;
  CFormat_PCX* pcx_;
  CFormat_PSD* psd_;
  CFormat_PNG* png_;
  CFormat_TGA* tga_;
  CFormat_TIFF* tiff_;
  CFormat_PNM* pnm_;
  CFormat_RAS* ras_;
  CFormat_WBMP* wbmp_;
  CFormat_WMF* wmf_;
  CFormat_HDR* hdr_;
  CFormat_H* h_;
};
