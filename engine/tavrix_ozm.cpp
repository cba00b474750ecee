/*
 * Builds the engine's object graph, takes it down again, and turns the stored options into working
 * values. The constructor makes the process parameters and the language object first, then the
 * tools, which get a pointer to an engine still under construction, and last the histories,
 * commands and brushes. Two brush sets are filled by shared helpers, one for strokes on the image
 * and one for the view. The destructor closes the project while the tools and histories still
 * exist, and then frees what the constructor made. The constructor does not apply the options;
 * ApplyEngineOptions is a separate call.
 */
#include "engine/tavrix_ozm.h"

#include <algorithm>

#include "classi/loadsave/recent_files.h"
#include "engine/album_hooks.h"
#include "engine/command_manager.h"
#include "engine/cutout.h"
#include "engine/eraser_manager.h"
#include "engine/filter_lab.h"
#include "engine/guides.h"
#include "engine/helper_lab.h"
#include "engine/lasso.h"
#include "engine/mask_manager.h"
#include "engine/paper.h"
#include "engine/surface.h"
#include "engine/tavrix_undo_redo.h"
#include "engine/transform.h"
#include "filters/batch.h"
#include "filters/presets.h"
#include "language/language.h"
#include "platform/os/system_info.h"
#include "surface/global_param.h"
#include "surface/surface_brush_classic.h"
#include "surface/surface_brush_prerender.h"
#include "surface/surface_brush_render.h"
#include "surface/surface_brush_stroke.h"
#include "surface/surface_data.h"
#include "surface/surface_transform2d.h"

// The order below is the start-up order of the program; later parts of the program add their objects
// at their places (their members stay null until then).
CTavrixOzm::CTavrixOzm(const s_TavrixFont& font) {
  // Project, album, brush slots, view brush state, preview values, step tables and options have their
  // start values from their records.
  InitGlobalParam();
  // Made before the tools because the batch object takes this pointer; the project record only
  // shares it, and the destructor deletes it once through the engine's member.
  language = new CLanguage();
  project.language = language;
  // Recent photos and albums lists, then the tool objects: masks, erasers, filter lab, frame, helper
  // lab, lasso, paper, guides, cut-out, transform, batch.
  recentPhotos = new CRecentFiles("cfg/photoozm3.ini");
  recentAlbums = new CRecentFiles("cfg/photoalbum3.ini");
  maskManager = new CTavrix_Assistenti(this);
  eraserManager = new CTavrix_Eraser(this);
  filterLab = new CTavrix_FilterLab(this);
  frame = new CTavrix_Frame(this);
  helperLab = new CTavrix_HelperLab(this);
  lasso = new CTavrix_Lazo(this);
  paper = new CTavrix_Paper(this);
  guides = new CTavrix_ProporzioniDivine(this);
  cutout = new CTavrix_Scontorno(this);
  transform = new CTavrix_Transform(this);
  batch = new CTavrixBatch(language);
  presets = new CTavrixPresettingFilter();
  // Album library and album facade.
  if (const s_AlbumHooks* hooks = GetAlbumHooks()) {
    if (hooks->makeLibrary) albumLibrary = hooks->makeLibrary(*this);
    album = hooks->make(*this);
  }
  photoHistory = new CTavrixUndoRedo(kHistoryDepth);
  albumHistory = new CTavrixUndoRedo(kHistoryDepth);
  quadRenderer = new CSurfaceTransform2D();
  brushCursorShown = 0;
  cloneCursorShown = 0;
  // The project gets its own copy of the font, so the caller's object need not outlive this call.
  // The tool constructors above run before it is set.
  project.font = new s_TavrixFont(font);
  commandManager = new CCommand_CommandManager(this);
  commandManager->InitCommands();
  // No benchmark lists until the benchmark runs.
  MakeBrushClasses(imageBrushes, false);
  MakeBrushClasses(viewBrushes, true);
  MakeRenderClasses(imageBrushes);
  // The view order of MakeBrushClasses leaves edgePreRender out, so it is made here, between the
  // brush classes and the render classes.
  viewBrushes.edgePreRender = new CSurfaceBrushEdgePreRenderClass();
  MakeRenderClasses(viewBrushes);
  currentBrushSettings = &brushSettings[0];
  for (int i = 0; i < 16; ++i) brushSettings[i].slot = i;
}

