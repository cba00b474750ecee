// The editing engine: one object that holds the open photo project and the album, the brush and view
// state, the options and every tool object, and that carries out the document operations. The window
// makes the one engine at start (tests make their own after pointing the program folder at a
// temporary folder) and deletes it at the end.
//
// Members whose classes later parts of the program supply (masks, eraser layers, filter lab, frame,
// helper lab, lasso, paper, guides, cut-out, transform, batch, album, command registry, recent and
// benchmark lists) keep their place and stay null until then; every operation skips a null one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/album_project.h"
#include "engine/brush_settings.h"
#include "engine/command_template.h"
#include "engine/options.h"
#include "engine/project.h"
#include "engine/scaled_view_cache.h"
#include "engine/view_steps.h"
#include "surface/view_rect.h"
#include "filters/filter_values.h"

class CCommand_CommandManager;
class CLanguage;
class CRecentFiles;
class CSurfaceBrushAlphaRenderClass;
class CSurfaceBrushClassicClass;
class CSurfaceBrushColorRenderClass;
class CSurfaceBrushEdgePreRenderClass;
class CSurfaceBrushFastClass;
class CSurfaceBrushFastSmoothClass;
class CSurfaceBrushGessoClass;
class CSurfaceBrushMatitaClass;
class CSurfaceBrushPhotoClass;
class CSurfaceBrushSurfaceOffsetRenderClass;
class CSurfaceBrushSurfaceRenderClass;
class CSurfaceData;
class IPaintTarget;
class CSurfaceTransform2D;
class CTavrixBatch;
class CTavrixPresettingFilter;
class CTavrixUndoRedo;
class CTavrix_Assistenti;
class CTavrix_Eraser;
class CTavrix_FilterLab;
class CTavrix_Frame;
class CTavrix_HelperLab;
class CTavrix_Lazo;
class CTavrix_PhotoAlbum;
class CTavrix_PhotoAlbumLibrary;
class CTavrix_ProporzioniDivine;
class CTavrix_Scontorno;
template <class T>
class cList;

// 32-bit pixels, B, G, R, A, `height` rows of `width` pixels, top row first, no padding.
struct s_PixelBlock {
  const uint8_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
};

// The brush objects of one set: six brush classes, the edge pre-render class and four render classes.
struct s_TavrixBrushSet {
  CSurfaceBrushFastClass* fast = nullptr;
  CSurfaceBrushPhotoClass* photo = nullptr;
  CSurfaceBrushMatitaClass* matita = nullptr;
  CSurfaceBrushGessoClass* gesso = nullptr;
  CSurfaceBrushFastSmoothClass* fastSmooth = nullptr;
  CSurfaceBrushClassicClass* classic = nullptr;
  CSurfaceBrushEdgePreRenderClass* edgePreRender = nullptr;
  CSurfaceBrushAlphaRenderClass* alphaRender = nullptr;
  CSurfaceBrushColorRenderClass* colorRender = nullptr;
  CSurfaceBrushSurfaceRenderClass* surfaceRender = nullptr;
  CSurfaceBrushSurfaceOffsetRenderClass* surfaceOffsetRender = nullptr;
};

class CTavrixOzm {
 public:
  struct s_BenchMark;

  static constexpr int kBrushSlots = 20;
  static constexpr uint32_t kHistoryDepth = 30;
  static constexpr FilterId kNoPreviewFilter = 5000;
  static constexpr uint16_t kViewFlagAlbumCover = 0x100;
  // Images of more than this many units of 1,048,576 pixels are fitted to kFittedSide on open.
  static constexpr int64_t kSizeLimitUnits = 100;
  static constexpr int kFittedSide = 4096;
  // True when an opened image of w x h is fitted, with its new size: the longer side kFittedSide, the
  // other from the width-to-height ratio rounded to single precision, truncated.
  static bool FittedSize(int64_t w, int64_t h, int32_t& fittedW, int32_t& fittedH);

  explicit CTavrixOzm(const s_TavrixFont& font);
  ~CTavrixOzm();
  CTavrixOzm(const CTavrixOzm&) = delete;
  CTavrixOzm& operator=(const CTavrixOzm&) = delete;

