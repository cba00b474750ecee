/*
 * Carries out the commands that treat the album as a document: creating, loading, saving and
 * exporting it, and managing its cover and pages. They turn untyped parameters into typed
 * arguments for the album object, and the exports share one helper that adds the current options.
 * Commands that add or delete a page remember it and undo through its deleted flag, whereas cover
 * sizes and page names are kept as old and new values that Execute applies through Redo. Results
 * are live project pointers or function-local statics that the next call of the same command
 * overwrites.
 */
#include "album/album_page_commands.h"

#include <algorithm>

#include "album/photo_album.h"
#include "engine/command_table.h"
#include "engine/options.h"
#include "engine/tavrix_ozm.h"

namespace {

int32_t IntOr(const void* p, int32_t fallback) { return p ? *static_cast<const int32_t*>(p) : fallback; }
const char* TextOf(const void* p) { return static_cast<const char*>(p); }

}  // namespace

// Hands out the address of the engine's own project, not a copy, so a change made through it takes
// effect at once.
CommandResult CCommand_GetAlbumProject::Execute(s_CommandParams*) { return &engine->GetAlbumProject(); }

CommandResult CCommand_GetAlbumPageNumber::Execute(s_CommandParams*) {
  static int32_t cell;
  cell = engine->GetAlbum()->GetPageCount();
  return &cell;
}

CommandResult CCommand_NewAlbum::Execute(s_CommandParams* params) {
  void* const values[7] = {params->p1, params->p2, params->p3, params->p4, params->p5, params->a, params->b};
  // All seven values are required: a single null address leaves the current album untouched. The
  // zero fallbacks below are therefore never used.
  if (std::any_of(values, values + 7, [](const void* p) { return p == nullptr; })) return nullptr;
  engine->GetAlbum()->NewAlbum(IntOr(values[0], 0), IntOr(values[1], 0), IntOr(values[2], 0), IntOr(values[3], 0),
                               IntOr(values[4], 0), IntOr(values[5], 0), IntOr(values[6], 0));
  return nullptr;
}

CommandResult CCommand_LoadAlbum::Execute(s_CommandParams* params) {
  static int32_t cell;
  CTavrix_PhotoAlbum* album = engine->GetAlbum();
  // Closing comes before the path is checked, so a call without a path still closes the open album
  // and reports 0.
  album->Close();
  cell = params->p1 ? album->Load(TextOf(params->p1)) : 0;
  // Runs whatever Load returned, so it has to cope with an album that was not loaded.
  album->RenderAllPagePreviews();
  return &cell;
}

CommandResult CCommand_SaveAlbum::Execute(s_CommandParams* params) {
  static int32_t cell;
  // Without a path nothing is written and the cell holds 0.
  cell = params->p1 ? engine->GetAlbum()->Save(TextOf(params->p1), engine->GetRecentAlbums()) : 0;
  return &cell;
}

CommandResult CCommand_SavePageTemplate::Execute(s_CommandParams* params) {
  static int32_t cell;
  cell = params->p1 ? engine->GetAlbum()->SavePageTemplate(TextOf(params->p1)) : 0;
  return &cell;
}

namespace {

using ExportFn = int32_t (CTavrix_PhotoAlbum::*)(const AlbumRefresh&, tvx::os::ProgressSink*, const char*, int32_t, int8_t,
                                                 int32_t, int32_t);

// Runs an export with the quality and white-half options of the moment.
int32_t RunExport(CTavrixOzm* engine, const s_CommandParams* params, ExportFn fn, int32_t draft) {
  // The exports take the callback by reference, so a null p1 needs a real object to bind to; being
  // static, it outlives every export.
  static const AlbumRefresh kNoRefresh;
  const AlbumRefresh& refresh = params->p1 ? *static_cast<const AlbumRefresh*>(params->p1) : kNoRefresh;
  const s_TavrixOptions& options = *engine->GetOptions();
  // Clamped before narrowing, because int8_t cannot hold every option value: 300 would turn into
  // 44, but is limited to 4 first, and -1 becomes 0.
  const int8_t quality = static_cast<int8_t>(std::clamp(options.albumRenderEngine, 0, 4));
  // A cast from void* adjusts no address, so p2 must have been stored as a ProgressSink pointer,
  // not as a pointer to a derived class whose base may lie elsewhere.
  return (engine->GetAlbum()->*fn)(refresh, static_cast<tvx::os::ProgressSink*>(params->p2), TextOf(params->p3), draft,
                                   quality, options.firstPageWhite, options.lastPageWhite);
}

}  // namespace

