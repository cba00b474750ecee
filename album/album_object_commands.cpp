/*
 * Carries out the commands that read, change, create and remove objects on the current album page,
 * and those that reach into one container of the selected object. An Execute method unpacks
 * untyped addresses from its parameters, finds the selection in the engine's album project and
 * hands the work to the object or element service. Commands that create or hide an object remember
 * it and undo by flipping its deleted flag, while moving and renaming record the earlier state
 * first and then run their own Redo. Scalar results live in function-local statics, so a later
 * call of the same command overwrites them.
 */
#include "album/album_object_commands.h"

#include "album/album_element.h"
#include "album/album_object.h"
#include "album/photo_album.h"
#include "engine/command_table.h"
#include "engine/tavrix_ozm.h"
#include "filters/filtri.h"

namespace {

// A null address means the parameter was not given and yields the fallback; any other address must
// point to an int32_t.
int32_t IntOr(const void* p, int32_t fallback) { return p ? *static_cast<const int32_t*>(p) : fallback; }

s_TavrixPhotoAlbumObject* SelectedOf(CTavrixOzm* engine) { return engine->GetAlbumProject().selectedObject; }

// The result can still be null, when no object is given and none is selected, so callers have to
// test it.
s_TavrixPhotoAlbumObject* ObjectOr(CTavrixOzm* engine, void* p) {
  return p ? static_cast<s_TavrixPhotoAlbumObject*>(p) : SelectedOf(engine);
}

CTavrix_PhotoAlbumObject& ObjectsOf(CTavrixOzm* engine) { return *engine->GetAlbum()->GetObjects(); }

// The element commands act on a container of the selected object: they need one and a type byte.
CTavrix_PhotoAlbumElement* ElementFor(CTavrixOzm* engine, const s_CommandParams* params) {
  // This test also protects TypeOf, which reads p1 unchecked: callers evaluate TypeOf only once
  // they hold a non-null element.
  if (!params->p1 || !SelectedOf(engine)) return nullptr;
  return engine->GetAlbum()->GetElement();
}

uint8_t TypeOf(const s_CommandParams* params) { return *static_cast<const uint8_t*>(params->p1); }

}  // namespace

CommandResult CCommand_AlbumObject_Get::Execute(s_CommandParams*) { return SelectedOf(engine); }

CommandResult CCommand_AlbumObject_Set::Execute(s_CommandParams* params) {
  auto* object = static_cast<s_TavrixPhotoAlbumObject*>(params->p1);
  if (!object) return nullptr;
  s_TavrixPhotoAlbumProject& project = engine->GetAlbumProject();
  project.selectedObject = object;
  // The selection is stored twice. The page's copy is what CCommand_AlbumPage_Set brings back when
  // that page becomes current again, so the two have to be written together.
  if (project.currentPage) project.currentPage->selectedObject = object;
  return nullptr;
}

// Compares the selection with the one read before the operation. If A was selected and B is now, B
// is remembered and Undo hides it. If A is still selected, or nothing is, object becomes null, so
// that Undo cannot hide an object this command did not make.
void CAlbumObjectCommand::KeepNewSelection(s_TavrixPhotoAlbumObject* before) {
  object = SelectedOf(engine);
  if (!object || object == before) {
    object = nullptr;
    discarded = 1;
  }
}

void CAlbumObjectCommand::HideSelected() {
  s_TavrixPhotoAlbumProject& project = engine->GetAlbumProject();
  object = project.selectedObject;
  // The background can be selected like any object but must never be hidden, because it is what
  // the selection falls back to below.
  if (!project.currentPage || !object || object == project.currentPage->background) {
    object = nullptr;
    discarded = 1;
    return;
  }
  // The object is only flagged, so Undo can bring it back by clearing the flag.
  object->deleted = 1;
  // Keeps the project's selection from pointing at an object that is now hidden.
  project.selectedObject = project.currentPage->background;
}

CommandResult CCommand_AlbumObject_Add::Execute(s_CommandParams*) {
  // Has to be read before AddObject changes the selection, otherwise KeepNewSelection would find
  // no difference and discard the command.
  s_TavrixPhotoAlbumObject* before = SelectedOf(engine);
  ObjectsOf(engine).AddObject();
  KeepNewSelection(before);
  return nullptr;
}

CommandResult CCommand_AlbumObject_Clone::Execute(s_CommandParams*) {
  s_TavrixPhotoAlbumObject* before = SelectedOf(engine);
  ObjectsOf(engine).CloneObject(nullptr);
  KeepNewSelection(before);
  return nullptr;
}

