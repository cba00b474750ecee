// Shared by the record-file tests: one registry, record streams held in memory, whole files.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "classi/loadsave/record_reader.h"
#include "formats/io_manager.h"

namespace tvx::test {

inline const CTavrixPhotoOzmLoadSaveProject& Keys() {
  static const CTavrixPhotoOzmLoadSaveProject keys(nullptr);
  return keys;
}

struct RecordStream {
  RecordStream(std::string data, const CLoadSaveProject* keys, size_t limit = CRecordReader::kRecordLimit)
      : bytes(std::move(data)),
        mem(reinterpret_cast<uint8_t*>(bytes.data()), static_cast<int64_t>(bytes.size())),
        reader(mem, keys, limit) {}
  std::string bytes;
  CIOManagerMem mem;
  CRecordReader reader;
};

// The bytes a writer produced into an owned memory stream.
inline std::string Bytes(CIOManagerMem& mem) {
  return std::string(reinterpret_cast<const char*>(mem.GetBuffer()), static_cast<size_t>(mem.Size()));
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace tvx::test
