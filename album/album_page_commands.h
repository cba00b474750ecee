// The album's document, page and cover commands (ids 224..229, 235..245, 249..253). Each forwards to
// one operation of the album document; the recorded ones keep what their Undo and Redo need. A page
// command refers to its page without owning it: pages leave the album only when it is closed, and
// closing empties the album history first.
#pragma once

#include <cstdint>
#include <string>

#include "engine/command_class.h"

struct s_TavrixPhotoAlbumPage;

TVX_COMMAND_CLASS(CCommand_GetAlbumProject, CTableCommand)
TVX_COMMAND_CLASS(CCommand_GetAlbumPageNumber, CTableCommand)
TVX_COMMAND_CLASS(CCommand_NewAlbum, CTableCommand)
TVX_COMMAND_CLASS(CCommand_LoadAlbum, CTableCommand)
TVX_COMMAND_CLASS(CCommand_SaveAlbum, CTableCommand)
TVX_COMMAND_CLASS(CCommand_SavePageTemplate, CTableCommand)
// The exports: p1 the address of an AlbumRefresh (or null), p2 a tvx::os::ProgressSink (or null), p3
// the path. The result cell holds the export's code.
TVX_COMMAND_CLASS(CCommand_MakeBozzeAlbum, CTableCommand)
TVX_COMMAND_CLASS(CCommand_MakeBozzeAlbumPDF, CTableCommand)
TVX_COMMAND_CLASS(CCommand_MakeAlbum, CTableCommand)
TVX_COMMAND_CLASS(CCommand_MakeAlbumPDF, CTableCommand)
TVX_COMMAND_CLASS(CCommand_MakeCurrentPage, CTableCommand)
TVX_COMMAND_CLASS(CCommand_ChangeDPIAlbum, CTableCommand)
TVX_COMMAND_CLASS(CCommand_CloseAlbum, CTableCommand)
TVX_COMMAND_CLASS(CCommand_AlbumCover_Is, CTableCommand)
TVX_COMMAND_CLASS(CCommand_AlbumCover_Select, CTableCommand)
TVX_COMMAND_CLASS(CCommand_AlbumCover_Set, CTableCommand)
TVX_COMMAND_CLASS(CCommand_AlbumPage_Move, CTableCommand)
TVX_COMMAND_CLASS(CCommand_AlbumPage_Set, CTableCommand)
TVX_COMMAND_CLASS(CCommand_AlbumPage_Get, CTableCommand)
TVX_COMMAND_CLASS(CCommand_AlbumPage_TemplateFit, CTableCommand)
TVX_COMMAND_CLASS(CCommand_AlbumPage_TemplateCoverFit, CTableCommand)

// 238: p1..p5 the addresses of edge width, edge height, spine, fold width, fold height.
class CCommand_AlbumCover_Modify : public CTableCommand {
 public:
  using CTableCommand::CTableCommand;
  CommandResult Execute(s_CommandParams* params) override;
  void Undo() override;
  void Redo() override;

  int32_t newSizes[5] = {};
  int32_t oldSizes[5] = {};
};

// The page commands undone by hiding the page they made (or showing the page they deleted).
class CAlbumPageCommand : public CTableCommand {
 public:
  using CTableCommand::CTableCommand;
  void Undo() override { Show(!shownOnRedo); }
  void Redo() override { Show(shownOnRedo); }

  s_TavrixPhotoAlbumPage* page = nullptr;

 protected:
  // Hides or shows the remembered page; nothing without one.
  void Show(bool shown);
  bool shownOnRedo = true;
};

// 241: p1 the address of a count, or null for 1.
TVX_COMMAND_CLASS(CCommand_AlbumPage_Add, CAlbumPageCommand)
// 242: p1 the address of a count, or null for 1; one page is inserted after the current one.
TVX_COMMAND_CLASS(CCommand_AlbumPage_Insert, CAlbumPageCommand)
TVX_COMMAND_CLASS(CCommand_AlbumPage_Clone, CAlbumPageCommand)

// 244: deletes the current page. p1, when given, is the page that took its place (a template's
// page moved there): Undo then hides that page and makes the deleted one current again (and the
// cover again, when it was), Redo puts the new page back, so a template drop undoes as one step.
class CCommand_AlbumPage_Delete : public CAlbumPageCommand {
 public:
  CCommand_AlbumPage_Delete(int32_t id, CTavrixOzm* e) : CAlbumPageCommand(id, e) { shownOnRedo = false; }
  CommandResult Execute(s_CommandParams* params) override;
  void Undo() override;
  void Redo() override;

  s_TavrixPhotoAlbumPage* replacement = nullptr;

 private:
  // Shows `shown` and hides `hidden` in the places of the current page and the cover.
  void Swap(s_TavrixPhotoAlbumPage* shown, s_TavrixPhotoAlbumPage* hidden);
};

// 251: p1 the page, p2 the new name.
class CCommand_AlbumPage_SetName : public CTableCommand {
 public:
  using CTableCommand::CTableCommand;
  CommandResult Execute(s_CommandParams* params) override;
  void Undo() override;
  void Redo() override;

  std::string oldName;
  std::string newName;
  s_TavrixPhotoAlbumPage* page = nullptr;
};

// The class of a document, page or cover command id; null for any other id.
CCommandTemplate* MakeAlbumPageCommandOf(int32_t id, CTavrixOzm* engine);
