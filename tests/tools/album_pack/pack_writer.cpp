/*
 * Builds an album pack in memory and writes it out. CollectPackItems turns a folder into named
 * items and counts them by kind, PackHeader puts those counts into the text header, and BuildPack
 * lays out prefix, header records, item data and item table, with the table's position in the last
 * four bytes. WritePack saves the result.
 */
#include "tools/album_pack/pack_writer.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "album/album_library.h"
#include "language/dir_file_list.h"

namespace fs = std::filesystem;

namespace tvx::tools {

namespace {
// Writes the low byte first, whatever the host's byte order: 258 becomes 2, 1, 0, 0. The unsigned
// copy keeps the shifts well defined for negative values.
void PutInt32(std::vector<uint8_t>& out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}
}  // namespace

// The counts must hold six entries in the order CollectPackItems fills them, kind 1 at index 0.
std::vector<std::pair<std::string, std::string>> PackHeader(const std::string& name, const std::string& id,
                                                            const std::string& version, const std::string& author,
                                                            const std::string& licence, bool exclusive,
                                                            const int32_t counts[6]) {
  return {{"[NAME]", name},
          {"[LIBRARY ID]", id},
          {"[LIBRARY VERSION]", version},
          {"[LIBRARY AUTHOR]", author},
          {"[LIBRARY LICENCED]", licence},
          {"[LIBRARY ESCLUSIVE]", exclusive ? "1" : "0"},
          {"[LIBRARY BACKGROUND]", std::to_string(counts[0])},
          {"[LIBRARY CLIPART]", std::to_string(counts[1])},
          {"[LIBRARY FRAME]", std::to_string(counts[2])},
          {"[LIBRARY MASK]", std::to_string(counts[3])},
          {"[LIBRARY TEMPLATE]", std::to_string(counts[4])},
          {"[LIBRARY TEMPLATE COVER]", std::to_string(counts[5])}};
}

std::vector<uint8_t> BuildPack(const s_Pack& pack) {
  std::vector<uint8_t> out(CTavrix_PhotoAlbumLibrary::kHeaderOffset, 0);
  out[0] = 0x89;
  std::memcpy(out.data() + 1, CTavrix_PhotoAlbumLibrary::kMagic, 20);
  auto record = [&](const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
  };
  // Key and value are joined without a separator, the closing bracket ending the key, and a zero
  // byte ends each record.
  for (const auto& [key, value] : pack.header) record(key + value);
  record("[END]");
  std::vector<int32_t> offsets;
  for (const s_PackItem& item : pack.items) {
    // Offsets count from the start of the pack. If the data starts at 400 and two items hold 10
    // and 5 bytes, they get 400 and 410, and the table starts at 415.
    offsets.push_back(static_cast<int32_t>(out.size()));
    out.insert(out.end(), item.data.begin(), item.data.end());
  }
  const int32_t table = static_cast<int32_t>(out.size());
  for (size_t i = 0; i < pack.items.size(); ++i) {
    const s_PackItem& item = pack.items[i];
    // The name is cut to 127 bytes before scrambling, and the length byte counts the scrambled
    // form. The library id acts as the key, so it has to be set before building.
    const std::string stored = ScrambleItemName(item.name.substr(0, 127), pack.libraryId);
    out.push_back(static_cast<uint8_t>(stored.size()));
    out.insert(out.end(), stored.begin(), stored.end());
    PutInt32(out, offsets[i]);
    PutInt32(out, static_cast<int32_t>(item.data.size()));
    PutInt32(out, item.reserved);
  }
  PutInt32(out, table);
  return out;
}

bool WritePack(const s_Pack& pack, const std::string& path) {
  const std::vector<uint8_t> bytes = BuildPack(pack);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the stream, so a write that fails only at that point still turns the result
  // false.
  out.close();
  return static_cast<bool>(out);
}

bool CollectPackItems(const std::string& folder, std::vector<s_PackItem>& items, int32_t counts[6]) {
  std::error_code ec;
  // Failing here leaves items and counts untouched; on success, items are appended to what the
  // caller already had.
  if (!fs::is_directory(folder, ec)) return false;
  const std::string root = fs::absolute(folder, ec).lexically_normal().string();
  std::vector<std::string> files;
  CDirFileList().ListFiles(root, files, false);
  for (int k = 0; k < 6; ++k) counts[k] = 0;
  for (const std::string& file : files) {
    // symlink_status does not follow links, so symbolic links are left out along with directories.
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) continue;
    std::string relative = fs::path(file).lexically_relative(root).string();
    for (char& c : relative)
      if (c == '/') c = '\\';
    s_PackItem item;
    item.name = "\\" + relative;
    std::ifstream in(file, std::ios::binary);
    item.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    for (int kind = 1; kind <= 6; ++kind) {
      const s_AlbumLibraryKind* k = AlbumLibraryKind(kind);
      const std::string prefix = k->folder;
      // Previews such as 001_i.png are packed but not counted. The length test runs before the
      // suffix comparison, which subtracts the extension's length from the name's.
      if (item.name.compare(0, prefix.size(), prefix) == 0 && item.name.find("_i.") == std::string::npos &&
          item.name.size() > prefix.size() + 4 &&
          item.name.compare(item.name.size() - std::strlen(k->extension), std::string::npos, k->extension) == 0)
        ++counts[kind - 1];
    }
    items.push_back(std::move(item));
  }
  return true;
}

}  // namespace tvx::tools
