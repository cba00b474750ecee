/*
 * Pins down the memory and file streams the format code reads and writes through, and the save
 * helper that replaces a file on commit. The stream tests cover growth, seeking, end and error
 * answers, and who owns a buffer or handle. The save tests work in a temporary folder and look at
 * the bytes, the mode and the number of files left behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "formats/io_manager.h"
#include "formats/save_file.h"
#include "support/temp_folder.h"

TEST(MemStream, GrowsInWholeBlocksStrictlyAboveTheNeed) {
  // Capacity is (need / 65536 + 1) x 65536, so an exact multiple still gets another block: 65536
  // gives 131072, and 200000 gives 4 x 65536 = 262144.
  const struct { int64_t need, capacity; } cases[] = {{1, 65536}, {65535, 65536}, {65536, 131072}, {200000, 262144}};
  for (const auto& c : cases) {
    CIOManagerMem m;
    ASSERT_TRUE(m.Open());
    EXPECT_TRUE(m.Grow(c.need));
    EXPECT_EQ(m.GetCapacity(), c.capacity) << c.need;
  }
}

TEST(MemStream, WriteReadAndSeekRules) {
  CIOManagerMem m;
  EXPECT_EQ(m.Write("x", 1, 1), 0u);  // no buffer before Open
  ASSERT_TRUE(m.Open());
  EXPECT_EQ(m.Write("0123456789", 1, 10), 10u);
  EXPECT_EQ(m.Size(), 10);
  EXPECT_EQ(m.Tell(), 10);
  EXPECT_EQ(m.GetCapacity(), 65536);

  char out[16] = {};
  ASSERT_TRUE(m.Seek(0, 0));
  // Four items of three bytes ask for 12 and ten are there: 10 / 3 gives three whole items, yet
  // the position moves by all ten bytes.
  EXPECT_EQ(m.Read(out, 3, 4), 3u);  // whole items only; the partial item is still copied
  EXPECT_EQ(std::string(out, 10), "0123456789");
  EXPECT_EQ(m.Tell(), 10);
  EXPECT_TRUE(m.Eof());

  // A seek before the start stops at 0 without an error. One past the end is kept and raises the
  // error flag: 10 + 5 = 15. An unknown origin is refused and leaves the position alone, so the
  // next write lands at 15.
  ASSERT_TRUE(m.Seek(-5, 0));
  EXPECT_EQ(m.Tell(), 0);
  EXPECT_EQ(m.Error(), 0);
  ASSERT_TRUE(m.Seek(5, 2));
  EXPECT_EQ(m.Tell(), 15);
  EXPECT_EQ(m.Error(), 1);
  EXPECT_TRUE(m.Eof());
  EXPECT_FALSE(m.Seek(0, 3));

  // Writing past the end leaves zeros in the gap.
  EXPECT_TRUE(m.PutC('Z'));
  EXPECT_EQ(m.Size(), 16);
  // Bytes 10 to 14 are the gap, and 'Z' sits at 15 as the last byte.
  ASSERT_TRUE(m.Seek(10, 0));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(m.GetC(), 0);
  EXPECT_EQ(m.GetC(), 'Z');
  EXPECT_EQ(m.GetC(), -1);
}

TEST(MemStream, ByteByByteWritingReallocatesOncePerBlock) {
  CIOManagerMem m;
  ASSERT_TRUE(m.Open());
  int grows = 0;
  int64_t capacity = m.GetCapacity();
  for (int i = 0; i < 300000; ++i) {
    ASSERT_TRUE(m.PutC(static_cast<uint8_t>(i)));
    if (m.GetCapacity() != capacity) ++grows, capacity = m.GetCapacity();
  }
  // The first block counts as a growth too: 300000 / 65536 is 4, and the fifth block brings the
  // capacity to 327680.
  EXPECT_EQ(grows, 300000 / 65536 + 1);
  EXPECT_EQ(m.Size(), 300000);
}

TEST(MemStream, GetSNeedsTheNewline) {
  // The length of 5 leaves out the literal's terminator. The stream wraps the literal itself, so
  // this test must do nothing but read: writing to a literal is undefined.
  CIOManagerMem m(reinterpret_cast<uint8_t*>(const_cast<char*>("ab\ncd")), 5);
  char line[16];
  ASSERT_NE(m.GetS(line, sizeof line), nullptr);
  EXPECT_STREQ(line, "ab\n");
  EXPECT_EQ(m.GetS(line, sizeof line), nullptr);
}

TEST(MemStream, EmptyStreamAnswersNeutrally) {
  // Without Open there is no buffer, and each call has to return its failure value instead of
  // touching memory.
  CIOManagerMem m;
  char b[4];
  EXPECT_EQ(m.Read(b, 1, 4), 0u);
  EXPECT_FALSE(m.Seek(0, 0));
  EXPECT_EQ(m.Tell(), -1);
  EXPECT_EQ(m.Size(), -1);
  EXPECT_FALSE(m.Flush());
  EXPECT_TRUE(m.Eof());
  EXPECT_EQ(m.Error(), -1);
  EXPECT_FALSE(m.PutC(1));
  EXPECT_EQ(m.GetC(), -1);
  EXPECT_EQ(m.Scanf("%d", b), 0);
}

TEST(MemStream, DetachedBufferOutlivesTheStream) {
  uint8_t* kept;
  {
    CIOManagerMem m;
    ASSERT_TRUE(m.Open());
    m.Write("keep", 1, 4);
    // Passing true hands the buffer to the caller, so neither Close nor the destructor may release
    // it. It has to be released with free, not delete.
    kept = m.GetBuffer(true);
    m.Close();
  }
  EXPECT_EQ(std::memcmp(kept, "keep", 4), 0);
  std::free(kept);
}

TEST(MemStream, CallerBufferGrowsIntoAnOwnedCopy) {
  uint8_t mine[4] = {1, 2, 3, 4};
  CIOManagerMem m(mine, 4);
  // Writing at the end needs a fifth byte the caller's array does not have. The stream moves to a
  // buffer of its own, with the old bytes copied, and leaves the array unchanged.
  ASSERT_TRUE(m.Seek(0, 2));
  EXPECT_EQ(m.Write("5", 1, 1), 1u);
  EXPECT_NE(m.GetBuffer(), mine);
  EXPECT_EQ(mine[3], 4);
  EXPECT_EQ(m.GetBuffer()[4], '5');
  EXPECT_EQ(m.GetBuffer()[0], 1);
}

TEST(FileStream, ReadsWritesAndReportsSize) {
  tvx::test::TempFolder dir;
  const std::string path = dir.Path() + "s.bin";
  {
    CIOManagerFile f;
    ASSERT_TRUE(f.Open(path.c_str(), "wb"));
    EXPECT_FALSE(f.Open(path.c_str(), "wb"));  // already attached
    EXPECT_EQ(f.Write("hello\nx", 1, 7), 7u);
    EXPECT_TRUE(f.Close());
  }
  CIOManagerFile f(std::fopen(path.c_str(), "rb"));  // owns the handle
  // Asking for the size must leave the read position at 0, or the line read below would start in
  // the wrong place.
  EXPECT_EQ(f.Size(), 7);
  EXPECT_EQ(f.Tell(), 0);
  char line[16];
  ASSERT_NE(f.GetS(line, sizeof line), nullptr);
  EXPECT_STREQ(line, "hello\n");
  EXPECT_EQ(f.GetC(), 'x');
  EXPECT_EQ(f.GetC(), -1);
  EXPECT_TRUE(f.Eof());

  CIOManagerFile none;
  EXPECT_EQ(none.Size(), -1);
  EXPECT_EQ(none.Error(), -1);
  EXPECT_TRUE(none.Eof());
  EXPECT_EQ(none.GetC(), -1);
}

TEST(SaveFile, ReplacesTheTargetOnlyOnCommit) {
  tvx::test::TempFolder dir;
  const std::string path = dir.Path() + "t.dat";
  std::ofstream(path) << "old";
  {
    // The scope ends without a commit, so the destructor has to drop the temporary file.
    CSaveFile s(path.c_str());
    ASSERT_TRUE(s.IsOpen());
    s.Stream().Write("new", 1, 3);
    // Not committed: the old file stays and no temporary is left.
  }
  std::ifstream in(path);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "old");
  EXPECT_EQ(dir.CountFiles(""), 1);
  {
    CSaveFile s(path.c_str());
    s.Stream().Write("new", 1, 3);
    EXPECT_TRUE(s.Commit(true));
  }
  std::ifstream in2(path);
  in2 >> text;
  EXPECT_EQ(text, "new");
  EXPECT_EQ(dir.CountFiles(""), 1);

  // Missing parent folders are not created; the open simply fails.
  CSaveFile bad((dir.Path() + "missing/folder/x.dat").c_str());
  EXPECT_FALSE(bad.IsOpen());
}

// The file a save makes takes the permission bits of the regular file it replaces, without set-id or
// sticky bits; a name that is a link to a file elsewhere is replaced as a name: the link goes, the file
// it pointed at keeps its bytes and mode, and the new file gets the usual 0644.
TEST(SaveFile, PermissionsComeOnlyFromTheReplacedRegularFile) {
  tvx::test::TempFolder dir;
  const std::string outside = dir.Path() + "outside.bin";
  std::ofstream(outside) << "outside";
  // The mode is set after the text is written and the stream closed, because a write can clear
  // set-id bits. chmod also ignores the umask.
  ASSERT_EQ(::chmod(outside.c_str(), 04755), 0);
  struct Case {
    const char* name;
    mode_t oldMode;  // 0: the name is a link to `outside`
    mode_t expected;
  } cases[] = {{"plain.dat", 0640, 0640}, {"setid.dat", 06755, 0755}, {"sticky.dat", 01600, 0600}, {"link.dat", 0, 0644}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Path() + c.name;
    if (c.oldMode == 0) {
      ASSERT_EQ(::symlink(outside.c_str(), path.c_str()), 0);
    } else {
      std::ofstream(path) << "old";
      ASSERT_EQ(::chmod(path.c_str(), c.oldMode), 0);
    }
    {
      CSaveFile s(path.c_str());
      ASSERT_TRUE(s.IsOpen());
      s.Stream().Write("new", 1, 3);
      ASSERT_TRUE(s.Commit(true));
    }
    // lstat looks at the name itself, so a link that survived the save would fail the regular-file
    // check; stat would follow it and hide that.
    struct stat made {};
    ASSERT_EQ(::lstat(path.c_str(), &made), 0);
    EXPECT_TRUE(S_ISREG(made.st_mode));
    EXPECT_EQ(made.st_mode & 07777, c.expected);
  }
  struct stat kept {};
  ASSERT_EQ(::stat(outside.c_str(), &kept), 0);
  EXPECT_EQ(kept.st_mode & 07777, mode_t(04755));
  std::string text;
  std::ifstream(outside) >> text;
  EXPECT_EQ(text, "outside");
}
