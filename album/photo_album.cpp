/*
 * Builds and edits the list of spreads held in the shared project record, and hands drawing,
 * object work and file work to helper classes. Pages are owned by that list; the current page, the
 * selected object, the cover and the iterator's cursor are plain pointers into it, so code that
 * frees or moves pages must also reset them. Spread sizes are stored in the project first, and new
 * pages take their geometry from there. Resizing the cover or changing the dpi then rewrites the
 * stored geometry in place. The engine reaches this code through a table of plain functions
 * registered at start-up.
 */
#include "album/photo_album.h"

#include <algorithm>
#include <new>

#include "album/album_commands.h"
#include "album/album_element.h"
#include "album/album_library.h"
#include "album/album_object.h"
#include "album/album_render.h"
#include "classi/loadsave/recent_files.h"
#include "classi/loadsave/record_keys.h"
#include "engine/album_hooks.h"
#include "engine/tavrix_ozm.h"
#include "engine/tavrix_undo_redo.h"
#include "filters/filtri.h"
#include "surface/global_param.h"
#include "surface/surface_data.h"

namespace {

// The longer side of a page preview in pixels. MakeAlbumPage and PreviewScaleOf write the same
// number as 48.0f for the preview scale, so the three have to change together or drawings no
// longer fill their surface.
constexpr int kPreviewSide = 48;

// A 4-byte surface of the given size filled with one colour.
CSurfaceData* FilledSurface(int w, int h, const s_FilterColor& c) {
  auto* s = new CSurfaceData(w, h, 4, 0);
  s->Fill(c.R, c.G, c.B, c.A);
  return s;
}

// The copy takes the source's size and bytes per pixel, and the caller owns it.
CSurfaceData* CopyOfSurface(const CSurfaceData& source) {
  auto* s = new CSurfaceData(source.GetWidth(), source.GetHeight(), source.GetBytesPerPixel(), 0);
  s->CopyPixels(source);
  return s;
}

}  // namespace

void CopyContainer(s_TavrixPhotoAlbumContainer& t, const s_TavrixPhotoAlbumContainer& s) {
  t.center = s.center;
  for (int i = 0; i < 4; ++i) {
    t.dimension[i] = s.dimension[i];
    t.points[i] = s.points[i];
    t.uvs[i] = s.uvs[i];
  }
  t.width = s.width;
  t.height = s.height;
  t.angle = s.angle;
  t.scaleX = s.scaleX;
  t.scaleY = s.scaleY;
  t.color = s.color;
  t.opacity = s.opacity;
  t.link = s.link;
  t.linked = s.linked;
  t.linkNew = s.linkNew;
  t.timeFile = s.timeFile;
  t.reserved = s.reserved;
  t.filter = s.filter;
  // The copy prints with the values it shows.
  t.filterValues = s.filterValues;
  t.depth = s.depth;
  t.invert = s.invert;
  // The source's runner is not shared: a target without one gets a new one, and only when a filter
  // is set. A runner the target already has is kept.
  if (!t.filtri && t.filter != 0) t.filtri = new CFiltri();
  if (s.previewSurface) {
    // Both copies are made before either old surface is deleted, so copying a container onto
    // itself still reads live pixels. A source with a preview but no work surface leaves the
    // target's work surface null.
    CSurfaceData* preview = CopyOfSurface(*s.previewSurface);
    CSurfaceData* work = s.workSurface ? CopyOfSurface(*s.workSurface) : nullptr;
    delete t.previewSurface;
    t.previewSurface = preview;
    delete t.workSurface;
    t.workSurface = work;
  }
}

CTavrix_PhotoAlbum::CTavrix_PhotoAlbum(CTavrixOzm* e, s_TavrixPhotoAlbumProject* p, CTavrix_PhotoAlbumLibrary* l)
    : engine(e), project(p), library(l) {
  project->currentPage = nullptr;
  objects = new CTavrix_PhotoAlbumObject(engine, project);
  element = new CTavrix_PhotoAlbumElement(engine, project, 1.0);
  render = new CTavrix_PhotoAlbumRender(engine, project, library);
}

