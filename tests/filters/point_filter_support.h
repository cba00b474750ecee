// Helpers for the tests of point filters: run a registered filter over a few pixels, and describe
// a filter's option as one line of text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "filters/colour_models.h"
#include "filters/filtri.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace tvx::test {

// The destination starts as this pixel everywhere, so "alpha left as found" shows.
constexpr s_Pixel32 kDestinationBefore{0x11, 0x22, 0x33, 0x5A};

inline s_FiltriValues DefaultsOf(FilterId id) {
  CFiltri registry;
  return registry.GetFilter32(id)->option.Values;
}

// Runs filter `id` over a w x h image (pixels row by row) on `workers` workers; returns the
// destination row by row.
inline std::vector<s_Pixel32> RunRegistered(FilterId id, int w, int h, const std::vector<s_Pixel32>& pixels,
                                            s_FiltriValues values, int workers = 1) {
  CSurfaceData source(w, h, 4, CMemManager::ModeRam), destination(w, h, 4, CMemManager::ModeRam);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      pixels[size_t(y) * w + x].To(source.GetPixelPtr(x, y));
      kDestinationBefore.To(destination.GetPixelPtr(x, y));
    }
  CFiltri registry;
  SetWorkerThreadCount(workers);
  CSurfaceData* s = &source;
  CSurfaceData* d = &destination;
  registry.Apply(id, &s, &d, &values, 0);
  SetWorkerThreadCount(1);
  std::vector<s_Pixel32> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.push_back(s_Pixel32::From(destination.GetPixelPtr(x, y)));
  return out;
}

// One pixel through filter `id`.
inline s_Pixel32 RunOne(FilterId id, s_Pixel32 pixel, const s_FiltriValues& values) {
  return RunRegistered(id, 1, 1, {pixel}, values)[0];
}

// "version flags OptionFlag,ShowChannels,ShowColor1,ShowColor2 | slot:caption:min..max=default | ..."
// with colours as "c slot:caption:B,G,R,A".
inline std::string Describe(FilterId id) {
  CFiltri registry;
  const CFilterTemplate32* f = registry.GetFilter32(id);
  const s_FiltriOption& o = f->option;
  std::string out = std::string(f->Version) + " " + std::to_string(o.OptionFlag) + "," +
                    std::to_string(o.ShowChannels) + "," + std::to_string(o.ShowColor1) + "," +
                    std::to_string(o.ShowColor2) + " p" + std::to_string(f->PartitionMode) + " m" +
                    std::to_string(f->Multithread);
  for (const cFilterControl* c = o.Head; c; c = c->Next) {
    if (c->Kind == kControlSlider) {
      const auto* s = static_cast<const s_FiltroSlider*>(c);
      out += " | " + std::to_string(s->Slot) + ":" + s->Caption + ":" + std::to_string(s->Min) + ".." +
             std::to_string(s->Max) + "=" + std::to_string(s->Default);
      if (s->Type != 0 || o.Values.ScaleFlag[s->Slot] != 0 || o.Values.Value[s->Slot] != s->Default)
        out += " (not a plain integer slider)";
    } else {
      const auto* k = static_cast<const s_FiltroColorRGB*>(c);
      out += " | c" + std::to_string(k->Slot) + ":" + k->Caption + ":" + std::to_string(k->Color.B) + "," +
             std::to_string(k->Color.G) + "," + std::to_string(k->Color.R) + "," + std::to_string(k->Color.A);
    }
  }
  if (o.FilterId != id) out += " (wrong id " + std::to_string(o.FilterId) + ")";
  return out;
}

}  // namespace tvx::test
