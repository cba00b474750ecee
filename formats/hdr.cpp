/*
 * Reads and writes Radiance pictures, whose pixels are three mantissa bytes sharing one exponent
 * byte. Loading parses the text header, checks the size against the buffer limits and the bytes
 * left, then turns one scanline at a time into floats and those into 4-byte pixels. Saving runs
 * the same path backwards, so the scanline reader and writer must agree on the packet codes and on
 * the widths that are compressed. Both directions share one progress bar, whose begin and end
 * calls have to pair up on the error paths as well.
 */
#include "formats/hdr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "formats/format_io.h"
#include "formats/save_file.h"
#include "platform/os/number_text.h"

namespace {

// Counts the newline too, so the longest accepted line has 255 characters before it.
constexpr size_t kLineMax = 256;

// A header line up to and including its newline; false at the end of the stream or when the line
// is longer than the buffer the format allows.
bool ReadLine(CByteReader& in, std::string& line) {
  line.clear();
  while (line.size() < kLineMax) {
    const int c = in.GetC();
    if (c < 0) return false;
    line.push_back(static_cast<char>(c));
    if (c == '\n') return true;
  }
  return false;
}

// Written out instead of calling isspace, which depends on the locale and must not be given a
// negative char.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Matches `literal` at the front of `text` the way scanf does: a blank in the literal takes any
// run of blanks (or none).
bool Literal(std::string_view& text, std::string_view literal) {
  // Text matched before a mismatch stays consumed, so a caller that wants to try something else
  // needs a fresh view.
  for (char c : literal) {
    if (c == ' ') {
      while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
      continue;
    }
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
  }
  return true;
}

// A number at the front of `text` after optional blanks, scanf-like; the text moves past it.
bool Integer(std::string_view& text, long long& out) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  size_t n = 0;
  if (n < text.size() && (text[n] == '-' || text[n] == '+')) ++n;
  const size_t digits = n;
  while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
  if (n == digits) return false;
  std::string_view number = text.substr(0, n);
  const bool negative = number.front() == '-';
  if (number.front() == '-' || number.front() == '+') number.remove_prefix(1);
  // The sign was taken off above, so the parser sees digits alone; `out` is negated afterwards.
  if (!tvx::os::ParseInt(number, out)) return false;
  if (negative) out = -out;
  text.remove_prefix(n);
  return true;
}

bool Float(std::string_view text, double& out) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return tvx::os::ParseDouble(text, out, true);
}

// The byte of one channel: values above 1 are kept at 1; nothing of a broken file (a value that is
// not a number or below zero) turns into more than black.
uint8_t ToByte(float v) {
  // Written as a negated comparison so that a NaN, for which v > 0 is false, lands here too and
  // does not reach the cast.
  if (!(v > 0)) return 0;
  if (v > 1.0f) v = 1.0f;
  // Adding 0.5 rounds to the nearest value: 0.5 gives 127.5 + 0.5 = 128.
  return static_cast<uint8_t>(v * 255 + 0.5f);
}

// The 179 divided out here is the one RgbeToFloat multiplied in, so the two must change together.
// The result is in the surface's order B, G, R, with the fourth byte 0.
void HdrFloatToPixel(const float* rgb, uint8_t* d) {
  const float r = rgb[0] / 179, g = rgb[1] / 179, b = rgb[2] / 179;
  const float m = std::fmax(r, std::fmax(g, b));
  // fmax passes over a NaN when the other value is a number, so m is NaN just when the three
  // channels are; the negated test makes that black as well.
  if (!(m >= 1e-32f)) {
    d[0] = d[1] = d[2] = d[3] = 0;
    return;
  }
  d[0] = ToByte(b);
  d[1] = ToByte(g);
  d[2] = ToByte(r);
  d[3] = 0;
}

