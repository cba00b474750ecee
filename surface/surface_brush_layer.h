// What the brush stroke engine needs of a layer surface: the slot of the layer's current pixel data
// and the layer's mask layer. The editing engine's layer surface implements it.
#pragma once

class CSurfaceData;

class CSurfaceBrushLayer {
 public:
  virtual ~CSurfaceBrushLayer() = default;
  // The slot of the current pixel state's surface; valid until the layer's history changes.
  virtual CSurfaceData** GetDataRef() = 0;
  // The mask layer (its surfaces have 1 byte per pixel), or null.
  virtual CSurfaceBrushLayer* GetMaskLayer() const = 0;
};