CommandResult CCommand_AlbumObject_Paste::Execute(s_CommandParams*) {
  s_TavrixPhotoAlbumObject* before = SelectedOf(engine);
  ObjectsOf(engine).Paste();
  KeepNewSelection(before);
  return nullptr;
}

CommandResult CCommand_AlbumObject_PasteSamePosition::Execute(s_CommandParams*) {
  s_TavrixPhotoAlbumObject* before = SelectedOf(engine);
  ObjectsOf(engine).PasteSamePosition();
  KeepNewSelection(before);
  return nullptr;
}

CommandResult CCommand_AlbumObject_Delete::Execute(s_CommandParams*) {
  // This class sets shownOnRedo to false, so Undo shows the object remembered here and Redo hides
  // it again.
  HideSelected();
  return nullptr;
}

CommandResult CCommand_AlbumObject_Copy::Execute(s_CommandParams*) {
  const s_TavrixPhotoAlbumProject& project = engine->GetAlbumProject();
  // Without a current page the clipboard is set to null rather than keeping its earlier object.
  ObjectsOf(engine).clipboard = project.currentPage ? project.selectedObject : nullptr;
  return nullptr;
}

CommandResult CCommand_AlbumObject_Cut::Execute(s_CommandParams*) {
  const s_TavrixPhotoAlbumProject& project = engine->GetAlbumProject();
  // The clipboard must be filled before HideSelected, which moves the selection to the background.
  // With the background itself selected, it still goes to the clipboard, but nothing is hidden and
  // the command is discarded.
  ObjectsOf(engine).clipboard = project.currentPage ? project.selectedObject : nullptr;
  HideSelected();
  return nullptr;
}

CommandResult CCommand_AlbumObject_Select::Execute(s_CommandParams* params) {
  if (params->p1 && params->p2) ObjectsOf(engine).SelectAt(IntOr(params->p1, 0), IntOr(params->p2, 0));
  return nullptr;
}

CommandResult CCommand_AlbumObject_IsMouseOver::Execute(s_CommandParams* params) {
  // Static, because its address is returned and must outlive the call.
  static int32_t cell;
  cell = params->p1 && params->p2 ? ObjectsOf(engine).IsMouseOver(IntOr(params->p1, 0), IntOr(params->p2, 0)) : 0;
  return &cell;
}

CommandResult CCommand_AlbumObject_IsMouseOverNoSelect::Execute(s_CommandParams* params) {
  static int32_t cell;
  cell = params->p1 && params->p2 ? ObjectsOf(engine).IsMouseOverNoSelect(IntOr(params->p1, 0), IntOr(params->p2, 0))
                                  : 0;
  return &cell;
}

CommandResult CCommand_AlbumObject_Move::Execute(s_CommandParams* params) {
  if (!params->p1 || !params->p2) return nullptr;
  moved = static_cast<s_TavrixPhotoAlbumObject*>(params->p1);
  target = static_cast<s_TavrixPhotoAlbumObject*>(params->p2);
  const s_TavrixPhotoAlbumProject& project = engine->GetAlbumProject();
  // Records where the object stands before Redo moves it. A zero from IndexOf is taken as not in
  // the list; list then stays null and Undo does nothing.
  if (project.currentPage && project.currentPage->objects->IndexOf(moved)) {
    list = project.currentPage->objects;
    auto* e = list->Find(moved).element;
    // Keeps the neighbour's item, not its list element, which Undo looks up afresh. In the order A
    // B C D, moving D records C, and Undo links D after C again.
    previous = e->previous ? e->previous->item : nullptr;
  }
  Redo();
  return nullptr;
}

void CCommand_AlbumObject_Move::Undo() {
  // If either object has since left the list, the old place cannot be found and the order stays as
  // it is.
  if (!list || !moved || !list->IndexOf(moved) || (previous && !list->IndexOf(previous))) return;
  auto* e = list->Find(moved).element;
  if (previous) {
    auto* anchor = list->Find(previous).element;
    // Already in place, or the anchor is the element itself, which could not be linked after
    // itself once unlinked.
    if (anchor == e || anchor->next == e) return;
    list->Unlink(e);
    list->LinkAfter(anchor, e);
  } else {
    // No previous neighbour means the object stood first. The list holds at least that object, so
    // there is a head, and since the head is another element it stays linked while e is taken out.
    auto* head = list->GetHead();
    if (head == e) return;
    list->Unlink(e);
    list->LinkBefore(head, e);
  }
}