void RgbeToFloat(const uint8_t* rgbe, double exposure, float* out) {
  if (rgbe[3] == 0) {
    out[0] = out[1] = out[2] = 0;
    return;
  }
  // 136 is the exponent bias 128 plus 8 for the mantissa bits. The bytes 128 128 128 129 give 128
  // * 2^-7 = 1.0 per channel before the factor 179 / exposure, which ends as the byte 255 at
  // exposure 1.
  const double f = std::ldexp(1.0, rgbe[3] - 136) * 179 / exposure;
  out[0] = static_cast<float>(rgbe[0] * f);
  out[1] = static_cast<float>(rgbe[1] * f);
  out[2] = static_cast<float>(rgbe[2] * f);
}

}  // namespace

CFormat_HDR::CFormat_HDR() : progress_(new CProgressBarLoading()) {}

CFormat_HDR::~CFormat_HDR() { delete progress_; }

int CFormat_HDR::Load(CSurfaceData*& out, const char* path) {
  CIOManagerFile file;
  if (!path || !file.Open(path, "rb")) return FMT_ERR_OPEN;
  return Decode(out, &file);
}

// Accepts a "#?" line, header lines in any order up to an empty one, then the size line. The flags
// record what was found: 1 program type, 2 comment, 4 gamma, 8 exposure. Unknown header lines are
// passed over. On success the stream stands at the first scanline.
bool CFormat_HDR::ReadRgbeHeader(CByteReader& in, int64_t& width, int64_t& height, s_RgbeHeaderInfo& info) {
  info = s_RgbeHeaderInfo{};
  std::string line;
  if (!ReadLine(in, line) || line.compare(0, 2, "#?") != 0) return false;
  size_t n = 0;
  // Stops one short of the array to leave room for the closing zero.
  while (2 + n < line.size() && n < sizeof info.programType - 1 && !IsBlank(line[2 + n])) {
    info.programType[n] = line[2 + n];
    ++n;
  }
  info.flags |= 1;
  bool formatSeen = false;
  for (;;) {
    if (!ReadLine(in, line)) return false;
    if (line == "\n") break;
    // Two views of the same line, because a failed match may already have moved its own view.
    std::string_view gamma(line), exposure(line);
    double v = 0;
    // Compared whole, newline included. A file that names another pixel format, such as the XYZ
    // variant, leaves formatSeen false and is refused after the header.
    if (line == "FORMAT=32-bit_rle_rgbe\n") {
      formatSeen = true;
    } else if (line.size() >= 2 && line[0] == '#' && line[1] == ' ') {
      std::memset(info.comment, 0, sizeof info.comment);
      // A later comment line replaces an earlier one, and a long one is cut to the array.
      std::memcpy(info.comment, line.data(), std::min(line.size(), sizeof info.comment - 1));
      info.flags |= 2;
    } else if (Literal(gamma, "GAMMA=") && Float(gamma, v)) {
      info.gamma = static_cast<float>(v);
      info.flags |= 4;
    } else if (Literal(exposure, "EXPOSURE=") && Float(exposure, v)) {
      info.exposure = static_cast<float>(v);
      info.flags |= 8;
    }
  }
  if (!formatSeen || !ReadLine(in, line)) return false;
  std::string_view text(line);
  long long a = 0, b = 0;
  // "-Y 480 +X 640" gives height 480 and width 640. Negative numbers parse here and are refused in
  // Decode.
  if (Literal(text, "-Y ") && Integer(text, a) && Literal(text, " +X ") && Integer(text, b)) {
    height = a;
    width = b;
    return true;
  }
  // The other order: the file's scanlines still become the surface's rows as they come.
  text = line;
  // The first number is still the count of scanlines and the second their length: "+X 640 +Y 480"
  // gives a surface 480 wide and 640 high.
  if (Literal(text, "+X ") && Integer(text, a) && Literal(text, " +Y ") && Integer(text, b)) {
    height = a;
    width = b;
    return true;
  }
  return false;
}