CTavrixOzm::~CTavrixOzm() {
  CloseProject();
  // A non-null album came from the hooks, so they are looked up again only in that case. The album
  // goes before its library, the reverse of the order they were made in.
  if (album) GetAlbumHooks()->free(album);
  album = nullptr;
  if (albumLibrary) GetAlbumHooks()->freeLibrary(albumLibrary);
  albumLibrary = nullptr;
  delete maskManager;
  maskManager = nullptr;
  delete eraserManager;
  eraserManager = nullptr;
  delete filterLab;
  filterLab = nullptr;
  delete helperLab;
  helperLab = nullptr;
  delete lasso;
  lasso = nullptr;
  delete paper;
  paper = nullptr;
  delete guides;
  guides = nullptr;
  delete cutout;
  cutout = nullptr;
  delete frame;
  frame = nullptr;
  delete transform;
  transform = nullptr;
  delete batch;
  batch = nullptr;
  delete composedView;
  // Each history deletes the commands it still holds, which happens here before the command
  // manager is deleted.
  delete photoHistory;
  delete albumHistory;
  delete quadRenderer;
  // Deleted after the batch object, which was given this pointer. The project's shared copy is
  // then cleared so that it does not dangle.
  delete language;
  project.language = nullptr;
  delete presets;
  delete recentPhotos;  // each writes its list file
  recentPhotos = nullptr;
  delete recentAlbums;
  recentAlbums = nullptr;
  FreeBenchmarkLists();
  delete commandManager;
  commandManager = nullptr;
  delete project.brushTip;
  project.brushTip = nullptr;
  delete project.cloneTip;
  project.cloneTip = nullptr;
  FreeBrushSet(imageBrushes);
  FreeBrushSet(viewBrushes);
  FreeGlobalParam();
  // The album page list and the rest of the project record go with their records.
}

// Both orders make the same six brush classes; only the image order also makes edgePreRender. The
// set's old pointers are overwritten without a delete, so it must be empty on entry.
void CTavrixOzm::MakeBrushClasses(s_TavrixBrushSet& set, bool viewOrder) {
  if (viewOrder) {
    set.fast = new CSurfaceBrushFastClass();
    set.photo = new CSurfaceBrushPhotoClass();
    set.matita = new CSurfaceBrushMatitaClass();
    set.gesso = new CSurfaceBrushGessoClass();
    set.fastSmooth = new CSurfaceBrushFastSmoothClass();
    set.classic = new CSurfaceBrushClassicClass();
    return;
  }
  set.classic = new CSurfaceBrushClassicClass();
  set.photo = new CSurfaceBrushPhotoClass();
  set.matita = new CSurfaceBrushMatitaClass();
  set.gesso = new CSurfaceBrushGessoClass();
  set.fast = new CSurfaceBrushFastClass();
  set.fastSmooth = new CSurfaceBrushFastSmoothClass();
  set.edgePreRender = new CSurfaceBrushEdgePreRenderClass();
}

void CTavrixOzm::MakeRenderClasses(s_TavrixBrushSet& set) {
  set.colorRender = new CSurfaceBrushColorRenderClass();
  set.alphaRender = new CSurfaceBrushAlphaRenderClass();
  set.surfaceRender = new CSurfaceBrushSurfaceRenderClass();
  set.surfaceOffsetRender = new CSurfaceBrushSurfaceOffsetRenderClass();
}

void CTavrixOzm::FreeBrushSet(s_TavrixBrushSet& set) {
  delete set.fast;
  delete set.photo;
  delete set.matita;
  delete set.gesso;
  delete set.fastSmooth;
  delete set.classic;
  delete set.edgePreRender;
  delete set.alphaRender;
  delete set.colorRender;
  delete set.surfaceRender;
  delete set.surfaceOffsetRender;
  // Resetting every pointer to null makes a second call on the same set harmless.
  set = s_TavrixBrushSet{};
}

void CTavrixOzm::ApplyEngineOptions() {
  std::copy(std::begin(options.helperColour), std::end(options.helperColour), project.helperColour);
  // Percent to 0..255 in whole numbers, rounded down: 50 gives 12750 / 100 = 127, and the
  // complement is then 128. Taking the complement by subtraction keeps the sum at exactly 255.
  project.helperAlpha = options.helperOpacity * 255 / 100;
  project.helperAlphaComplement = 255 - project.helperAlpha;
  int workers = options.workerThreads;
  // Zero or less means automatic. The clamp covers both sources, so a large processor count is cut
  // to kMaxWorkerThreads and the result is at least 1. The user's own setting in workerThreads is
  // left unchanged.
  if (workers <= 0) workers = tvx::os::ProcessorCount();
  options.effectiveWorkers = std::clamp(workers, 1, kMaxWorkerThreads);
  SetWorkerThreadCount(options.effectiveWorkers);
}
