// The print renderer: draws a spread like the page renderer, but from every container's picture read
// again at full size (its file or library item, with its filter), sampled by a supersampling sampler
// chosen by the render quality. Rows are drawn in bands on the worker pool; the photo and frame quads
// get their edges smoothed afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "album/album_render.h"

class CFileFormat;
class CFiltri;
class CTavrix_PhotoAlbumPicturesAhead;

struct s_AlbumPixel {
  uint8_t b = 0, g = 0, r = 0, a = 0;
  bool operator==(const s_AlbumPixel&) const = default;
};

class CTavrix_PhotoAlbumRenderEngineHD;

// A picture read through its row pointers, taken once for a whole run of rows while the picture
// stays mapped, so a tap costs no call into the surface's storage.
struct s_AlbumPicture {
  explicit s_AlbumPicture(const CSurfaceData& picture);
  int64_t width, height;
  std::vector<const uint8_t*> rows;
};

// Draws photo rows of one band: a sampled pixel blended by the coverage table of its alpha.
class CTavrix_PhotoAlbumRenderEngineHDDrawPhoto {
 public:
  using Sampler = s_AlbumPixel (*)(const s_AlbumPicture& picture, int64_t x, int64_t y, int64_t dx, int64_t dy);

  // 0 and 3: nine nearest taps; 1 and 4: nine bilinear taps; anything else: five nearest taps.
  void SetMode(int8_t quality);
  void SetTarget(CSurfaceData* t) { target = t; }
  void SetSource(CSurfaceData* s, const s_AlbumPicture* rows) {
    source = s;
    picture = rows;
  }
  void SetTable(const int32_t* t) { table = t; }
  // The colour of a picture that holds one colour only, or null: with the nearest samplers every
  // pixel samples to exactly that colour, so the rows blend it without reading the picture.
  void SetUniform(const s_AlbumPixel* colour) { uniform = colour; }
  void DrawRow(int32_t row, s_RenderSpan& span) const;

  CSurfaceData* target = nullptr;
  CSurfaceData* source = nullptr;
  const s_AlbumPicture* picture = nullptr;  // the source's rows
  const int32_t* table = nullptr;
  Sampler sampler = nullptr;
  const s_AlbumPixel* uniform = nullptr;
};

// Draws mask rows of one band: the row moves toward the page copy by the sampled mask's weight.
class CTavrix_PhotoAlbumRenderEngineHDDrawMask {
 public:
  void SetTarget(CSurfaceData* t) { target = t; }
  void SetSource(CSurfaceData* s, const s_AlbumPicture* rows) {
    source = s;
    picture = rows;
  }
  void SetPageCopy(CSurfaceData* c) { pageCopy = c; }
  void SetTable(const int32_t* t) { table = t; }
  void DrawRow(int32_t row, s_RenderSpan& span) const;

  CSurfaceData* target = nullptr;
  CSurfaceData* source = nullptr;
  const s_AlbumPicture* picture = nullptr;  // the mask's rows
  CSurfaceData* pageCopy = nullptr;
  const int32_t* table = nullptr;
};

class CTavrix_PhotoAlbumRenderEngineHD {
 public:
  static constexpr int kDrawers = 8;

  CTavrix_PhotoAlbumRenderEngineHD(CTavrixOzm* engine, s_TavrixPhotoAlbumProject* project,
                                   CTavrix_PhotoAlbumLibrary* library);
  ~CTavrix_PhotoAlbumRenderEngineHD();
  CTavrix_PhotoAlbumRenderEngineHD(const CTavrix_PhotoAlbumRenderEngineHD&) = delete;
  CTavrix_PhotoAlbumRenderEngineHD& operator=(const CTavrix_PhotoAlbumRenderEngineHD&) = delete;

  // Draws the page over the target; 1.
  int32_t RenderPage(CSurfaceData*& target, s_TavrixPhotoAlbumPage* page, int32_t offsetX, int32_t offsetY, float scale,
                     int8_t quality);
  int32_t DrawObject(CSurfaceData*& target, s_TavrixPhotoAlbumObject* object, int32_t offsetX, int32_t offsetY,
                     double scale);
  // Starts reading the page's linked files on a few threads, in the order its drawing takes them, so
  // that the decodes overlap the drawing; RenderPage of the same page takes them (or starts the
  // reading itself). Nothing is read ahead on one worker.
  void ReadPicturesAhead(s_TavrixPhotoAlbumPage* page);
  // The container's picture at full size (file or library item, filtered) into the slot; a 32 x 32
  // tile of its colour when there is none. Depth 1 gives the mask as placing it did (ReduceToMask: a
  // PNG's alpha, another picture's grey) and the tile's grey. 1 when a picture was read, 0 for the
  // tile.
  int32_t LoadSource(CSurfaceData*& slot, const s_TavrixPhotoAlbumContainer& container, int depth);
  void BuildSpans(CSurfaceData*& target, CSurfaceData*& source, const s_TavrixPhotoAlbumContainer& container,
                  s_RenderSpan* spans, int32_t offsetX, int32_t offsetY, double scale, int32_t* table,
                  s_RenderVertex* vertices);
  // Every row of the row range, in bands on at most eight workers; the interface is pumped meanwhile.
  void DrawPhotoRows(CSurfaceData*& target, s_RenderSpan* spans, CSurfaceData*& source, const int32_t* table);
  void DrawMaskRows(CSurfaceData*& target, s_RenderSpan* spans, CSurfaceData*& mask, CSurfaceData*& pageCopy,
                    const int32_t* table);
  void SmoothQuadEdges(CSurfaceData*& target, const s_RenderVertex* vertices);
  // A 3 x 3 weighted blur of the pixels along one edge, inside the target's margin only.
  void SmoothEdge(CSurfaceData*& target, const s_RenderVertex& from, const s_RenderVertex& to);