CTavrix_PhotoAlbum::~CTavrix_PhotoAlbum() {
  // Close runs while the helpers still exist, because it empties the clipboard held by the object
  // helper. The engine, project and library are not deleted here: the album only borrows them.
  Close();
  delete objects;
  delete element;
  delete render;
  project->currentPage = nullptr;
}

bool CTavrix_PhotoAlbum::IsOpen() const { return project->pages->GetHead() != nullptr; }

void CTavrix_PhotoAlbum::Close() {
  // The recorded album commands and the clipboard refer to pages and objects freed below.
  if (engine && engine->GetAlbumHistory()) engine->GetAlbumHistory()->Clear();
  if (objects) objects->clipboard = nullptr;
  cursor = nullptr;
  cursorStarted = 0;
  project->currentPage = nullptr;
  project->selectedObject = nullptr;
  cList<s_TavrixPhotoAlbumPage*>* pages = project->pages;
  // The head is read again on each turn. The element is unlinked before it is deleted, so the list
  // does not refer to a freed element.
  while (auto* e = pages->GetHead()) {
    s_TavrixPhotoAlbumPage* page = e->item;
    pages->Unlink(e);
    delete e;
    delete page;
  }
  // The cover was one of the pages just freed. Only the pointer is cleared; the cover's
  // measurements stay in the record.
  project->cover.page = nullptr;
}

void CTavrix_PhotoAlbum::NewAlbum(int32_t w, int32_t h, int32_t b, int32_t safety, int32_t gum, int32_t dpi,
                                  int32_t n) {
  Close();
  // A spread is two pages side by side with bleed around the outside. Pages of 200 x 300 with
  // bleed 3 give a spread of 406 x 306. The sums are made in 64 bits and saturated, so huge input
  // cannot wrap round.
  project->width = SaturateInt32(2 * int64_t(w) + 2 * int64_t(b));
  project->height = SaturateInt32(int64_t(h) + 2 * int64_t(b));
  project->bleed = b;
  project->safety = safety;
  project->gum = gum;
  project->dpi = dpi;
  // One spread more than asked for, because the last becomes the cover: 10 gives 11 in the list.
  project->numberPages = SaturateInt32(int64_t(n) + 1);
  // The size and bleed must be stored before this call, since each page reads them from the
  // project.
  AddPages(project->numberPages);
  project->cover.width = project->width;
  project->cover.height = project->height;
  project->currentPage = nullptr;
  project->selectedObject = nullptr;
  // AddPages left the last page current, so the selection goes back to the first. A count below 1
  // makes no pages, and then current page, selection and cover stay null.
  if (auto* head = project->pages->GetHead()) {
    project->currentPage = head->item;
    project->selectedObject = head->item->background;
    s_TavrixPhotoAlbumPage* last = project->pages->GetTail()->item;
    project->cover.page = last;
    last->name = "COVER";
  }
}

s_TavrixPhotoAlbumPage* CTavrix_PhotoAlbum::MakePage() const { return MakeAlbumPage(*project); }

