/*
 * A chain of commands is rendered over three surfaces of one size: source keeps the untouched
 * image, running holds the picture built so far, and result takes the latest filter output. Init
 * and InitFull choose between view and full size, and Preview and Apply both go through
 * RenderChain before storing the outcome in different places. The editing methods change only the
 * script, so a new picture needs another Preview or Apply. They also keep a filter at the head of
 * a chain that starts with one.
 */
#include "engine/filter_lab.h"

#include <memory>

#include "classi/loadsave/record_keys.h"
#include "classi/loadsave/text_field.h"
#include "engine/filter_lab_composite.h"
#include "engine/filter_lab_masks.h"
#include "engine/project.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "filters/filtri.h"
#include "surface/surface_data.h"
#include "surface/surface_undo_redo.h"

namespace {

CSurfaceData* CurrentData(CSurface* surface) { return surface ? surface->GetData() : nullptr; }

bool SameSize(const CSurfaceData& a, const CSurfaceData& b) {
  return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
         a.GetBytesPerPixel() == b.GetBytesPerPixel();
}

}  // namespace

CTavrix_FilterLab::CTavrix_FilterLab(CTavrixOzm* e) : engine(e) {}

CTavrix_FilterLab::~CTavrix_FilterLab() { FreeWorkSurfaces(); }

// The pointers are cleared after the deletes, so a second call, or one after a partly failed
// allocation, frees nothing twice.
void CTavrix_FilterLab::FreeWorkSurfaces() {
  delete source;
  delete result;
  delete running;
  source = result = running = nullptr;
}

void CTavrix_FilterLab::MakeWorkSurfaces(const CSurfaceData* image) {
  FreeWorkSurfaces();
  if (!image) return;
  const int w = image->GetWidth(), h = image->GetHeight(), d = image->GetBytesPerPixel();
  try {
    // Each surface goes straight into its member, so if a later allocation throws, the handler can
    // still find and free the earlier ones.
    source = new CSurfaceData(w, h, d, CMemManager::ModeAuto);
    source->CopyPixels(*image);
    result = new CSurfaceData(w, h, d, CMemManager::ModeAuto);
    running = new CSurfaceData(w, h, d, CMemManager::ModeAuto);
    running->CopyPixels(*source);
  } catch (int) {
    FreeWorkSurfaces();  // no memory: the lab renders nothing until the next init
  }
}

void CTavrix_FilterLab::Init() {
  s_TavrixLayer* layer = engine->GetProject().imageLayer;
  CSurfaceData* view = layer ? CurrentData(layer->viewSurface) : nullptr;
  if (!view) {
    FreeWorkSurfaces();
    return;
  }
  // The pointer is cleared before the new allocation; if that fails, Preview finds null and stops
  // instead of using a deleted buffer.
  delete layer->viewSource;
  layer->viewSource = nullptr;
  try {
    layer->viewSource = new CSurfaceData(view->GetWidth(), view->GetHeight(), view->GetBytesPerPixel(), CMemManager::ModeAuto);
  } catch (int) {
    FreeWorkSurfaces();
    return;
  }
  MakeWorkSurfaces(view);
}

// This leaves viewSource alone, so work surfaces and preview buffer may differ in size until Init
// runs again.
void CTavrix_FilterLab::InitFull() {
  s_TavrixLayer* layer = engine->GetProject().imageLayer;
  MakeWorkSurfaces(layer ? CurrentData(layer->imageSurface) : nullptr);
}