  // Positions are 16.16; a picture is read mirrored left of and above it and tiled past it. Each
  // reads a surface or, in the row drawers, the rows taken from one.
  static s_AlbumPixel FetchNearest(const s_AlbumPicture& picture, int64_t x, int64_t y);
  static s_AlbumPixel FetchBilinear(const s_AlbumPicture& picture, int64_t x, int64_t y);
  static s_AlbumPixel SamplePhoto5(const s_AlbumPicture& picture, int64_t x, int64_t y, int64_t dx, int64_t dy);
  static s_AlbumPixel SamplePhoto9(const s_AlbumPicture& picture, int64_t x, int64_t y, int64_t dx, int64_t dy);
  static s_AlbumPixel SamplePhoto9Bilinear(const s_AlbumPicture& picture, int64_t x, int64_t y, int64_t dx,
                                           int64_t dy);
  static uint8_t SampleMask5(const s_AlbumPicture& mask, int64_t x, int64_t y, int64_t dx, int64_t dy);
  static s_AlbumPixel FetchNearest(const CSurfaceData& picture, int64_t x, int64_t y) {
    return FetchNearest(s_AlbumPicture(picture), x, y);
  }
  static s_AlbumPixel FetchBilinear(const CSurfaceData& picture, int64_t x, int64_t y) {
    return FetchBilinear(s_AlbumPicture(picture), x, y);
  }
  static s_AlbumPixel SamplePhoto5(const CSurfaceData& picture, int64_t x, int64_t y, int64_t dx, int64_t dy) {
    return SamplePhoto5(s_AlbumPicture(picture), x, y, dx, dy);
  }
  static s_AlbumPixel SamplePhoto9(const CSurfaceData& picture, int64_t x, int64_t y, int64_t dx, int64_t dy) {
    return SamplePhoto9(s_AlbumPicture(picture), x, y, dx, dy);
  }
  static s_AlbumPixel SamplePhoto9Bilinear(const CSurfaceData& picture, int64_t x, int64_t y, int64_t dx, int64_t dy) {
    return SamplePhoto9Bilinear(s_AlbumPicture(picture), x, y, dx, dy);
  }
  static uint8_t SampleMask5(const CSurfaceData& mask, int64_t x, int64_t y, int64_t dx, int64_t dy) {
    return SampleMask5(s_AlbumPicture(mask), x, y, dx, dy);
  }

  CTavrixOzm* engine;
  s_TavrixPhotoAlbumProject* project;
  CTavrix_PhotoAlbumLibrary* library;
  CSurfaceData* frameSource = nullptr;
  CSurfaceData* maskSource = nullptr;
  CSurfaceData* imageSource = nullptr;
  int32_t frameTable[256] = {};
  int32_t maskTable[256] = {};
  int32_t imageTable[256] = {};
  CTavrix_PhotoAlbumRenderEngineHDDrawPhoto photoDrawers[kDrawers];
  CTavrix_PhotoAlbumRenderEngineHDDrawMask maskDrawers[kDrawers];

 private:
  int Workers() const;
  // Runs draw(drawer, row) for every row of the range in bands, one drawer per band.
  template <class Draw>
  void DrawBands(Draw draw);
  void FreeSources();
  // The picture a container's link names (a file or a library item), read whole, 4 bytes a pixel;
  // null when there is none.
  std::unique_ptr<CSurfaceData> ReadLink(const s_TavrixPhotoAlbumContainer& c);
  // The same for a picture file, through the given reader (safe on any thread).
  static std::unique_ptr<CSurfaceData> ReadFile(CFileFormat& format, const std::string& path);

  // Span building and clipping are the page renderer's.
  CTavrix_PhotoAlbumRenderEngine spans_;
  std::unique_ptr<CFileFormat> fileFormat_;
  std::unique_ptr<CFiltri> filtri_;
  std::unique_ptr<CTavrix_PhotoAlbumPicturesAhead> ahead_;  // the page's pictures being read
  const s_TavrixPhotoAlbumPage* aheadPage_ = nullptr;
};