s_TavrixPhotoAlbumPage* MakeAlbumPage(const s_TavrixPhotoAlbumProject& project) {
  const int32_t W = project.width, H = project.height, b = project.bleed;
  auto* page = new s_TavrixPhotoAlbumPage();
  page->name = "PAGE";
  // Scales the longer side to 48 pixels: a spread 406 wide and 306 high gets 48 / 406, about
  // 0.118.
  page->previewScale = H > W ? 48.0f / float(H) : 48.0f / float(W);
  page->background = new s_TavrixPhotoAlbumObject("BackGround");
  s_TavrixPhotoAlbumObject* bg = page->background;
  bg->type = 1;
  // The frame covers the whole spread with its bleed, while mask and image lie inside the bleed.
  // For 406 x 306 with bleed 3 they start at (3, 3) and measure 400 x 300.
  bg->frame->ResetToRect(0, 0, W, H);
  const int32_t innerW = SaturateInt32(int64_t(W) - 2 * int64_t(b));
  const int32_t innerH = SaturateInt32(int64_t(H) - 2 * int64_t(b));
  bg->mask->ResetToRect(b, b, innerW, innerH);
  bg->image->ResetToRect(b, b, innerW, innerH);
  bg->image->color = {255, 255, 255, 255};
  // One flat colour looks the same at any size, so a small surface is enough. Preview and work
  // surface are separate objects because CopyContainer deletes them separately.
  bg->image->previewSurface = FilledSurface(32, 32, bg->image->color);
  bg->image->workSurface = FilledSurface(32, 32, bg->image->color);
  // The preview keeps at least one pixel a side, whatever the spread's shape.
  int64_t tw = kPreviewSide, th = kPreviewSide;
  // The shorter side follows the spread's shape: 406 x 306 gives 48 x 36, as 306 * 48 / 406 is cut
  // to 36. Testing W > 0 guards both divisions, since in the tall case it makes H positive too.
  if (H > W)
    tw = W > 0 ? int64_t(W) * kPreviewSide / H : 1;
  else
    th = W > 0 ? int64_t(H) * kPreviewSide / W : 1;
  tw = std::max<int64_t>(tw, 1);
  th = std::max<int64_t>(th, 1);
  // The page list shows the bitmap before the spread is first drawn: white, as the preview.
  page->previewSurface = FilledSurface(int(tw), int(th), {255, 255, 255, 255});
  page->previewBitmap = FilledSurface(int(tw), int(th), {255, 255, 255, 255});
  page->selectedObject = bg;
  return page;
}

void CTavrix_PhotoAlbum::AddPage() {
  s_TavrixPhotoAlbumPage* page = MakePage();
  project->pages->Add(page);
  project->currentPage = page;
  project->selectedObject = page->background;
}

void CTavrix_PhotoAlbum::AddPages(int32_t count) {
  for (int32_t i = 0; i < count; ++i) AddPage();
}

// The count is ignored: one spread is inserted behind the current one, and nothing happens in an
// album without pages.
void CTavrix_PhotoAlbum::InsertPage(int32_t) {
  cList<s_TavrixPhotoAlbumPage*>* pages = project->pages;
  if (!pages->GetHead()) return;
  s_TavrixPhotoAlbumPage* page = MakePage();
  // Adding at the tail lets the list make the element, which is then relinked behind the current
  // page's element.
  pages->Add(page);
  auto* element = pages->GetTail();
  auto* anchor = pages->Find(project->currentPage).element;
  if (anchor != element) {
    pages->Unlink(element);
    pages->LinkAfter(anchor, element);
  }
  project->currentPage = page;
  project->selectedObject = page->background;
}

void CTavrix_PhotoAlbum::ClonePage(s_TavrixPhotoAlbumPage* page) {
  // The source is fixed before InsertPage changes the current page. The copy goes behind the page
  // that was current, which need not be the source.
  s_TavrixPhotoAlbumPage* source = page ? page : project->currentPage;
  if (!source || !project->pages->GetHead()) return;
  InsertPage(1);
  s_TavrixPhotoAlbumPage* copy = project->currentPage;
  s_TavrixPhotoAlbumObject* lastCopy = nullptr;
  // From the top down: the copies stand in reverse order.
  for (auto* e = source->objects->GetTail(); e; e = e->previous) {
    s_TavrixPhotoAlbumObject* o = e->item;
    // Hidden and deleted objects are left out, so the copy can hold fewer objects than its source.
    if (o->visible != 1 || o->deleted != 0) continue;
    objects->CloneObject(o);
    lastCopy = project->selectedObject;
  }
  if (source->background) {
    s_TavrixPhotoAlbumObject* from = source->background;
    s_TavrixPhotoAlbumObject* to = copy->background;
    // The new page keeps the background object it was made with and only takes over the content of
    // its four containers, so the two pages share no surfaces.
    for (int type : {1, 2, 3, 4}) CopyContainer(*to->Container(type), *from->Container(type));
    to->UpdateThumbnail();
  }
  project->selectedObject = lastCopy ? lastCopy : copy->background;
}

