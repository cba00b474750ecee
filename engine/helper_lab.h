// The helper lab: local corrections as soft round spots, each with its own filter and parameters.
// While the user edits them the lab renders every spot on the image layer's view copy (into the
// layer's lab preview surface, its view-size source); Apply renders them at full size into the image
// as one new pixel state. Every filter run reads the untouched copy of the picture, so overlapping
// spots never compound their filters; a later spot is blended over the earlier ones. Items live only
// in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "filters/filter_values.h"
#include "surface/clist.h"

class CFiltri;
class CSurfaceData;
class CTavrixOzm;
struct s_TavrixLayer;

class CTavrix_HelperLabItem {
 public:
  static constexpr int kMaskSide = 256;

  CTavrix_HelperLabItem();
  ~CTavrix_HelperLabItem();
  CTavrix_HelperLabItem(const CTavrix_HelperLabItem&) = delete;
  CTavrix_HelperLabItem& operator=(const CTavrix_HelperLabItem&) = delete;

  std::string name;
  int32_t x = 0;  // centre, image pixels
  int32_t y = 0;
  int32_t radius = 10;      // image pixels, 0..65,535
  int32_t hardness = 100;   // 1..100
  int32_t opacity = 100;    // percent
  uint8_t inverted = 0;     // 1: the filter acts everywhere except inside the spot
  CSurfaceData* mask;       // owned, 256 x 256, 1 byte: the spot's weights for the preview
  FilterId filterId = 0;
  int32_t captionId = 0;    // text id of the filter's caption
  s_FiltriValues values;
};

class CTavrix_HelperLab {
 public:
  using ItemList = cList<CTavrix_HelperLabItem*>;

  // The part of a spot's square that lies on the surface: its first pixel on the surface, the
  // offset of that pixel inside the square, and the size (nothing to draw when either is <= 0).
  struct s_SpotClip {
    int32_t left = 0, top = 0;
    int32_t offsetX = 0, offsetY = 0;
    int32_t width = 0, height = 0;
  };

  explicit CTavrix_HelperLab(CTavrixOzm* owner);
  ~CTavrix_HelperLab();
  CTavrix_HelperLab(const CTavrix_HelperLab&) = delete;
  CTavrix_HelperLab& operator=(const CTavrix_HelperLab&) = delete;

  // The weight table of a spot of table radius r: 3r + 1 entries rising linearly from 0 to the peak
  // opacity x 255 / 100 over (256 - hardness) x 3r / 256 entries, then flat. A pixel at (truncated)
  // distance d < r weighs T[3r - 3d].
  static std::vector<uint8_t> WeightTable(int32_t r, int32_t hardness, int32_t opacity);
  // The spot's square of side d around (cx, cy), clipped to a surface of width x height.
  static s_SpotClip ClipSpot(int32_t cx, int32_t cy, int32_t d, int32_t width, int32_t height);
  // Full-size blend of src into dst through the spot's weights, radius d / 2 around (cx, cy).
  static void BlendSpot(const CTavrix_HelperLabItem& item, const CSurfaceData& src, CSurfaceData& dst, int32_t cx,
                        int32_t cy, int32_t d);
  // Preview blend: the weights are the mask's nearest samples over the square of side d.
  static void BlendSpotMasked(const CSurfaceData& src, CSurfaceData& dst, const CSurfaceData& mask, int32_t cx,
                              int32_t cy, int32_t d);
  // The item's 256 x 256 weight image from the table of radius 128.
  static void BuildMask(CTavrix_HelperLabItem& item);

  // Work surfaces from the image layer's view copy, and a fresh lab preview surface for the layer.
  void Init();
  // Work surfaces at full size; the source is the image's current buffer, valid until the image
  // changes (Apply returns to the view size before it returns).
  void InitFull();

  // Appends a spot (radius 10, hardness 100, opacity 100, the filter's default parameters) and makes
  // it current. A null name is empty.
  void Add(int32_t x, int32_t y, FilterId filterId, int32_t captionId, const char* name);
  // The current item's setters; nothing happens without one.
  void SetPosition(int32_t x, int32_t y);
  void SetRange(int32_t radius);     // clamped to 0..65,535
  void SetHardness(int32_t value);   // clamped to 1..100
  void SetOpacity(int32_t value);    // clamped to 0..100
  void Invert();
  s_FiltriValues* GetReg();
  void SetReg(const s_FiltriValues* values);
  // Renames an item of the list (others are ignored); a null name is empty.
  void SetName(CTavrix_HelperLabItem* item, const char* name);
  // Makes an item of the list current (others, and null, are ignored).
  void SetItem(CTavrix_HelperLabItem* item);
  CTavrix_HelperLabItem* GetItem() const { return current; }
  ItemList* GetList() const { return items; }
  int32_t GetListNumber() const { return items->Count(); }
  bool Contains(const CTavrix_HelperLabItem* item) const;
  // The item's caption in the program's language.
  const char* GetCaption(const CTavrix_HelperLabItem& item) const;
  void Delete();
  void Clear();
  // Moves `item` next to `target`: after it when it stood before, else before it.
  void MoveItem(CTavrix_HelperLabItem* item, CTavrix_HelperLabItem* target);

  // Renders every spot into the lab preview surface; origin: the image-pixel position of the view's
  // top-left corner; zoom: the view's factor. A filter run cut short keeps the old preview.
  void Preview(const int32_t* origin, const double* zoom);
  // Renders every spot at full size and pushes the result on the image's pixel history, then returns
  // to the view size. A filter run cut short pushes nothing. True when a state was pushed.
  bool Apply();

  // The lab's own filter registry.
  CFiltri* GetFilters() const { return filtri; }
  CSurfaceData* GetSource() const { return source; }
  CSurfaceData* GetResult() const { return result; }
  CSurfaceData* GetFiltered() const { return filtered; }

 private:
  // Work surfaces of the geometry of `from`: a copy as the source, or with `full` the full-size image
  // itself, borrowed until Apply returns to the view size (result then starts as the picture); none
  // when one cannot be made.
  void MakeWorkSurfaces(const CSurfaceData& from, bool full);
  void FreeWorkSurfaces();
  s_TavrixLayer* ImageLayer() const;
  // Runs the item's filter over `source` into `filtered`; false when the run was cut short (the
  // marked surface is then replaced by a clean one).
  bool RunFilter(CTavrix_HelperLabItem& item);
  // After an inverted spot the accumulated picture is the filtered copy; it keeps the picture's alpha.
  void TakeFiltered();

  ItemList* items;
  CTavrix_HelperLabItem* current = nullptr;
  CTavrixOzm* engine;
  CSurfaceData* source = nullptr;    // owned, except the full-size image that Apply works from
  bool sourceBorrowed = false;
  CSurfaceData* result = nullptr;    // owned
  CSurfaceData* filtered = nullptr;  // owned
  CFiltri* filtri;                   // owned
};