// Fills `d` with width * 3 floats, or returns false when the data ends early or breaks the packet
// rules. `buffer` belongs to the caller so that its storage is reused from row to row.
bool CFormat_HDR::ReadRgbeScanline(CByteReader& in, float* d, int width, double exposure,
                                   std::vector<uint8_t>& buffer) {
  uint8_t rgbe[4];
  // Reads uncompressed pixels, four bytes apiece, from column `from` to the end of the row.
  auto flat = [&](int from) {
    for (int x = from; x < width; ++x) {
      in.Read(rgbe, 4);
      if (in.Short()) return false;
      RgbeToFloat(rgbe, exposure, d + x * 3);
    }
    return true;
  };
  // Widths outside this range are stored without compression, so their first bytes must not be
  // tested for the marker below.
  if (width < 8 || width > 32767) return flat(0);
  in.Read(rgbe, 4);
  if (in.Short()) return false;
  // Four bytes starting 2, 2 with the top bit of the third clear announce a compressed scanline.
  // Anything else is already the first pixel, so it is converted here and the flat read goes on at
  // column 1.
  if (rgbe[0] != 2 || rgbe[1] != 2 || (rgbe[2] & 0x80)) {
    RgbeToFloat(rgbe, exposure, d);
    return flat(1);
  }
  // The marker repeats the width: 2, 128 stands for 2 * 256 + 128 = 640.
  if ((rgbe[2] << 8 | rgbe[3]) != width) return false;
  buffer.resize(static_cast<size_t>(width) * 4);
  for (int plane = 0; plane < 4; ++plane) {
    // The row's red bytes come first, then green, blue and exponent, each plane packed separately;
    // a packet may not cross into the next plane.
    uint8_t* p = buffer.data() + plane * width;
    const uint8_t* end = p + width;
    while (p < end) {
      uint8_t pair[2];
      in.Read(pair, 2);
      if (in.Short()) return false;
      // Codes above 128 repeat one byte, so 133, 9 means five nines. Codes 1 to 128 announce that
      // many literal bytes.
      if (pair[0] > 128) {
        const int count = pair[0] - 128;
        // Checked before the fill, which would otherwise write past the plane and, in the last
        // one, past the buffer.
        if (count > end - p) return false;
        std::memset(p, pair[1], static_cast<size_t>(count));
        p += count;
      } else {
        const int count = pair[0];
        if (count == 0 || count > end - p) return false;
        *p++ = pair[1];
        // The second byte of the pair was already the first literal, so count - 1 bytes are still
        // to come.
        if (count > 1) {
          in.Read(p, static_cast<size_t>(count - 1));
          if (in.Short()) return false;
          p += count - 1;
        }
      }
    }
  }
  for (int x = 0; x < width; ++x) {
    const uint8_t e[4] = {buffer[x], buffer[width + x], buffer[2 * width + x], buffer[3 * width + x]};
    RgbeToFloat(e, exposure, d + x * 3);
  }
  return true;
}

// `out` receives the surface before the rows are decoded, so a broken scanline returns an error
// with a partly filled surface in `out`, which the caller then owns.
int CFormat_HDR::Decode(CSurfaceData*& out, CIOManager* stream) {
  if (!stream) return FMT_ERR_OPEN;
  bool begun = false;
  try {
    CByteReader in(stream);
    int64_t width = 0, height = 0;
    s_RgbeHeaderInfo info;
    if (!ReadRgbeHeader(in, width, height, info)) return FMT_ERR_DECODE;
    if (width <= 0 || height <= 0) return FMT_ERR_DECODE;
    if (!CSurfaceData::SizeAllowed(width, height)) return FMT_ERR_NOMEM;
    // A run-length scanline gives at most 127 bytes of a plane for two bytes of the file.
    if (!PlausibleSize(in, width * height * 4, 63)) return FMT_ERR_DECODE;
    CSurfaceData* s = nullptr;
    const int made = CreateSurface(s, width, height);
    if (made != FMT_OK) return made;
    out = s;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // One scanline of floats at a time: the tone mapping is per pixel.
    std::vector<float> line(static_cast<size_t>(w) * 3);
    std::vector<uint8_t> buffer;
    // Must precede GetRowPtr; the destructor unmaps the rows on the early returns and on an
    // exception.
    CPixelsMapped mapped(s);
    progress_->Begin();
    // Tells the handler below whether the bar was started, so that End is not called without
    // Begin.
    begun = true;
    for (int r = 0; r < h; ++r) {
      progress_->SetProgress(r, h);
      const bool ok = ReadRgbeScanline(in, line.data(), w, info.exposure, buffer);
      if (!ok) {
        progress_->End();
        return FMT_ERR_DECODE;
      }
      uint8_t* d = s->GetRowPtr(r);
      for (int x = 0; x < w; ++x) HdrFloatToPixel(line.data() + x * 3, d + x * 4);
    }
    progress_->End();
    return FMT_OK;
  } catch (...) {
    if (begun) progress_->End();
    return FMT_ERR_DECODE;
  }
}