bool CTavrix_FilterLab::RenderChain(CSurfaceData* mask) {
  if (!source || !result || !running) return false;
  if (result->IsCancelled()) {
    // The flag of a cancelled run stays with its buffer; the next render starts on a fresh one.
    auto fresh = std::make_unique<CSurfaceData>(result->GetWidth(), result->GetHeight(), result->GetBytesPerPixel(),
                                                CMemManager::ModeAuto);
    delete result;
    result = fresh.release();
  }
  // Stands in for a mask that has no composite command of its own.
  cFilterLabCommandComposite standard;
  cFilterLabCommandMask* pendingMask = nullptr;
  cFilterLabCommandComposite* pendingComposite = nullptr;
  // Both start as the source image, so an empty chain yields the image unchanged.
  running->CopyPixels(*source);
  result->CopyPixels(*source);

  // One pass over the chain: masks and composites are only noted, and the next filter uses them
  // up. For filter A, mask, composite, filter B, the output of A becomes running, B is computed
  // from it (or from source if B has the original flag), the mask sets the alpha of B's output,
  // and the composite blends that into running.
  for (auto* e = script.chain->GetHead(); e; e = e->next) {
    cFilterLabCommandTemplate* command = e->item;
    if (!command) continue;
    switch (command->type) {
      case kFilterLabFilter: {
        auto* f = static_cast<cFilterLabCommandFilter*>(command);
        CSurfaceData* input = f->original ? source : running;
        f->filters->Apply(f->filter, &input, &result, &f->values, 0);
        if (result->IsCancelled()) return false;
        cFilterLabCommandComposite* composite = pendingComposite;
        // A mask changes only alpha, which shows in the picture only through a blend, so a masked
        // filter always needs some composite.
        if (pendingMask) {
          ApplyMask(pendingMask, result, mask);
          if (!composite) composite = &standard;
        } else {
          // Without a mask both alphas become opaque, so a composite that follows blends at full
          // strength whatever alpha the filter left.
          result->SetAlpha(255);
          running->SetAlpha(255);
        }
        if (composite) {
          RunComposite(composite, result, running);
          // The blend was written into running, but callers read result, so the picture is copied
          // back.
          result->CopyPixels(*running);
          result->SetAlpha(255);
        }
        // A mask or composite serves one filter only. Of two masks in a row, the later one wins.
        pendingMask = nullptr;
        pendingComposite = nullptr;
        running->CopyPixels(*result);
        break;
      }
      case kFilterLabMask: pendingMask = static_cast<cFilterLabCommandMask*>(command); break;
      case kFilterLabComposite: pendingComposite = static_cast<cFilterLabCommandComposite*>(command); break;
      default: break;  // colour commands take no part in rendering
    }
  }

  // A mask or composite after the last filter merges the final result with white.
  cFilterLabCommandComposite* composite = pendingComposite;
  if (pendingMask) {
    ApplyMask(pendingMask, result, mask);
    if (!composite) composite = &standard;
  }
  if (composite) {
    // Where the mask left alpha 0, this white stays in the final picture.
    running->Fill(255, 255, 255, 255);
    RunComposite(composite, result, running);
    result->CopyPixels(*running);
  }
  return true;
}

void CTavrix_FilterLab::Preview() {
  const s_TavrixPhotoOzmProject& project = engine->GetProject();
  s_TavrixLayer* layer = project.imageLayer;
  if (!layer || !layer->viewSource || !source) return;
  CSurfaceData* mask = project.maskLayer ? CurrentData(project.maskLayer->viewSurface) : nullptr;
  if (!RenderChain(mask)) return;  // a cancelled run keeps the old preview
  // After InitFull the result can be larger than the preview buffer; the copy is then skipped and
  // the old preview stays.
  if (SameSize(*layer->viewSource, *result)) layer->viewSource->CopyPixels(*result);
}

int32_t CTavrix_FilterLab::Apply() {
  const s_TavrixPhotoOzmProject& project = engine->GetProject();
  s_TavrixLayer* layer = project.imageLayer;
  int32_t pushed = 0;
  // Replaces the view-size surfaces, so the chain is computed again from the full image and not
  // enlarged from the preview.
  InitFull();
  if (layer && layer->imageSurface && source) {
    CSurfaceData* mask = project.maskLayer ? CurrentData(project.maskLayer->imageSurface) : nullptr;
    if (RenderChain(mask)) {
      try {
        // The history gets its own copy, because result remains the lab's buffer and is freed by
        // the Init below.
        auto copy = std::make_unique<CSurfaceData>(result);
        copy->CopyPixels(*result);
        layer->imageSurface->GetHistory()->PushSurface(copy.release());
        pushed = 1;
      } catch (int) {
        // No memory for the new state: the image stays as it was.
      }
    }
  }
  // Runs on every outcome to bring the lab back to view size. It also replaces viewSource, so the
  // former preview is gone.
  Init();
  return pushed;
}

void CTavrix_FilterLab::Reset() { script.ClearChain(); }

// A null text is stored as empty, so leaving one out clears that field.
void CTavrix_FilterLab::SetInfo(const char* name, const char* author, const char* note) {
  using tvx::loadsave::CopyTextField;
  CopyTextField(script.name, sizeof script.name, name ? name : "");
  CopyTextField(script.author, sizeof script.author, author ? author : "");
  CopyTextField(script.note, sizeof script.note, note ? note : "");
}

