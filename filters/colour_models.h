// Colour-model conversions shared by the colour and painting filters. Byte records: a pixel is
// B, G, R, A; HSV is H, S, V, A with the hue 0..255 for a full turn (255 with S = 0 marks a grey);
// HLS is H, L, S, A with red at 0, green at 85, blue at 170 (a grey gets H = 170, S = 0). Alpha passes
// through unchanged. Stateless: callable from any worker thread.
#pragma once

#include <cstdint>
#include <cstring>

struct s_Pixel32 {
  uint8_t B = 0, G = 0, R = 0, A = 0;
  static s_Pixel32 From(const uint8_t* p) { s_Pixel32 c; std::memcpy(&c, p, 4); return c; }
  void To(uint8_t* p) const { std::memcpy(p, this, 4); }
  bool operator==(const s_Pixel32&) const = default;
};

struct s_Hsv8 {
  uint8_t H = 0, S = 0, V = 0, A = 0;
  bool operator==(const s_Hsv8&) const = default;
};

struct s_Hls8 {
  uint8_t H = 0, L = 0, S = 0, A = 0;
  bool operator==(const s_Hls8&) const = default;
};

s_Pixel32 HsvToRgb(const s_Hsv8& hsv);
s_Hsv8 RgbToHsv(const s_Pixel32& pixel);
s_Hls8 RgbToHls(const s_Pixel32& pixel);
s_Pixel32 HlsToRgb(const s_Hls8& hls);