CommandResult CCommand_MakeBozzeAlbum::Execute(s_CommandParams* params) {
  static int32_t cell;
  // Only the draft argument of 1 separates this from CCommand_MakeAlbum, which runs the same
  // export with 0.
  cell = RunExport(engine, params, &CTavrix_PhotoAlbum::ExportImages, 1);
  return &cell;
}

CommandResult CCommand_MakeBozzeAlbumPDF::Execute(s_CommandParams* params) {
  static int32_t cell;
  cell = RunExport(engine, params, &CTavrix_PhotoAlbum::ExportPdf, 1);
  return &cell;
}

CommandResult CCommand_MakeAlbum::Execute(s_CommandParams* params) {
  static int32_t cell;
  cell = RunExport(engine, params, &CTavrix_PhotoAlbum::ExportImages, 0);
  return &cell;
}

CommandResult CCommand_MakeAlbumPDF::Execute(s_CommandParams* params) {
  static int32_t cell;
  cell = RunExport(engine, params, &CTavrix_PhotoAlbum::ExportPdf, 0);
  return &cell;
}

CommandResult CCommand_MakeCurrentPage::Execute(s_CommandParams* params) {
  static int32_t cell;
  // Goes through the same helper, so a single page is exported with the same quality and
  // white-half options as a whole album.
  cell = RunExport(engine, params, &CTavrix_PhotoAlbum::ExportCurrentPage, 0);
  return &cell;
}

CommandResult CCommand_ChangeDPIAlbum::Execute(s_CommandParams* params) {
  if (params->p1) engine->GetAlbum()->ChangeDpi(IntOr(params->p1, 0));
  return nullptr;
}

CommandResult CCommand_CloseAlbum::Execute(s_CommandParams*) {
  engine->GetAlbum()->Close();
  return nullptr;
}

CommandResult CCommand_AlbumCover_Is::Execute(s_CommandParams* params) {
  static int32_t cell;
  // Turned into an int32_t of 1 or 0, since the caller reads the result through the cell's
  // address.
  cell = engine->GetAlbum()->IsCover(static_cast<s_TavrixPhotoAlbumPage*>(params->p1)) ? 1 : 0;
  return &cell;
}

CommandResult CCommand_AlbumCover_Modify::Execute(s_CommandParams* params) {
  CTavrix_PhotoAlbum* album = engine->GetAlbum();
  // The current sizes serve twice: as the values Undo restores and as the defaults for parameters
  // not given. They must be read before Redo changes them.
  album->GetCoverSizes(oldSizes[0], oldSizes[1], oldSizes[2], oldSizes[3], oldSizes[4]);
  const void* values[5] = {params->p1, params->p2, params->p3, params->p4, params->p5};
  // With old sizes 3, 3, 10, 5, 5 and only p3 given as 12, the new sizes are 3, 3, 12, 5, 5, so a
  // caller can change the spine alone.
  for (int i = 0; i < 5; ++i) newSizes[i] = IntOr(values[i], oldSizes[i]);
  Redo();
  return nullptr;
}

void CCommand_AlbumCover_Modify::Undo() {
  engine->GetAlbum()->SetCoverSizes(oldSizes[0], oldSizes[1], oldSizes[2], oldSizes[3], oldSizes[4]);
}

void CCommand_AlbumCover_Modify::Redo() {
  engine->GetAlbum()->SetCoverSizes(newSizes[0], newSizes[1], newSizes[2], newSizes[3], newSizes[4]);
}

CommandResult CCommand_AlbumCover_Select::Execute(s_CommandParams*) {
  engine->GetAlbum()->SelectCover();
  return nullptr;
}

CommandResult CCommand_AlbumCover_Set::Execute(s_CommandParams* params) {
  engine->GetAlbum()->SetCover(static_cast<s_TavrixPhotoAlbumPage*>(params->p1));
  return nullptr;
}

// Only the flag changes. Moving the current page and the cover along with it is what
// CCommand_AlbumPage_Delete::Swap adds for a replaced page.
void CAlbumPageCommand::Show(bool shown) {
  if (page) page->deleted = shown ? 0 : 1;
}

CommandResult CCommand_AlbumPage_Add::Execute(s_CommandParams* params) {
  const int32_t count = IntOr(params->p1, 1);
  engine->GetAlbum()->AddPages(count);
  // A command can hold one page, so only a count of 1 is tracked. After a count of 3, page stays
  // null and Undo and Redo change nothing. The page is read after AddPages, which is expected to
  // have made the new one current.
  if (count == 1) page = engine->GetAlbumProject().currentPage;
  return nullptr;
}