// Positions count from 1. In a chain of three, 2 gives the second element, while 0 and 5 both fall
// back to the head. Since moving and deleting refuse the head, a position outside the chain
// changes nothing there.
cFilterLabChain::cListElement* CTavrix_FilterLab::ElementAt(int32_t position) const {
  cFilterLabChain::cListElement* head = script.chain->GetHead();
  if (!head || position < 1) return head;
  cFilterLabChain::cListElement* e = head;
  for (int32_t i = 1; e && i < position; ++i) e = e->next;
  return e ? e : head;
}

void CTavrix_FilterLab::AddCommand(int type) {
  // Two elements are added only when the chain is empty, so this single test is enough to hold the
  // limit.
  if (script.chain->Count() >= kMaxCommands) return;
  cFilterLabCommandTemplate* command = NewFilterLabCommand(type);
  if (!command) return;
  // A chain always starts with a filter.
  if (!script.chain->GetHead() && type != kFilterLabFilter) script.chain->Add(NewFilterLabCommand(kFilterLabFilter));
  script.chain->Add(command);
}

void CTavrix_FilterLab::InsertCommand(int type, int32_t position) {
  if (script.chain->Count() >= kMaxCommands || !script.chain->GetHead()) return;
  cFilterLabChain::cListElement* target = ElementAt(position);
  // Only a filter may go in front of the head. A position outside the chain also resolves to the
  // head, so a filter inserted there becomes the new first command.
  if (target == script.chain->GetHead() && type != kFilterLabFilter) return;
  cFilterLabCommandTemplate* command = NewFilterLabCommand(type);
  if (!command) return;
  script.chain->LinkBefore(target, new cFilterLabChain::cListElement{nullptr, nullptr, command});
}

void CTavrix_FilterLab::MoveCommand(int32_t from, int32_t to) {
  cFilterLabChain::cListElement* head = script.chain->GetHead();
  if (!head) return;
  // Both elements are looked up before the unlinking, which would shift the positions.
  cFilterLabChain::cListElement* moved = ElementAt(from);
  cFilterLabChain::cListElement* target = ElementAt(to);
  if (moved == head || target == head || moved == target) return;
  script.chain->Unlink(moved);
  // The moved element ends at the target's place. In A B C D, moving 2 to 4 gives A C D B, and
  // moving 4 to 2 gives A D B C.
  if (to > from) script.chain->LinkAfter(target, moved);
  else script.chain->LinkBefore(target, moved);
}

void CTavrix_FilterLab::DeleteCommand(int32_t position) {
  cFilterLabChain::cListElement* head = script.chain->GetHead();
  if (!head) return;
  cFilterLabChain::cListElement* e = ElementAt(position);
  if (e == head) return;
  // The element leaves the list before it is freed. Command and element are separate allocations,
  // and the command goes first because it is reached through the element.
  script.chain->Unlink(e);
  DeleteFilterLabCommand(e->item);
  delete e;
}

// The chain keeps the record; the pointer is dead once DeleteCommand has removed it.
cFilterLabCommandTemplate* CTavrix_FilterLab::GetCommand(int32_t position) {
  cFilterLabChain::cListElement* e = ElementAt(position);
  return e ? e->item : nullptr;
}

s_FiltriOption* CTavrix_FilterLab::GetFilterParams(cFilterLabCommandTemplate* command) {
  // The cast below is unchecked, so the type test must come first.
  if (!command || command->type != kFilterLabFilter) return nullptr;
  auto* f = static_cast<cFilterLabCommandFilter*>(command);
  return f->filters->SelectFilter32(f->filter);
}

void CTavrix_FilterLab::ApplyMask(cFilterLabCommandMask* command, CSurfaceData* target, CSurfaceData* maskImage) {
  if (!command || !target) return;
  ApplyFilterLabMaskShape(command->combination, command->opacity, target, maskImage);
}

void CTavrix_FilterLab::RunComposite(cFilterLabCommandComposite* command, CSurfaceData* from, CSurfaceData* into) {
  if (!command || !from || !into) return;
  // For kCompositeNothing there is no composer, and the destination keeps its pixels.
  if (auto composer = MakeFilterLabCompositeEngine(command->mode)) composer->Compose(from, into);
}

int32_t CTavrix_FilterLab::Save(const char* path) {
  return CTavrixPhotoOzmLoadSaveProject(engine).SaveFilterLab(path, &script);
}

int32_t CTavrix_FilterLab::Load(const char* path) {
  return CTavrixPhotoOzmLoadSaveProject(engine).LoadFilterLab(path, &script);
}

int32_t CTavrix_FilterLab::LoadPreview(const char* path, s_TavrixOptions_FilterLab* record) {
  return CTavrixPhotoOzmLoadSaveProject(engine).LoadFilterLabPreview(path, record);
}
