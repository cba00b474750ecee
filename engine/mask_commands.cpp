/*
 * Turns command parameters into calls on the mask manager and keeps what is needed to reverse
 * them. Simple commands check the manager and their pointers and forward the values. Undoable ones
 * follow three patterns: inverting again, writing a saved flag or name back through undoRef, or
 * stepping the history of the mask layer saved in undoLayer. A fill combines the last with its own
 * pixel copies, because it changes both the mask and the layer. Fill, blur and wand set discarded
 * when a missing argument or mask keeps them from running.
 */
#include "engine/mask_commands.h"

#include <algorithm>

#include "engine/mask_manager.h"
#include "engine/project.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "surface/surface_data.h"
#include "surface/surface_undo_redo.h"

namespace {

// Callers check the pointer first, as null would be dereferenced here.
int32_t Int(void* p) { return *static_cast<const int32_t*>(p); }

// Allocates with new, so each caller has to keep, hand on or delete the result.
CSurfaceData* CopyOf(const CSurfaceData& source) {
  auto* copy = new CSurfaceData(source.GetWidth(), source.GetHeight(), source.GetBytesPerPixel(), CMemManager::ModeAuto);
  copy->CopyPixels(source);
  return copy;
}

// A status command: runs `work` on the path when there is a manager and a path.
template <class Work>
CommandResult StatusOf(CTavrix_Assistenti* masks, void* path, int32_t& cell, Work work) {
  // Without a manager or a path the answer is null and the cell keeps its earlier value, so null
  // means "not run" and is no result code.
  if (!masks || !path) return nullptr;
  cell = work(*masks, static_cast<const char*>(path));
  return &cell;
}

}  // namespace

CTavrix_Assistenti* CMaskCommand::Masks() const { return engine->GetMaskManager(); }

CommandResult CCommand_AssistenteEnabled::Execute(s_CommandParams* params) {
  if (Masks() && params->p1) Masks()->SetEnabled(Int(params->p1));
  return nullptr;
}

CommandResult CCommand_AssistenteNew::Execute(s_CommandParams*) {
  if (Masks()) Masks()->NewMask(nullptr, nullptr);
  return nullptr;
}

CommandResult CCommand_AssistenteNewFromAlpha::Execute(s_CommandParams*) {
  if (Masks()) Masks()->NewMaskFromAlpha();
  return nullptr;
}

CommandResult CCommand_AssistenteClone::Execute(s_CommandParams*) {
  if (Masks()) Masks()->CloneMask();
  return nullptr;
}

CommandResult CCommand_AssistenteColor::Execute(s_CommandParams* params) {
  if (!Masks() || !params->p1 || !params->p2) return nullptr;
  // The manager takes opacity as 0 to 255: 50 percent becomes 50 * 255 / 100 = 127, while 150 is
  // first cut to 100 and becomes 255.
  const int32_t percent = std::clamp(Int(params->p2), 0, 100);
  Masks()->SetHelperColor(static_cast<const uint8_t*>(params->p1), percent * 255 / 100);
  return nullptr;
}

CommandResult CCommand_AssistenteGetColor::Execute(s_CommandParams* params) {
  // Null output pointers may pass, since GetHelperColor skips each one that is null.
  if (Masks()) Masks()->GetHelperColor(static_cast<uint8_t*>(params->p1), static_cast<int32_t*>(params->p2));
  return nullptr;
}

CommandResult CCommand_AssistenteSet::Execute(s_CommandParams* params) {
  if (Masks()) Masks()->SetCurrentMask(static_cast<s_TavrixSurface*>(params->p1));
  return nullptr;
}

CommandResult CCommand_AssistenteLoad::Execute(s_CommandParams* params) {
  // Static because its address is returned and must outlive the call. The next run of this command
  // overwrites it, so the caller reads it before then.
  static int32_t cell;
  return StatusOf(Masks(), params->p1, cell, [](CTavrix_Assistenti& m, const char* p) { return m.LoadMask(p); });
}

CommandResult CCommand_AssistenteSave::Execute(s_CommandParams* params) {
  static int32_t cell;
  return StatusOf(Masks(), params->p1, cell, [](CTavrix_Assistenti& m, const char* p) { return m.SaveMask(p); });
}

