#include "surface/mem_manager.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/os/clock.h"
#include "platform/os/program_folder.h"
#include "platform/os/random.h"
#include "platform/os/ui_hooks.h"
#include "surface/global_param.h"

namespace {
constexpr int kNoMemory = 0x20000;

uint32_t RoundUp4(uint32_t v) { return (v + 3u) & ~3u; }

// Blocks from this size on are mapped straight from the kernel on 2 MB boundaries and marked for huge
// pages: a new buffer's first writes then fault a few hundred times instead of tens of thousands.
constexpr size_t kHugeBlockBytes = size_t(4) << 20;
constexpr size_t kHugePage = size_t(2) << 20;

// The last large mappings given back, kept for the next buffer of the same size: editing makes a new
// buffer of the image's size for every change while the history drops an old one, and reused pages
// (cleared in place) cost far less than fresh ones from the kernel.
struct BlockCache {
  static constexpr int kSlots = 2;
  static constexpr size_t kMaxBytes = size_t(512) << 20;  // larger blocks are never kept
  std::mutex mutex;
  void* map[kSlots] = {};
  size_t bytes[kSlots] = {};

  void* Take(size_t wanted) {
    std::lock_guard<std::mutex> lock(mutex);
    for (int i = 0; i < kSlots; ++i) {
      if (map[i] && bytes[i] == wanted) {
        void* m = map[i];
        map[i] = nullptr;
        return m;
      }
    }
    return nullptr;
  }
  // Keeps the mapping (dropping the older of two kept ones) or unmaps it.
  void Give(void* m, size_t size) {
    void* drop = m;
    size_t dropBytes = size;
    if (size <= kMaxBytes) {
      std::lock_guard<std::mutex> lock(mutex);
      const int slot = !map[0] ? 0 : !map[1] ? 1 : 0;
      drop = map[slot];
      dropBytes = bytes[slot];
      if (slot == 0 && map[1]) {  // the newer kept one moves to the front
        map[0] = map[1];
        bytes[0] = bytes[1];
        map[1] = m;
        bytes[1] = size;
      } else {
        map[slot] = m;
        bytes[slot] = size;
      }
    }
    if (drop) munmap(drop, dropBytes);
  }
};

BlockCache& Cache() {
  static BlockCache* cache = new BlockCache();  // lives as long as the process
  return *cache;
}

uint8_t* HugeAligned(void* map) {
  return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(map) + kHugePage - 1) & ~uintptr_t(kHugePage - 1));
}
}  // namespace

CMemManager::CMemManager(uint8_t mode, uint32_t rowBytes, uint32_t rows)
    : mode_(mode), rowBytes_(rowBytes), rows_(rows) {
  if (mode_ == ModeAuto) mode_ = GetMemoryLoad() > kFileMemoryLoad ? ModeFile : ModeRam;
  if (mode_ != ModeFile && mode_ != ModeFileForced) {
    mode_ = ModeRam;
    if (AllocRows(rowBytes, rows) == 1) return;
    mode_ = ModeFile;  // no RAM: fall back to a row file
  }
  // When the file cannot be made either, no accessors are installed and HasStorage() says so.
  CreateMappedFile(rowBytes, rows);
}

CMemManager::~CMemManager() {
  if (mode_ == ModeRam) FreeRows();
  else CloseMappedFile();
}

void CMemManager::InstallRamAccessors() {
  accessor4_ = &RamPixelPtr;
  accessor1_ = &RamPixelPtr8;
}

void CMemManager::InstallFileAccessors() {
  accessor4_ = &FilePixelPtr;
  accessor1_ = &FilePixelPtr8;
}

uint8_t* CMemManager::RamPixelPtr(const CMemManager* m, int x, int y) { return m->rowTable4_[y] + 4 * x; }
uint8_t* CMemManager::RamPixelPtr8(const CMemManager* m, int x, int y) { return m->rowTable1_[y] + x; }

uint8_t* CMemManager::FilePixelPtr(const CMemManager* m, int x, int y) {
  if (!m->file_.IsMapped() && !m->MapView()) return nullptr;
  return m->file_.View() + static_cast<uint64_t>(y) * m->rowBytes_ + 4 * static_cast<int64_t>(x);
}

uint8_t* CMemManager::FilePixelPtr8(const CMemManager* m, int x, int y) {
  if (!m->file_.IsMapped() && !m->MapView()) return nullptr;
  return m->file_.View() + static_cast<uint64_t>(y) * m->rowBytes_ + x;
}

uint64_t CMemManager::FileBytes() const {
  // Like the RAM storage, the file holds one spare zeroed row past the image.
  return static_cast<uint64_t>(rowBytes_) * (static_cast<uint64_t>(rows_) + 1);
}

void CMemManager::MapIfFile() {
  if (mode_ == ModeFile || mode_ == ModeFileForced) MapView();
}

void CMemManager::UnmapIfFile() {
  if (mode_ == ModeFile || mode_ == ModeFileForced) UnmapView();
}

