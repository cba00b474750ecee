// The paper overlay: a texture laid over the whole project at a scale ratio and an opacity. Only the
// state the project file keeps is here; the overlay's drawing comes with the paper lab.
#pragma once

#include <cstdint>

#include "engine/project.h"

class CSurfaceData;

class CTavrix_Paper {
 public:
  CTavrix_Paper() = default;
  ~CTavrix_Paper();
  CTavrix_Paper(const CTavrix_Paper&) = delete;
  CTavrix_Paper& operator=(const CTavrix_Paper&) = delete;

  // Whether a texture of non-zero width and height is held.
  bool HasTexture() const;
  CSurfaceData* GetTexture() const { return texture; }
  // Adopts the texture (the old one is freed); the pointer already held is ignored.
  void SetTexture(CSurfaceData* image);

  // The surface record the project file stores the paper as: "Paper", resolution 300, position 0, 0,
  // opacity 0. Its image slot stays empty: the texture is GetTexture(), so the record never owns it.
  const s_TavrixSurface& GetSurfaceRecord();

  int32_t IsLoaded() const { return loaded; }
  void SetLoaded(int32_t value) { loaded = value; }
  float GetRatio() const { return ratio[0]; }
  void SetRatio(float value) { ratio[0] = ratio[1] = value; }
  int32_t GetOpacity() const { return opacity; }
  void SetOpacity(int32_t value) { opacity = value; }

 private:
  CSurfaceData* texture = nullptr;  // owned
  int32_t loaded = 0;
  float ratio[2] = {1.0f, 1.0f};
  int32_t opacity = 100;  // percent
  s_TavrixSurface record;
};
