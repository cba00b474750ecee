// The 8192-byte header in front of every record file: a signature, the format version and, for
// scripts, albums and page templates, a kind tag. Built byte by byte, never from a struct's memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/io_manager.h"

struct s_RecordFileHeader {
  static constexpr size_t kSize = 8192;
  // Bytes 0-18: 0x89, "[TVXPHTOZM0300]", 0x03, 0x00, 0x00. The kind tag follows at byte 19.
  static constexpr size_t kSignatureSize = 19;
  static constexpr size_t kTagOffset = 19;

  // Kind tags; a project file has none and keeps zeros there.
  static constexpr const char* kTagFilterLabScript = "FILTERLABSCRIPT0100";
  static constexpr const char* kTagPhotoAlbum = "PHOTOALBUMCRIPT0100";
  static constexpr const char* kTagPageTemplate = "PHOTOALBUMTEMPLATE100";

  // Comparison lengths of the readers: projects look at the signature only, scripts and albums
  // at bytes 0-37, page templates at bytes 0-39.
  static constexpr size_t kCompareProject = kSignatureSize;
  static constexpr size_t kCompareTagged = 38;
  static constexpr size_t kCompareTemplate = 40;

  explicit s_RecordFileHeader(const char* kindTag = nullptr);

  uint8_t bytes[kSize];

  // Writes the 8192 bytes; false when the stream took fewer.
  bool Write(CIOManager& out) const;
  // Reads 8192 bytes from `in` and compares their first `compareBytes` with this header. False on
  // a short file or any difference.
  bool ReadAndCompare(CIOManager& in, size_t compareBytes) const;
};