CommandResult CCommand_AlbumPage_Insert::Execute(s_CommandParams* params) {
  const int32_t count = IntOr(params->p1, 1);
  engine->GetAlbum()->InsertPage(count);
  if (count == 1) page = engine->GetAlbumProject().currentPage;
  return nullptr;
}

CommandResult CCommand_AlbumPage_Clone::Execute(s_CommandParams*) {
  engine->GetAlbum()->ClonePage();
  // Read after the call, because Undo hides the page that is current once cloning is done.
  page = engine->GetAlbumProject().currentPage;
  return nullptr;
}

CommandResult CCommand_AlbumPage_Delete::Execute(s_CommandParams* params) {
  // Taken before the deletion, which may make another page current.
  page = engine->GetAlbumProject().currentPage;
  // Without a current page there is nothing to delete or to undo.
  if (!page || engine->GetAlbum()->DeleteCurrentPage() == 0) {
    // Forgetting the page keeps Undo and Redo from changing the flag of a page this command did
    // not delete.
    page = nullptr;
    discarded = 1;
    return nullptr;
  }
  // This command also accepts a null params, which means that no page took the deleted one's
  // place.
  auto* taken = static_cast<s_TavrixPhotoAlbumPage*>(params ? params->p1 : nullptr);
  // The deleted page is not accepted as its own replacement: Swap would clear its flag and set it
  // again at once, leaving it hidden on Undo.
  if (taken != page) replacement = taken;
  return nullptr;
}

// Both pages must be non-null and different. Undo and Redo call this with the arguments exchanged,
// so each reverses the other.
void CCommand_AlbumPage_Delete::Swap(s_TavrixPhotoAlbumPage* shown, s_TavrixPhotoAlbumPage* hidden) {
  shown->deleted = 0;
  hidden->deleted = 1;
  s_TavrixPhotoAlbumProject& project = engine->GetAlbumProject();
  // The cover follows only if the page being hidden holds that role.
  if (project.cover.page == hidden) project.cover.page = shown;
  // If the user has gone to a third page in the meantime, the current page and the selection stay
  // there.
  if (project.currentPage == hidden) {
    project.currentPage = shown;
    // The selected object must belong to the page now shown; its background stands in when the
    // page remembers no selection.
    project.selectedObject = shown->selectedObject ? shown->selectedObject : shown->background;
  }
}

void CCommand_AlbumPage_Delete::Undo() {
  // Without a replacement the base class just flips the flag, and as shownOnRedo is false here,
  // Undo shows the page and Redo hides it.
  if (page && replacement) Swap(page, replacement);
  else CAlbumPageCommand::Undo();
}

void CCommand_AlbumPage_Delete::Redo() {
  if (page && replacement) Swap(replacement, page);
  else CAlbumPageCommand::Redo();
}

CommandResult CCommand_AlbumPage_Move::Execute(s_CommandParams* params) {
  if (params->p1 && params->p2)
    engine->GetAlbum()->MovePage(static_cast<s_TavrixPhotoAlbumPage*>(params->p1),
                                 static_cast<s_TavrixPhotoAlbumPage*>(params->p2));
  return nullptr;
}

CommandResult CCommand_AlbumPage_Set::Execute(s_CommandParams* params) {
  s_TavrixPhotoAlbumProject& project = engine->GetAlbumProject();
  // A given page brings back the selection it remembers. A null p1 goes to the first page with its
  // background selected, and an empty page list changes nothing.
  if (auto* page = static_cast<s_TavrixPhotoAlbumPage*>(params->p1)) {
    project.currentPage = page;
    project.selectedObject = page->selectedObject;
  } else if (auto* head = project.pages->GetHead()) {
    project.currentPage = head->item;
    project.selectedObject = head->item->background;
  }
  return nullptr;
}

CommandResult CCommand_AlbumPage_Get::Execute(s_CommandParams*) { return engine->GetAlbumProject().currentPage; }

CommandResult CCommand_AlbumPage_SetName::Execute(s_CommandParams* params) {
  // Nothing to rename: nothing worth recording either.
  if (!params->p1 || !params->p2) {
    discarded = 1;
    return nullptr;
  }
  page = static_cast<s_TavrixPhotoAlbumPage*>(params->p1);
  // Saved before Redo replaces it. The strings are copies, so the caller may release its text
  // after the call.
  oldName = page->name;
  newName = TextOf(params->p2);
  Redo();
  return nullptr;
}

