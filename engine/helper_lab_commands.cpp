/*
 * Turns the command table's untyped pointer arguments into calls on the engine's helper lab.
 * Commands that only act go through WithLab, which checks the lab and the required pointers before
 * the typed work runs; queries test the lab themselves and answer with a pointer. Rename keeps
 * both names so it can be undone, while Apply compares the layer's pixel state before and after
 * the lab has run.
 */
#include "engine/helper_lab_commands.h"

#include <initializer_list>

#include "engine/helper_lab.h"
#include "engine/tavrix_ozm.h"

namespace {

// Reads without a null test, so the pointer must also be listed in WithLab's args.
int32_t Int(const void* p) { return *static_cast<const int32_t*>(p); }

// Runs `work` on the lab when there is one and every argument pointer it reads is set.
template <class Work>
CommandResult WithLab(CTavrix_HelperLab* lab, std::initializer_list<const void*> args, Work work) {
  // The answer is null whether the work ran or was skipped, so a caller cannot tell the two apart.
  if (!lab) return nullptr;
  // An empty list means the work needs only the lab. The tests come before the call, so the
  // lambdas can dereference what is listed.
  for (const void* a : args)
    if (!a) return nullptr;
  work(*lab);
  return nullptr;
}

}  // namespace

CTavrix_HelperLab* CHelperLabCommand::Lab() const { return engine->GetHelperLab(); }

CommandResult CCommand_HelperLabInit::Execute(s_CommandParams*) {
  return WithLab(Lab(), {}, [](CTavrix_HelperLab& lab) { lab.Init(); });
}

CommandResult CCommand_HelperLabInvert::Execute(s_CommandParams*) {
  return WithLab(Lab(), {}, [](CTavrix_HelperLab& lab) { lab.Invert(); });
}

CommandResult CCommand_HelperLabAdd::Execute(s_CommandParams* p) {
  // p4 is left out of the required pointers because a null name is legal and Add takes it as
  // empty.
  return WithLab(Lab(), {p->p1, p->p2, p->p3}, [p](CTavrix_HelperLab& lab) {
    const auto* xy = static_cast<const int32_t*>(p->p1);
    lab.Add(xy[0], xy[1], *static_cast<const FilterId*>(p->p2), Int(p->p3), static_cast<const char*>(p->p4));
  });
}

CommandResult CCommand_HelperLabDelete::Execute(s_CommandParams*) {
  return WithLab(Lab(), {}, [](CTavrix_HelperLab& lab) { lab.Delete(); });
}

CommandResult CCommand_HelperLabGetItem::Execute(s_CommandParams*) { return Lab() ? Lab()->GetItem() : nullptr; }

CommandResult CCommand_HelperLabGetListNumber::Execute(s_CommandParams*) {
  // The answer is an address, so the number has to outlive the call. The cell is shared by all
  // commands of this class, and the next execution overwrites it.
  static int32_t cell;
  if (!Lab()) return nullptr;
  cell = Lab()->GetListNumber();
  return &cell;
}

CommandResult CCommand_HelperLabGetList::Execute(s_CommandParams*) { return Lab() ? Lab()->GetList() : nullptr; }

CommandResult CCommand_HelperLabRange::Execute(s_CommandParams* p) {
  return WithLab(Lab(), {p->p1}, [p](CTavrix_HelperLab& lab) { lab.SetRange(Int(p->p1)); });
}

CommandResult CCommand_HelperLabPosition::Execute(s_CommandParams* p) {
  return WithLab(Lab(), {p->p1}, [p](CTavrix_HelperLab& lab) {
    const auto* xy = static_cast<const int32_t*>(p->p1);
    lab.SetPosition(xy[0], xy[1]);
  });
}

CommandResult CCommand_HelperLabHardness::Execute(s_CommandParams* p) {
  return WithLab(Lab(), {p->p1}, [p](CTavrix_HelperLab& lab) { lab.SetHardness(Int(p->p1)); });
}

CommandResult CCommand_HelperLabMoveItem::Execute(s_CommandParams* p) {
  return WithLab(Lab(), {p->p1, p->p2}, [p](CTavrix_HelperLab& lab) {
    lab.MoveItem(static_cast<CTavrix_HelperLabItem*>(p->p1), static_cast<CTavrix_HelperLabItem*>(p->p2));
  });
}

CommandResult CCommand_HelperLabOpacity::Execute(s_CommandParams* p) {
  return WithLab(Lab(), {p->p1}, [p](CTavrix_HelperLab& lab) { lab.SetOpacity(Int(p->p1)); });
}

CommandResult CCommand_HelperLabSetItem::Execute(s_CommandParams* p) {
  return WithLab(Lab(), {p->p1},
                 [p](CTavrix_HelperLab& lab) { lab.SetItem(static_cast<CTavrix_HelperLabItem*>(p->p1)); });
}

CommandResult CCommand_HelperLabGetReg::Execute(s_CommandParams*) {
  static CommandResult cell;
  // Answers the pointer GetReg gave, not the cell's address as the item count does.
  cell = Lab() ? Lab()->GetReg() : nullptr;
  return cell;
}

CommandResult CCommand_HelperLabSetReg::Execute(s_CommandParams* p) {
  return WithLab(Lab(), {p->p1},
                 [p](CTavrix_HelperLab& lab) { lab.SetReg(static_cast<const s_FiltriValues*>(p->p1)); });
}

CommandResult CCommand_HelperLabPreview::Execute(s_CommandParams* p) {
  return WithLab(Lab(), {p->p1, p->p2}, [p](CTavrix_HelperLab& lab) {
    lab.Preview(static_cast<const int32_t*>(p->p1), static_cast<const double*>(p->p2));
  });
}

CommandResult CCommand_HelperLabClear::Execute(s_CommandParams*) {
  return WithLab(Lab(), {}, [](CTavrix_HelperLab& lab) { lab.Clear(); });
}

CommandResult CCommand_HelperLabSetName::Execute(s_CommandParams* p) {
  // Here p1 is the address of a variable holding the item, whereas SetItem and MoveItem take the
  // item pointer itself.
  auto* slot = static_cast<CTavrix_HelperLabItem**>(p->p1);
  // Only an item of the lab is read: a stale pointer is never followed.
  if (!Lab() || !slot || !Lab()->Contains(*slot)) return nullptr;
  // Stored only once the item is known to be in the lab. After a rejected call item stays null,
  // and Undo and Redo then do nothing.
  item = *slot;
  // Copied before Rename runs, since afterwards the item would already carry the new name.
  oldName = item->name;
  newName = p->p2 ? static_cast<const char*>(p->p2) : "";
  Rename(newName);
  return nullptr;
}

void CCommand_HelperLabSetName::Rename(const std::string& name) {
  // SetName ignores an item that has since left the lab.
  if (item && Lab()) Lab()->SetName(item, name.c_str());
}

void CCommand_HelperLabSetName::Undo() { Rename(oldName); }
void CCommand_HelperLabSetName::Redo() { Rename(newName); }

CommandResult CCommand_HelperLabApply::Execute(s_CommandParams*) {
  undoLayer = engine->GetProject().imageLayer;
  // Taken before the lab runs, so the comparison afterwards shows whether a pixel state was
  // pushed. Apply's own result is not needed, and without a lab nothing is pushed either.
  const s_PixelMark mark = MarkPixelState(undoLayer);
  if (CTavrix_HelperLab* lab = engine->GetHelperLab()) lab->Apply();
  DiscardUnlessPushed(undoLayer, mark);
  return nullptr;
}