int32_t CTavrix_PhotoAlbum::DeleteCurrentPage() {
  // The page is only marked. It stays in the list and stays current, GetPageCount still counts it,
  // GetPage passes over it, and Close frees it. The answer is 1 even without a current page.
  if (project->currentPage) project->currentPage->deleted = 1;
  return 1;
}

void CTavrix_PhotoAlbum::MovePage(s_TavrixPhotoAlbumPage* a, s_TavrixPhotoAlbumPage* b) {
  if (!a || !b || a == b) return;
  cList<s_TavrixPhotoAlbumPage*>* pages = project->pages;
  // Index 0 means the page is not in the list. Both positions are taken before unlinking, as they
  // decide the side: from 1 2 3 4, moving 1 onto 3 gives 2 3 1 4, and moving 4 onto 2 gives 1 4 2
  // 3.
  const int ia = pages->IndexOf(a), ib = pages->IndexOf(b);
  if (!ia || !ib) return;
  auto* ea = pages->Find(a).element;
  auto* eb = pages->Find(b).element;
  // A walk standing on the moved page would go on from its new place. With the cursor null,
  // GetPage answers null until it is restarted.
  if (cursor == ea) cursor = nullptr;
  pages->Unlink(ea);
  if (ib > ia)
    pages->LinkAfter(eb, ea);
  else
    pages->LinkBefore(eb, ea);
}

int32_t CTavrix_PhotoAlbum::Load(const char* path, int32_t* missingLinks) {
  // The old album is gone before the file is opened, so a failed load does not bring it back.
  Close();
  int32_t missing = 0;
  int32_t result = 0;
  // An album of many spreads may not fit in memory: the load then fails as a whole, the spreads
  // read so far go, and the user is told why.
  try {
    result = CTavrixPhotoOzmLoadSaveProject(engine).LoadAlbum(path, project, library, &missing);
  } catch (const std::bad_alloc&) {
    result = kSurfaceNoMemory;
  } catch (int) {  // a picture buffer whose storage could not be had
    result = kSurfaceNoMemory;
  }
  if (result == kSurfaceNoMemory) ShowOutOfMemory();
  // Written on failure as well, so the caller's variable always has a value.
  if (missingLinks) *missingLinks = missing;
  if (result != 1) {
    Close();
    return result;
  }
  if (auto* head = project->pages->GetHead()) {
    project->currentPage = head->item;
    project->selectedObject = head->item->background;
  }
  return result;
}

int32_t CTavrix_PhotoAlbum::Save(const char* path, CRecentFiles* recent) {
  const int32_t result = CTavrixPhotoOzmLoadSaveProject(engine).SaveAlbum(path, *project);
  if (result == 1 && recent) recent->AddRecent(path);
  return result;
}

int32_t CTavrix_PhotoAlbum::SavePageTemplate(const char* path) {
  return CTavrixPhotoOzmLoadSaveProject(engine).SavePageTemplate(path, *project, project->currentPage);
}

namespace {

// Grows (or shrinks) each container of a background by the change of the page it covers: the base
// rectangle's right and bottom edges move by the change, the centre and the points follow as
// ResetToRect would place them on the new size (a point right of or below the centre moves with
// that edge), so a background laid over the old size lies over the new one, and the reverse change
// gives the old geometry back.
void ResizeBackground(s_TavrixPhotoAlbumObject& background, int64_t dw, int64_t dh) {
  if (dw == 0 && dh == 0) return;
  for (int type : {4, 1, 2, 3}) {
    s_TavrixPhotoAlbumContainer& c = *background.Container(type);
    const int64_t w = c.width, h = c.height;
    const int64_t nw = std::max<int64_t>(w + dw, 0), nh = std::max<int64_t>(h + dh, 0);
    // The centre moves by the difference of the halves. From width 400 to 420 that is 10: a
    // right-hand point at 400 becomes 400 + 10 + 10 = 420, and a left-hand one at 0 stays 0 + 10 -
    // 10 = 0.
    const int64_t centreX = HalfOf(nw) - HalfOf(w), centreY = HalfOf(nh) - HalfOf(h);
    const s_Point centre = c.center;
    for (s_Point& p : c.points)
      p = {SaturateInt32(p.x + centreX + (p.x > centre.x ? centreX : -centreX)),
           SaturateInt32(p.y + centreY + (p.y > centre.y ? centreY : -centreY))};
    c.center = {SaturateInt32(centre.x + centreX), SaturateInt32(centre.y + centreY)};
    // SetDimension takes edges, not a size, so the new width and height are added to the unchanged
    // left and top.
    c.SetDimension(c.dimension[0], c.dimension[1], SaturateInt32(int64_t(c.dimension[0]) + nw),
                   SaturateInt32(int64_t(c.dimension[1]) + nh));
  }
}

}  // namespace

