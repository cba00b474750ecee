// Record files come from outside: the one record reader must take any bytes, and every payload
// length it is given must be checked against what the stream holds.
#include <cmath>
#include <cstdint>

#include <memory>

#include "classi/loadsave/record_header.h"
#include "classi/loadsave/record_image.h"
#include "classi/loadsave/record_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CTavrixPhotoOzmLoadSaveProject keys(nullptr);
  CIOManagerMem in(const_cast<uint8_t*>(data), static_cast<int64_t>(size));
  // A file with a header is read behind it, any other input from its first byte.
  if (!s_RecordFileHeader().ReadAndCompare(in, s_RecordFileHeader::kCompareProject)) in.Seek(0, 0);
  CRecordReader r(in, &keys);
  while (r.ReadRecord() > 0) {
    if (r.Record().size() > CRecordReader::kRecordLimit || r.Record()[0] != '[') __builtin_trap();
    const int32_t id = r.MatchKey();
    switch (id) {
      case 112: case 211: {  // RAW rows: n is checked against the stream before anything is made
        const int32_t w = r.ReadInt(), h = r.ReadInt(), n = r.ReadInt();
        std::unique_ptr<CSurfaceData> image;
        if (ReadImagePayload(r, PayloadKind::Raw, w, h, n, id == 211 ? 1 : 4, image) != kPayloadRead) return 0;
        break;
      }
      case 1: case 113: case 114: case 212: case 213: {  // the decoders have fuzz targets of their own
        r.ReadInt();
        r.ReadInt();
        if (!r.SkipPayload(r.ReadInt())) return 0;
        break;
      }
      case 101: case 200: case 10001: case 10002: case 10003:
        r.TrimLeadingSpaces();
        break;
      default:
        while (!r.Rest().empty()) {
          r.ReadInt();
          if (!std::isfinite(r.ReadDouble())) __builtin_trap();
        }
    }
  }
  return 0;
}