CommandResult CCommand_AssistenteImport::Execute(s_CommandParams* params) {
  static int32_t cell;
  return StatusOf(Masks(), params->p1, cell, [](CTavrix_Assistenti& m, const char* p) { return m.ImportMask(p); });
}

CommandResult CCommand_AssistenteExport::Execute(s_CommandParams* params) {
  static int32_t cell;
  return StatusOf(Masks(), params->p1, cell, [](CTavrix_Assistenti& m, const char* p) { return m.ExportMask(p); });
}

CommandResult CCommand_AssistenteUpdate::Execute(s_CommandParams*) {
  if (Masks()) Masks()->UpdateFromMaskLayer();
  return nullptr;
}

CommandResult CCommand_AssistenteView::Execute(s_CommandParams* params) {
  if (Masks() && params->p1) Masks()->SetOverlay(Int(params->p1));
  return nullptr;
}

CommandResult CCommand_AssistenteInvert::Execute(s_CommandParams*) {
  Redo();
  return nullptr;
}
void CCommand_AssistenteInvert::Undo() { Redo(); }
void CCommand_AssistenteInvert::Redo() {
  if (Masks()) Masks()->InvertMask();
}

CommandResult CCommand_AssistenteInvertCurrent::Execute(s_CommandParams*) {
  Redo();
  return nullptr;
}
void CCommand_AssistenteInvertCurrent::Undo() { Redo(); }
void CCommand_AssistenteInvertCurrent::Redo() {
  // Changes the mask layer alone; the mask record keeps its pixels until UpdateFromMaskLayer
  // copies the layer into it.
  if (Masks()) Masks()->InvertMaskLayer();
}

CSoftDeleteCommand::CSoftDeleteCommand(int32_t id, CTavrixOzm* e, int32_t flag) : CTableCommand(id, e), undoFlag(flag) {}
void CSoftDeleteCommand::Undo() {
  if (undoRef) static_cast<s_TavrixSurface*>(undoRef)->deleted = undoFlag;
}
void CSoftDeleteCommand::Redo() {
  // For the mask delete undoFlag is 0, so Undo writes 0 and Redo writes 1.
  if (undoRef) static_cast<s_TavrixSurface*>(undoRef)->deleted = undoFlag ? 0 : 1;
}

CommandResult CCommand_AssistenteDelete::Execute(s_CommandParams*) {
  s_TavrixPhotoOzmProject& p = engine->GetProject();
  undoLayer = p.maskLayer;
  // DeleteMask only flags the record and leaves it in the list, so this pointer stays good for
  // Undo until the masks are freed.
  undoRef = p.currentMask;
  if (CTavrix_Assistenti* masks = engine->GetMaskManager()) masks->DeleteMask();
  return nullptr;
}

CommandResult CSurfaceRenameCommand::Execute(s_CommandParams* params) {
  auto* target = static_cast<std::string*>(params->p1);
  if (!params->p2) return nullptr;
  const auto& name = *static_cast<const std::string*>(params->p2);
  if (target) {
    // Holds the address of the name string itself, not of the surface record, so Undo and Redo
    // cast it to std::string. Both names are copied, as the parameter's string need not last until
    // then.
    undoRef = target;
    oldName = *target;
    newName = name;
    *target = name;
  }
  return nullptr;
}
void CSurfaceRenameCommand::Undo() {
  if (undoRef) *static_cast<std::string*>(undoRef) = oldName;
}
void CSurfaceRenameCommand::Redo() {
  if (undoRef) *static_cast<std::string*>(undoRef) = newName;
}

CMaskFillCommand::~CMaskFillCommand() {
  delete before;
  delete after;
}