void CCommand_AlbumPage_SetName::Undo() {
  if (page) page->name = oldName;
}

void CCommand_AlbumPage_SetName::Redo() {
  if (page) page->name = newName;
}

CommandResult CCommand_AlbumPage_TemplateFit::Execute(s_CommandParams* params) {
  const s_TavrixPhotoAlbumProject& project = engine->GetAlbumProject();
  // The caller supplies the scale through p2, and the target is the project's page size; the cover
  // variant below works out its own scale.
  if (params->p1 && params->p2)
    engine->GetAlbum()->FitTemplate(static_cast<s_TavrixPhotoAlbumPage*>(params->p1),
                                    *static_cast<const float*>(params->p2), project.width, project.height, 1000.0f);
  return nullptr;
}

CommandResult CCommand_AlbumPage_TemplateCoverFit::Execute(s_CommandParams* params) {
  const s_TavrixPhotoAlbumProjectCover& cover = engine->GetAlbumProject().cover;
  if (!params->p1) return nullptr;
  // Takes the larger of width / 2000 and height / 1000, so that neither side falls short. A cover
  // of 3000 by 1200 gives 1.5 and 1.2, hence 1.5, at which an area of 2000 by 1000 grows to 3000
  // by 1500 and covers both sides.
  const float scale = std::max(static_cast<float>(cover.width) * 0.0005f, static_cast<float>(cover.height) * 0.001f);
  engine->GetAlbum()->FitTemplate(static_cast<s_TavrixPhotoAlbumPage*>(params->p1), scale, cover.width, cover.height,
                                  1000.0f);
  return nullptr;
}

// The exports, ids 230 to 234, are created here as well. Ids 246 to 248 have no case and yield
// null, like any id outside the range.
CCommandTemplate* MakeAlbumPageCommandOf(int32_t id, CTavrixOzm* engine) {
  switch (id) {
    case 224: return MakeCommand<CCommand_GetAlbumProject>(id, engine);
    case 225: return MakeCommand<CCommand_GetAlbumPageNumber>(id, engine);
    case 226: return MakeCommand<CCommand_NewAlbum>(id, engine);
    case 227: return MakeCommand<CCommand_LoadAlbum>(id, engine);
    case 228: return MakeCommand<CCommand_SaveAlbum>(id, engine);
    case 229: return MakeCommand<CCommand_SavePageTemplate>(id, engine);
    case 230: return MakeCommand<CCommand_MakeBozzeAlbum>(id, engine);
    case 231: return MakeCommand<CCommand_MakeBozzeAlbumPDF>(id, engine);
    case 232: return MakeCommand<CCommand_MakeAlbum>(id, engine);
    case 233: return MakeCommand<CCommand_MakeAlbumPDF>(id, engine);
    case 234: return MakeCommand<CCommand_MakeCurrentPage>(id, engine);
    case 235: return MakeCommand<CCommand_ChangeDPIAlbum>(id, engine);
    case 236: return MakeCommand<CCommand_CloseAlbum>(id, engine);
    case 237: return MakeCommand<CCommand_AlbumCover_Is>(id, engine);
    case 238: return MakeCommand<CCommand_AlbumCover_Modify>(id, engine);
    case 239: return MakeCommand<CCommand_AlbumCover_Select>(id, engine);
    case 240: return MakeCommand<CCommand_AlbumCover_Set>(id, engine);
    case 241: return MakeCommand<CCommand_AlbumPage_Add>(id, engine);
    case 242: return MakeCommand<CCommand_AlbumPage_Insert>(id, engine);
    case 243: return MakeCommand<CCommand_AlbumPage_Clone>(id, engine);
    case 244: return MakeCommand<CCommand_AlbumPage_Delete>(id, engine);
    case 245: return MakeCommand<CCommand_AlbumPage_Move>(id, engine);
    case 249: return MakeCommand<CCommand_AlbumPage_Set>(id, engine);
    case 250: return MakeCommand<CCommand_AlbumPage_Get>(id, engine);
    case 251: return MakeCommand<CCommand_AlbumPage_SetName>(id, engine);
    case 252: return MakeCommand<CCommand_AlbumPage_TemplateFit>(id, engine);
    case 253: return MakeCommand<CCommand_AlbumPage_TemplateCoverFit>(id, engine);
    default: return nullptr;
  }
}