bool CMemManager::MapView() const { return file_.Map(); }
void CMemManager::UnmapView() { file_.Unmap(); }

int CMemManager::AllocRows(uint32_t rowBytes, uint32_t rows) {
  const size_t entries = static_cast<size_t>(rows) + 2;
  const size_t blockBytes = RoundUp4(rowBytes) ? RoundUp4(rowBytes) : 4;
  // One zeroed block holds every row and the spare row. Large blocks come straight from the kernel as
  // zero pages, so a new buffer costs almost nothing until its rows are written (often by the workers
  // of a filter, in parallel). Callers still address every row through the table.
  uint8_t** t4 = static_cast<uint8_t**>(std::calloc(entries, sizeof(uint8_t*)));
  uint8_t** t1 = t4 ? static_cast<uint8_t**>(std::calloc(entries, sizeof(uint8_t*))) : nullptr;
  const size_t total = (static_cast<size_t>(rows) + 1) * blockBytes;
  uint8_t* block = nullptr;
  void* map = nullptr;
  size_t mapBytes = 0;
  if (t1 && total >= kHugeBlockBytes) {
    mapBytes = total + kHugePage;
    if ((map = Cache().Take(mapBytes))) {
      block = HugeAligned(map);
      std::memset(block, 0, total);
    } else {
      map = mmap(nullptr, mapBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (map == MAP_FAILED) {
        map = nullptr;
      } else {
        block = HugeAligned(map);
        madvise(block, total, MADV_HUGEPAGE);  // advice only: without huge pages the block still works
      }
    }
  } else if (t1) {
    block = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(rows) + 1, blockBytes));
  }
  if (!block) {
    std::free(t4);
    std::free(t1);
    ShowOutOfMemory();
    return kNoMemory;
  }
  for (size_t i = 0; i <= rows; ++i) t4[i] = t1[i] = block + i * blockBytes;
  FreeRows();
  rowTable4_ = t4;
  rowTable1_ = t1;
  map_ = map;
  mapBytes_ = mapBytes;
  InstallRamAccessors();
  return 1;
}

void CMemManager::FreeRows() {
  if (map_) Cache().Give(map_, mapBytes_);
  else if (rowTable4_) std::free(rowTable4_[0]);
  map_ = nullptr;
  mapBytes_ = 0;
  std::free(rowTable4_);
  std::free(rowTable1_);
  rowTable4_ = rowTable1_ = nullptr;
}

int CMemManager::CreateMappedFile(uint32_t rowBytes, uint32_t rows) {
  rowBytes_ = rowBytes;
  rows_ = rows;
  SetWaitCursor(1);
  // Names are "<n>.tmp"; the start is random so that parallel processes rarely meet, and a taken
  // name moves on to the next number.
  tvx::os::RandomStream rng(static_cast<uint32_t>(tvx::os::NowSeconds()) ^ static_cast<uint32_t>(::getpid()) ^
                            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)));
  std::string path;
  int fd = tvx::os::CreateNumberedTempFile(tvx::os::TempFolder(), tvx::os::NowSeconds() + rng.Next(), path);
  if (fd < 0) {
    SetWaitCursor(0);
    return 0;
  }
  path_ = path;
  if (!file_.Attach(fd, FileBytes()) || !file_.Map()) {
    tvx::os::Ui().MessageBox(file_.LastError(), "GetLastError");
    file_.Close();
    DeleteFileIfPresent(path_);
    path_.clear();
    SetWaitCursor(0);
    return kNoMemory;
  }
  SetWaitCursor(0);
  InstallFileAccessors();
  return 1;
}

int CMemManager::CopyRowsToFile() {
  SetWaitCursor(1);
  uint8_t** ramRows = rowTable4_;
  if (CreateMappedFile(rowBytes_, rows_) != 1) {
    SetWaitCursor(0);
    return 0;
  }
  uint8_t* view = file_.View();
  for (uint32_t i = 0; i <= rows_; ++i)
    std::memcpy(view + static_cast<uint64_t>(i) * rowBytes_, ramRows[i], rowBytes_);
  SetWaitCursor(0);
  return 1;
}

void CMemManager::CloseMappedFile() {
  file_.Close();
  if (!path_.empty() && DeleteFileIfPresent(path_) == 1) path_.clear();
}

int CMemManager::MoveToFile() {
  if (mode_ != ModeRam) return 0;
  if (CopyRowsToFile() != 1) return 0;
  FreeRows();
  mode_ = ModeFile;
  return 1;
}

int CMemManager::MoveToRam() {
  if (mode_ != ModeFile) return 0;
  if (!MapView()) return 0;
  if (AllocRows(rowBytes_, rows_) != 1) return 0;
  const uint8_t* view = file_.View();
  for (uint32_t i = 0; i <= rows_; ++i)
    std::memcpy(rowTable4_[i], view + static_cast<uint64_t>(i) * rowBytes_, rowBytes_);
  CloseMappedFile();
  mode_ = ModeRam;
  return 1;
}