void CTavrix_PhotoAlbum::SetCoverSizes(int32_t ew, int32_t eh, int32_t s, int32_t fw, int32_t fh) {
  s_TavrixPhotoAlbumProjectCover& c = project->cover;
  // The old size is read before it is overwritten, and the background grows by the difference
  // only. Calling again with the same values changes nothing.
  const int32_t oldWidth = c.width, oldHeight = c.height;
  c.edgeWidth = ew;
  c.edgeHeight = eh;
  c.spine = s;
  c.foldWidth = fw;
  c.foldHeight = fh;
  // Edges and folds count on both sides, the spine once. A spread width of 406 with edge 10, spine
  // 20 and fold 15 gives 406 + 20 + 20 + 30 = 476.
  c.width = SaturateInt32(int64_t(project->width) + 2 * int64_t(ew) + s + 2 * int64_t(fw));
  c.height = SaturateInt32(int64_t(project->height) + 2 * int64_t(eh) + 2 * int64_t(fh));
  // The cover prints at its own size: its background goes with it, or the added board, spine and
  // folds would print as white margins.
  if (c.page && c.page->background)
    ResizeBackground(*c.page->background, int64_t(c.width) - oldWidth, int64_t(c.height) - oldHeight);
}

void CTavrix_PhotoAlbum::GetCoverSizes(int32_t& ew, int32_t& eh, int32_t& s, int32_t& fw, int32_t& fh) const {
  const s_TavrixPhotoAlbumProjectCover& c = project->cover;
  ew = c.edgeWidth;
  eh = c.edgeHeight;
  s = c.spine;
  fw = c.foldWidth;
  fh = c.foldHeight;
}

void CTavrix_PhotoAlbum::SelectCover() {
  project->currentPage = project->cover.page;
  // Takes the object the cover page itself remembers as selected, not its background. Without a
  // cover both pointers become null.
  project->selectedObject = project->cover.page ? project->cover.page->selectedObject : nullptr;
}

void CTavrix_PhotoAlbum::SetCover(s_TavrixPhotoAlbumPage* page) {
  // Only the mark moves: the page's name, size and place in the list stay as they are.
  if (page) project->cover.page = page;
}

bool CTavrix_PhotoAlbum::IsCover(s_TavrixPhotoAlbumPage* page) const {
  s_TavrixPhotoAlbumPage* p = page ? page : project->currentPage;
  return p && p == project->cover.page;
}

int32_t CTavrix_PhotoAlbum::GetPageCount() const { return project->pages->Count(); }

bool CTavrix_PhotoAlbum::Advance() {
  if (!cursor) return false;
  // At the end the cursor stays on the last element, so a spread added later is still reached by
  // the next call.
  if (!cursor->next) return false;
  cursor = cursor->next;
  return true;
}