void CCommand_AlbumObject_Move::Redo() {
  if (moved && target) ObjectsOf(engine).MoveObject(moved, target);
}

CommandResult CCommand_AlbumObject_FitProp::Execute(s_CommandParams*) {
  ObjectsOf(engine).FitProportional(nullptr);
  return nullptr;
}

CommandResult CCommand_AlbumObject_SetName::Execute(s_CommandParams* params) {
  if (!params->p1 || !params->p2) return nullptr;
  object = static_cast<s_TavrixPhotoAlbumObject*>(params->p1);
  // Must be saved before Redo overwrites it. Both names are held as std::string copies, so the
  // caller's text need not outlive this call.
  oldName = object->name;
  newName = static_cast<const char*>(params->p2);
  Redo();
  return nullptr;
}

void CCommand_AlbumObject_SetName::Undo() {
  if (object) object->name = oldName;
}

void CCommand_AlbumObject_SetName::Redo() {
  if (object) object->name = newName;
}

// Does not choose a filter: it applies the one already set on the image container again, with the
// option values now held for it.
CommandResult CCommand_AlbumObject_SetFilter::Execute(s_CommandParams* params) {
  s_TavrixPhotoAlbumObject* object = ObjectOr(engine, params->p1);
  s_TavrixPhotoAlbumContainer* c = object ? object->image : nullptr;
  // Filter 0 counts as no filter, and there must be both a work surface to read and a filter
  // engine to run.
  if (!c || c->filter == 0 || !c->workSurface || !c->filtri) return nullptr;
  s_FiltriOption* option = c->filtri->SelectFilter32(c->filter);
  if (!option) return nullptr;
  c->filtri->Apply(c->filter, &c->workSurface, &c->previewSurface, &option->Values, 0);
  // Copied after Apply, which receives these values by address, so the container keeps them as
  // they stand once the filter has run.
  c->filterValues = option->Values;
  return nullptr;
}

CommandResult CCommand_AlbumObject_GetFilter::Execute(s_CommandParams* params) {
  static int32_t cell;
  s_TavrixPhotoAlbumObject* object = ObjectOr(engine, params->p1);
  // A result of 0 can mean no filter, no image or no object.
  cell = object && object->image ? static_cast<int32_t>(object->image->filter) : 0;
  return &cell;
}

CommandResult CCommand_AlbumObject_GetFilterOptions::Execute(s_CommandParams* params) {
  static s_FiltriOption* cell;
  // A null p1 is passed on as it is, without ObjectOr. The result is the option pointer itself,
  // not the address of the static.
  cell = engine->GetAlbum()->GetFilterOptions(static_cast<s_TavrixPhotoAlbumObject*>(params->p1));
  return cell;
}

CommandResult CCommand_AlbumObject_SetTransformRatio::Execute(s_CommandParams*) {
  // Type 1 is neither mask (2) nor image (3), so this addresses the frame container.
  if (SelectedOf(engine)) engine->GetAlbum()->GetElement()->SetTransformRatio(1);
  return nullptr;
}

CommandResult CCommand_GetAlbumElementGetContainer::Execute(s_CommandParams* params) {
  static s_TavrixPhotoAlbumContainer* cell;
  CTavrix_PhotoAlbumElement* element = ElementFor(engine, params);
  cell = element ? element->GetContainer(TypeOf(params)) : nullptr;
  return cell;
}

CommandResult CCommand_GetAlbumElementRect::Execute(s_CommandParams* params) {
  static s_AlbumRect cell;
  CTavrix_PhotoAlbumElement* element = ElementFor(engine, params);
  const s_AlbumRect* rect = element ? element->GetRect(TypeOf(params)) : nullptr;
  if (!rect) return nullptr;
  // The caller receives a copy, so changing it leaves the element's own rectangle untouched.
  cell = *rect;
  return &cell;
}

CommandResult CCommand_GetAlbumElementPoints::Execute(s_CommandParams* params) {
  static s_Point* cell;
  CTavrix_PhotoAlbumElement* element = ElementFor(engine, params);
  // Unlike the rectangle and the angle, the points are not copied: the caller gets the very
  // pointer the element returned.
  cell = element ? element->GetPoints(TypeOf(params)) : nullptr;
  return cell;
}

CommandResult CCommand_GetAlbumElementAngle::Execute(s_CommandParams* params) {
  static double cell;
  CTavrix_PhotoAlbumElement* element = ElementFor(engine, params);
  const double* angle = element ? element->GetAngle(TypeOf(params)) : nullptr;
  if (!angle) return nullptr;
  cell = *angle;
  return &cell;
}

