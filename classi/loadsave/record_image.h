// Image payloads of record files: an image record (" %d %d %d ": width, height, byte count n)
// followed by n bytes, either the rows as stored (RAW: 4 bytes B, G, R, A or 1 grey byte a pixel,
// no padding) or a complete PNG or JPEG file encoded in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "classi/loadsave/record_reader.h"
#include "classi/loadsave/record_writer.h"
#include "surface/surface_data.h"

enum class PayloadKind { Raw, Png, Jpg };

// Writes the image record `id` and its payload. An image that cannot be encoded fails the writer:
// the record is never announced with a length that disagrees with the bytes behind it.
void WriteImagePayload(CRecordWriter& writer, int32_t id, const CSurfaceData& image, PayloadKind kind);

// Results of ReadImagePayload.
constexpr int kPayloadRead = 1;         // the image is in `out`; the stream is behind the payload
constexpr int kPayloadDamaged = 0;      // the numbers cannot describe the bytes that follow: stop reading
constexpr int kPayloadUndecodable = 2;  // a PNG or JPEG that does not decode; the stream is behind it
constexpr int kPayloadRefused = 3;      // `accept` refused the image's size: nothing was allocated for it

// Asked for the width and height of the image a payload holds (a PNG's or JPEG's from its own header)
// before anything is allocated for its pixels.
using PayloadSizeCheck = std::function<bool(int64_t width, int64_t height)>;

// Reads the payload of an image record whose three numbers have been taken. A RAW payload must hold
// exactly width x height x bytesPerPixel bytes of a size the buffer limits allow; an encoded one is
// decoded from exactly its n bytes and brought to `bytesPerPixel` (1 or 4). Every n must fit in what
// is left of the stream, so nothing is allocated for bytes that are not there. With `accept`, an image
// whose size it refuses is not read (RAW) or not decoded (PNG, JPEG).
int ReadImagePayload(CRecordReader& reader, PayloadKind kind, int64_t width, int64_t height, int64_t n,
                     int bytesPerPixel, std::unique_ptr<CSurfaceData>& out, const PayloadSizeCheck& accept = {});
