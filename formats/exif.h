// Camera, exposure and GPS data of a JPEG file: walks the marker segments up to the scan, decodes the
// EXIF block of the APP1 segment, the frame size and the first comment.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/format_codes.h"
#include "formats/io_manager.h"

struct s_ExifGpsInfo {
  int32_t GpsPresent;
  char Latitude[31];
  char Longitude[31];
  char Altitude[20];
  char TimeStamp[32];
  char Satellites[129];
};

struct s_ExifInfo {
  char Version[5];
  char Make[32];
  char Model[40];
  char DateTime[20];
  char Description[1000];
  int32_t Height;
  int32_t Width;
  int32_t Orientation;
  int32_t IsColor;
  int32_t Process;
  int32_t FlashUsed;  // 1 when any of the flash tag's three lowest bits is set
  int32_t FlashValue;  // the flash tag as stored, -1 when the block has none
  float FocalLength;
  float ExposureTime;
  float ApertureFNumber;
  float Distance;
  float CCDWidth;  // EXIF image width x focal-plane units / focal-plane x resolution (inches)
  float ExposureBias;
  int32_t ExposureMode;
  int32_t DistanceRange;
  int32_t WhiteBalance;
  int32_t MeteringMode;
  int32_t ExposureProgram;
  int32_t ISOEquivalent;
  int32_t CompressionLevel;
  float FocalPlaneXRes;
  float FocalPlaneYRes;
  float FocalPlaneUnits;
  float XResolution;
  float YResolution;
  float ResolutionUnit;
  float Brightness;
  char Comments[1000];
  s_ExifGpsInfo Gps;
  uint8_t IsExif;
};

class CFormat_Exif {
 public:
  static constexpr int EXIF_SECTIONS_MAX = 100;

  CFormat_Exif();
  ~CFormat_Exif() = default;

  // On FMT_OK the whole record is copied to `dest`; on any other result `dest` is untouched.
  int ReadJpegSections(const char* path, s_ExifInfo* dest);
  // The same walk over an open stream, from its position.
  int ReadJpegSections(CIOManager* in, s_ExifInfo* dest);
  // Clears the record (texts, numbers, GPS and the EXIF flag) and copies it to `dest`.
  int ClearInfo(s_ExifInfo* dest);

  // `block` is an APP1 payload (after the length bytes); `length` is the segment length, which
  // counts its own two bytes. The block must hold length - 2 readable bytes.
  bool ProcessExif(const uint8_t* block, int64_t length);
  const s_ExifInfo& Info() const { return info_; }

 private:
  struct Section {
    std::vector<uint8_t> data;  // the two length bytes, then the payload
    uint8_t type;
    uint32_t size;
  };

  bool ProcessExifDir(int64_t dir, const uint8_t* tiff, int64_t length, int level);
  void ProcessGpsDir(int64_t dir, const uint8_t* tiff, int64_t length);
  double ReadValue(const uint8_t* value, int format, int64_t available) const;
  void ReadComment(const uint8_t* segment, int64_t length);
  void ReadFrameSize(const uint8_t* segment, int64_t length, int marker);
  uint32_t Get16(const uint8_t* p) const;
  uint32_t Get32(const uint8_t* p) const;
  // Finds an entry's value: false when its format is unknown or its bytes lie outside the block.
  bool Locate(const uint8_t* entry, const uint8_t* tiff, int64_t length, const uint8_t*& value, int64_t& bytes) const;

  int32_t exifImageWidth_ = 0;
  int32_t motorola_ = 0;
  std::vector<Section> sections_;
  s_ExifInfo info_;
  int64_t entryBudget_ = 0;  // directory entries a block may still make us visit
};
