// The album document: creates, closes and rearranges the spreads of the album held in the engine's
// album project record. One instance per engine, made through the engine's album hooks.
#pragma once

#include <cstdint>

#include "album/album_export.h"
#include "engine/album_project.h"

class CTavrixOzm;
class CTavrix_PhotoAlbumLibrary;
class CTavrix_PhotoAlbumObject;
class CTavrix_PhotoAlbumElement;
class CTavrix_PhotoAlbumRender;
class CRecentFiles;
class CSurfaceData;
namespace tvx::os {
class ProgressSink;
}
struct s_FiltriOption;

class CTavrix_PhotoAlbum {
 public:
  CTavrix_PhotoAlbum(CTavrixOzm* engine, s_TavrixPhotoAlbumProject* project, CTavrix_PhotoAlbumLibrary* library);
  ~CTavrix_PhotoAlbum();
  CTavrix_PhotoAlbum(const CTavrix_PhotoAlbum&) = delete;
  CTavrix_PhotoAlbum& operator=(const CTavrix_PhotoAlbum&) = delete;

  bool IsOpen() const;
  void NewAlbum(int32_t pageWidth, int32_t pageHeight, int32_t bleed, int32_t safety, int32_t gum, int32_t dpi,
                int32_t pageCount);
  // Frees every page. The album history and the clipboard point into the pages, so both are emptied
  // too, and the page cursor starts again.
  void Close();

  // Reads an album file after closing the album; on success the first spread is current. A file that
  // cannot be read whole leaves the album closed: the reader's 0, or 0x20000 (after the out-of-memory
  // message) when memory ran out on the way. `missingLinks` (when given) tells whether a linked
  // picture could not be found.
  int32_t Load(const char* path, int32_t* missingLinks = nullptr);
  // Saves the album file; on success the path goes in front of the recent list (when given). The
  // result codes of the writer: 1, 0 when the file cannot be made, 0x10004 when writing fails.
  int32_t Save(const char* path, CRecentFiles* recent);
  // Saves the current spread as a page template.
  int32_t SavePageTemplate(const char* path);

  void SetCoverSizes(int32_t edgeWidth, int32_t edgeHeight, int32_t spine, int32_t foldWidth, int32_t foldHeight);
  void GetCoverSizes(int32_t& edgeWidth, int32_t& edgeHeight, int32_t& spine, int32_t& foldWidth,
                     int32_t& foldHeight) const;
  void SelectCover();
  void SetCover(s_TavrixPhotoAlbumPage* page);
  bool IsCover(s_TavrixPhotoAlbumPage* page = nullptr) const;

  int32_t GetPageCount() const;
  void AddPage();
  void AddPages(int32_t count);
  void InsertPage(int32_t count = 1);
  void ClonePage(s_TavrixPhotoAlbumPage* page = nullptr);
  int32_t DeleteCurrentPage();
  void MovePage(s_TavrixPhotoAlbumPage* a, s_TavrixPhotoAlbumPage* b);
  // The page iterator: GetPage(1, 0) then GetPage(0, 0) until null walks the pages not deleted.
  s_TavrixPhotoAlbumPage* GetPage(int32_t restart, int32_t steps);
  bool IsFirstPage(s_TavrixPhotoAlbumPage* page = nullptr) const;
  bool IsLastPage(s_TavrixPhotoAlbumPage* page = nullptr) const;
  s_TavrixPhotoAlbumObject* GetCurrentBackground() const;
  cList<s_TavrixPhotoAlbumObject*>* GetCurrentObjects() const;

  // The description of the filter of the object's image container (null: the selected object), from
  // the container's own runner; null without a filter or runner.
  s_FiltriOption* GetFilterOptions(s_TavrixPhotoAlbumObject* object = nullptr) const;

