/*
 * Reads the segments of a JPEG up to its scan data and gathers camera settings, a comment, the
 * frame size and the GPS position in info_. ReadJpegSections cuts the stream into segments; for an
 * Exif one ProcessExif settles the byte order, then ProcessExifDir walks the directories and calls
 * ProcessGpsDir for the position. Both use Locate to find an entry's bytes and ReadValue to turn
 * them into a number. motorola_ must be set before a block's numbers are read, and entryBudget_ is
 * shared by all directories of one block.
 */
#include "formats/exif.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/os/number_text.h"

namespace {

// Bytes of one component, indexed by the format codes below; code 0 does not exist, so its entry
// is a filler. Three rationals take 3 * 8 = 24 bytes.
constexpr int kBytesPerComponent[13] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
enum { FMT_BYTE = 1, FMT_STRING, FMT_USHORT, FMT_ULONG, FMT_URATIONAL, FMT_SBYTE, FMT_UNDEFINED, FMT_SSHORT,
       FMT_SLONG, FMT_SRATIONAL, FMT_SINGLE, FMT_DOUBLE };

// Far more directory entries than any camera writes; a block that links its directories into a
// web is cut off here instead of being walked for ever.
constexpr int64_t kEntryBudget = 65536;

// A double beyond the range of float has no defined conversion, so it is clamped first; NaN would
// pass through the clamp and is turned into 0.
float ToFloat(double v) {
  if (std::isnan(v)) return 0.0f;
  return static_cast<float>(std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// Clamped for the same reason as in ToFloat: an unsigned 4294967295 becomes INT_MAX.
int32_t ToInt(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int32_t>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Inches per unit of the resolution-unit tags; false leaves the field unchanged.
bool UnitInches(int unit, float& out) {
  // Inches, centimetres, millimetres and micrometres, in that order.
  switch (unit) {
    case 1: case 2: out = 1.0f; return true;
    case 3: out = 0.3937008f; return true;
    case 4: out = 0.03937008f; return true;
    case 5: out = 0.00003937008f; return true;
    default: return false;
  }
}

// A text of at most `field` - 1 characters, zero-terminated, never reading past `bytes`.
void CopyText(char* out, size_t field, const uint8_t* value, int64_t bytes) {
  size_t n = 0;
  while (n + 1 < field && static_cast<int64_t>(n) < bytes && value[n]) {
    out[n] = static_cast<char>(value[n]);
    ++n;
  }
  out[n] = 0;
}

// Like printf("%*.*f"), in the C locale.
std::string Fixed(double v, int width, int decimals) {
  std::string s = tvx::os::FormatFixed(v, decimals);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

// Degrees, minutes and seconds as whole degrees, whole minutes below 60 and seconds below 60 at the
// seconds' own precision, when they are not so already (9.2 degrees, 0, 0 or 9, 11, 60 both become
// 9, 12, 0). Values that are negative, not finite or beyond any position are left as they are.
void NormalisePosition(double values[3], int decimals[3]) {
  for (int k = 0; k < 3; ++k) {
    if (!std::isfinite(values[k]) || values[k] < 0 || values[k] > 1e6) return;
  }
  // The position is counted in steps of the last printed decimal of the seconds. With values up to
  // 1e6 and at most six decimals the count stays near 3.7e15, which a double still holds exactly
  // and a long long holds easily.
  const double unit = std::pow(10.0, decimals[2]);
  const double seconds = values[0] * 3600 + values[1] * 60 + values[2];
  const long long units = std::llround(seconds * unit);
  const long long perMinute = 60LL * static_cast<long long>(unit);
  const bool whole = values[0] == std::floor(values[0]) && values[1] == std::floor(values[1]);
  // The seconds are compared after rounding, since 59.7 printed without decimals would read 60;
  // such a value goes on to be carried into the minutes.
  if (whole && values[1] < 60 && std::llround(values[2] * unit) < perMinute) return;
  // For 9.2, 0, 0 without decimals: 33120 units at 60 a minute are 552 minutes, which split into 9
  // degrees and 12 minutes with 0 seconds left.
  const long long minutes = units / perMinute;
  values[0] = static_cast<double>(minutes / 60);
  values[1] = static_cast<double>(minutes % 60);
  values[2] = static_cast<double>(units % perMinute) / unit;
  decimals[0] = decimals[1] = 0;
}

// Writes text from index `at` on, cut to maxChars and to the room left for the closing zero. `at`
// must be below fieldSize, or the unsigned subtraction wraps round.
void Store(char* field, size_t fieldSize, size_t at, const std::string& text, size_t maxChars) {
  const size_t n = std::min({text.size(), maxChars, fieldSize - at - 1});
  std::memcpy(field + at, text.data(), n);
  field[at + n] = 0;
}

}  // namespace

CFormat_Exif::CFormat_Exif() { std::memset(&info_, 0, sizeof info_); }

// Needs two readable bytes; the callers check the bounds. Bytes 01 02 give 0x0102 when motorola_
// is set and 0x0201 otherwise.
uint32_t CFormat_Exif::Get16(const uint8_t* p) const {
  return motorola_ ? (uint32_t(p[0]) << 8 | p[1]) : (uint32_t(p[1]) << 8 | p[0]);
}

uint32_t CFormat_Exif::Get32(const uint8_t* p) const {
  return motorola_ ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                   : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
}

int CFormat_Exif::ClearInfo(s_ExifInfo* dest) {
  std::memset(&info_, 0, sizeof info_);
  if (dest) *dest = info_;
  return 1;
}

int CFormat_Exif::ReadJpegSections(const char* path, s_ExifInfo* dest) {
  CIOManagerFile file;
  if (!path || !file.Open(path, "rb")) return FMT_ERR_OPEN;
  return ReadJpegSections(&file, dest);
}

// Returns FMT_OK only on reaching the start-of-scan marker DA, and dest is written only then. On
// any other return dest keeps its old content, while info_ may already hold what the earlier
// segments gave.
int CFormat_Exif::ReadJpegSections(CIOManager* in, s_ExifInfo* dest) {
  if (!in) return FMT_ERR_OPEN;
  info_.IsExif = 0;
  info_.Gps.GpsPresent = 0;
  if (in->GetC() != 0xFF || in->GetC() != 0xD8) return FMT_FAILED;
  sections_.clear();
  std::memset(&info_, 0, sizeof info_);
  bool commentRead = false;
  for (;;) {
    // Only segments that are kept count towards the limit; the ones dropped below do not.
    if (static_cast<int>(sections_.size()) >= EXIF_SECTIONS_MAX) return FMT_ERR_DECODE;
    int marker;
    int fills = 0;
    // Up to six FF bytes may stand before the marker code; the seventh ends the read.
    while ((marker = in->GetC()) == 0xFF)
      if (++fills == 7) return FMT_FAILED;
    const int hi = in->GetC(), lo = in->GetC();
    if (hi < 0 || lo < 0) return FMT_FAILED;
    // The length counts its own two bytes, so 2 is the smallest valid value and length - 2 bytes
    // of content follow.
    const int length = hi << 8 | lo;
    if (length < 2) return FMT_FAILED;
    // The buffer starts with the length bytes, so content begins at index 2. It is zero-filled and
    // eight bytes longer than the segment.
    Section section{std::vector<uint8_t>(static_cast<size_t>(length) + 8, 0), static_cast<uint8_t>(marker),
                    static_cast<uint32_t>(length)};
    section.data[0] = static_cast<uint8_t>(hi);
    section.data[1] = static_cast<uint8_t>(lo);
    in->Read(section.data.data() + 2, 1, static_cast<size_t>(length - 2));  // a short read leaves zeros
    const uint8_t* data = section.data.data();
    bool keep = true;
    switch (marker) {
      case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC5: case 0xC6: case 0xC7:
      case 0xC9: case 0xCA: case 0xCB: case 0xCD: case 0xCE: case 0xCF:
        ReadFrameSize(data, length, marker);
        break;
      // An end-of-image marker before any scan means there is no picture, so this is a failure.
      case 0xD9:
        return FMT_FAILED;
      case 0xDA:
        if (dest) *dest = info_;
        return FMT_OK;
      case 0xE1:
        if (length >= 6 && std::memcmp(data + 2, "Exif", 4) == 0) {
          // A block that fails to parse clears IsExif, yet the fields read before the failure stay
          // in info_ and the segment is kept.
          info_.IsExif = ProcessExif(data + 2, length) ? 1 : 0;
        } else {
          keep = false;
        }
        break;
      case 0xE0:
        keep = false;
        break;
      case 0xFE:
        // Only the first comment segment is read; later ones are skipped and not stored.
        if (commentRead) {
          keep = false;
        } else {
          commentRead = true;
          ReadComment(data, length);
        }
        break;
      default:
        break;
    }
    if (keep) sections_.push_back(std::move(section));
  }
}

// Takes height, width and component count from a frame header. The highest index used is
// segment[7], hence the minimum length of 8; a shorter segment leaves the fields alone.
void CFormat_Exif::ReadFrameSize(const uint8_t* segment, int64_t length, int marker) {
  if (length < 8) return;
  const uint8_t* p = segment + 2;
  info_.Height = p[1] << 8 | p[2];
  info_.Width = p[3] << 8 | p[4];
  info_.IsColor = p[5] == 3 ? 1 : 0;
  info_.Process = marker;
}

// Copies the comment as printable ASCII, with other bytes turned into '?'. Indexes 2 to 999 give
// at most 998 characters, so Comments needs room for 999 bytes with the closing zero.
void CFormat_Exif::ReadComment(const uint8_t* segment, int64_t length) {
  const int64_t end = std::min<int64_t>(length, 1000);
  char* out = info_.Comments;
  size_t n = 0;
  for (int64_t i = 2; i < end; ++i) {
    const uint8_t c = segment[i];
    // The CR of a CR LF pair is dropped and the LF kept; a CR on its own becomes '?'.
    if (c == '\r' && i + 1 < end && segment[i + 1] == '\n') continue;
    out[n++] = (c >= 0x20 && c < 0x7F) || c == '\n' || c == '\t' ? static_cast<char>(c) : '?';
  }
  out[n] = 0;
}

// `block` starts at the Exif mark, but `length` is that of the whole segment, including the two
// length bytes in front of `block`.
bool CFormat_Exif::ProcessExif(const uint8_t* block, int64_t length) {
  info_.FlashUsed = 0;
  // -1 tells a missing flash tag from a recorded value of 0.
  info_.FlashValue = -1;
  info_.Comments[0] = 0;
  exifImageWidth_ = 0;
  entryBudget_ = kEntryBudget;
  if (!block || length < 16 || std::memcmp(block, "Exif\0\0", 6) != 0) return false;
  const uint8_t* tiff = block + 6;
  // Takes off the two length bytes and the six of the mark: a segment length of 100 leaves 92 TIFF
  // bytes. Directory offsets count from `tiff` and are checked against this.
  const int64_t tiffLength = length - 8;
  if (tiff[0] == 'I' && tiff[1] == 'I') motorola_ = 0;
  else if (tiff[0] == 'M' && tiff[1] == 'M') motorola_ = 1;
  else return false;
  if (Get16(tiff + 2) != 42) return false;
  const uint32_t first = Get32(tiff + 4);
  // The directory right after the 8-byte header is read whatever the header's link says; a link
  // beyond 8 adds the directory it names.
  if (!ProcessExifDir(8, tiff, tiffLength, 0)) return false;
  if (first > 8 && !ProcessExifDir(first, tiff, tiffLength, 0)) return false;
  // Must come after the walk, because width, unit and resolution can arrive in any order. 4000
  // pixels at 2000 per centimetre give 4000 * 0.3937 / 2000, about 0.79 inches.
  if (info_.FocalPlaneXRes != 0)
    info_.CCDWidth = ToFloat(static_cast<double>(exifImageWidth_) * info_.FocalPlaneUnits / info_.FocalPlaneXRes);
  return true;
}

// Decodes the first component at v. An unknown format, or fewer available bytes than one component
// needs, gives 0.
double CFormat_Exif::ReadValue(const uint8_t* v, int format, int64_t available) const {
  if (format < 1 || format > 12 || available < kBytesPerComponent[format]) return 0;
  switch (format) {
    case FMT_BYTE: return v[0];
    case FMT_SBYTE: return static_cast<int8_t>(v[0]);
    case FMT_USHORT: return Get16(v);
    case FMT_SSHORT: return static_cast<int16_t>(Get16(v));
    case FMT_ULONG: return Get32(v);
    case FMT_SLONG: return static_cast<int32_t>(Get32(v));
    case FMT_URATIONAL:
    case FMT_SRATIONAL: {
      const int32_t num = static_cast<int32_t>(Get32(v)), den = static_cast<int32_t>(Get32(v + 4));
      // A zero denominator reads as 0, so no infinity or NaN comes from a rational.
      return den == 0 ? 0.0 : static_cast<double>(num) / den;
    }
    case FMT_SINGLE: {  // stored little-endian whatever the block's order
      uint32_t bits = uint32_t(v[0]) | uint32_t(v[1]) << 8 | uint32_t(v[2]) << 16 | uint32_t(v[3]) << 24;
      float f;
      std::memcpy(&f, &bits, 4);
      return f;
    }
    case FMT_DOUBLE: {
      uint64_t bits = 0;
      // Byte 7 goes in first and ends up highest, so doubles are read as little-endian too,
      // whatever motorola_ says.
      for (int i = 7; i >= 0; --i) bits = bits << 8 | v[i];
      double d;
      std::memcpy(&d, &bits, 8);
      return d;
    }
    default: return 0;  // text and undefined bytes
  }
}

// Finds where an entry's data lies and how many bytes it has, or returns false if the format is
// unknown or the data would run past the block. The 64-bit product cannot overflow with a 32-bit
// count.
bool CFormat_Exif::Locate(const uint8_t* entry, const uint8_t* tiff, int64_t length, const uint8_t*& value,
                          int64_t& bytes) const {
  const uint32_t format = Get16(entry + 2);
  if (format < 1 || format > 12) return false;
  bytes = static_cast<int64_t>(Get32(entry + 4)) * kBytesPerComponent[format];
  // Up to four bytes are stored in the entry itself; more are stored elsewhere, at the offset held
  // in its last four bytes. Two shorts sit inside, one rational does not.
  if (bytes > 4) {
    const int64_t offset = Get32(entry + 8);
    if (offset + bytes > length) return false;
    value = tiff + offset;
  } else {
    value = entry + 8;
  }
  return true;
}

// Reads one directory, then those it points to, each one level deeper. False means a broken
// structure; fields set before that remain.
bool CFormat_Exif::ProcessExifDir(int64_t dir, const uint8_t* tiff, int64_t length, int level) {
  if (level > 4) return false;
  if (dir < 0 || dir + 2 > length) return false;
  const int64_t count = Get16(tiff + dir);
  if (dir + 2 + 12 * count > length) return false;
  // Charged before the entries are read, and not given back, so directories visited repeatedly use
  // up the budget of the block.
  entryBudget_ -= count;
  if (entryBudget_ < 0) return false;

  for (int64_t i = 0; i < count; ++i) {
    const uint8_t* entry = tiff + dir + 2 + 12 * i;
    const int tag = static_cast<int>(Get16(entry));
    const int format = static_cast<int>(Get16(entry + 2));
    const uint8_t* value;
    int64_t bytes;
    if (!Locate(entry, tiff, length, value, bytes)) return false;
    // A value inside the entry has four readable bytes even if its count is 0 or its type is
    // smaller.
    const int64_t available = std::max<int64_t>(bytes, 4);
    auto number = [&] { return ReadValue(value, format, available); };
    auto unit = [&](float& field) {
      float inches;
      if (UnitInches(ToInt(number()), inches)) field = inches;
    };
    switch (tag) {
      case 270: CopyText(info_.Description, sizeof info_.Description, value, bytes); break;
      case 271: CopyText(info_.Make, sizeof info_.Make, value, bytes); break;
      case 272: CopyText(info_.Model, sizeof info_.Model, value, bytes); break;
      case 36867: CopyText(info_.DateTime, sizeof info_.DateTime, value, bytes); break;
      case 36864: CopyText(info_.Version, sizeof info_.Version, value, bytes); break;
      case 274: {
        const int32_t o = ToInt(number());
        info_.Orientation = o >= 1 && o <= 8 ? o : 0;
        break;
      }
      case 282: info_.XResolution = ToFloat(number()); break;
      case 283: info_.YResolution = ToFloat(number()); break;
      case 296: unit(info_.ResolutionUnit); break;
      case 33434: info_.ExposureTime = ToFloat(number()); break;
      case 33437: info_.ApertureFNumber = ToFloat(number()); break;
      case 37377:  // shutter speed as an APEX value
        // Only fills a gap: tag 33434 overwrites this estimate if it comes later and blocks it if
        // it came earlier. An APEX value of 7 gives 1 / 128 second.
        if (info_.ExposureTime == 0) {
          // A hugely negative value makes the power underflow to 0, which must not be divided by.
          const double p = std::pow(2.0, number());
          if (p != 0) info_.ExposureTime = ToFloat(1.0 / p);
        }
        break;
      case 37378: case 37381:  // aperture as an APEX value
        // The f-number is 2 to half the APEX value, so 6 gives 8. It yields to tag 33437 as the
        // exposure time does to its own tag.
        if (info_.ApertureFNumber == 0) info_.ApertureFNumber = ToFloat(std::pow(2.0, number() / 2));
        break;
      case 34850: info_.ExposureProgram = ToInt(number()); break;
      case 34855: {
        const int64_t iso = ToInt(number());
        // Values below 50 are taken as a coded speed and scaled, so 2 becomes 400. The product is
        // formed in 64 bits and then clamped, as a large negative value would overflow an int.
        info_.ISOEquivalent = static_cast<int32_t>(std::clamp<int64_t>(iso < 50 ? iso * 200 : iso, INT_MIN, INT_MAX));
        break;
      }
      case 37122: info_.CompressionLevel = ToInt(number()); break;
      case 37379: info_.Brightness = ToFloat(number()); break;
      case 37380: info_.ExposureBias = ToFloat(number()); break;
      case 37382: info_.Distance = ToFloat(number()); break;
      case 37383: info_.MeteringMode = ToInt(number()); break;
      case 37384: info_.WhiteBalance = ToInt(number()); break;
      case 37385:
        info_.FlashValue = ToInt(number());
        // Looks at the low three bits only: 0x10 gives 0 and 0x19 gives 1.
        info_.FlashUsed = (info_.FlashValue & 7) ? 1 : 0;
        break;
      case 37386: info_.FocalLength = ToFloat(number()); break;
      case 41486: info_.FocalPlaneXRes = ToFloat(number()); break;
      case 41487: info_.FocalPlaneYRes = ToFloat(number()); break;
      case 41488: unit(info_.FocalPlaneUnits); break;
      case 41986: info_.ExposureMode = ToInt(number()); break;
      case 41996: info_.DistanceRange = ToInt(number()); break;
      case 37510: {  // user comment: trailing spaces dropped
        int64_t n = bytes;
        while (n > 0 && value[n - 1] == ' ') --n;
        if (n >= 5 && std::memcmp(value, "ASCII", 5) == 0) {
          // Skips the zeros or spaces that pad the character code, looking at offsets 5 to 9 for
          // the first byte of text. If there is none, Comments stays as it was.
          for (int64_t start = 5; start < 10 && start < n; ++start)
            if (value[start] != 0 && value[start] != ' ') {
              CopyText(info_.Comments, 200, value + start, n - start);
              break;
            }
        } else {
          CopyText(info_.Comments, 200, value, n);
        }
        break;
      }
      case 40962: case 40963:
        // Tags 40962 and 40963 are width and height; the larger is kept, so the order of the two
        // does not matter.
        exifImageWidth_ = std::max(exifImageWidth_, ToInt(number()));
        break;
      case 34853: {
        const int64_t offset = Get32(value);
        // An unreadable GPS directory does not fail the rest of the block, unlike the
        // subdirectories below.
        if (offset < length) ProcessGpsDir(offset, tiff, length);
        break;
      }
      case 34665: case 40965: {
        const int64_t offset = Get32(value);
        // Offsets up to 8 lead into the header or to the directory ProcessExif starts with, so
        // they are not followed.
        if (offset > 8) {
          if (offset >= length) return false;
          if (!ProcessExifDir(offset, tiff, length, level + 1)) return false;
        }
        break;
      }
      default:
        break;
    }
  }
  // The link to the next directory, when the block holds it.
  const int64_t linkAt = dir + 2 + 12 * count;
  // A block may end right after its last entry; the missing link then counts as no further
  // directory.
  if (linkAt + 4 <= length) {
    const int64_t next = Get32(tiff + linkAt);
    if (next != 0) {
      if (next >= length) return false;
      // The result is ignored, so a damaged linked directory does not discard what this one gave.
      ProcessExifDir(next, tiff, length, level + 1);
    }
  }
  return true;
}

// Builds printable texts rather than numbers. GpsPresent and the "? ?" texts are set before any
// check, so a directory that cannot be read still shows as present with an unknown position.
void CFormat_Exif::ProcessGpsDir(int64_t dir, const uint8_t* tiff, int64_t length) {
  s_ExifGpsInfo& gps = info_.Gps;
  gps.GpsPresent = 1;
  std::strcpy(gps.Latitude, "? ?");
  std::strcpy(gps.Longitude, "? ?");
  gps.Altitude[0] = 0;
  if (dir < 0 || dir + 2 > length) return;
  const int64_t count = Get16(tiff + dir);
  entryBudget_ -= count;
  if (entryBudget_ < 0) return;
  for (int64_t i = 0; i < count; ++i) {
    const int64_t at = dir + 2 + 12 * i;
    // Unlike ProcessExifDir, a directory cut short still yields its complete entries.
    if (at + 12 > length) break;
    const uint8_t* entry = tiff + at;
    const int tag = static_cast<int>(Get16(entry));
    const int format = static_cast<int>(Get16(entry + 2));
    const int64_t components = Get32(entry + 4);
    const uint8_t* value;
    int64_t bytes;
    // One bad entry is skipped here without giving up the others.
    if (!Locate(entry, tiff, length, value, bytes)) continue;
    const int64_t available = std::max<int64_t>(bytes, 4);
    // Degrees (or hours), minutes and seconds, each printed with as many decimals as its
    // denominator has digits. A position given in fractional degrees or minutes, or with 60 or more
    // minutes or seconds, is shown in whole degrees and minutes first.
    auto triple = [&](const char* units, bool position) -> std::string {
      const int size = kBytesPerComponent[format];
      double values[3];
      int decimals[3] = {0, 0, 0};
      for (int k = 0; k < 3; ++k) {
        const uint8_t* p = value + k * size;
        // A denominator of 100 gives two decimals and 1 gives none; six is the most.
        if (format == FMT_URATIONAL || format == FMT_SRATIONAL)
          for (int32_t den = static_cast<int32_t>(Get32(p + 4)); den > 1 && decimals[k] < 6; den /= 10) ++decimals[k];
        values[k] = ReadValue(p, format, available - k * size);
      }
      if (position) NormalisePosition(values, decimals);
      std::string text;
      for (int k = 0; k < 3; ++k) {
        // Two places before the point, plus the point and decimals if there are any: 5.5 with one
        // decimal is padded to width 4.
        text += Fixed(values[k], 2 + decimals[k] + (decimals[k] > 0), decimals[k]);
        text += units[k];
        if (k < 2) text += ' ';
      }
      return text;
    };
    switch (tag) {
      // Replaces only the first '?', so the letter and the figures, stored from index 2 on, may
      // arrive in either order.
      case 1: gps.Latitude[0] = static_cast<char>(value[0]); break;
      case 3: gps.Longitude[0] = static_cast<char>(value[0]); break;
      case 2: case 4:
        if (components < 3) break;  // a short entry is skipped
        // The size of Latitude serves for both fields, so they must stay equally long.
        Store(tag == 2 ? gps.Latitude : gps.Longitude, sizeof gps.Latitude, 2, triple("dms", true), 29);
        break;
      // The sign takes index 0 and tag 6 writes the figure from index 1 on, so neither overwrites
      // the other.
      case 5: gps.Altitude[0] = value[0] ? '-' : ' '; break;
      case 6: Store(gps.Altitude, sizeof gps.Altitude, 1, tvx::os::FormatFixed(ReadValue(value, format, available), 2) + "m", 18); break;
      case 7:
        if (components < 3) break;
        Store(gps.TimeStamp, sizeof gps.TimeStamp, 0, triple("hms", false), 29);
        break;
      case 8: {
        char text[32];
        CopyText(text, sizeof text, value, bytes);
        Store(gps.Satellites, sizeof gps.Satellites, 0, text, 31);
        break;
      }
      default:
        break;
    }
  }
}
