/*
 * Unpacks the untyped pointers of a command's parameters into typed values and hands them to the
 * engine. The commands that report a result return the address of a static cell, so it outlives
 * the call but the next run of the same command overwrites it.
 */
#include "engine/view_commands.h"

#include "engine/paint_target.h"
#include "engine/tavrix_ozm.h"
#include "surface/view_rect.h"

namespace {

// Reads six int32 without a null check, so callers test the pointer first; width and height are
// taken as sent, not worked out from the corners.
s_ViewRect RectArg(const void* p) {
  const auto* v = static_cast<const int32_t*>(p);
  return s_ViewRect{v[0], v[1], v[2], v[3], v[4], v[5]};
}

int32_t IntArg(const void* p) { return p ? *static_cast<const int32_t*>(p) : 0; }

// Both view commands: the records read, the view composed by `view`.
template <class View>
int32_t RunView(const s_CommandParams* p, View view) {
  if (!p->p2 || !p->p3 || !p->p4) return 0;
  // The engine takes the drawn rectangle before the visible part, hence p3 ahead of p2; a null p5
  // or a counts as 0.
  return view(static_cast<IPaintTarget*>(p->p1), RectArg(p->p3), RectArg(p->p2), RectArg(p->p4), IntArg(p->p5),
              IntArg(p->a));
}

}  // namespace

CommandResult CCommand_ZoomPrj::Execute(s_CommandParams* params) {
  // With either pointer null, the zoom and the cache mode both stay as they were.
  if (params->p1 && params->p2)
    engine->ZoomProject(*static_cast<const int32_t*>(params->p1), *static_cast<const double*>(params->p2));
  return nullptr;
}

CommandResult CCommand_RefreshProject::Execute(s_CommandParams* params) {
  static int32_t cell;
  cell = engine->RefreshProject(static_cast<IPaintTarget*>(params->p1));
  return &cell;
}

CommandResult CCommand_ViewProject::Execute(s_CommandParams* params) {
  static int32_t cell;
  cell = RunView(params, [&](auto... args) { return engine->ViewProject(args...); });
  return &cell;
}

CommandResult CCommand_ViewPhotoAlbum::Execute(s_CommandParams* params) {
  static int32_t cell;
  cell = RunView(params, [&](auto... args) { return engine->ViewPhotoAlbum(args...); });
  return &cell;
}
