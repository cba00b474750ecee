/*
 * Reads library packs, single files holding a header, the items and a table of contents, and
 * serves their pictures and templates to the album. Scanning fills the slots from pack headers;
 * selecting a slot copies it to current and loads its table; item lookups then search that table,
 * and loads open the pack again at the item's offset. Links name a library by id, so following one
 * can switch the current selection. Installing copies a pack and its thumbnail strips into the
 * album folder and registers it as a new slot.
 */
#include "album/album_library.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "classi/loadsave/record_keys.h"
#include "classi/loadsave/record_writer.h"
#include "engine/album_project.h"
#include "formats/file_format.h"
#include "formats/io_manager.h"
#include "language/dir_file_list.h"
#include "platform/os/program_folder.h"
#include "surface/surface_data.h"

namespace fs = std::filesystem;

namespace {

// Indexed by kind - 1, so the order here has to agree with the kinds in CountOfKind. The names
// carry the backslashes they have in a pack's table; code that needs a strip's file name skips the
// first character.
constexpr s_AlbumLibraryKind kKinds[6] = {
    {"\\background\\", ".jpg", "\\background.jpg", 64},
    {"\\clipart\\", ".png", "\\clipart.jpg", 64},
    {"\\frame\\", ".png", "\\frame.jpg", 64},
    {"\\mask\\", ".png", "\\mask.jpg", 64},
    {"\\template\\", ".tmvp", "\\template.jpg", 128},
    {"\\templatecover\\", ".tmvp", "\\template_cover.jpg", 128},
};

// Kinds in the order their strips are extracted at install: background, mask, frame, clipart,
// page template, cover template.
constexpr int kInstallOrder[6] = {1, 4, 3, 2, 5, 6};

int32_t CountOfKind(const s_Project& p, int kind) {
  switch (kind) {
    case 1: return p.backgroundCount;
    case 2: return p.clipartCount;
    case 3: return p.frameCount;
    case 4: return p.maskCount;
    case 5: return p.templateCount;
    case 6: return p.coverTemplateCount;
    default: return 0;
  }
}

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::status(path, ec));
}