  // The one entry for document actions. Id 0x1000000 answers the address of the busy flag. While a
  // command runs every other call is refused (rejected = 1, null). Album ids 223..281 need an open
  // album (except new and load album), every other id an open image (except a few); a refused id
  // gives null. Ids 222..282 go to the album executor, the rest to the photo executor. The busy flag
  // is cleared however the command ends; an exception goes on to the caller.
  CommandResult ExecuteCommand(s_CommandParams* params);
  // Run a command of the registry: mark the document modified when the command modifies it (before
  // it runs, whatever the outcome), run a plain command on its shared instance, or run a fresh clone
  // of an undoable one and record it unless it reports that it did nothing (then null).
  CommandResult ExecutePhotoCommand(s_CommandParams* params);
  CommandResult ExecuteAlbumCommand(s_CommandParams* params);

  // Helper colour and alpha from the options; the worker count (the option, or the processor count
  // when it is 0, at most 8) into the options and the process parameters.
  void ApplyEngineOptions();

  // Project record and layers.
  // Opens a file, or without a path the pixel block; 1, or the load's result code (the four layers
  // then exist with empty surfaces).
  // `deferEraserCopies`: the first eraser layer's copies of the picture are made when first needed
  // (CTavrix_Eraser::NewDeferredEraser); only for callers that go through the command bus, which
  // makes them before anything could change the picture or read them.
  int32_t NewProjectFromFile(const char* path, const s_PixelBlock* block, bool deferEraserCopies = false);
  // An image of the size filled with the colour 0xAARRGGBB (its exact bytes); 1, or 0x20000 when the
  // buffer refuses the size (the layers then stay empty).
  int32_t NewBlankProject(int32_t width, int32_t height, int32_t colour);
  void CloseProject();
  // Writes the project file: 1, 0 without an image, or the writer's result. A new thumbnail is
  // made first; the path joins the recent images after a good save.
  int32_t SaveProject(const char* path);
  // Closes the project and reads the file: 1, or 0 when it cannot be read whole (what was read stays).
  // The work layers and the photo history are made whatever the result.
  int32_t LoadProject(const char* path);

