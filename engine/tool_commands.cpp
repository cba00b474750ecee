/*
 * Turns untyped command parameters into calls on the lasso, the composition guides and the cut-out
 * layer, each fetched from the engine at the time of the call. A command whose tool is absent, or
 * whose required parameter is null, changes nothing and returns null. Setters and drawing commands
 * also return null when they succeed, so the caller cannot tell the two apart. Getters return a
 * pointer into a static cell or into the tool's own storage, which the caller reads and does not
 * free.
 */
#include "engine/tool_commands.h"

#include "engine/cutout.h"
#include "engine/guides.h"
#include "engine/lasso.h"
#include "engine/line_canvas.h"
#include "engine/mask_manager.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "surface/surface_data.h"

namespace {

const s_Point* PointArg(void* p) { return static_cast<const s_Point*>(p); }

// The drawing arguments p1..p4 of 76 and 114; false when one is missing.
bool DrawArgs(const s_CommandParams* p, CLineCanvas*& canvas, double& zoom, s_Point& offset, PenStyle& style) {
  // Checked before anything is written, so on false the caller's variables keep their initial
  // values. p5 is not checked here because only the lasso uses it.
  if (!p->p1 || !p->p2 || !p->p3 || !p->p4) return false;
  canvas = static_cast<CLineCanvas*>(p->p1);
  zoom = *static_cast<const double*>(p->p2);
  offset = *PointArg(p->p3);
  style = static_cast<PenStyle>(*static_cast<const uint8_t*>(p->p4));
  return true;
}

}  // namespace

CommandResult CCommand_LazoInit::Execute(s_CommandParams*) {
  if (CTavrix_Lazo* lasso = engine->GetLasso()) lasso->Clear();
  return nullptr;
}

CommandResult CCommand_LazoAddPoint::Execute(s_CommandParams* params) {
  CTavrix_Lazo* lasso = engine->GetLasso();
  if (lasso && params->p1) lasso->AddPoint(*PointArg(params->p1));
  return nullptr;
}

CommandResult CCommand_LazoClose::Execute(s_CommandParams* params) {
  CTavrix_Lazo* lasso = engine->GetLasso();
  if (!lasso || !params->p1) return nullptr;
  lasso->AppendPoint(*PointArg(params->p1));
  // Repeats the first point at the end so that the outline closes on itself. The head is read
  // after the pointer's point is appended, so a lasso without earlier points has a first point to
  // repeat.
  lasso->AppendPoint(*lasso->GetPoints().GetHead()->item);
  return nullptr;
}

CommandResult CCommand_LazoRaster::Execute(s_CommandParams* params) {
  CTavrix_Lazo* lasso = engine->GetLasso();
  CTavrix_Assistenti* masks = engine->GetMaskManager();
  // Rasterising needs masks switched on as well as a mask layer with a surface, because the
  // outline is written into that layer's data and not into the photo.
  if (!lasso || !masks || !masks->IsEnabled() || !params->p1 || !params->p2) return nullptr;
  s_TavrixLayer* layer = engine->GetProject().maskLayer;
  if (!layer || !layer->imageSurface) return nullptr;
  lasso->Rasterize(layer->imageSurface->GetDataRef(), *static_cast<const uint8_t*>(params->p1),
                   *static_cast<const uint8_t*>(params->p2));
  return nullptr;
}

CommandResult CCommand_LazoDraw::Execute(s_CommandParams* params) {
  CTavrix_Lazo* lasso = engine->GetLasso();
  CLineCanvas* canvas = nullptr;
  double zoom = 1;
  s_Point offset;
  PenStyle style = PenStyle::Solid;
  // p5 may be null and is passed on as it is; the other four must be present.
  if (lasso && DrawArgs(params, canvas, zoom, offset, style))
    lasso->Draw(*canvas, zoom, offset, style, PointArg(params->p5));
  return nullptr;
}

