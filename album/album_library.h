// The album content libraries: packs (.dat files below the program folder's album/) that hold
// backgrounds, cliparts, frames, masks and page templates as embedded items, with a strip of
// thumbnails per kind. The engine owns one manager; it scans, lists, selects and installs packs, and
// loads their items into containers that then refer to them by a link text.
//
// A pack: 0x89 and the magic at offset 0; NUL-terminated "[KEY]value" header records from offset
// 1024; the items' bytes; the contents table; and, in the last 4 bytes, the table's offset. Item
// names ("\frame\001.png") are stored scrambled with the library id.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "surface/clist.h"

class CIOManager;
class CSurfaceData;
class CTavrixOzm;
struct s_TavrixPhotoAlbumContainer;
struct s_TavrixPhotoAlbumPage;
struct s_TavrixPhotoAlbumProject;

// The descriptor of one pack, from its header.
struct s_Project {
  std::string path;
  std::string folder;  // the pack's folder, ending in '/'
  std::string name;
  std::string libraryId;
  std::string version;
  std::string author;
  std::string licence;
  uint8_t exclusive = 0;
  int32_t backgroundCount = 0;
  int32_t maskCount = 0;
  int32_t frameCount = 0;
  int32_t clipartCount = 0;
  int32_t templateCount = 0;
  int32_t coverTemplateCount = 0;
};

// One entry of a pack's contents table.
struct s_TOCItem {
  s_TOCItem(std::string itemName, int32_t dataOffset, int32_t dataSize, int32_t third)
      : name(std::move(itemName)), offset(dataOffset), size(dataSize), reserved(third) {}
  std::string name;
  int32_t offset;
  int32_t size;
  int32_t reserved;  // read and kept
};

// The contents table of the current library, entries in file order. The manager frees the entries.
struct s_TOC {
  s_TOC() : list(new cList<s_TOCItem*>()) {}
  ~s_TOC() {
    list->Clear();
    delete list;
  }
  s_TOC(const s_TOC&) = delete;
  s_TOC& operator=(const s_TOC&) = delete;
  cList<s_TOCItem*>* list;
};

// Where FillListView puts a kind's thumbnails: the album workspace's list view and image list.
class CAlbumLibraryListSink {
 public:
  virtual ~CAlbumLibraryListSink() = default;
  // Empties the image list and the items.
  virtual void Clear() = 0;
  virtual void SetThumbnailSize(int side) = 0;
  virtual void AddThumbnail(const CSurfaceData& thumbnail) = 0;
  virtual void AddItem(const std::string& caption, int imageIndex) = 0;
};

// Item names are stored XOR-ed byte by byte with (id[i mod L] + 0x5B + 13 i) mod 256, L the id's
// length (an empty id leaves out its term); the same call scrambles and unscrambles.
std::string ScrambleItemName(std::string_view bytes, std::string_view libraryId);

class CTavrix_PhotoAlbumLibrary {
 public:
  static constexpr int kSlots = 100;
  static constexpr int64_t kHeaderOffset = 1024;
  static constexpr size_t kHeaderRecordLimit = 1023;
  static constexpr const char* kMagic = "TVXPHOTOLIBRARY00100";
  static constexpr const char* kLinkPrefix = "lib:\\";

  CTavrix_PhotoAlbumLibrary(CTavrixOzm* engine, s_TavrixPhotoAlbumProject* project);
  ~CTavrix_PhotoAlbumLibrary();
  CTavrix_PhotoAlbumLibrary(const CTavrix_PhotoAlbumLibrary&) = delete;
  CTavrix_PhotoAlbumLibrary& operator=(const CTavrix_PhotoAlbumLibrary&) = delete;

