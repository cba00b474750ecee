// The album's object and element commands (ids 254..281 but 272): the selection, creating, deleting,
// cutting, cloning, copying and pasting objects, hit tests, the order and names of objects, the
// picture's filter, and the accessors and transforms of one container of the selected object. Objects
// are referred to, never owned: a removed object stays hidden in its page until the album is closed.
#pragma once

#include <cstdint>
#include <string>

#include "engine/album_project.h"
#include "engine/command_class.h"

TVX_COMMAND_CLASS(CCommand_AlbumObject_Get, CTableCommand)
// p1: the object to select; nothing without one.
TVX_COMMAND_CLASS(CCommand_AlbumObject_Set, CTableCommand)
TVX_COMMAND_CLASS(CCommand_AlbumObject_Copy, CTableCommand)
// p1, p2: int32 x, y in spread pixels.
TVX_COMMAND_CLASS(CCommand_AlbumObject_Select, CTableCommand)
TVX_COMMAND_CLASS(CCommand_AlbumObject_IsMouseOver, CTableCommand)
TVX_COMMAND_CLASS(CCommand_AlbumObject_IsMouseOverNoSelect, CTableCommand)
TVX_COMMAND_CLASS(CCommand_AlbumObject_FitProp, CTableCommand)
// p1: the object (null: the selected one).
TVX_COMMAND_CLASS(CCommand_AlbumObject_SetFilter, CTableCommand)
TVX_COMMAND_CLASS(CCommand_AlbumObject_GetFilter, CTableCommand)
TVX_COMMAND_CLASS(CCommand_AlbumObject_GetFilterOptions, CTableCommand)
TVX_COMMAND_CLASS(CCommand_AlbumObject_SetTransformRatio, CTableCommand)
// p1: container type byte (2 mask, 3 image, anything else frame).
TVX_COMMAND_CLASS(CCommand_GetAlbumElementGetContainer, CTableCommand)
TVX_COMMAND_CLASS(CCommand_GetAlbumElementRect, CTableCommand)
TVX_COMMAND_CLASS(CCommand_GetAlbumElementPoints, CTableCommand)
TVX_COMMAND_CLASS(CCommand_GetAlbumElementAngle, CTableCommand)
TVX_COMMAND_CLASS(CCommand_GetAlbumElementListPoints, CTableCommand)
TVX_COMMAND_CLASS(CCommand_AlbumElement_Clear, CTableCommand)
// p1 type byte; p2 two int32 (pointer x, y); p3 double angle; p4 handle; p5 keep-ratio; a: 1 keeps
// handle 8 from moving.
TVX_COMMAND_CLASS(CCommand_AlbumElement_Transform, CTableCommand)
TVX_COMMAND_CLASS(CCommand_AlbumElement_SetTransformRatio, CTableCommand)

// The object commands undone by hiding the object they made (or showing the one they removed).
class CAlbumObjectCommand : public CTableCommand {
 public:
  using CTableCommand::CTableCommand;
  void Undo() override { Show(!shownOnRedo); }
  void Redo() override { Show(shownOnRedo); }

  s_TavrixPhotoAlbumObject* object = nullptr;

 protected:
  void Show(bool shown) {
    if (object) object->deleted = shown ? 0 : 1;
  }
  // Remembers the object the operation selected; discarded when the selection did not change.
  void KeepNewSelection(s_TavrixPhotoAlbumObject* before);
  // Hides the selected object unless it is the page's background; discarded when nothing was hidden.
  void HideSelected();
  bool shownOnRedo = true;
};

TVX_COMMAND_CLASS(CCommand_AlbumObject_Add, CAlbumObjectCommand)
TVX_COMMAND_CLASS(CCommand_AlbumObject_Clone, CAlbumObjectCommand)
TVX_COMMAND_CLASS(CCommand_AlbumObject_Paste, CAlbumObjectCommand)
TVX_COMMAND_CLASS(CCommand_AlbumObject_PasteSamePosition, CAlbumObjectCommand)

class CCommand_AlbumObject_Delete : public CAlbumObjectCommand {
 public:
  CCommand_AlbumObject_Delete(int32_t id, CTavrixOzm* e) : CAlbumObjectCommand(id, e) { shownOnRedo = false; }
  CommandResult Execute(s_CommandParams* params) override;
};

class CCommand_AlbumObject_Cut : public CAlbumObjectCommand {
 public:
  CCommand_AlbumObject_Cut(int32_t id, CTavrixOzm* e) : CAlbumObjectCommand(id, e) { shownOnRedo = false; }
  CommandResult Execute(s_CommandParams* params) override;
};

// 266: p1 the object to move, p2 the object whose place it takes. Undo puts the moved object back
// where it stood, whatever lay between the two.
class CCommand_AlbumObject_Move : public CTableCommand {
 public:
  using CTableCommand::CTableCommand;
  CommandResult Execute(s_CommandParams* params) override;
  void Undo() override;
  void Redo() override;

  s_TavrixPhotoAlbumObject* moved = nullptr;
  s_TavrixPhotoAlbumObject* target = nullptr;

 private:
  cList<s_TavrixPhotoAlbumObject*>* list = nullptr;
  s_TavrixPhotoAlbumObject* previous = nullptr;  // moved's neighbour before the move; null: first
};

// 268: p1 the object, p2 the new name.
class CCommand_AlbumObject_SetName : public CTableCommand {
 public:
  using CTableCommand::CTableCommand;
  CommandResult Execute(s_CommandParams* params) override;
  void Undo() override;
  void Redo() override;

  std::string oldName;
  std::string newName;
  s_TavrixPhotoAlbumObject* object = nullptr;
};

// The class of an object or element command id; null for any other id.
CCommandTemplate* MakeAlbumObjectCommandOf(int32_t id, CTavrixOzm* engine);
