// What the benchmarks share: the 6000x4000 photo size, the Mpixel/s counter and the memcpy yardstick
// that every benchmark of pixel work is read against.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/os/workers.h"
#include "surface/surface_data.h"

namespace tvx::bench {

constexpr int kW = 6000, kH = 4000;

// Reports `pixels` per iteration as Mpixel/s (the whole photo unless told otherwise).
inline void SetRate(benchmark::State& state, double pixels = double(kW) * kH) {
  state.counters["Mpixel/s"] = benchmark::Counter(pixels * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

// A smooth photo-like w x h picture with some fine detail, opaque, the same on every run.
inline std::unique_ptr<CSurfaceData> SmoothPhoto(int w, int h) {
  auto s = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = s->GetRowPtr(y);
    for (int x = 0; x < w; ++x) {
      const double u = x / double(w), v = y / double(h);
      row[4 * x] = uint8_t(127.5 + 127.5 * std::sin(9 * u + 4 * v));
      row[4 * x + 1] = uint8_t(127.5 + 127.5 * std::sin(5 * v - 3 * u * u));
      row[4 * x + 2] = uint8_t((x * 7 + y * 13) % 256 / 4 + 160 * u);
      row[4 * x + 3] = 255;
    }
  }
  return s;
}

// A hash of two lattice coordinates and a seed, for the generated photograph.
inline uint32_t LatticeHash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t v = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
  v ^= v >> 16;
  v *= 0x7FEB352Du;
  v ^= v >> 15;
  v *= 0x846CA68Bu;
  v ^= v >> 16;
  return v;
}

// A w x h stand-in for a real photograph, opaque, the same on every run: a horizon between a sky and
// a textured ground, a few dozen hard-edged objects of their own colours, texture at five scales
// from 512 down to 2 pixels with some colour of its own, and independent noise on every channel of
// every pixel, as a sensor gives. Unlike SmoothPhoto it compresses and decodes like a photograph
// (JPEG at quality 92 4:4:4: several megabytes).
inline std::unique_ptr<CSurfaceData> RealPhoto(int w, int h) {
  auto s = std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam);
  struct Disc {
    float x, y, r;
    float c[3];
  };
  std::vector<Disc> discs;
  for (uint32_t i = 0; i < 40; ++i) {
    const uint32_t a = LatticeHash(i, 1, 99), b = LatticeHash(i, 2, 99), c = LatticeHash(i, 3, 99);
    discs.push_back({float(a % 10000) / 10000 * w, h * 0.3f + float(b % 10000) / 10000 * h * 0.7f,
                     h * (0.02f + float(c % 1000) / 1000 * 0.12f),
                     {float(a >> 24), float(b >> 24), float(c >> 24)}});
  }
  // Octaves of value noise: period, amplitude, seed; the last two seeds tint each channel.
  struct Octave {
    int period;
    float amp;
  };
  constexpr Octave kOctaves[] = {{512, 40}, {128, 28}, {32, 18}, {8, 12}, {2, 8}};
  auto noiseRow = [&](int y, int period, uint32_t seed, std::vector<float>& out) {
    // Values along row y: rows of the lattice blended vertically, then horizontally per pixel.
    const int gy = y / period;
    const float fy = float(y % period) / period, sy = fy * fy * (3 - 2 * fy);
    const int cells = w / period + 2;
    std::vector<float> column(size_t(cells) + 1);
    for (int gx = 0; gx <= cells; ++gx) {
      const float a = float(LatticeHash(gx, gy, seed) >> 24), b = float(LatticeHash(gx, gy + 1, seed) >> 24);
      column[gx] = (a + (b - a) * sy) / 127.5f - 1;
    }
    for (int x = 0; x < w; ++x) {
      const int gx = x / period;
      const float fx = float(x % period) / period, sx = fx * fx * (3 - 2 * fx);
      out[x] += column[gx] + (column[gx + 1] - column[gx]) * sx;
    }
  };
  tvx::os::ParallelRows(0, h, 8, [&](int first, int last) {
    std::vector<float> texture(static_cast<size_t>(w)), tint[3];
    for (auto& t : tint) t.resize(size_t(w));
    for (int y = first; y < last; ++y) {
      std::fill(texture.begin(), texture.end(), 0.0f);
      for (auto& t : tint) std::fill(t.begin(), t.end(), 0.0f);
      std::vector<float> octave(static_cast<size_t>(w));
      for (uint32_t o = 0; o < 5; ++o) {
        std::fill(octave.begin(), octave.end(), 0.0f);
        noiseRow(y, kOctaves[o].period, 7 + o, octave);
        for (int x = 0; x < w; ++x) texture[x] += kOctaves[o].amp * octave[x];
      }
      for (uint32_t c = 0; c < 3; ++c) noiseRow(y, 64, 31 + c, tint[c]);
      uint8_t* row = s->GetRowPtr(y);
      for (int x = 0; x < w; ++x) {
        const float horizon = h * (0.3f + 0.05f * std::sin(x * 0.002f));
        float c[3];
        if (y < horizon) {
          const float t = y / horizon;
          c[0] = 230 - 40 * t, c[1] = 170 + 20 * t, c[2] = 110 + 60 * t;  // B, G, R of the sky
        } else {
          c[0] = 60, c[1] = 110, c[2] = 90;  // the ground
        }
        for (const Disc& d : discs) {
          const float dx = x - d.x, dy = y - d.y;
          if (dx * dx + dy * dy < d.r * d.r) {
            for (int k = 0; k < 3; ++k) c[k] = d.c[k];
          }
        }
        const float scale = y < horizon ? 0.25f : 1.0f;  // a quieter sky
        const uint32_t n = LatticeHash(uint32_t(x), uint32_t(y), 5);
        for (int k = 0; k < 3; ++k) {
          const int grain = int((n >> (8 * k)) & 15) + int((n >> (8 * k + 4)) & 15) - 15;
          const float v = c[k] + scale * (texture[x] + 14 * tint[k][x]) + grain;
          row[4 * x + k] = uint8_t(std::clamp(v, 0.0f, 255.0f));
        }
        row[4 * x + 3] = 255;
      }
    }
  });
  return s;
}

// A plain memcpy of the stored bytes of a 6000x4000 4-byte buffer.
inline void BM_Memcpy(benchmark::State& state) {
  const size_t bytes = size_t(CSurfaceData::ComputeStride(kW)) * 4 * kH;
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

// The 6000x4000 smooth photo, made once.
inline CSurfaceData* Photo() {
  static std::unique_ptr<CSurfaceData> photo = SmoothPhoto(kW, kH);
  return photo.get();
}

}  // namespace tvx::bench
