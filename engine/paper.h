// The paper: a texture (paper, canvas, wall, wood) multiplied into the photograph with an opacity. The
// view overlays it while it is shown, at a scale ratio; Raster writes it into the image as a new pixel
// state at one texel per image pixel. The project file keeps texture, ratio and opacity.
#pragma once

#include <cstdint>

#include "engine/project.h"

class CSurfaceData;
class CTavrixOzm;

class CTavrix_Paper {
 public:
  explicit CTavrix_Paper(CTavrixOzm* owner = nullptr) : engine(owner) {}
  ~CTavrix_Paper();

  // The paper blend of one byte: s is the image byte, t the texture byte, c the opacity as 0..255.
  static uint8_t Blend(uint8_t s, uint8_t t, int32_t c) {
    const int32_t m = (s * t) >> 8;
    return static_cast<uint8_t>(s + ((m - s) * c) / 255);
  }
  // The opacity percent as the blend's 0..255 weight.
  static int32_t Weight(int32_t percent) { return percent * 255 / 100; }

  // Reads a texture file (".xtp" files are PCX images): the format result code; the paper is shown
  // exactly when it is FMT_OK, and a failed load leaves no texture. Without a path the paper is hidden,
  // the texture kept, and the answer is 1.
  int32_t Load(const char* path);
  // Pushes the image with the texture blended in (tiled from the top-left corner) on the image
  // surface's pixel history. Nothing happens without a texture or an image; 1 when a state was pushed.
  int32_t Raster();
  CTavrix_Paper(const CTavrix_Paper&) = delete;
  CTavrix_Paper& operator=(const CTavrix_Paper&) = delete;

  // Whether a texture of non-zero width and height is held.
  bool HasTexture() const;
  CSurfaceData* GetTexture() const { return texture; }
  // Adopts the texture (the old one is freed); null and the pointer already held are ignored. A
  // texture that is not 4 bytes deep is widened.
  void SetTexture(CSurfaceData* image);

  // The surface record the project file stores the paper as: "Paper", resolution 300, position 0, 0,
  // opacity 0. Its image slot stays empty: the texture is GetTexture(), so the record never owns it.
  const s_TavrixSurface& GetSurfaceRecord();

  int32_t IsLoaded() const { return loaded; }
  void SetLoaded(int32_t value) { loaded = value; }
  float GetRatio() const { return ratio[0]; }
  // A ratio that is not a finite number above 0 is ignored.
  void SetRatio(float value);
  int32_t GetOpacity() const { return opacity; }
  // Clamped to 0..100.
  void SetOpacity(int32_t value);

 private:
  // The image as a 4-byte surface (the given one, or a widened copy that replaces it; null when no
  // copy can be made, the given one then freed).
  static CSurfaceData* FourBytesDeep(CSurfaceData* image);

  CTavrixOzm* engine;
  CSurfaceData* texture = nullptr;  // owned
  int32_t loaded = 0;
  float ratio[2] = {1.0f, 1.0f};
  int32_t opacity = 100;  // percent
  s_TavrixSurface record;
};