void CFormat_HDR::FloatToRgbe(float r, float g, float b, uint8_t* rgbe) {
  const double v = std::fmax(r, std::fmax(g, b));
  if (v < 1e-32) {
    rgbe[0] = rgbe[1] = rgbe[2] = rgbe[3] = 0;
    return;
  }
  int e = 0;
  // frexp splits v into a fraction from 0.5 up to below 1 and a power of two, so the largest
  // channel gets a mantissa from 128 to 255. For 1.0 the fraction is 0.5 and e is 1: the scale is
  // 128 and the exponent byte 129. The casts truncate and need channels that are not negative.
  const double scale = std::frexp(v, &e) * 256.0 / v;
  rgbe[0] = static_cast<uint8_t>(r * scale);
  rgbe[1] = static_cast<uint8_t>(g * scale);
  rgbe[2] = static_cast<uint8_t>(b * scale);
  rgbe[3] = static_cast<uint8_t>(e + 128);
}

void CFormat_HDR::WriteRgbeHeader(CByteWriter& w, int width, int height, s_RgbeHeaderInfo& info) {
  // Overwrites the caller's comment, which is why `info` is not const.
  std::snprintf(info.comment, sizeof info.comment, "%s", "# Made with 3DTavrixOzm 1.0");
  w.Text("#?");
  w.Text(info.flags & 1 ? info.programType : "RADIANCE");
  w.Text("\n");
  w.Text(info.comment);
  w.Text("\n");
  w.Text("FORMAT=32-bit_rle_rgbe\n");
  if (info.flags & 4) {
    // Like %g in the C locale: six significant digits.
    char text[32];
    // to_chars writes no closing zero; the range ends one byte early to keep a place for it.
    const auto r = std::to_chars(text, text + sizeof text - 1, info.gamma, std::chars_format::general, 6);
    *r.ptr = 0;
    w.Text("GAMMA=");
    w.Text(text);
    w.Text("\n");
  }
  if (info.flags & 8) {
    w.Text("EXPOSURE=");
    w.Text(tvx::os::FormatFixed(info.exposure, 6).c_str());
    w.Text("\n");
  }
  // The leading newline makes the empty line that ends the header, so header lines have to be
  // written before this.
  w.Text("\n-Y ");
  w.Text(tvx::os::FormatInt(height).c_str());
  w.Text(" +X ");
  w.Text(tvx::os::FormatInt(width).c_str());
  w.Text("\n");
}

// Packs one plane into the packets ReadRgbeScanline takes. 7 7 7 9 9 9 9 9 becomes 131 7, 133 9.
// With a 1 after the sevens they no longer fill the gap before the nines, so the output is 4 7 7 7
// 1, 133 9.
void CFormat_HDR::WriteRgbeBytesRle(CByteWriter& w, const uint8_t* data, int n) {
  constexpr int kMinRun = 4;
  int cur = 0;
  while (cur < n) {
    // The next run of at least kMinRun equal bytes (runs measured up to 127), and the last
    // shorter run met on the way.
    int begin = cur, run = 0, oldRun = 0;
    // If no long run is left, `begin` reaches n with run at 1, and the remaining bytes go out
    // below as literals or as one short run.
    while (run < kMinRun && begin < n) {
      begin += run;
      oldRun = run;
      run = 1;
      while (begin + run < n && run < 127 && data[begin] == data[begin + run]) ++run;
    }
    // A short run is worth its two bytes just when it fills the whole gap up to `begin`; otherwise
    // it joins the literals.
    if (oldRun > 1 && oldRun == begin - cur) {
      w.Put(static_cast<uint8_t>(128 + oldRun));
      w.Put(data[cur]);
      cur = begin;
    }
    while (cur < begin) {
      // At most 128, because a larger count byte would be read as a run.
      const int literal = begin - cur > 128 ? 128 : begin - cur;
      w.Put(static_cast<uint8_t>(literal));
      w.Put(data + cur, static_cast<size_t>(literal));
      cur += literal;
    }
    if (run >= kMinRun) {
      w.Put(static_cast<uint8_t>(128 + run));
      w.Put(data[begin]);
      cur += run;
    }
  }
}

