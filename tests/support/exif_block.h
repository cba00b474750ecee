// EXIF blocks built in code for the reader's and the windows' tests: a TIFF structure in either byte
// order, a camera block with a GPS directory, and the APP1 segment that carries a block in a JPEG.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "formats/fixtures.h"

namespace fixtures {

// A TIFF structure in either byte order: directories of entries, each directory followed by the
// values that do not fit in an entry. Pointer entries name the directory they point to.
class Tiff {
 public:
  explicit Tiff(bool motorola) : mm_(motorola) {}

  struct Entry {
    uint16_t tag, format;
    uint32_t count;
    Bytes data;     // the value in the block's byte order
    int child = -1; // a pointer to directory `child`
  };
  std::vector<std::vector<Entry>> dirs;

  Bytes U16(uint32_t v) const { Bytes b; mm_ ? Put16be(b, v) : Put16le(b, v); return b; }
  Bytes U32(uint32_t v) const { Bytes b; mm_ ? Put32be(b, v) : Put32le(b, v); return b; }
  Entry Ascii(uint16_t tag, const std::string& s) const {
    return {tag, 2, static_cast<uint32_t>(s.size() + 1), Bytes(s.c_str(), s.c_str() + s.size() + 1)};
  }
  Entry Undefined(uint16_t tag, const std::string& s) const {
    return {tag, 7, static_cast<uint32_t>(s.size()), Bytes(s.begin(), s.end())};
  }
  Entry Short(uint16_t tag, uint32_t v) const { return {tag, 3, 1, U16(v)}; }
  Entry Long(uint16_t tag, uint32_t v) const { return {tag, 4, 1, U32(v)}; }
  Entry Byte(uint16_t tag, uint8_t v) const { return {tag, 1, 1, {v}}; }
  Entry Rationals(uint16_t tag, std::vector<std::pair<int32_t, int32_t>> vs, uint16_t format = 5) const {
    Bytes b;
    for (auto [n, d] : vs) {
      Bytes x = U32(static_cast<uint32_t>(n)), y = U32(static_cast<uint32_t>(d));
      b.insert(b.end(), x.begin(), x.end());
      b.insert(b.end(), y.begin(), y.end());
    }
    return {tag, format, static_cast<uint32_t>(vs.size()), b};
  }
  Entry Pointer(uint16_t tag, int child) const { return {tag, 4, 1, {}, child}; }

  Bytes Build() const {
    std::vector<uint32_t> at(dirs.size());
    uint32_t offset = 8;
    for (size_t i = 0; i < dirs.size(); ++i) {
      at[i] = offset;
      offset += 6 + 12 * static_cast<uint32_t>(dirs[i].size());
      for (const Entry& e : dirs[i])
        if (e.data.size() > 4) offset += static_cast<uint32_t>(e.data.size());
    }
    Bytes out = mm_ ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
    Append(out, U16(42));
    Append(out, U32(8));
    for (size_t i = 0; i < dirs.size(); ++i) {
      uint32_t data = at[i] + 6 + 12 * static_cast<uint32_t>(dirs[i].size());
      Bytes tail;
      Append(out, U16(static_cast<uint32_t>(dirs[i].size())));
      for (const Entry& e : dirs[i]) {
        Append(out, U16(e.tag));
        Append(out, U16(e.format));
        Append(out, U32(e.count));
        if (e.child >= 0) {
          Append(out, U32(at[e.child]));
        } else if (e.data.size() > 4) {
          Append(out, U32(data));
          data += static_cast<uint32_t>(e.data.size());
          Append(tail, e.data);
        } else {
          Bytes v = e.data;
          v.resize(4, 0);
          Append(out, v);
        }
      }
      Append(out, U32(0));
      Append(out, tail);
    }
    return out;
  }

 private:
  static void Append(Bytes& a, const Bytes& b) { a.insert(a.end(), b.begin(), b.end()); }
  bool mm_;
};

inline Tiff CameraBlock(bool motorola) {
  Tiff t(motorola);
  t.dirs.resize(3);
  t.dirs[0] = {t.Ascii(271, "Canon"), t.Ascii(272, "EOS 5D Mark IV with a very long model name beyond"),
               t.Short(274, 6), t.Rationals(282, {{72, 1}}), t.Short(296, 3), t.Pointer(34665, 1),
               t.Pointer(34853, 2)};
  t.dirs[1] = {t.Rationals(37377, {{6, 1}}, 10), t.Rationals(37378, {{4, 1}}), t.Short(34855, 20),
               t.Rationals(41486, {{2000, 1}}), t.Short(41488, 2), t.Long(40962, 3000), t.Short(40963, 2000),
               t.Short(37385, 0x19), t.Ascii(36867, "2024:01:02 03:04:05"), t.Undefined(36864, "0230"),
               t.Undefined(37510, std::string("ASCII\0\0\0Hello  ", 15)), t.Rationals(37380, {{-1, 3}}, 10)};
  t.dirs[2] = {t.Byte(1, 'N'), t.Rationals(2, {{45, 1}, {27, 1}, {3512, 100}}), t.Byte(3, 'E'),
               t.Rationals(4, {{9, 1}, {11, 1}, {0, 1}}), t.Byte(5, 1), t.Rationals(6, {{1234, 10}}),
               t.Rationals(7, {{14, 1}, {5, 1}, {9, 1}}), t.Ascii(8, "5")};
  return t;
}

inline Bytes Segment(uint8_t marker, const Bytes& payload) {
  Bytes b = {0xFF, marker};
  Put16be(b, static_cast<uint32_t>(payload.size() + 2));
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

inline Bytes App1(const Bytes& tiff) {
  Bytes p = {'E', 'x', 'i', 'f', 0, 0};
  p.insert(p.end(), tiff.begin(), tiff.end());
  return Segment(0xE1, p);
}

// A JPEG of our writer with `app1` spliced in right after its start marker.
inline Bytes WithApp1(const Bytes& jpeg, const Bytes& app1) {
  Bytes out(jpeg.begin(), jpeg.begin() + 2);
  out.insert(out.end(), app1.begin(), app1.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

// An 8 x 6 JPEG of our writer carrying the camera block, with or without its GPS directory.
inline Bytes CameraJpeg(bool gps) {
  const uint8_t rgb[3] = {200, 100, 50};
  Tiff block = CameraBlock(false);
  if (!gps) {
    block.dirs.pop_back();
    block.dirs[0].pop_back();  // the pointer to the GPS directory
  }
  return WithApp1(FlatJpeg(8, 6, 3, rgb, 90, true), App1(block.Build()));
}

}  // namespace fixtures