  // Image operations and undo. All act on the image layer and do nothing without an image.
  int32_t SaveImage(const char* path);
  void FlipImage();
  void MirrorImage();
  void CutImage(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  void ResizeImage(int32_t method, int32_t width, int32_t height);
  void RotateImage(int32_t engine, float angle);
  // After a change of the image size: the eraser layers and the masks to the new size.
  void RecreateOverlays();
  void UndoPhoto();
  void RedoPhoto();
  void UndoAlbum();
  void RedoAlbum();

  // Accessors and unit conversion.
  int32_t HasImage() const;
  uint32_t IsProjectModified() const { return projectModified; }
  uint32_t IsAlbumModified() const { return albumModified; }
  // The album workspace marks its direct container edits (outside the album history) with 1.
  void SetAlbumModified(uint32_t flag) { albumModified = flag; }
  // The window marks a document it has just opened as unchanged (0).
  void SetProjectModified(uint32_t flag) { projectModified = flag; }
  int32_t IsAlbumOpen() const;
  int32_t GetWidth() const { return project.width; }
  int32_t GetHeight() const { return project.height; }
  int32_t GetDpi() const { return project.resolution; }
  uint8_t GetMeasureUnit() const { return project.measureUnit; }
  void SetMeasureUnit(uint8_t unit) { project.measureUnit = unit; }
  int32_t GetViewHeight() const;
  int32_t GetAlbumViewWidth() const;
  int32_t GetAlbumViewHeight() const;
  // B, G, R, A of the image layer's view pixel, or 0xFF, 0xFF, 0xFF, 0x00 outside it or without one.
  uint8_t* GetViewPixel(uint8_t* out, int32_t x, int32_t y) const;
  s_TavrixOptions* GetOptions() { return &options; }
  static double ConvertLength(double value, uint8_t from, uint8_t to, int32_t dpi);
  void SetViewProjectFlags(uint16_t flags) { viewFlags = flags; }
  uint16_t GetViewProjectFlags() const { return viewFlags; }

  // Filters on a layer: the parameter look-ups of the image and the view filter sets, the preview on
  // the view copy, the whole-image run and the two sources the filter brush paints from.
  s_FiltriOption* GetApplyFilterParams(FilterId id);
  s_FiltriOption* GetFilterParams(FilterId id);
  int32_t FilterPrjPreview(FilterId id);
  int32_t FilterProject(s_TavrixLayer* layer, FilterId id);
  // 1, or 39 when the user cancelled a run (the source of that run is then freed).
  int32_t FilterBrush(s_TavrixLayer* layer, FilterId id);
  int32_t HasFilterPreview() const;
  void FreeFilterPreview();
  // Size parameters for a copy of the image `factor` times as wide: flagged slots scaled, ints rounded.
  static void ScaleSizeParameters(s_FiltriValues* target, const s_FiltriValues* source, double factor);
  // Every slider's integer value into its range; `values` null means the option's own values.
  static void ClampToSliders(s_FiltriOption* option, s_FiltriValues* values);

  // The EXIF record of the project: whether there is one, its 20 display lines and its 5 GPS lines
  // (each list is cleared first; numbers in the C locale), and clearing it.
  int32_t IsExif() const { return project.exif.IsExif; }
  void GetExif(std::vector<std::string>* lines) const;
  void GetExifGPS(std::vector<std::string>* lines) const;
  void ClearExif();

  // Brushes. SetBrush stores the settings in their slot (slot -1: the current one) and binds the
  // brush, render and edge classes to the layer's two surfaces (no layer: the slot and the tips
  // only). Strokes go to the view copy segment by segment and to the image at their end.
  void SetBrush(const s_BrushSettings* settings, s_TavrixLayer* layer);
  void RefreshViewBrush();
  void SetBrushColor(int32_t colour);
  void SetBrushOffset(s_TavrixPoint imageOffset, s_TavrixPoint viewOffset);
  void SetViewBrush(int32_t on, int32_t x, int32_t y, int32_t unused);
  void SetViewBrushClone(int32_t on, s_TavrixPoint source, int32_t x, int32_t y, int32_t unused);
  void BeginViewStroke(s_TavrixLayer* layer);
  void BeginImageStroke(s_TavrixLayer* layer);
  void DrawStroke(CSurface* surface, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  void DrawLine(CSurface* surface, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  void EndViewStroke(s_TavrixLayer* layer);
  void EndImageStroke(s_TavrixLayer* layer);
  int32_t IsBrushCursorShown() const { return brushCursorShown; }
  int32_t IsCloneCursorShown() const { return cloneCursorShown; }
  s_TavrixPoint GetCursorPosition() const { return {cursorX, cursorY}; }
  s_TavrixPoint GetCloneSource() const { return {cloneSourceX, cloneSourceY}; }
  // View composing. The view size, the visible part (image pixels) and the canvas size are read from
  // their records' fields as the commands pass them: x0, y0 of the visible part, w, h of all three.
  // Zoom: a new factor is stored; the view is rebuilt at the next render in any case.
  void ZoomProject(int32_t cacheMode, double zoom);
  // Sizes the canvas and the view bitmap, composes the project (or the album page) and presents the
  // bitmap: 1, or 0 without an image (without an album page list) and then the canvas is left alone.
  int32_t ViewProject(IPaintTarget* canvas, const s_ViewRect& view, const s_ViewRect& visible,
                      const s_ViewRect& canvasSize, int32_t preview, int32_t composeOnly);
  int32_t ViewPhotoAlbum(IPaintTarget* canvas, const s_ViewRect& view, const s_ViewRect& visible,
                         const s_ViewRect& canvasSize, int32_t preview, int32_t composeOnly);
  // Presents the last view bitmap again; 1.
  int32_t RefreshProject(IPaintTarget* canvas);
  // The composers: the composed view, then (unless compose-only) the bitmap of the canvas size with the
  // view centred on the background colour. 0 when nothing could be composed.
  int32_t RenderProjectView(CSurfaceData*& bitmap, const s_ViewRect& view, const s_ViewRect& visible,
                            const s_ViewRect& canvasSize, int32_t preview, int32_t composeOnly);
  int32_t RenderAlbumView(CSurfaceData*& bitmap, const s_ViewRect& view, const s_ViewRect& visible,
                          const s_ViewRect& canvasSize, int32_t preview, int32_t composeOnly);
  // The steps. Column and row step tables of a w x h view over a visible part of srcW x srcH.
  void BuildStepTables(int32_t w, int32_t h, float sx, float sy, int32_t srcW, int32_t srcH);
  // Draws the visible part of the layer's image (or, with preview 1, its full-size source) into the
  // target at w x h, nearest neighbour, with the transform and frame quads over it. A copy of the
  // target's size and depth (4) ends holding every byte of the target; the sampling writes it in the
  // same pass.
  void RenderScaledImage(s_TavrixLayer* layer, int32_t cacheMode, uint16_t flags, CSurfaceData*& target, int32_t w,
                         int32_t h, const s_ViewRect& visible, int32_t preview, CSurfaceData* copy = nullptr);
  void DrawPaper(const CSurfaceData& texture, int32_t w, int32_t h, CSurfaceData& target, int32_t opacity,
                 float ratio) const;
  // The mask (cut-out) layer over the composed view; `rebuilt` reads the full-size layer through the
  // step tables, else its view copy pixel for pixel.
  void DrawMaskOverlay(const s_ViewRect& visible, bool rebuilt);
  void DrawCutoutOverlay(const s_ViewRect& visible, bool rebuilt);
  static void ClipCursorRects(s_ViewRect& target, const CSurfaceData& cursor, s_ViewRect& source, int32_t w,
                              int32_t h);
  static void DrawCursor(CSurfaceData& view, const CSurfaceData* cursor, uint32_t colour, const s_ViewRect& source,
                         const s_ViewRect& target, const s_ViewRect& visible);
  // Every pixel over the colour 0x00RRGGBB by its alpha; alpha unchanged. Rows go to `workers` threads.
  // With `from` (of the surface's size, 4 bytes a pixel) each row is first copied from it in the same
  // pass: the bytes of a copy followed by the composition.
  static void ComposeOverColour(CSurfaceData& surface, uint32_t colour, int workers = 1,
                                const CSurfaceData* from = nullptr);
  void ComposeAlbumPage(int32_t w, int32_t h, const s_ViewRect& visible);
  CSurfaceData* GetComposedView() const { return composedView; }
  // The photo's write stamp, which keys the scaled image a view rebuild may reuse. Every command but
  // the pure view, cursor and overlay-geometry ones raises it (before and after it runs), and so do
  // the operations of this class that write or replace the image layer's pixels; code that writes
  // them any other way calls MarkImageWritten before the next view.
  void MarkImageWritten() { ++imageWriteStamp; }
  uint64_t GetImageWriteStamp() const { return imageWriteStamp; }
  const s_FusionAccumulator& GetStepTables() const { return stepTables; }
  int32_t IsViewRebuildPending() const { return viewRebuild; }
  int32_t GetSourceCacheMode() const { return sourceCacheMode; }
  CTavrix_Transform* GetTransform() const { return transform; }
  CTavrix_Frame* GetFrame() const { return frame; }
  // The brush and clone cursors the view draws: shown flags and the pointer on the canvas.
  void SetCursorState(int32_t brushShown, int32_t cloneShown, int32_t x, int32_t y) {
    brushCursorShown = brushShown;
    cloneCursorShown = cloneShown;
    cursorX = x;
    cursorY = y;
  }

  // The benchmark. BuildBenchmarkList makes the filter and brush lists once (the filter names in the
  // language of that call). RunBenchmark times them on a scratch copy of the open image and writes
  // folder + "benchmark.txt" (folder ends in '/'): 1; 0 without an image or the lists (nothing is
  // created); 0x10004 when the report could not be written (the old one stays). The user's image,
  // its history, sources and brush settings are as before. FreeBenchmarkLists frees both lists.
  void BuildBenchmarkList();
  int32_t RunBenchmark(const char* folder);
  void FreeBenchmarkLists();

  s_TavrixPhotoOzmProject& GetProject() { return project; }
  s_TavrixPhotoAlbumProject& GetAlbumProject() { return albumProject; }
  CTavrixUndoRedo* GetPhotoHistory() const { return photoHistory; }
  CTavrixUndoRedo* GetAlbumHistory() const { return albumHistory; }
  CTavrix_PhotoAlbum* GetAlbum() const { return album; }
  CTavrix_PhotoAlbumLibrary* GetAlbumLibrary() const { return albumLibrary; }
  CLanguage* GetLanguage() const { return language; }
  CTavrixBatch* GetBatch() const { return batch; }
  CTavrixPresettingFilter* GetPresets() const { return presets; }
  s_BrushSettings* GetBrushSettings(int slot) { return &brushSettings[slot]; }
  s_BrushSettings* GetCurrentBrushSettings() const { return currentBrushSettings; }
  const s_TavrixBrushSet& GetImageBrushes() const { return imageBrushes; }
  const s_TavrixBrushSet& GetViewBrushes() const { return viewBrushes; }
  const s_FiltriValues& GetPreviewValues() const { return previewValues; }
  FilterId GetPreviewFilterId() const { return previewFilterId; }
  CSurfaceTransform2D* GetQuadRenderer() const { return quadRenderer; }
  CCommand_CommandManager* GetCommandManager() const { return commandManager; }
  CRecentFiles* GetRecentPhotos() const { return recentPhotos; }
  CRecentFiles* GetRecentAlbums() const { return recentAlbums; }
  CTavrix_Assistenti* GetMaskManager() const { return maskManager; }
  CTavrix_Eraser* GetEraserManager() const { return eraserManager; }
  CTavrix_FilterLab* GetFilterLab() const { return filterLab; }
  CTavrix_Lazo* GetLasso() const { return lasso; }
  CTavrix_ProporzioniDivine* GetGuides() const { return guides; }
  CTavrix_Scontorno* GetCutout() const { return cutout; }
  CTavrix_Paper* GetPaper() const { return paper; }
  CTavrix_HelperLab* GetHelperLab() const { return helperLab; }
  // View stroke copies: the count of commands that may have written a layer's view copy other than
  // by a stroke. A view stroke takes a whole copy of its pre-stroke pixels again after any of them.
  void MarkViewWritten() { ++viewWriteStamp; }

 private:
  // The four layers of a new project and its new photo history.
  void MakeLayers();
  // Project size from the image surface's current buffer.
  void ReadImageSize();
  // What both new-project operations do once the image is in place.
  void FinishNewProject(bool deferEraserCopies = false);
  static void MakeBrushClasses(s_TavrixBrushSet& set, bool viewOrder);
  static void MakeRenderClasses(s_TavrixBrushSet& set);
  // The bitmap of the canvas size filled with the background colour, the composed view centred in it.
  int32_t PlaceViewInBitmap(CSurfaceData*& bitmap, const s_ViewRect& view, const s_ViewRect& canvasSize);
  // Sizes the canvas and the view bitmap, renders (when the view option says so) and presents; 1.
  template <class Render>
  int32_t ShowView(IPaintTarget* canvas, const s_ViewRect& canvasSize, Render render);
  static void FreeBrushSet(s_TavrixBrushSet& set);
  // The timed part of a benchmark run, its lines appended to the report; false when the scratch
  // buffers could not be made or a run failed.
  bool TimeBenchmarkEntries(std::vector<std::string>& report, int64_t frequency);
  CommandResult Execute(s_CommandParams* params, uint32_t& modified, CTavrixUndoRedo* history,
                        CommandResult& cell);

  s_TavrixPhotoOzmProject project;
  s_TavrixPhotoAlbumProject albumProject;
  CSurfaceData* composedView = nullptr;
  s_BrushSettings brushSettings[kBrushSlots];
  s_BrushSettings* currentBrushSettings = nullptr;
  s_TavrixBrushSet imageBrushes;
  s_TavrixBrushSet viewBrushes;
  uint16_t viewFlags = 0;
  int32_t brushCursorShown = 0;
  int32_t cloneCursorShown = 0;
  int32_t cursorX = 0;
  int32_t cursorY = 0;
  int32_t cloneSourceX = 0;
  int32_t cloneSourceY = 0;
  uint32_t projectModified = 0;
  uint32_t albumModified = 0;
  int32_t viewRebuild = 0;
  int32_t sourceCacheMode = 0;
  CSurfaceTransform2D* quadRenderer = nullptr;
  s_FiltriValues previewValues;
  FilterId previewFilterId = kNoPreviewFilter;
  s_FusionAccumulator stepTables;
  s_TavrixOptions options;
  CCommand_CommandManager* commandManager = nullptr;
  CTavrix_Assistenti* maskManager = nullptr;
  CTavrix_Eraser* eraserManager = nullptr;
  CTavrix_FilterLab* filterLab = nullptr;
  CTavrix_Frame* frame = nullptr;
  CTavrix_HelperLab* helperLab = nullptr;
  CTavrix_Lazo* lasso = nullptr;
  CTavrix_Paper* paper = nullptr;
  CTavrix_ProporzioniDivine* guides = nullptr;
  CTavrix_Scontorno* cutout = nullptr;
  CTavrix_Transform* transform = nullptr;
  CTavrixBatch* batch = nullptr;
  CTavrixPresettingFilter* presets = nullptr;
  CTavrix_PhotoAlbum* album = nullptr;
  CTavrix_PhotoAlbumLibrary* albumLibrary = nullptr;
  cList<s_BenchMark*>* benchmarkFilters = nullptr;
  cList<s_BenchMark*>* benchmarkBrushes = nullptr;
  CLanguage* language = nullptr;
  CRecentFiles* recentPhotos = nullptr;
  CRecentFiles* recentAlbums = nullptr;
  CTavrixUndoRedo* photoHistory = nullptr;
  CTavrixUndoRedo* albumHistory = nullptr;
  // Reuse of the scaled view image.
  uint64_t imageWriteStamp = 1;
  CScaledViewCache scaledViewCache;
  // View stroke copies.
  uint64_t viewWriteStamp = 1;
};
