/*
 * Edits and hit-tests the objects on the project's current page, and the editing and hit calls do
 * nothing, or return 0, while no page is current. New, cloned and pasted objects all come from
 * NewObject, which appends to the page's list and moves the selection; the copying calls then
 * overwrite the four containers through CopyOnto. Hit tests walk the same list from tail to head,
 * so an object added later wins over an earlier one, and the page background is tried last.
 */
#include "album/album_object.h"

#include <algorithm>

#include "album/photo_album.h"
#include "surface/surface_data.h"

namespace {

// Placeholder colours of new objects' pictures (B, G, R, A).
constexpr s_FilterColor kPlaceholders[8] = {{176, 0, 0, 255},   {112, 112, 176, 255}, {0, 176, 0, 255},
                                            {0, 176, 176, 255}, {176, 0, 176, 255},   {0, 0, 176, 255},
                                            {176, 176, 176, 255}, {176, 176, 0, 255}};

int Sign(__int128 v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

}  // namespace

CTavrix_PhotoAlbumObject::CTavrix_PhotoAlbumObject(CTavrixOzm* e, s_TavrixPhotoAlbumProject* p)
    : engine(e), project(p) {
  for (int i = 0; i < 8; ++i) placeholderColors[i] = kPlaceholders[i];
}

// The side is the smaller of a quarter of the width and half the height. For a 4000 x 2000 project
// s is 1000 and h is 500: the frame starts at 500 with side 1000, the mask at 510 with side 980,
// the image at 520 with side 960, so each sits 10 units inside the one before.
s_TavrixPhotoAlbumObject* CTavrix_PhotoAlbumObject::NewObject() {
  s_TavrixPhotoAlbumPage* page = project->currentPage;
  if (!page) return nullptr;
  auto* o = new s_TavrixPhotoAlbumObject("Object");
  const int32_t s = std::min(project->width / 4, project->height / 2);
  const int32_t h = s / 2;
  o->frame->ResetToRect(h, h, s, s);
  o->mask->ResetToRect(SaturateInt32(int64_t(h) + 10), SaturateInt32(int64_t(h) + 10), SaturateInt32(int64_t(s) - 20),
                       SaturateInt32(int64_t(s) - 20));
  o->image->ResetToRect(SaturateInt32(int64_t(h) + 20), SaturateInt32(int64_t(h) + 20),
                        SaturateInt32(int64_t(s) - 40), SaturateInt32(int64_t(s) - 40));
  // The unsigned cast keeps the index within 0..7 even for a negative counter; the ninth object
  // gets the first colour again.
  const s_FilterColor c = placeholderColors[static_cast<uint32_t>(createCounter) % 8];
  ++createCounter;
  o->image->color = c;
  for (CSurfaceData** slot : {&o->image->previewSurface, &o->image->workSurface}) {
    // Each slot gets a surface of its own, because the two are deleted separately.
    delete *slot;
    *slot = new CSurfaceData(32, 32, 4, 0);
    (*slot)->Fill(c.R, c.G, c.B, c.A);
  }
  page->objects->Add(o);
  project->selectedObject = o;
  page->selectedObject = o;
  return o;
}

void CTavrix_PhotoAlbumObject::AddObject() { NewObject(); }

// The copy is selected and appended like any new object. The shift is taken from the source's
// centres, so a source centre of (300, 200) gives (310, 210), and pasting an unmoved clipboard
// object twice lands both copies on the same spot.
void CTavrix_PhotoAlbumObject::CopyOnto(const s_TavrixPhotoAlbumObject* source, bool offset) {
  s_TavrixPhotoAlbumObject* o = NewObject();
  if (!o) return;
  for (int type : {1, 2, 3, 4}) CopyContainer(*o->Container(type), *source->Container(type));
  o->UpdateThumbnail();
  if (offset)
    for (int type : {1, 2, 3, 4}) {
      s_TavrixPhotoAlbumContainer* c = o->Container(type);
      c->MoveCentre(SaturateInt32(int64_t(c->center.x) + 10), SaturateInt32(int64_t(c->center.y) + 10));
    }
}

void CTavrix_PhotoAlbumObject::CloneObject(s_TavrixPhotoAlbumObject* source) {
  if (!project->currentPage) return;
  // The source is picked before CopyOnto runs, since NewObject replaces project->selectedObject
  // with the still empty copy.
  s_TavrixPhotoAlbumObject* from = source ? source : project->selectedObject;
  if (from) CopyOnto(from, false);
}

void CTavrix_PhotoAlbumObject::Paste() {
  if (project->currentPage && clipboard) CopyOnto(clipboard, true);
}

void CTavrix_PhotoAlbumObject::PasteSamePosition() {
  if (project->currentPage && clipboard) CopyOnto(clipboard, false);
}

// A point is inside when the cross products for all four edges share one sign, so either winding
// order works. For corners (0,0), (10,0), (10,10), (0,10), the point (5,5) gives 50 at each edge,
// while (15,5) gives 50 and then -50 and is rejected at the second.
bool CTavrix_PhotoAlbumObject::IsInsideOutline(const s_TavrixPhotoAlbumObject& object, int32_t x, int32_t y) {
  const s_Point* p = object.frame->points;
  int s = 0;
  for (int k = 0; k < 4; ++k) {
    const s_Point& a = p[k];
    const s_Point& b = p[(k + 1) & 3];
    // Each difference takes 33 bits and each product 66 (points come from files and may lie near
    // the ends of int32), so the cross product is worked out in 128 bits.
    const __int128 c = __int128(int64_t(y) - a.y) * (int64_t(b.x) - a.x) - __int128(int64_t(x) - a.x) * (int64_t(b.y) - a.y);
    if (c == 0) return true;
    if (k == 0)
      s = Sign(c);
    else if (Sign(c) != s)
      return false;
  }
  return true;
}

void CTavrix_PhotoAlbumObject::SelectAt(int32_t x, int32_t y) {
  s_TavrixPhotoAlbumPage* page = project->currentPage;
  if (!page || !page->objects->GetHead()) return;
  for (auto* e = page->objects->GetTail(); e; e = e->previous) {
    s_TavrixPhotoAlbumObject* o = e->item;
    if (o->visible == 1 && o->deleted == 0 && IsInsideOutline(*o, x, y)) {
      project->selectedObject = o;
      return;
    }
  }
  if (page->background && IsInsideOutline(*page->background, x, y)) project->selectedObject = page->background;
}

int32_t CTavrix_PhotoAlbumObject::IsMouseOver(int32_t x, int32_t y) const {
  s_TavrixPhotoAlbumPage* page = project->currentPage;
  if (!page) return 0;
  for (auto* e = page->objects->GetTail(); e; e = e->previous) {
    s_TavrixPhotoAlbumObject* o = e->item;
    if (o->visible == 1 && o->deleted == 0 && IsInsideOutline(*o, x, y)) return 1;
  }
  return page->background && IsInsideOutline(*page->background, x, y) ? 1 : 0;
}

// The selected object is passed over rather than ending the search, so something lying beneath it
// still counts.
int32_t CTavrix_PhotoAlbumObject::IsMouseOverNoSelect(int32_t x, int32_t y) const {
  s_TavrixPhotoAlbumPage* page = project->currentPage;
  if (!page || !page->objects->GetHead()) return 0;
  for (auto* e = page->objects->GetTail(); e; e = e->previous) {
    s_TavrixPhotoAlbumObject* o = e->item;
    if (o->visible == 1 && o->deleted == 0 && o != project->selectedObject && IsInsideOutline(*o, x, y)) return 1;
  }
  return page->background && page->background != project->selectedObject &&
                 IsInsideOutline(*page->background, x, y)
             ? 1
             : 0;
}

void CTavrix_PhotoAlbumObject::FitProportional(s_TavrixPhotoAlbumObject* object) {
  if (!project->currentPage) return;
  s_TavrixPhotoAlbumObject* o = object ? object : project->selectedObject;
  if (!o || !o->image->previewSurface) return;
  // The longer frame side becomes the longer picture side. A 400 x 200 preview in a 300 x 100
  // frame gives side 300, ratio 0.5 and a 300 x 150 result; fractions are cut off.
  const int32_t side = std::max(o->frame->width, o->frame->height);
  const int iw = o->image->previewSurface->GetWidth(), ih = o->image->previewSurface->GetHeight();
  if (iw < 1 || ih < 1) return;
  int32_t w, h;
  if (iw > ih) {
    const float ratio = float(ih) / float(iw);
    w = side;
    h = static_cast<int32_t>(side * ratio);
  } else {
    const float ratio = float(iw) / float(ih);
    w = static_cast<int32_t>(side * ratio);
    h = side;
  }
  for (int type : {1, 2, 3, 4}) {
    s_TavrixPhotoAlbumContainer* c = o->Container(type);
    const int64_t cx = c->center.x, cy = c->center.y;
    const int64_t left = cx - HalfOf(w), top = cy - HalfOf(h);
    c->SetDimension(SaturateInt32(left), SaturateInt32(top), SaturateInt32(left + w), SaturateInt32(top + h));
    c->scaleX = c->scaleY = 1.0;
    const int64_t hw = HalfOf(w), hh = HalfOf(h);
    // The corners are rebuilt upright around the container's own centre, which drops any earlier
    // rotation or distortion of the outline.
    c->points[0] = {SaturateInt32(cx - hw), SaturateInt32(cy - hh)};
    c->points[1] = {SaturateInt32(cx + hw), SaturateInt32(cy - hh)};
    c->points[2] = {SaturateInt32(cx + hw), SaturateInt32(cy + hh)};
    c->points[3] = {SaturateInt32(cx - hw), SaturateInt32(cy + hh)};
  }
}

// Moves a to the position b holds. In A B C D, moving A to C gives B C A D, and moving D to B
// gives A D B C.
void CTavrix_PhotoAlbumObject::MoveObject(s_TavrixPhotoAlbumObject* a, s_TavrixPhotoAlbumObject* b) {
  if (!a || !b || a == b || !project->currentPage) return;
  cList<s_TavrixPhotoAlbumObject*>* list = project->currentPage->objects;
  // Positions are compared as they were before the unlink, which would shift them; 0 means the
  // object is not on this page.
  const int pa = list->IndexOf(a), pb = list->IndexOf(b);
  if (!pa || !pb) return;
  auto* ea = list->Find(a).element;
  auto* eb = list->Find(b).element;
  list->Unlink(ea);
  if (pb > pa)
    list->LinkAfter(eb, ea);
  else
    list->LinkBefore(eb, ea);
}
