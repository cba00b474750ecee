// The command bus: the dispatcher with its busy flag and guards, and the two executors.
#include <memory>

#include "engine/command_manager.h"
#include "engine/command_table.h"
#include "engine/eraser_manager.h"
#include "engine/tavrix_ozm.h"
#include "engine/tavrix_undo_redo.h"

namespace {

// One for the whole program: 1 while a command runs.
int32_t g_busy = 0;

// Ids that run while no image is open.
bool RunsWithoutImage(int32_t id) {
  switch (id) {
    case kCmdNewProject:
    case kCmdNewProjectBlank:
    case kCmdLoadPrj:
    case kCmdSetViewProjectFlags:
    case kCmdGetViewProjectFlags:
    case kCmdSetBrushDim:
    case kCmdSetBrushColor:
    case kCmdFilterLabLoadPreview:
      return true;
    default:
      return false;
  }
}

// Ids that write no pixel of the photo and replace none of its buffers: zoom, view flags, view and
// refresh, the brush and clone cursors, the brush settings, the handles and geometry questions of the
// transform and frame overlays (whose quads are drawn over the scaled photo at every view), and
// loading the frame and the paper and fitting the frame (the paper too is drawn over the scaled
// photo). Any other command may change the photo.
bool LeavesImagePixels(int32_t id) {
  switch (id) {
    case 1:    // zoom
    case 11:   // view flags
    case 12:
    case 13:   // refresh
    case 14:   // view
    case 122:  // transform: begin, handle drag, applied, exists, rect, point list, points, angle, ratio
    case 123:
    case 129:
    case 130:
    case 131:
    case 132:
    case 133:
    case 134:
    case 136:
    case 138:  // paper loaded
    case 145:  // frame: the same
    case 146:
    case 148:  // frame fitted and loaded
    case 149:
    case 154:
    case 155:
    case 156:
    case 157:
    case 158:
    case 160:
    case 161:  // brush and clone cursors
    case 162:
    case 164:  // brush settings and colour: tips, sources and render classes, never a pixel
    case 165:
    case 166:
    case 167:
    case 223:  // album view
      return true;
    default:
      return false;
  }
}

// Commands that neither change the picture nor read the eraser layers' pixels, so a deferred first
// eraser layer keeps owing its copies across them: opening (which closes the project first), the
// zoom and the view (which read the eraser layer's source only with the source cache on), the view
// flags, the EXIF readers, the brush cursor, the masks' overlay switch, loading the frame and
// paper overlays and fitting the frame. Every other command makes the copies first.
bool KeepsEraserCopiesOwed(const s_CommandParams& p, int32_t sourceCacheMode) {
  switch (p.id) {
    case kCmdNewProject:
    case kCmdNewProjectBlank:
    case kCmdLoadPrj:
    case kCmdSetViewProjectFlags:
    case kCmdGetViewProjectFlags:
    case 19:   // EXIF readers
    case 20:
    case 22:
    case 66:   // masks' overlay shown or not
    case 138:  // paper overlay loaded
    case 148:  // frame overlay fitted
    case 149:  // frame overlay loaded
    case 161:  // brush cursor
      return true;
    case 1:  // zoom and source-cache mode
      return !p.p1 || *static_cast<const int32_t*>(p.p1) == 0;
    case 13:  // present and view
    case 14:
      return sourceCacheMode == 0;
    default:
      return false;
  }
}

// Raises the photo's write stamp before and after a command that may write it, however it ends, so
// no view made before, during or after it reuses a scaled image of the old pixels.
struct ImageWriteScope {
  ImageWriteScope(CTavrixOzm& engine, int32_t id) : engine(LeavesImagePixels(id) ? nullptr : &engine) {
    if (this->engine) this->engine->MarkImageWritten();
  }
  ~ImageWriteScope() {
    if (engine) engine->MarkImageWritten();
  }
  ImageWriteScope(const ImageWriteScope&) = delete;
  ImageWriteScope& operator=(const ImageWriteScope&) = delete;
  CTavrixOzm* engine;
};

// The commands of a stroke's step (the cursor, the segment, the view) leave every view copy as the
// stroke left it: a rebuilding view loads a new history, which the stroke sees for itself. Any other
// command may write a view copy, so the next stroke segment starts from a whole copy.
bool KeepsViewStrokeCopy(int32_t id) {
  switch (id) {
    case 13:   // refresh
    case 14:   // view
    case 161:  // brush cursor
    case 162:  // clone cursor
    case 171:  // brush, mask brush, cut-out brush and line segments
    case 174:
    case 177:
    case 188:
      return true;
    default:
      return false;
  }
}

// Clears the busy flag however the command ends.
struct BusyScope {
  BusyScope() { g_busy = 1; }
  ~BusyScope() { g_busy = 0; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

// Album undo and redo step the album's own history: they need the album, not an image.
bool IsAlbumHistoryCommand(int32_t id) { return id == 37 || id == 38; }

// A new album that opened, or a load or save that answered 1, leaves nothing to save.
bool AlbumIsSaved(int32_t id, CommandResult cell, int32_t albumOpen) {
  if (id == kCmdNewAlbum) return albumOpen == 1;
  if (id != kCmdLoadAlbum && id != 228) return false;
  return cell && *static_cast<const int32_t*>(cell) == 1;
}

}  // namespace

CommandResult CTavrixOzm::ExecuteCommand(s_CommandParams* params) {
  static CommandResult cell = nullptr;
  if (!params) return nullptr;
  const int32_t id = params->id;
  if (id == kBusyQueryId) return &g_busy;
  if (g_busy == 1) {
    params->rejected = 1;
    return nullptr;
  }
  if (id >= 223 && id <= 281) {
    if (!IsAlbumOpen() && id != kCmdNewAlbum && id != kCmdLoadAlbum) return nullptr;
  } else if (!HasImage() && !RunsWithoutImage(id) && !(IsAlbumOpen() == 1 && IsAlbumHistoryCommand(id))) {
    return nullptr;
  }

  BusyScope busy;
  if (!KeepsViewStrokeCopy(id)) MarkViewWritten();
  cell = nullptr;
  if (eraserManager && eraserManager->CopiesOwed() && !KeepsEraserCopiesOwed(*params, sourceCacheMode)) {
    eraserManager->EnsureEraserCopies();
    MarkImageWritten();  // new buffers the view may sample: no scaled image made before them is reused
  }
  if (id >= kCmdAlbumFirst && id <= kCmdAlbumLast) cell = ExecuteAlbumCommand(params);
  else cell = ExecutePhotoCommand(params);
  // The project as its file holds it: just saved, or just read back.
  if (projectModified == 1 && (id == kCmdSavePrj || id == kCmdLoadPrj) && cell &&
      *static_cast<const int32_t*>(cell) == 1)
    projectModified = 0;
  if (AlbumIsSaved(id, cell, IsAlbumOpen())) albumModified = 0;
  return cell;
}

CommandResult CTavrixOzm::Execute(s_CommandParams* params, uint32_t& modified, CTavrixUndoRedo* history,
                                  CommandResult& cell) {
  CCommandTemplate* command = commandManager ? commandManager->GetCommand(params->id) : nullptr;
  if (!command) return nullptr;
  const ImageWriteScope written(*this, params->id);
  if (modified == 0) modified = command->IsModifying() ? 1 : 0;
  if (!command->IsUndoable()) return command->Execute(params);

  std::unique_ptr<CCommandTemplate> clone(commandManager->CreateCommand(params->id));
  if (!clone) return nullptr;
  cell = clone->Execute(params);
  if (clone->IsDiscarded() || !history) {
    cell = nullptr;
    return cell;
  }
  history->Push(clone.release());
  return cell;
}

CommandResult CTavrixOzm::ExecutePhotoCommand(s_CommandParams* params) {
  static CommandResult cell = nullptr;
  return Execute(params, projectModified, photoHistory, cell);
}

CommandResult CTavrixOzm::ExecuteAlbumCommand(s_CommandParams* params) {
  static CommandResult cell = nullptr;
  return Execute(params, albumModified, albumHistory, cell);
}