  // Every pack below `folder` (regular files whose name holds ".dat", sorted, symlinks never
  // followed) with a valid header takes the next slot, up to 100.
  void ScanLibraries(const std::string& folder);
  int32_t GetLibraryNames(std::vector<std::string>* names) const;
  int32_t SelectLibrary(int32_t index);
  int32_t SelectLibraryById(const std::string& libraryId);
  int32_t IsLibraryFile(const char* path) const;
  // Both version texts (at most 255 bytes each) when an installed library has the file's id.
  int32_t FindInstalledVersion(const char* path, char* installedVersion, char* newVersion) const;
  // Copies the pack into album/<name in lower case>/, registers and selects it and extracts its
  // thumbnail strips beside it. The slot is taken only when everything succeeded.
  int32_t InstallLibrary(const char* path);
  void FillListView(CAlbumLibraryListSink* sink, int32_t kind) const;

  int32_t GetBackgroundCount() const { return current.backgroundCount; }
  int32_t GetMaskCount() const { return current.maskCount; }
  int32_t GetFrameCount() const { return current.frameCount; }
  int32_t GetClipartCount() const { return current.clipartCount; }
  int32_t GetTemplateCount() const { return current.templateCount; }
  int32_t GetCoverTemplateCount() const { return current.coverTemplateCount; }

  s_TOCItem* FindItem(std::string_view name) const;
  s_TOCItem* FindPreviewItem(std::string_view name) const;
  static std::string StripPreviewSuffix(std::string_view name);
  std::string MakeLibLink(std::string_view name) const;
  static int32_t IsLibLink(std::string_view text);
  s_TOCItem* FindItemByLink(std::string_view link);
  int32_t LoadContainerFromItem(s_TOCItem* item, s_TavrixPhotoAlbumContainer** container);
  int32_t LoadItemImage(std::string_view link, CSurfaceData** out);
  // Reads a template item of the current library as a new spread of the album (the out page); returns
  // the template's scale onto the spread (templates are laid out on 2000 x 1000), 0 when nothing was
  // read.
  float LoadTemplate(std::string_view name, s_TavrixPhotoAlbumPage** page);
  int32_t ExtractItem(const char* packPath, int64_t offset, int64_t size, const char* destination) const;
  int32_t ReadHeader(const char* path, s_Project* descriptor) const;
  // The header of a pack held in a stream; the path fields are left to the caller.
  static int32_t ReadHeader(CIOManager& in, s_Project* descriptor);
  // Reads the contents table of the pack in `in` into `list` (emptied first): false when the table's
  // offset lies outside the pack. Entries whose data is not wholly before the table are dropped.
  static bool ReadContents(const s_Project& descriptor, cList<s_TOCItem*>* list, CIOManager& in);
  static void ClearContents(cList<s_TOCItem*>* list);

  const s_Project& GetCurrent() const { return current; }
  const s_Project& GetSlot(int32_t index) const { return slots[index]; }
  int32_t GetCount() const { return count; }
  int32_t IsLoaded() const { return loaded; }
  cList<s_TOCItem*>* GetContents() const { return contents.list; }
  s_TavrixPhotoAlbumProject* GetAlbumProject() const { return project; }
  CTavrixOzm* GetEngine() const { return engine; }

 private:
  // The item's picture from the current pack, at its stored size; null when it does not decode.
  CSurfaceData* LoadItem(const s_TOCItem& item) const;
  static void AddContentsItem(cList<s_TOCItem*>* list, std::string name, int32_t offset, int32_t size, int32_t third);

  s_Project slots[kSlots];
  int32_t count = 0;
  uint8_t open = 0;
  s_TOC contents;
  s_Project current;
  uint8_t loaded = 0;
  CTavrixOzm* engine;
  s_TavrixPhotoAlbumProject* project;
};

// The six kinds (1..6): their item folder, extension, strip name and thumbnail side.
struct s_AlbumLibraryKind {
  const char* folder;     // "\\background\\"
  const char* extension;  // ".jpg"
  const char* strip;      // "\\background.jpg"
  int side;
};
const s_AlbumLibraryKind* AlbumLibraryKind(int kind);
// The item name of number `number` (1-based) of a kind: "\background\002.jpg".
std::string AlbumLibraryItemName(int kind, int number);
