/*
 * Moves pixel surfaces in and out of record streams, as plain rows or through the PNG and JPEG
 * coders. Writing encodes into memory first, since the record states the byte count ahead of the
 * bytes. Reading checks the stated numbers, lets the caller refuse the size, and hands over the
 * image only when it is complete.
 */
#include "classi/loadsave/record_image.h"

#include <vector>

#include "formats/jpg.h"
#include "formats/png.h"

namespace {

// Row y of a buffer as its bytes: 4-byte rows through the row address, 1-byte rows through pixel 0.
uint8_t* RowBytes(const CSurfaceData& image, int y) {
  return image.GetBytesPerPixel() == 1 ? image.GetPixelPtr8(0, y) : image.GetRowPtr(y);
}

bool Encode(CSurfaceData& image, PayloadKind kind, CIOManagerMem& out) {
  CSurfaceData* surface = &image;
  if (kind == PayloadKind::Png) {
    CFormat_PNG png;
    png.SetGreyOutput(true);  // masks travel as 8-bit grey PNGs
    return png.WritePng(&out, surface) == FMT_OK;
  }
  return CFormat_JPG().EncodeJpeg(surface, &out) == FMT_OK;  // quality 80
}

}  // namespace

void WriteImagePayload(CRecordWriter& writer, int32_t id, const CSurfaceData& image, PayloadKind kind) {
  if (!writer.Ok()) return;
  const int width = image.GetWidth(), height = image.GetHeight(), bpp = image.GetBytesPerPixel();
  if (kind == PayloadKind::Raw) {
    // The record's length comes from the same row size the loop writes: 100 x 50 at 4 bytes gives
    // rows of 400 and a length of 20000.
    const size_t rowBytes = static_cast<size_t>(width) * bpp;
    writer.WriteImageRecord(id, width, height, static_cast<int64_t>(rowBytes) * height);
    image.MapPixels();
    // A writer failure ends the loop, not the function, so the pixels are still unmapped.
    for (int y = 0; y < height && writer.Ok(); ++y) writer.WritePayload(RowBytes(image, y), rowBytes);
    image.UnmapPixels();
    return;
  }
  CIOManagerMem encoded;
  // Nothing has been written yet at this point, so a failed encoding leaves no record header
  // without its payload.
  if (!encoded.Open() || !Encode(const_cast<CSurfaceData&>(image), kind, encoded)) {
    writer.Fail();
    return;
  }
  writer.WriteImageRecord(id, width, height, encoded.Size());
  writer.WritePayload(encoded.GetBuffer(), static_cast<size_t>(encoded.Size()));
}

int ReadImagePayload(CRecordReader& reader, PayloadKind kind, int64_t width, int64_t height, int64_t n,
                     int bytesPerPixel, std::unique_ptr<CSurfaceData>& out, const PayloadSizeCheck& accept) {
  // Cleared first, so every result other than kPayloadRead leaves the caller with a null image.
  out.reset();
  if (bytesPerPixel != 1 && bytesPerPixel != 4) return kPayloadDamaged;
  if (kind == PayloadKind::Raw) {
    // This must come before the casts to int and the row product below, which rely on the numbers
    // having been checked against each other and against the stream.
    if (!CRecordReader::IsRawPayloadSound(width, height, bytesPerPixel, n) || n > reader.BytesLeft())
      return kPayloadDamaged;
    if (accept && !accept(width, height)) return kPayloadRefused;
    std::unique_ptr<CSurfaceData> image;
    try {
      image = std::make_unique<CSurfaceData>(static_cast<int>(width), static_cast<int>(height), bytesPerPixel);
    } catch (...) {
      // A failed allocation is reported like bad numbers; the payload has not been consumed, so
      // the caller cannot continue with the next record.
      return kPayloadDamaged;
    }
    const int64_t rowBytes = width * bytesPerPixel;
    image->MapPixels();
    bool ok = true;
    // Rows go straight into the new surface. If one falls short, the half-filled image is dropped,
    // because `out` is set only after the loop.
    for (int y = 0; y < height && ok; ++y) ok = reader.ReadPayload(RowBytes(*image, y), rowBytes);
    image->UnmapPixels();
    if (!ok) return kPayloadDamaged;
    out = std::move(image);
    return kPayloadRead;
  }
  std::vector<uint8_t> bytes;
  // All n bytes are taken before decoding starts, so a refused or undecodable picture still leaves
  // the stream at the next record.
  if (!reader.ReadPayload(bytes, n)) return kPayloadDamaged;
  CIOManagerMem in(bytes.data(), static_cast<int64_t>(bytes.size()));
  CSurfaceData* decoded = nullptr;
  bool refused = false;
  auto check = [&](int64_t w, int64_t h) {
    // Recorded outside the decoder so that a refusal can be told from a decoding error afterwards.
    // With no `accept` given, every size passes.
    refused = accept && !accept(w, h);
    return !refused;
  };
  int result;
  if (kind == PayloadKind::Png) {
    CFormat_PNG png;
    png.SetSizeCheck(check);
    result = png.LoadStream(decoded, &in, 0, n);
  } else {
    CFormat_JPG jpg;
    jpg.SetSizeCheck(check);
    result = jpg.LoadStream(decoded, &in, 0, n);
  }
  // Ownership is taken before the checks below, so each early return frees whatever the decoder
  // handed over.
  std::unique_ptr<CSurfaceData> image(decoded);
  if (refused) return kPayloadRefused;
  if (result != FMT_OK || !image) return kPayloadUndecodable;
  if (bytesPerPixel == 1) image->ConvertDepth(1);
  // Only a reduction to one byte is attempted above; a picture decoded to another depth when 4 was
  // asked for ends here as undecodable.
  if (image->GetBytesPerPixel() != bytesPerPixel) return kPayloadUndecodable;
  out = std::move(image);
  return kPayloadRead;
}