void CFormat_HDR::WriteRgbeScanline(CByteWriter& w, const float* source, int width, std::vector<uint8_t>& planes) {
  uint8_t rgbe[4];
  // The same limits as in ReadRgbeScanline; changing one side alone makes files unreadable.
  if (width < 8 || width > 32767) {
    for (int x = 0; x < width; ++x) {
      FloatToRgbe(source[x * 3], source[x * 3 + 1], source[x * 3 + 2], rgbe);
      w.Put(rgbe, 4);
    }
    return;
  }
  // A width up to 32767 keeps the top bit of the third byte clear, which the reader tests for.
  const uint8_t head[4] = {2, 2, static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width & 0xFF)};
  w.Put(head, 4);
  planes.resize(static_cast<size_t>(width) * 4);
  for (int x = 0; x < width; ++x) {
    FloatToRgbe(source[x * 3], source[x * 3 + 1], source[x * 3 + 2], rgbe);
    // Sorted into planes because neighbouring bytes of one channel, above all the exponents,
    // repeat more often than whole pixels do.
    for (int c = 0; c < 4; ++c) planes[c * width + x] = rgbe[c];
  }
  for (int c = 0; c < 4; ++c) WriteRgbeBytesRle(w, planes.data() + c * width, width);
}

int CFormat_HDR::Encode(CSurfaceData* surface, CIOManager* stream) {
  if (!surface || surface->GetBytesPerPixel() != 4 || !stream) return FMT_ERR_WRITE;
  const int width = surface->GetWidth(), height = surface->GetHeight();
  CByteWriter w(stream);
  s_RgbeHeaderInfo info;
  info.exposure = 1.0f;
  // Selects the exposure line alone, so the program type falls back to the fixed name and no gamma
  // is written.
  info.flags = 8;
  WriteRgbeHeader(w, width, height, info);
  std::vector<float> line(static_cast<size_t>(width) * 3);
  std::vector<uint8_t> planes;
  CPixelsMapped mapped(surface);
  progress_->Begin();
  for (int r = 0; r < height; ++r) {
    progress_->SetProgress(r, height);
    const uint8_t* p = surface->GetRowPtr(r);
    for (int x = 0; x < width; ++x, p += 4) {
      // The surface holds B, G, R, A and the file wants red first; alpha is dropped. The trip is
      // not exact: a grey of 200 is stored as mantissa 200 with exponent 128 and loads as 199.
      line[x * 3] = p[2] / 255.0f;
      line[x * 3 + 1] = p[1] / 255.0f;
      line[x * 3 + 2] = p[0] / 255.0f;
    }
    WriteRgbeScanline(w, line.data(), width, planes);
    // The writer buffers, so a failure shows up here at the first row after a chunk could not be
    // written.
    if (!w.Ok()) break;
  }
  progress_->End();
  // Writes the remainder; the result also covers earlier chunks.
  return w.Flush() ? FMT_OK : FMT_ERR_WRITE;
}

int CFormat_HDR::Save(CSurfaceData*& surface, const char* path) {
  if (!surface) return FMT_ERR_WRITE;
  // Encode does not catch exceptions, so the helper is also given a call that ends the progress
  // bar.
  return SaveThroughTempFile(
      path, [&](CIOManagerFile& stream) { return Encode(surface, &stream); }, [&] { progress_->End(); });
}