// Opens a regular file for reading.
std::unique_ptr<CIOManagerFile> OpenPack(const std::string& path) {
  // Tested before opening, because opening a pipe to read could block.
  if (!IsRegularFile(path)) return nullptr;
  auto in = std::make_unique<CIOManagerFile>();
  if (!in->Open(path.c_str(), "rb")) return nullptr;
  return in;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// A decimal integer as C's atol reads it: blanks, a sign, digits up to the first other character.
int32_t ParseCount(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t v = 0;
  // Capping v at 2^32 at each digit keeps long numbers from overflowing: "99999999999" stops at
  // 4294967296 and comes out as 2147483647. Text without digits gives 0.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = std::min<int64_t>(v * 10 + (text[i] - '0'), INT64_C(1) << 32);
  return SaturateInt32(negative ? -v : v);
}

int32_t ReadInt32(CIOManager& in, bool& ok) {
  uint8_t b[4];
  if (in.Read(b, 1, 4) != 4) {
    ok = false;
    return 0;
  }
  // Little-endian whatever the host: bytes 0x10 0x27 0 0 give 10000. ok is cleared on a short read
  // but not set, so one flag can cover several reads.
  return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

// The install folder's name: the library name in lower case as one path component.
std::string InstallFolderName(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    // Separators and control characters become "_", so "My/Album" gives "my_album" and cannot lead
    // into another folder.
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
      out += '_';
    else
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  // These would name the album folder itself or its parent. An empty result makes the install
  // refuse.
  if (out.empty() || out == "." || out == "..") return {};
  return out;
}

// A folder that is a real folder, not a link to one.
bool IsRealFolder(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Copies `size` bytes from `offset` of `in` into `out`, in blocks.
bool CopyRange(CIOManager& in, int64_t offset, int64_t size, CIOManager& out) {
  if (!in.Seek(offset, 0)) return false;
  std::vector<uint8_t> block(1 << 16);
  while (size > 0) {
    const size_t n = static_cast<size_t>(std::min<int64_t>(size, int64_t(block.size())));
    if (in.Read(block.data(), 1, n) != n || out.Write(block.data(), 1, n) != n) return false;
    size -= int64_t(n);
  }
  return true;
}

}  // namespace

const s_AlbumLibraryKind* AlbumLibraryKind(int kind) { return kind >= 1 && kind <= 6 ? &kKinds[kind - 1] : nullptr; }

std::string AlbumLibraryItemName(int kind, int number) {
  const s_AlbumLibraryKind* k = AlbumLibraryKind(kind);
  if (!k) return {};
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", number);
  return std::string(k->folder) + digits + k->extension;
}

// The same call scrambles and unscrambles, since XOR with an equal key byte undoes itself. The key
// byte depends on position and library id: for an id starting "AB" the first two are 65 + 91 = 156
// and 66 + 91 + 13 = 170. An empty id leaves only the position part.
std::string ScrambleItemName(std::string_view bytes, std::string_view libraryId) {
  std::string out(bytes);
  const size_t L = libraryId.size();
  for (size_t i = 0; i < out.size(); ++i) {
    const unsigned idTerm = L ? static_cast<unsigned char>(libraryId[i % L]) : 0u;
    out[i] = static_cast<char>(static_cast<unsigned char>(out[i]) ^ ((idTerm + 0x5B + 13 * i) & 0xFF));
  }
  return out;
}

CTavrix_PhotoAlbumLibrary::CTavrix_PhotoAlbumLibrary(CTavrixOzm* e, s_TavrixPhotoAlbumProject* p)
    : engine(e), project(p) {}

CTavrix_PhotoAlbumLibrary::~CTavrix_PhotoAlbumLibrary() { ClearContents(contents.list); }

void CTavrix_PhotoAlbumLibrary::ClearContents(cList<s_TOCItem*>* list) {
  // The items were made with new in AddContentsItem and are freed here, so pointers from FindItem
  // die with the table.
  for (auto* e = list->GetHead(); e; e = e->next) delete e->item;
  list->Clear();
}

void CTavrix_PhotoAlbumLibrary::AddContentsItem(cList<s_TOCItem*>* list, std::string name, int32_t offset,
                                                int32_t size, int32_t third) {
  list->Add(new s_TOCItem(std::move(name), offset, size, third));
}

// ---- header ----

int32_t CTavrix_PhotoAlbumLibrary::ReadHeader(CIOManager& in, s_Project* d) {
  uint8_t head[21];
  if (!in.Seek(0, 0) || in.Read(head, 1, sizeof head) != sizeof head) return 0;
  if (head[0] != 0x89 || std::memcmp(head + 1, kMagic, 20) != 0) return 0;
  // Filled aside and moved out at the end, so d stays untouched when the signature is wrong.
  s_Project p;
  if (in.Seek(kHeaderOffset, 0)) {
    // Records are zero-terminated strings of the form [KEY]value. A last record without its zero
    // is dropped, and a header that ends without [END] still counts.
    std::string record;
    bool tooLong = false;
    for (;;) {
      const int c = in.GetC();
      if (c < 0) break;
      if (c != 0) {
        if (record.size() < kHeaderRecordLimit)
          record += static_cast<char>(c);
        else
          tooLong = true;
        continue;
      }
      // A record longer than the format allows is skipped whole.
      const size_t bracket = record.find(']');
      if (!tooLong && bracket != std::string::npos) {
        const std::string_view key(record.data(), bracket + 1);
        // The value may be empty; for the exclusive flag that counts as set, as does anything not
        // beginning with 0.
        const std::string value = record.substr(bracket + 1);
        if (key == "[END]") break;
        if (key == "[DIR]") p.folder = value;
        else if (key == "[NAME]") p.name = value;
        else if (key == "[LIBRARY ID]") p.libraryId = value;
        else if (key == "[LIBRARY VERSION]") p.version = value;
        else if (key == "[LIBRARY AUTHOR]") p.author = value;
        else if (key == "[LIBRARY LICENCED]") p.licence = value;
        else if (key == "[LIBRARY ESCLUSIVE]") p.exclusive = value.empty() || value[0] != '0';
        else if (key == "[LIBRARY BACKGROUND]") p.backgroundCount = ParseCount(value);
        else if (key == "[LIBRARY MASK]") p.maskCount = ParseCount(value);
        else if (key == "[LIBRARY FRAME]") p.frameCount = ParseCount(value);
        else if (key == "[LIBRARY CLIPART]") p.clipartCount = ParseCount(value);
        else if (key == "[LIBRARY TEMPLATE]") p.templateCount = ParseCount(value);
        else if (key == "[LIBRARY TEMPLATE COVER]") p.coverTemplateCount = ParseCount(value);
      }
      record.clear();
      tooLong = false;
    }
  }
  *d = std::move(p);
  return 1;
}

int32_t CTavrix_PhotoAlbumLibrary::ReadHeader(const char* path, s_Project* d) const {
  if (!path || !d) return 0;
  auto in = OpenPack(path);
  if (!in || !ReadHeader(*in, d)) return 0;
  // The real place of the file replaces whatever the [DIR] record said, so the paths follow a pack
  // that was moved.
  d->folder = FolderOf(path);
  d->path = path;
  return 1;
}

int32_t CTavrix_PhotoAlbumLibrary::IsLibraryFile(const char* path) const {
  s_Project p;
  return ReadHeader(path, &p);
}

// ---- contents ----

bool CTavrix_PhotoAlbumLibrary::ReadContents(const s_Project& d, cList<s_TOCItem*>* list, CIOManager& in) {
  ClearContents(list);
  // The last four bytes hold the table's offset. In a file of 10000 bytes with its table at 9000,
  // entries fill 9000 to 9995. Each has a length byte, that many name bytes and three 32-bit
  // numbers, so a 13-byte name takes 26 bytes.
  const int64_t size = in.Size();
  if (size < kHeaderOffset + 4 || !in.Seek(size - 4, 0)) return false;
  bool ok = true;
  const int64_t table = ReadInt32(in, ok);
  if (!ok || table < kHeaderOffset || table > size - 4 || !in.Seek(table, 0)) return false;
  const int64_t end = size - 4;
  while (in.Tell() < end) {
    const int lengthByte = in.GetC();
    if (lengthByte < 0) break;
    // The length is a signed byte: 128..255 stand for no name bytes.
    const size_t n = lengthByte < 128 ? size_t(lengthByte) : 0;
    if (in.Tell() + int64_t(n) + 12 > end) break;  // an entry cut by the trailer is dropped
    std::string stored(n, '\0');
    if (n && in.Read(stored.data(), 1, n) != n) break;
    const int32_t offset = ReadInt32(in, ok), dataSize = ReadInt32(in, ok), third = ReadInt32(in, ok);
    if (!ok) break;
    // Items lie between the header and the table.
    if (offset < 0 || dataSize < 0 || int64_t(offset) + dataSize > table) continue;
    AddContentsItem(list, ScrambleItemName(stored, d.libraryId), offset, dataSize, third);
  }
  // A table cut short still counts as read, with the entries found so far.
  return true;
}

// ---- slots and selection ----

void CTavrix_PhotoAlbumLibrary::ScanLibraries(const std::string& folder) {
  std::vector<std::string> files;
  CDirFileList().ListFilesMatching(folder, files, ".dat", false);
  for (const std::string& path : files) {
    if (count >= kSlots) break;
    if (ReadHeader(path.c_str(), &slots[count])) ++count;
  }
}

int32_t CTavrix_PhotoAlbumLibrary::GetLibraryNames(std::vector<std::string>* names) const {
  if (!names) return count;
  names->clear();
  for (int i = 0; i < count; ++i) names->push_back(slots[i].name);
  return count;
}

int32_t CTavrix_PhotoAlbumLibrary::SelectLibrary(int32_t index) {
  // Cleared first, so every failure below leaves no library marked as loaded.
  loaded = 0;
  if (index < 0 || index >= count) return 0;
  current = slots[index];
  auto in = OpenPack(current.path);
  if (!in) return 0;
  open = 1;
  const bool read = ReadContents(current, contents.list, *in);
  in.reset();
  open = 0;
  loaded = read ? 1 : 0;
  return loaded;
}

int32_t CTavrix_PhotoAlbumLibrary::SelectLibraryById(const std::string& id) {
  // Skips reading the table again when the library is already the current one, which also keeps
  // item pointers valid.
  if (loaded && current.libraryId == id) return 1;
  for (int i = 0; i < count; ++i) {
    if (slots[i].libraryId != id) continue;
    SelectLibrary(i);
    return 1;
  }
  return 0;
}

int32_t CTavrix_PhotoAlbumLibrary::FindInstalledVersion(const char* path, char* installed, char* fresh) const {
  s_Project p;
  if (!ReadHeader(path, &p)) return 0;
  for (int i = 0; i < count; ++i) {
    if (slots[i].libraryId != p.libraryId) continue;
    auto copy = [](char* out, const std::string& text) {
      if (!out) return;
      // Both buffers need room for 256 characters, the zero included; longer versions are cut at
      // 255.
      const size_t n = std::min<size_t>(text.size(), 255);
      std::memcpy(out, text.data(), n);
      out[n] = '\0';
    };
    copy(installed, slots[i].version);
    copy(fresh, p.version);
    return 1;
  }
  return 0;
}

// ---- install ----

int32_t CTavrix_PhotoAlbumLibrary::ExtractItem(const char* packPath, int64_t offset, int64_t size,
                                               const char* destination) const {
  if (!packPath || !destination) return 0;
  auto in = OpenPack(packPath);
  // The offset is compared with a difference, since offset + size could overflow.
  if (!in || offset < 0 || size < 0 || offset > in->Size() - size) return 0;
  return SaveFileSafely(destination, [&](CIOManager& out) { return CopyRange(*in, offset, size, out); }) == 1;
}

// Installs in three stages: everything is checked, then strips and pack copy are written, then the
// new slot is selected. From the first strip on, a failure goes through refuse, which undoes what
// was made.
int32_t CTavrix_PhotoAlbumLibrary::InstallLibrary(const char* path) {
  if (count >= kSlots || !path) return 0;
  s_Project p;
  if (!ReadHeader(path, &p)) return 0;
  const std::string folderName = InstallFolderName(p.name);
  if (folderName.empty()) return 0;
  // Every strip the header announces must be in the pack before anything is written.
  cList<s_TOCItem*> toc;
  // Frees the items on each way out. It is declared after toc and so runs before the list itself
  // goes.
  struct ClearList {
    cList<s_TOCItem*>& list;
    ~ClearList() { ClearContents(&list); }
  } clearToc{toc};
  auto source = OpenPack(path);
  const bool haveContents = source && ReadContents(p, &toc, *source);
  source.reset();
  // The pointers lead into toc, which therefore has to live until the strips are extracted.
  std::vector<std::pair<const s_TOCItem*, int>> strips;  // each announced strip and its kind
  for (int kind : kInstallOrder) {
    if (CountOfKind(p, kind) <= 0) continue;
    const s_TOCItem* found = nullptr;
    for (auto* e = toc.GetHead(); e && !found; e = e->next)
      if (e->item->name == kKinds[kind - 1].strip) found = e->item;
    if (!found) return 0;
    strips.emplace_back(found, kind);
  }
  // Needed for a pack that announces no strips: the loop above passes it even if its table could
  // not be read.
  if (!haveContents) return 0;

  const std::string albumFolder = tvx::os::ProgramFolder() + "album";
  if (!IsRealFolder(albumFolder)) return 0;
  const std::string folder = albumFolder + "/" + folderName;
  const bool madeFolder = ::mkdir(folder.c_str(), 0755) == 0;
  // An existing folder is accepted, and madeFolder remembers that it must not be removed. The next
  // check turns away a plain file or a link of that name.
  if (!madeFolder && errno != EEXIST) return 0;
  if (!IsRealFolder(folder)) return 0;
  const std::string target = folder + "/" + fs::path(path).filename().string();
  // A refused install takes back the files it made (never one that was there before), so no pack
  // copy is left for the next scan to register.
  std::vector<std::string> made;
  auto refuse = [&]() {
    for (const std::string& file : made) ::unlink(file.c_str());
    // rmdir removes only an empty folder, so files from elsewhere are kept.
    if (madeFolder) ::rmdir(folder.c_str());
    return 0;
  };
  auto existed = [](const std::string& file) {
    struct stat info;
    return ::lstat(file.c_str(), &info) == 0;
  };
  // The strips come from the chosen pack (the copy holds the same bytes), so the pack copy, which the
  // scan registers, is made only when they are in place.
  for (const auto& [strip, kind] : strips) {
    const std::string destination = folder + "/" + (kKinds[kind - 1].strip + 1);
    const bool fresh = !existed(destination);
    if (!ExtractItem(path, strip->offset, strip->size, destination.c_str())) return refuse();
    if (fresh) made.push_back(destination);
  }
  {
    const bool fresh = !existed(target);
    auto in = OpenPack(path);
    if (!in) return refuse();
    const int64_t size = in->Size();
    if (SaveFileSafely(target.c_str(), [&](CIOManager& out) { return CopyRange(*in, 0, size, out); }) != 1)
      return refuse();
    if (fresh) made.push_back(target);
  }
  // From here the slot points at the installed copy, not at the pack that was chosen.
  p.path = target;
  p.folder = folder + "/";
  slots[count] = p;
  // SelectLibrary refuses an index not below count, so the slot is counted first and given back on
  // failure.
  ++count;
  if (!SelectLibrary(count - 1)) {
    slots[--count] = s_Project();
    return refuse();
  }
  return 1;
}

// ---- list view ----

void CTavrix_PhotoAlbumLibrary::FillListView(CAlbumLibraryListSink* sink, int32_t kind) const {
  if (!sink) return;
  sink->Clear();
  sink->SetThumbnailSize(64);
  if (!loaded || kind < 1 || kind > 6) return;
  // No more items than the table holds.
  const int32_t n = std::min<int32_t>(CountOfKind(current, kind), contents.list->Count());
  if (n <= 0) return;
  const s_AlbumLibraryKind& k = kKinds[kind - 1];
  const std::string stripPath = current.folder + (k.strip + 1);
  CSurfaceData* strip = nullptr;
  CFileFormat format;
  // A failed load may have left a surface behind, so it is deleted; deleting a null one does
  // nothing.
  if (!IsRegularFile(stripPath) || format.Load(strip, stripPath.c_str()) != kSurfaceOk || !strip) {
    delete strip;
    return;
  }
  std::unique_ptr<CSurfaceData> owned(strip);
  if (strip->GetBytesPerPixel() != 4) strip->ConvertDepth(4);
  const int S = k.side;
  sink->SetThumbnailSize(S);
  for (int32_t i = 0; i < n; ++i) {
    CSurfaceData square(S, S, 4, 0);
    // What the strip does not cover stays black. With side 64 and a strip 150 wide, item 2 starts
    // at 128 and gets 22 columns, and item 3 gets none.
    square.Fill(0, 0, 0, 255);
    // Only what lies inside the strip is copied.
    const int64_t x0 = int64_t(i) * S;
    const int w = int(std::clamp<int64_t>(int64_t(strip->GetWidth()) - x0, 0, S));
    const int h = std::min(S, strip->GetHeight());
    for (int y = 0; y < h && w > 0; ++y)
      std::memcpy(square.GetPixelPtr(0, y), strip->GetPixelPtr(int(x0), y), size_t(w) * 4);
    sink->AddThumbnail(square);
  }
  for (int32_t i = 0; i < n; ++i) {
    char caption[16];
    // Captions count from 1 while the item's index counts from 0, matching the order of the
    // thumbnails.
    std::snprintf(caption, sizeof caption, "%03d", i + 1);
    sink->AddItem(caption, i);
  }
}

// ---- items and links ----

s_TOCItem* CTavrix_PhotoAlbumLibrary::FindItem(std::string_view name) const {
  for (auto* e = contents.list->GetHead(); e; e = e->next)
    if (e->item->name == name) return e->item;
  return nullptr;
}

s_TOCItem* CTavrix_PhotoAlbumLibrary::FindPreviewItem(std::string_view name) const {
  // "\mask\003.png" becomes "\mask\003_i.png". A dot before the last slash belongs to a folder, so
  // the suffix then goes at the end.
  const size_t dot = name.rfind('.');
  const size_t slash = name.find_last_of("\\/");
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return FindItem(std::string(name) + "_i");
  return FindItem(std::string(name.substr(0, dot)) + "_i" + std::string(name.substr(dot)));
}

std::string CTavrix_PhotoAlbumLibrary::StripPreviewSuffix(std::string_view name) {
  const size_t at = name.find("_i.");
  if (at == std::string_view::npos) return std::string(name);
  return std::string(name.substr(0, at)) + std::string(name.substr(at + 2));
}

std::string CTavrix_PhotoAlbumLibrary::MakeLibLink(std::string_view name) const {
  // Item names of the kinds above start with their own backslash, so their links have two in a row
  // after the id. SplitLink expects an id of exactly 8 characters.
  return std::string(kLinkPrefix) + current.libraryId + "\\" + std::string(name);
}

int32_t CTavrix_PhotoAlbumLibrary::IsLibLink(std::string_view text) { return text.substr(0, 5) == kLinkPrefix; }

namespace {
// The id (characters 6..13) and the item name (character 15 on) of a link; false for a link
// shorter than its fields.
bool SplitLink(std::string_view link, std::string& id, std::string& item) {
  if (link.size() < 15) return false;
  id = std::string(link.substr(5, 8));
  item = std::string(link.substr(14));
  return true;
}
}  // namespace

s_TOCItem* CTavrix_PhotoAlbumLibrary::FindItemByLink(std::string_view link) {
  std::string id, item;
  if (!SplitLink(link, id, item) || !SelectLibraryById(id)) return nullptr;
  return FindPreviewItem(item);
}

int32_t CTavrix_PhotoAlbumLibrary::LoadItemImage(std::string_view link, CSurfaceData** out) {
  std::string id, item;
  if (!out || !SplitLink(link, id, item) || !SelectLibraryById(id)) return 0;
  const s_TOCItem* entry = FindItem(item);
  CSurfaceData* loaded = entry ? LoadItem(*entry) : nullptr;
  if (!loaded) return 0;
  *out = loaded;
  return 1;
}

CSurfaceData* CTavrix_PhotoAlbumLibrary::LoadItem(const s_TOCItem& item) const {
  if (!IsRegularFile(current.path)) return nullptr;
  CFileFormat format;
  CSurfaceData* loaded = nullptr;
  if (format.LoadEmbedded(loaded, current.path.c_str(), item.name.c_str(), item.offset, item.size) != kSurfaceOk) {
    delete loaded;
    return nullptr;
  }
  return loaded;
}

int32_t CTavrix_PhotoAlbumLibrary::LoadContainerFromItem(s_TOCItem* item, s_TavrixPhotoAlbumContainer** slot) {
  if (!item || !slot || !*slot) return 0;
  s_TavrixPhotoAlbumContainer* c = *slot;
  // The container is emptied before the load, so an item that cannot be read leaves it without a
  // picture or link.
  c->FreePicture();
  c->filter = 0;
  c->invert = 0;
  c->linked = 0;
  c->linkNew = 0;
  c->link.clear();
  CSurfaceData* loaded = LoadItem(*item);
  if (!loaded) return 0;
  if (c->depth == 1) ReduceToMask(*loaded, item->name.c_str());
  c->previewSurface = loaded;
  // A second copy of the same size and depth, which RemoveContainerFilter needs to restore the
  // picture.
  c->workSurface = new CSurfaceData(loaded->GetWidth(), loaded->GetHeight(), loaded->GetBytesPerPixel());
  c->workSurface->CopyPixels(*loaded);
  c->linked = 1;
  c->linkNew = 1;
  // The preview suffix is dropped so that the link names the plain item, as LoadItemImage looks it
  // up.
  c->link = MakeLibLink(StripPreviewSuffix(item->name));
  return 1;
}

float CTavrix_PhotoAlbumLibrary::LoadTemplate(std::string_view name, s_TavrixPhotoAlbumPage** page) {
  const s_TOCItem* item = FindItem(name);
  if (!item || !page || !project || !project->currentPage) return 0.0f;
  // Scale against a spread of 2000 x 1000, the smaller factor winning: 3000 x 1200 gives 1.5 and
  // 1.2, so 1.2. A return of 0 means failure, and *page is then left alone.
  const float scale = static_cast<float>(std::min(project->width * 0.0005, project->height * 0.001));
  s_TavrixPhotoAlbumPage* read = nullptr;
  CTavrixPhotoOzmLoadSaveProject keys(engine);
  if (keys.LoadPageTemplateFromLib(current.path.c_str(), item->offset, item->size, &read, project, this) != 1 || !read)
    return 0.0f;
  *page = read;
  return scale;
}
