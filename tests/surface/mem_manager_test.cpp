/*
 * Tests CMemManager, which keeps rows of bytes either in RAM or in a mapped temporary file and can
 * move them between the two. The fixture sets up a fresh program folder before a manager is made,
 * since the files land in its tmp folder. Pattern and HasPattern write and verify the rows, which
 * shows whether contents survive a move.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/os/system_info.h"
#include "support/temp_folder.h"
#include "surface/mem_manager.h"

namespace {

class MemManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.MakeProgramFolder(); }
  // The override is process-wide; left in place, a forced load would decide the storage in later
  // tests.
  void TearDown() override { tvx::os::SetMemoryLoadOverride(-1); }
  tvx::test::TempFolder dir;
};

// Neighbouring bytes differ by 7 and neighbouring rows by 13, modulo 256, so shifted or swapped
// data is noticed. The spare row after the last one is not written.
void Pattern(CMemManager& m) {
  for (uint32_t y = 0; y < m.GetRows(); ++y)
    for (uint32_t x = 0; x < m.GetRowBytes(); ++x) m.GetRowPtr8(y)[x] = static_cast<uint8_t>(x * 7 + y * 13);
}

bool HasPattern(CMemManager& m) {
  for (uint32_t y = 0; y < m.GetRows(); ++y)
    for (uint32_t x = 0; x < m.GetRowBytes(); ++x)
      if (m.GetRowPtr8(y)[x] != static_cast<uint8_t>(x * 7 + y * 13)) return false;
  return true;
}

TEST_F(MemManagerTest, AutomaticModeFollowsTheMemoryLoad) {
  // The switch lies between 75 and 76: a load of exactly 75 still gets RAM.
  const struct { int load; uint8_t mode; } cases[] = {{10, CMemManager::ModeRam}, {75, CMemManager::ModeRam},
                                                      {76, CMemManager::ModeFile}, {80, CMemManager::ModeFile}};
  for (auto c : cases) {
    tvx::os::SetMemoryLoadOverride(c.load);
    CMemManager m(CMemManager::ModeAuto, 48, 3);
    EXPECT_EQ(m.GetMode(), c.mode) << c.load;
    EXPECT_EQ(m.IsReady(), 1);
    EXPECT_EQ(m.GetRowPtr(0), m.GetRowPtr8(0));
    // A pixel here is 4 bytes wide, so column 2 starts at byte 8 of its row.
    EXPECT_EQ(m.GetPixelPtr(2, 1), m.GetRowPtr8(1) + 8);
  }
}

TEST_F(MemManagerTest, RoundTripThroughTheFileKeepsPixelsAndLeavesNoFile) {
  CMemManager m(CMemManager::ModeRam, 64, 5);
  Pattern(m);
  ASSERT_EQ(m.MoveToFile(), 1);
  EXPECT_EQ(m.GetMode(), CMemManager::ModeFile);
  // The path is taken while the file is in use, so that its removal can be checked after
  // MoveToRam.
  const std::string path = m.GetTempFilePath();
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 64u * 6);  // rows plus the spare row
  EXPECT_TRUE(HasPattern(m));
  // Moving to the storage already in use does nothing and returns 0.
  EXPECT_EQ(m.MoveToFile(), 0);
  ASSERT_EQ(m.MoveToRam(), 1);
  EXPECT_EQ(m.GetMode(), CMemManager::ModeRam);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(HasPattern(m));
  EXPECT_EQ(m.MoveToRam(), 0);
  EXPECT_EQ(dir.CountFiles("tmp"), 0);
}

TEST_F(MemManagerTest, ForcedFileNeverMovesAndIsRemovedWithItsManager) {
  std::string path;
  {
    CMemManager m(CMemManager::ModeFileForced, 16, 2);
    path = m.GetTempFilePath();
    EXPECT_EQ(m.MoveToRam(), 0);
    EXPECT_EQ(m.MoveToFile(), 0);
    EXPECT_EQ(m.GetMode(), CMemManager::ModeFileForced);
    m.UnmapIfFile();
    // The row pointer is fetched anew after UnmapIfFile; one obtained before it would point into a
    // mapping that is gone.
    m.GetRowPtr8(1)[3] = 77;  // maps again on demand
    EXPECT_EQ(m.GetRowPtr8(1)[3], 77);
  }
  EXPECT_FALSE(path.empty());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(MemManagerTest, BothStoragesHaveASpareZeroedRow) {
  for (uint8_t mode : {CMemManager::ModeRam, CMemManager::ModeFile}) {
    CMemManager m(mode, 32, 4);
    // Row 4 is one past the four requested rows, which makes it the spare row.
    for (int x = 0; x < 32; ++x) EXPECT_EQ(m.GetRowPtr8(4)[x], 0) << int(mode);
  }
}

// Large row blocks are reused after they are given back; a new manager still starts all zero, the
// spare row included, whichever block it gets.
TEST_F(MemManagerTest, LargeBlocksStartZeroWhenReused) {
  const uint32_t rowBytes = 4096, rows = 2048;  // 8 MB
  for (int round = 0; round < 4; ++round) {
    CMemManager m(CMemManager::ModeRam, rowBytes, rows);
    ASSERT_TRUE(m.HasStorage());
    bool zero = true;
    for (uint32_t y = 0; y <= rows && zero; ++y)
      for (uint32_t x = 0; x < rowBytes; x += 61) zero = zero && m.GetRowPtr8(y)[x] == 0;
    EXPECT_TRUE(zero) << "round " << round;
    Pattern(m);
    EXPECT_TRUE(HasPattern(m));
    // Pattern stops before the spare row, so it is dirtied here; otherwise the next round could
    // not tell a cleared spare row from an untouched one.
    for (uint32_t x = 0; x < rowBytes; ++x) m.GetRowPtr8(rows)[x] = 0xAB;
  }
}

TEST_F(MemManagerTest, ManagersMadeInTheSameSecondGetTheirOwnFiles) {
  // Both managers are alive at once, so a shared name would make the write through a visible in b.
  CMemManager a(CMemManager::ModeFile, 16, 2), b(CMemManager::ModeFile, 16, 2);
  EXPECT_NE(a.GetTempFilePath(), b.GetTempFilePath());
  a.GetRowPtr8(0)[0] = 1;
  EXPECT_EQ(b.GetRowPtr8(0)[0], 0);
}

TEST_F(MemManagerTest, MissingTempFolderIsCreated) {
  std::filesystem::remove_all(dir.Path() + "tmp");
  CMemManager m(CMemManager::ModeFile, 16, 2);
  EXPECT_TRUE(m.HasStorage());
}

}  // namespace