  // Rescales the whole album by new dpi / old dpi so that it keeps its printed size.
  void ChangeDpi(int32_t dpi);
  void ScalePage(s_TavrixPhotoAlbumPage* page, float factor);
  // Maps a template page, stored in a space 2 x unit wide and unit high, onto a page of width x height
  // and multiplies the object sizes by scale.
  void FitTemplate(s_TavrixPhotoAlbumPage* page, float scale, int32_t width, int32_t height, float unit);

  CTavrix_PhotoAlbumObject* GetObjects() const { return objects; }
  CTavrix_PhotoAlbumElement* GetElement() const { return element; }
  CTavrix_PhotoAlbumRender* GetRender() const { return render; }

  // A new 4-byte surface with the spread at print size (the cover at the cover's size); the caller
  // owns it. Draft: the page renderer, the first spread's left and the last spread's right half
  // washed toward white; final: the print renderer at the quality (above 1 drawn at twice the size and
  // reduced), plain white halves. A half whose flag is 0 stays as drawn. Null when the spread cannot
  // be made.
  CSurfaceData* RenderPage(s_TavrixPhotoAlbumPage* page, int32_t draft, int8_t quality, int32_t firstPageWhite = 1,
                           int32_t lastPageWhite = 1);
  // The current spread into `path`: the writer's result code, 0 without a current spread,
  // 0x20000 when the spread cannot be made.
  int32_t ExportCurrentPage(const AlbumRefresh& refreshControl, tvx::os::ProgressSink* progressBar, const char* path,
                            int32_t draft, int8_t quality, int32_t firstPageWhite, int32_t lastPageWhite);
  // Every spread not deleted as folder + base + "001".. (the cover "_cover") + extension. 1, 0
  // without spreads, or the code of the first file that could not be made or written (the files
  // before it stay).
  int32_t ExportImages(const AlbumRefresh& refreshControl, tvx::os::ProgressSink* progressBar, const char* path,
                       int32_t draft, int8_t quality, int32_t firstPageWhite, int32_t lastPageWhite);
  // The spreads into folder + base + ".pdf" and the cover into folder + base + "_cover.pdf", each
  // page the spread's printed size filled by its image. 1, or the first failing code.
  int32_t ExportPdf(const AlbumRefresh& refreshControl, tvx::os::ProgressSink* progressBar, const char* path,
                    int32_t draft, int8_t quality, int32_t firstPageWhite, int32_t lastPageWhite);

  // Rebuilds the preview of every page in list order, deleted pages and the cover included.
  void RenderAllPagePreviews();
  // Rebuilds the current spread's preview and draws the spread into the target at the scale, moved by
  // the offset (page pixels); the engine's album view.
  void DrawCurrentPage(CSurfaceData*& target, int32_t offsetX, int32_t offsetY, float scale);
  s_TavrixPhotoAlbumProject* GetProject() const { return project; }
  CTavrixOzm* GetEngine() const { return engine; }

 private:
  s_TavrixPhotoAlbumPage* MakePage() const;
  bool Advance();

  CTavrixOzm* engine;
  s_TavrixPhotoAlbumProject* project;
  CTavrix_PhotoAlbumLibrary* library;
  CTavrix_PhotoAlbumElement* element = nullptr;
  CTavrix_PhotoAlbumObject* objects = nullptr;
  CTavrix_PhotoAlbumRender* render = nullptr;
  cList<s_TavrixPhotoAlbumPage*>::cListElement* cursor = nullptr;
  uint8_t cursorStarted = 0;
};

// Copies one container onto another of the same role: geometry, colour, picture source and filter
// (with its values and a runner of its own); type, ids and the point list stay the target's. The
// pictures are copied when the source has them, else the target keeps its own.
void CopyContainer(s_TavrixPhotoAlbumContainer& target, const s_TavrixPhotoAlbumContainer& source);

// A new spread of the project's size and bleed: the background object with a white picture, and a
// white preview. Not linked into the project.
s_TavrixPhotoAlbumPage* MakeAlbumPage(const s_TavrixPhotoAlbumProject& project);

// Registers the album with the engine; call once at start-up, before the first engine is made.
void RegisterAlbum();