s_TavrixPhotoAlbumPage* CTavrix_PhotoAlbum::GetPage(int32_t restart, int32_t steps) {
  auto skipDeleted = [this]() {
    while (cursor && cursor->item->deleted == 1)
      if (!Advance()) return false;
    return cursor != nullptr;
  };
  // Only a restart uses the step count; any other call moves on by one page. With A, a deleted B
  // and C, GetPage(1, 0) gives A, GetPage(0, 0) gives C, and the next call gives null.
  if (restart == 1) {
    cursor = project->pages->GetHead();
    cursorStarted = 1;
    if (!cursor) return nullptr;
    for (int32_t i = 0; i < steps; ++i)
      if (!Advance() || !skipDeleted()) return nullptr;
    if (!skipDeleted()) return nullptr;
    return cursor->item;
  }
  if (!cursorStarted || !Advance() || !skipDeleted()) return nullptr;
  return cursor->item;
}

bool CTavrix_PhotoAlbum::IsFirstPage(s_TavrixPhotoAlbumPage* page) const {
  s_TavrixPhotoAlbumPage* p = page ? page : project->currentPage;
  auto* e = project->pages->GetHead();
  if (!e) return false;
  // The cover is stepped over when it stands at this end. An album holding only the cover has no
  // first page.
  if (e->item == project->cover.page) e = e->next;
  return e && p && e->item == p;
}

bool CTavrix_PhotoAlbum::IsLastPage(s_TavrixPhotoAlbumPage* page) const {
  s_TavrixPhotoAlbumPage* p = page ? page : project->currentPage;
  auto* e = project->pages->GetTail();
  if (!e) return false;
  // NewAlbum puts the cover at the tail, so the last page is normally the one before it.
  if (e->item == project->cover.page) e = e->previous;
  return e && p && e->item == p;
}

s_TavrixPhotoAlbumObject* CTavrix_PhotoAlbum::GetCurrentBackground() const {
  return project->currentPage ? project->currentPage->background : nullptr;
}

cList<s_TavrixPhotoAlbumObject*>* CTavrix_PhotoAlbum::GetCurrentObjects() const {
  return project->currentPage ? project->currentPage->objects : nullptr;
}

namespace {

// The two passes of a rescale: centres first (extra, frame, mask, image), then sizes (frame, mask,
// image, extra).
template <class MoveTo>
void RescaleObject(s_TavrixPhotoAlbumObject& o, MoveTo moveTo, double factor) {
  for (int type : {4, 1, 2, 3}) {
    s_TavrixPhotoAlbumContainer* c = o.Container(type);
    const s_Point p = moveTo(c->center);
    c->MoveCentre(p.x, p.y);
  }
  // One factor serves both directions, so objects keep their proportions even where moveTo
  // stretches the positions unevenly, as FitTemplate does.
  for (int type : {1, 2, 3, 4}) o.Container(type)->Scale(factor);
}

float PreviewScaleOf(int32_t w, int32_t h) { return h > w ? 48.0f / float(h) : 48.0f / float(w); }

}  // namespace

void CTavrix_PhotoAlbum::ChangeDpi(int32_t dpi) {
  // A record without a dpi of its own cannot give a ratio.
  if (dpi < 1 || project->dpi < 1) return;
  const float f = float(double(dpi) / double(project->dpi));
  if (dpi == project->dpi) return;
  project->dpi = dpi;
  s_TavrixPhotoAlbumProjectCover& c = project->cover;
  // Each field is cut to a whole number on its own. At half the dpi a width of 407 becomes 203,
  // and going back gives 406. For the same reason the cover's width can differ slightly from the
  // sum SetCoverSizes would make.
  for (int32_t* field : {&project->width, &project->height, &project->bleed, &project->safety, &project->gum, &c.width,
                         &c.height, &c.edgeWidth, &c.edgeHeight, &c.spine, &c.foldWidth, &c.foldHeight})
    *field = TruncToInt32(double(*field) * f);
  for (auto* e = project->pages->GetHead(); e; e = e->next) {
    ScalePage(e->item, f);
    // Thumbnails draw at the new spread size.
    e->item->previewScale = PreviewScaleOf(project->width, project->height);
  }
}

