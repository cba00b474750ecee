// The record-key registry: every key text of the record files with the id the program knows it by.
// Files hold only the texts; writers ask for the text of an id, readers for the id a record starts
// with. The same object is the facade through which the engine and the album run one load or save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

// One registry entry.
struct s_LoadSaveKey {
  char text[64];   // the key text, NUL-terminated, at most 60 characters
  uint8_t length;  // number of characters of text
  int32_t id;
};

// One value of a numeric record: an integer for a "%d" conversion, a real for a "%f" one.
struct s_RecordValue {
  s_RecordValue(int32_t v) : isReal(false), integer(v) {}  // NOLINT: implicit on purpose
  s_RecordValue(double v) : isReal(true), real(v) {}       // NOLINT
  bool isReal;
  union {
    int32_t integer;
    double real;
  };
};

class CLoadSaveProject {
 public:
  static constexpr uint32_t kSlots = 264;
  static constexpr uint32_t kKeyCount = 180;
  static constexpr int32_t kKeyEnd = 99999;
  static constexpr size_t kMaxKeyLength = 60;

  CLoadSaveProject() = default;
  virtual ~CLoadSaveProject() = default;

  // Fills the entries in registration order and sets their lengths.
  void Init();

  const s_LoadSaveKey* Keys() const { return keys_; }
  uint32_t Count() const { return count_; }

  // The text of the key with this id (valid while the registry lives), or null.
  const char* GetKeyText(int32_t id) const;

  // The id of the first entry whose text begins `record` (of `length` bytes), or -1. On a match the
  // key's length goes to `keyLength`.
  int32_t FindKey(const char* record, size_t length, size_t* keyLength) const;

  // The record text of `id`: its key text, then `format` with its conversions filled from `values`
  // in order. `format` holds plain characters, "%%" and conversions of the form
  // %[-][width][.precision]d or f ("%d", "%6.8f"); numbers are written in the C locale whatever the
  // user's locale is. The format is always our own literal: values and names never take its place.
  // A null format gives the key text alone. An unregistered id, a conversion the values do not
  // match or a value left over gives an empty text, which writers treat as a failed write.
  std::string FormatRecord(int32_t id, const char* format, std::initializer_list<s_RecordValue> values = {}) const;

 protected:
  s_LoadSaveKey keys_[kSlots] = {};
  uint32_t count_ = 0;
};

class CTavrixOzm;
struct s_ProjectFileParts;
struct s_TavrixOptions_FilterLab;
struct s_TavrixPhotoAlbumProject;
struct s_TavrixPhotoAlbumPage;
class CTavrix_PhotoAlbumLibrary;

// The registry and facade of one load or save: built by the caller for the call and deleted after.
class CTavrixPhotoOzmLoadSaveProject : public CLoadSaveProject {
 public:
  explicit CTavrixPhotoOzmLoadSaveProject(CTavrixOzm* owner = nullptr);

  CTavrixOzm* Owner() const { return owner_; }

  // One project save or load for the owner (built with the engine, which supplies the project
  // classes): the results of CSaveProject::Save and CLoadProject::Load; 0 without an owner.
  int32_t SaveProject(const char* path, int32_t pngFlag, int32_t jpegFlag, const s_ProjectFileParts& parts);
  int32_t LoadProject(const char* path, const s_ProjectFileParts& parts);

  // Filter-lab scripts (built with the engine): the results of CSaveFilterLab::Save,
  // CLoadFilterLab::Load and CLoadFilterLab::LoadPreview.
  int32_t SaveFilterLab(const char* path, const s_TavrixOptions_FilterLab* script);
  int32_t LoadFilterLab(const char* path, s_TavrixOptions_FilterLab* script);
  int32_t LoadFilterLabPreview(const char* path, s_TavrixOptions_FilterLab* record);
  // The album files (defined with the album, which supplies their reader and writer): the results of
  // CSavePhotoAlbum::Save/SavePageTemplate and CLoadPhotoAlbum::Load/LoadPageTemplateFromLib. LoadAlbum
  // reports through `missingLinks` (when given) whether a library link could not be resolved.
  int32_t SaveAlbum(const char* path, const s_TavrixPhotoAlbumProject& album);
  int32_t SavePageTemplate(const char* path, const s_TavrixPhotoAlbumProject& album,
                           const s_TavrixPhotoAlbumPage* page);
  int32_t LoadAlbum(const char* path, s_TavrixPhotoAlbumProject* album, CTavrix_PhotoAlbumLibrary* library,
                    int32_t* missingLinks);
  // A page template stored as `size` bytes at `offset` of the pack `path`, appended to the album as a
  // new spread that `page` receives.
  int32_t LoadPageTemplateFromLib(const char* path, int32_t offset, int32_t size, s_TavrixPhotoAlbumPage** page,
                                  s_TavrixPhotoAlbumProject* album, CTavrix_PhotoAlbumLibrary* library);

 private:
  CTavrixOzm* owner_;  // not owned
};