CommandResult CMaskFillCommand::Execute(s_CommandParams*) {
  s_TavrixPhotoOzmProject& p = engine->GetProject();
  s_TavrixSurface* mask = p.currentMask;
  CTavrix_Assistenti* masks = Masks();
  // A non-null GetMaskLayerData also proves that p.maskLayer and its imageSurface exist, which the
  // push below dereferences.
  if (!masks || !mask || !mask->image || !masks->GetMaskLayerData()) {
    discarded = 1;
    return nullptr;
  }
  undoLayer = p.maskLayer;
  undoRef = mask;
  // Must come ahead of the fill, which overwrites the mask's pixels in place.
  before = CopyOf(*mask->image);
  // The fill lands in a state of its own, so the mask layer's edits before it stay one step back.
  p.maskLayer->imageSurface->GetHistory()->PushSurface(CopyOf(*masks->GetMaskLayerData()));
  if (value == 255) masks->FillAll();
  else masks->ClearMask();
  after = CopyOf(*mask->image);
  return nullptr;
}

void CMaskFillCommand::Step(bool back) {
  // Execute sets both only past its checks and then makes both copies, so before and after exist
  // beyond this line.
  if (!undoLayer || !undoRef) return;
  if (undoLayer->imageSurface) {
    CSurfaceUndoRedo* history = undoLayer->imageSurface->GetHistory();
    if (back) history->Undo();
    else history->Redo();
  }
  auto* mask = static_cast<s_TavrixSurface*>(undoRef);
  const CSurfaceData& pixels = back ? *before : *after;
  // The mask's image may have been replaced by one of another size since, as UpdateFromMaskLayer
  // can do. The new copy is made before the old image is deleted.
  if (!mask->image || mask->image->GetWidth() != pixels.GetWidth() || mask->image->GetHeight() != pixels.GetHeight()) {
    CSurfaceData* fresh = CopyOf(pixels);
    delete mask->image;
    mask->image = fresh;
  } else {
    mask->image->CopyPixels(pixels);
  }
  if (Masks()) Masks()->BuildThumbnail(mask);
}

void CMaskFillCommand::Undo() { Step(true); }
void CMaskFillCommand::Redo() { Step(false); }

void CMaskLayerCommand::Undo() {
  if (undoLayer && undoLayer->imageSurface) undoLayer->imageSurface->GetHistory()->Undo();
}

void CMaskLayerCommand::Redo() {
  if (undoLayer && undoLayer->imageSurface) undoLayer->imageSurface->GetHistory()->Redo();
}

template <class Work>
CommandResult CMaskLayerCommand::Recorded(Work work) {
  CTavrix_Assistenti* masks = Masks();
  if (!masks) {
    discarded = 1;
    return nullptr;
  }
  undoLayer = engine->GetProject().maskLayer;
  // Taken before the work runs, so that DiscardUnlessPushed can tell whether the work pushed a new
  // state on the layer.
  const s_PixelMark mark = MarkPixelState(undoLayer);
  work(*masks);
  DiscardUnlessPushed(undoLayer, mark);
  return nullptr;
}

CommandResult CCommand_AssistenteBlur::Execute(s_CommandParams* params) {
  if (!params->p1) {
    discarded = 1;
    return nullptr;
  }
  const int32_t radius = Int(params->p1);
  return Recorded([&](CTavrix_Assistenti& m) { m.Blur(radius); });
}

namespace {
// Checks the pointers only; a seed outside the photo is turned away later by the manager's Wand,
// which then pushes nothing.
bool WandArguments(const s_CommandParams* p) { return p->p1 && p->p2 && p->p3 && p->p4 && p->p5; }
}  // namespace

CommandResult CCommand_AssistenteMagicWand::Execute(s_CommandParams* params) {
  if (!WandArguments(params)) {
    discarded = 1;
    return nullptr;
  }
  return Recorded([&](CTavrix_Assistenti& m) {
    m.MagicWand(Int(params->p1), Int(params->p2), Int(params->p3), Int(params->p4), Int(params->p5));
  });
}

CommandResult CCommand_AssistenteMagicWandColor::Execute(s_CommandParams* params) {
  if (!WandArguments(params)) {
    discarded = 1;
    return nullptr;
  }
  return Recorded([&](CTavrix_Assistenti& m) {
    m.MagicWandColor(Int(params->p1), Int(params->p2), Int(params->p3), Int(params->p4), Int(params->p5));
  });
}