// Positions scale from the origin (0, 0). The page's preview scale is left alone; ChangeDpi sets
// it afterwards.
void CTavrix_PhotoAlbum::ScalePage(s_TavrixPhotoAlbumPage* page, float factor) {
  if (!page) return;
  auto moveTo = [factor](const s_Point& p) {
    return s_Point{TruncToInt32(double(p.x) * factor), TruncToInt32(double(p.y) * factor)};
  };
  if (page->background) RescaleObject(*page->background, moveTo, factor);
  for (auto* e = page->objects->GetHead(); e; e = e->next) RescaleObject(*e->item, moveTo, factor);
}

void CTavrix_PhotoAlbum::FitTemplate(s_TavrixPhotoAlbumPage* page, float scale, int32_t width, int32_t height,
                                     float unit) {
  if (!page || unit == 0.0f) return;
  // The background is not mapped from the template: its four containers are laid over the whole
  // page.
  if (page->background)
    for (int type : {4, 1, 2, 3}) page->background->Container(type)->ResetToRect(0, 0, width, height);
  // With unit 1000 and a page of 406 x 306, the template's middle (1000, 500) lands on (203, 153).
  auto moveTo = [&](const s_Point& p) {
    return s_Point{TruncToInt32(double(p.x) / (2.0 * unit) * width), TruncToInt32(double(p.y) / double(unit) * height)};
  };
  for (auto* e = page->objects->GetHead(); e; e = e->next) RescaleObject(*e->item, moveTo, scale);
}

s_FiltriOption* CTavrix_PhotoAlbum::GetFilterOptions(s_TavrixPhotoAlbumObject* object) const {
  s_TavrixPhotoAlbumObject* o = object ? object : project->selectedObject;
  if (!o || !o->image->filter || !o->image->filtri) return nullptr;
  return o->image->filtri->SelectFilter32(o->image->filter);
}

void CTavrix_PhotoAlbum::RenderAllPagePreviews() {
  for (auto* e = project->pages->GetHead(); e; e = e->next)
    render->RenderPagePreview(e->item, IsFirstPage(e->item) ? 1 : 0, IsLastPage(e->item) ? 1 : 0);
}

void CTavrix_PhotoAlbum::DrawCurrentPage(CSurfaceData*& target, int32_t offsetX, int32_t offsetY, float scale) {
  s_TavrixPhotoAlbumPage* page = project->currentPage;
  if (!page) return;
  render->RenderPagePreview(page, IsFirstPage(page) ? 1 : 0, IsLastPage(page) ? 1 : 0);
  render->previewEngine->RenderPage(target, page, offsetX, offsetY, scale);
}

namespace {

// A plain function, because the hook table holds function pointers and cannot take the member
// directly. A null album draws nothing.
void DrawCurrentPage(CTavrix_PhotoAlbum* album, CSurfaceData*& target, int32_t offsetX, int32_t offsetY,
                     float scale) {
  if (album) album->DrawCurrentPage(target, offsetX, offsetY, scale);
}

CTavrix_PhotoAlbum* MakeAlbum(CTavrixOzm& engine) {
  // The library is read from the engine once, here, and the album keeps that pointer for its whole
  // life.
  return new CTavrix_PhotoAlbum(&engine, &engine.GetAlbumProject(), engine.GetAlbumLibrary());
}
void FreeAlbum(CTavrix_PhotoAlbum* album) { delete album; }
CTavrix_PhotoAlbumLibrary* MakeLibrary(CTavrixOzm& engine) {
  return new CTavrix_PhotoAlbumLibrary(&engine, &engine.GetAlbumProject());
}
void FreeLibrary(CTavrix_PhotoAlbumLibrary* library) { delete library; }
// The entries are matched by position, so their order must follow the fields of s_AlbumHooks.
constexpr s_AlbumHooks kHooks{&MakeAlbum, &FreeAlbum, &MakeAlbumCommandOf, &MakeLibrary, &FreeLibrary,
                                &DrawCurrentPage};

}  // namespace

// The table has static storage, so the pointer handed over stays valid while the program runs.
void RegisterAlbum() { RegisterAlbumHooks(&kHooks); }
