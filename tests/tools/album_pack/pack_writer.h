// Writes album content packs: the magic, the header records, the items' bytes, the contents table
// with scrambled names and the table's offset. Used by the album_pack tool and by tests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tvx::tools {

struct s_PackItem {
  std::string name;  // "\frame\001.png"
  std::vector<uint8_t> data;
  int32_t reserved = 0;
};

struct s_Pack {
  // Header records in order, each written as key + value and a NUL; "[END]" is added.
  std::vector<std::pair<std::string, std::string>> header;
  std::string libraryId;  // the key of the name scrambling
  std::vector<s_PackItem> items;
};

// The header records of a pack: name, id, version, author, licence, exclusive flag and the six counts.
std::vector<std::pair<std::string, std::string>> PackHeader(const std::string& name, const std::string& id,
                                                            const std::string& version, const std::string& author,
                                                            const std::string& licence, bool exclusive,
                                                            const int32_t counts[6]);

std::vector<uint8_t> BuildPack(const s_Pack& pack);
bool WritePack(const s_Pack& pack, const std::string& path);

// Reads a folder laid out as a pack's items (background/001.jpg and background/001_i.jpg, ...,
// background.jpg, ...): every regular file becomes an item named "\" + its path with '\'; `counts`
// receives the number of full items of each kind (background, clipart, frame, mask, template,
// cover template). False when the folder cannot be read.
bool CollectPackItems(const std::string& folder, std::vector<s_PackItem>& items, int32_t counts[6]);

}  // namespace tvx::tools
