// The rows of one pixel buffer, kept in RAM (one zeroed block, addressed row by row) or in a memory-mapped row file
// under the program's tmp/ folder. The storage is chosen at construction from the requested mode and
// the system memory load, and can move between the two; every pixel address comes from the accessor
// installed for the current storage.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os/mapped_file.h"

class CMemManager {
 public:
  enum : uint8_t { ModeAuto = 0, ModeRam = 1, ModeFile = 2, ModeFileForced = 4 };
  // Automatic mode picks the file above this memory load (percent).
  static constexpr int kFileMemoryLoad = 75;

  using PixelAccessor = uint8_t* (*)(const CMemManager*, int x, int y);

  CMemManager(uint8_t mode, uint32_t rowBytes, uint32_t rows);
  ~CMemManager();
  CMemManager(const CMemManager&) = delete;
  CMemManager& operator=(const CMemManager&) = delete;

  uint8_t IsReady() const { return mode_ != ModeAuto ? 1 : 0; }
  // True when rows can be addressed (RAM rows or a row file exist).
  bool HasStorage() const { return accessor4_ != nullptr; }
  uint8_t GetMode() const { return mode_; }
  uint32_t GetRowBytes() const { return rowBytes_; }
  uint32_t GetRows() const { return rows_; }
  const std::string& GetTempFilePath() const { return path_; }

  uint8_t* GetRowPtr(int y) const { return accessor4_(this, 0, y); }
  uint8_t* GetPixelPtr(int x, int y) const { return accessor4_(this, x, y); }
  uint8_t* GetRowPtr8(int y) const { return accessor1_(this, 0, y); }
  uint8_t* GetPixelPtr8(int x, int y) const { return accessor1_(this, x, y); }

  void MapIfFile();
  void UnmapIfFile();
  int MoveToRam();
  int MoveToFile();

  int AllocRows(uint32_t rowBytes, uint32_t rows);
  void FreeRows();
  int CreateMappedFile(uint32_t rowBytes, uint32_t rows);
  int CopyRowsToFile();
  void CloseMappedFile();
  bool MapView() const;
  void UnmapView();

 private:
  static uint8_t* RamPixelPtr(const CMemManager* m, int x, int y);
  static uint8_t* RamPixelPtr8(const CMemManager* m, int x, int y);
  static uint8_t* FilePixelPtr(const CMemManager* m, int x, int y);
  static uint8_t* FilePixelPtr8(const CMemManager* m, int x, int y);
  void InstallRamAccessors();
  void InstallFileAccessors();
  uint64_t FileBytes() const;

  uint8_t mode_ = ModeAuto;
  uint32_t rowBytes_ = 0;
  uint32_t rows_ = 0;
  std::string path_;
  mutable tvx::os::MappedFile file_;
  uint8_t** rowTable4_ = nullptr;  // rows + 2 entries; rows + 1 blocks (the last is a spare zeroed row)
  uint8_t** rowTable1_ = nullptr;
  void* map_ = nullptr;  // the mapping that holds a large block, or null when the block is allocated
  size_t mapBytes_ = 0;
  PixelAccessor accessor4_ = nullptr;
  PixelAccessor accessor1_ = nullptr;
};
