// The format of an image file by its extension, and the result codes every load and save returns.
#pragma once

#include <cstdint>

enum FormatCode : uint8_t {
  FORMAT_NONE = 0,
  FORMAT_JPG = 1,
  FORMAT_BMP = 2,
  FORMAT_PCD = 7,
  FORMAT_PCX = 8,
  FORMAT_PNG = 9,
  FORMAT_PNM = 10,
  FORMAT_TGA = 11,
  FORMAT_RAW = 12,
  FORMAT_RAWEX = 13,
  FORMAT_IFF = 14,
  FORMAT_PSD = 15,
  FORMAT_WBMP = 17,
  FORMAT_WMF = 18,
  FORMAT_RAS = 19,
  FORMAT_HDR = 20,
  FORMAT_H = 21,
  FORMAT_TIFF = 23,
  FORMAT_COUNT = 26,  // number of enable flags
};

// 1 is success; every other value is a failure.
constexpr int FMT_OK = 1;
constexpr int FMT_FAILED = 0;
constexpr int FMT_ERR_DISABLED = 0x10001;     // disabled, or no reader / writer for the format
constexpr int FMT_ERR_OPEN = 0x10002;         // the file cannot be opened or created
constexpr int FMT_ERR_READ = 0x10003;         // an exception while reading, or a rejected header
constexpr int FMT_ERR_WRITE = 0x10004;        // an exception or a failed write while writing
constexpr int FMT_ERR_UNSUPPORTED = 0x10006;  // unknown extension, or a variant the reader does not take
constexpr int FMT_ERR_DECODE = 0x10007;       // not a valid image of the format
constexpr int FMT_ERR_NOMEM = 0x20000;        // the output buffer cannot be allocated