CommandResult CCommand_DivineProportionInit::Execute(s_CommandParams*) {
  CTavrix_ProporzioniDivine* guides = engine->GetGuides();
  if (!guides) return nullptr;
  guides->penWidth = 1;
  int32_t* r = guides->GetRect();
  // Without an image layer or surface the guides get an empty 0, 0, 0, 0 rectangle. Just the first
  // four of the six values are set here.
  CSurface* image = engine->GetProject().imageLayer ? engine->GetProject().imageLayer->imageSurface : nullptr;
  r[0] = r[1] = 0;
  r[2] = image ? image->GetWidth() : 0;
  r[3] = image ? image->GetHeight() : 0;
  return nullptr;
}

CommandResult CCommand_DivineProportionBegin::Execute(s_CommandParams*) {
  if (CTavrix_ProporzioniDivine* guides = engine->GetGuides()) guides->SaveRect();
  return nullptr;
}

CommandResult CCommand_DivineProportionSetEnabled::Execute(s_CommandParams* params) {
  CTavrix_ProporzioniDivine* guides = engine->GetGuides();
  if (guides && params->p1) guides->enabled = *static_cast<const int32_t*>(params->p1);
  return nullptr;
}

CommandResult CCommand_DivineProportionIsEnabled::Execute(s_CommandParams*) {
  // Static so that the returned address stays valid after the call. The next call overwrites it,
  // so a caller that needs the value later must copy it.
  static int32_t cell;
  CTavrix_ProporzioniDivine* guides = engine->GetGuides();
  if (!guides) return nullptr;
  cell = guides->enabled;
  return &cell;
}

CommandResult CCommand_DivineProportionSetDim::Execute(s_CommandParams* params) {
  CTavrix_ProporzioniDivine* guides = engine->GetGuides();
  if (guides && params->p1) guides->penWidth = *static_cast<const int32_t*>(params->p1);
  return nullptr;
}

CommandResult CCommand_DivineProportionGetDim::Execute(s_CommandParams*) {
  static int32_t cell;
  CTavrix_ProporzioniDivine* guides = engine->GetGuides();
  if (!guides) return nullptr;
  cell = guides->penWidth;
  return &cell;
}

CommandResult CCommand_DivineProportionGetRect::Execute(s_CommandParams*) {
  CTavrix_ProporzioniDivine* guides = engine->GetGuides();
  // This is the guides' own array, not a copy: it follows later changes to the rectangle.
  return guides ? guides->GetRect() : nullptr;
}

CommandResult CCommand_DivineProportionSetRect::Execute(s_CommandParams* params) {
  CTavrix_ProporzioniDivine* guides = engine->GetGuides();
  if (guides && params->p1) guides->SetRect(static_cast<const int32_t*>(params->p1));
  return nullptr;
}

CommandResult CCommand_DivineProportionSetType::Execute(s_CommandParams* params) {
  CTavrix_ProporzioniDivine* guides = engine->GetGuides();
  if (guides && params->p1) guides->layout = *static_cast<const int32_t*>(params->p1);
  return nullptr;
}

CommandResult CCommand_DivineProportionDraw::Execute(s_CommandParams* params) {
  CTavrix_ProporzioniDivine* guides = engine->GetGuides();
  CLineCanvas* canvas = nullptr;
  double zoom = 1;
  s_Point offset;
  PenStyle style = PenStyle::Solid;
  if (guides && DrawArgs(params, canvas, zoom, offset, style)) guides->Draw(*canvas, zoom, offset, style);
  return nullptr;
}

CommandResult CCommand_ScontornoNew::Execute(s_CommandParams*) {
  if (CTavrix_Scontorno* cutout = engine->GetCutout()) cutout->New();
  return nullptr;
}

CommandResult CCommand_ScontornoGetSurface::Execute(s_CommandParams*) {
  static CSurfaceData* cell;
  CTavrix_Scontorno* cutout = engine->GetCutout();
  // The surface pointer itself is returned, not the address of the cell as in the number getters.
  cell = cutout ? cutout->GetSurface() : nullptr;
  return cell;
}

CommandResult CCommand_ScontornoGetSurfacePreview::Execute(s_CommandParams*) {
  static CSurfaceData* cell;
  CTavrix_Scontorno* cutout = engine->GetCutout();
  cell = cutout ? cutout->GetSurfacePreview() : nullptr;
  return cell;
}
