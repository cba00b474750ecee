// A record stream held in memory for the tests: bytes in, a reader over them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "classi/loadsave/record_reader.h"
#include "formats/io_manager.h"

namespace tvx::test {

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

}  // namespace tvx::test