CommandResult CCommand_GetAlbumElementListPoints::Execute(s_CommandParams* params) {
  static cList<s_Point*>* cell;
  CTavrix_PhotoAlbumElement* element = ElementFor(engine, params);
  cell = element ? element->GetPointList(TypeOf(params)) : nullptr;
  return cell;
}

CommandResult CCommand_AlbumElement_Clear::Execute(s_CommandParams* params) {
  if (CTavrix_PhotoAlbumElement* element = ElementFor(engine, params)) element->Clear(TypeOf(params));
  return nullptr;
}

CommandResult CCommand_AlbumElement_Transform::Execute(s_CommandParams* params) {
  CTavrix_PhotoAlbumElement* element = ElementFor(engine, params);
  // Pointer position, angle and handle are required, while p5 and a default to 0. The -1 fallback
  // for the handle is therefore not reached. The angle is passed on as a writable double.
  if (!element || !params->p2 || !params->p3 || !params->p4) return nullptr;
  element->TransformElement(TypeOf(params), static_cast<const int32_t*>(params->p2), static_cast<double*>(params->p3),
                            IntOr(params->p4, -1), IntOr(params->p5, 0), IntOr(params->a, 0));
  return nullptr;
}

CommandResult CCommand_AlbumElement_SetTransformRatio::Execute(s_CommandParams* params) {
  if (CTavrix_PhotoAlbumElement* element = ElementFor(engine, params)) element->SetTransformRatio(TypeOf(params));
  return nullptr;
}

// An id without a case, such as 272, yields null, so a new command cannot be created until it is
// listed here.
CCommandTemplate* MakeAlbumObjectCommandOf(int32_t id, CTavrixOzm* engine) {
  switch (id) {
    case 254: return MakeCommand<CCommand_AlbumObject_Get>(id, engine);
    case 255: return MakeCommand<CCommand_AlbumObject_Set>(id, engine);
    case 256: return MakeCommand<CCommand_AlbumObject_Add>(id, engine);
    case 257: return MakeCommand<CCommand_AlbumObject_Delete>(id, engine);
    case 258: return MakeCommand<CCommand_AlbumObject_Cut>(id, engine);
    case 259: return MakeCommand<CCommand_AlbumObject_Clone>(id, engine);
    case 260: return MakeCommand<CCommand_AlbumObject_Copy>(id, engine);
    case 261: return MakeCommand<CCommand_AlbumObject_Paste>(id, engine);
    case 262: return MakeCommand<CCommand_AlbumObject_PasteSamePosition>(id, engine);
    case 263: return MakeCommand<CCommand_AlbumObject_Select>(id, engine);
    case 264: return MakeCommand<CCommand_AlbumObject_IsMouseOver>(id, engine);
    case 265: return MakeCommand<CCommand_AlbumObject_IsMouseOverNoSelect>(id, engine);
    case 266: return MakeCommand<CCommand_AlbumObject_Move>(id, engine);
    case 267: return MakeCommand<CCommand_AlbumObject_FitProp>(id, engine);
    case 268: return MakeCommand<CCommand_AlbumObject_SetName>(id, engine);
    case 269: return MakeCommand<CCommand_AlbumObject_SetFilter>(id, engine);
    case 270: return MakeCommand<CCommand_AlbumObject_GetFilter>(id, engine);
    case 271: return MakeCommand<CCommand_AlbumObject_GetFilterOptions>(id, engine);
    case 273: return MakeCommand<CCommand_AlbumObject_SetTransformRatio>(id, engine);
    case 274: return MakeCommand<CCommand_GetAlbumElementGetContainer>(id, engine);
    case 275: return MakeCommand<CCommand_GetAlbumElementRect>(id, engine);
    case 276: return MakeCommand<CCommand_GetAlbumElementPoints>(id, engine);
    case 277: return MakeCommand<CCommand_GetAlbumElementAngle>(id, engine);
    case 278: return MakeCommand<CCommand_GetAlbumElementListPoints>(id, engine);
    case 279: return MakeCommand<CCommand_AlbumElement_Clear>(id, engine);
    case 280: return MakeCommand<CCommand_AlbumElement_Transform>(id, engine);
    case 281: return MakeCommand<CCommand_AlbumElement_SetTransformRatio>(id, engine);
    default: return nullptr;
  }
}
