/*
 * Checks how a folder becomes a sorted list of thumbnails: which files are accepted, how a picture
 * is fitted into its box, and what happens to results that come too late. A fill is started with
 * FillThumbnails and completes in the background, so each test waits until IsFilling is false
 * before reading the list view and the image list, which are filled together. The second fixture
 * replaces the loader with one that can be held at a gate, which makes the moment of a stop or a
 * folder change repeatable.
 */
#include "app/browser/thumbnail_system.h"

#include <sys/stat.h>

#include <QListWidget>
#include <condition_variable>
#include <mutex>

#include "browser_fixture.h"
#include "platform/vcl/image_list.h"

namespace tvx::test {
namespace {

const std::vector<std::string> kImageExtensions = {".bmp", ".jpg", ".jpeg", ".tga", ".tif", ".tiff", ".png"};
// Has no alpha byte, unlike kPictureColor, so 0xFF000000 is ORed in before it is compared with a
// pixel.
constexpr uint32_t kGrey72 = 0x484848;
constexpr uint32_t kPictureColor = 0xFF2080C0;

class ThumbnailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = folder.Path();
    // The caption order the tests expect comes from the list view's own sorting, since a folder
    // may be read in any order.
    listView.setSortingEnabled(true);
    thumbnails.SetBackground(kGrey72);
    thumbnails.SetFilters(kImageExtensions);
  }
  void TearDown() override { listView.clear(); }
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (int i = 0; i < listView.count(); ++i) captions.push_back(listView.item(i)->text().toStdString());
    return captions;
  }
  bool FillEnds() {
    return WaitFor([&] { return !thumbnails.IsFilling(); });
  }

  TempFolder folder{"thumbs"};
  std::string base;
  QListWidget listView;
  TImageList images;
  // Declared last and therefore destroyed first, while the image list and list view it points to
  // still exist.
  CThumbnailSystem thumbnails{&images, &listView};
};

TEST_F(ThumbnailTest, AFittedPictureIsCentredOnTheBackground) {
  struct Row {
    int width, height;
    QRect picture;  // where the picture lies in the 128 x 128 box
  };
  // The longer side becomes 128 and the other is scaled and truncated. For 300 x 100 the height is
  // 100 * 128 / 300 = 42.67, so 42, and the top band is 43, leaving 43 below as well.
  const Row rows[] = {
      {256, 192, {0, 16, 128, 96}},  // bands of 16 above and below
      {192, 256, {16, 0, 96, 128}},  // and left and right
      {300, 100, {0, 43, 128, 42}},  // odd band: (128 - 42) / 2
      {20, 10, {0, 32, 128, 64}},    // small pictures are enlarged
      {64, 64, {0, 0, 128, 128}},    // no band
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
    // The same file is overwritten in each round, so the refill must both read it again and
    // replace the old entry, or the count below would not stay at 1.
    WritePicture(base + "p.bmp", row.width, row.height, kPictureColor);
    thumbnails.FillThumbnails(base);
    ASSERT_TRUE(FillEnds());
    const QImage thumbnail = thumbnails.ExtractThumbnail("p.bmp");
    ASSERT_EQ(thumbnail.size(), QSize(128, 128));
    // Mismatches are counted rather than checked one by one, so a shifted picture gives one
    // failure instead of thousands.
    int wrong = 0;
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        const uint32_t expected = row.picture.contains(x, y) ? kPictureColor : 0xFF000000u | kGrey72;
        wrong += thumbnail.pixel(x, y) != expected;
      }
    EXPECT_EQ(wrong, 0);
    // The list shows the same picture.
    ASSERT_EQ(listView.count(), 1);
    // Each item carries the index of its picture in the image list under Qt::UserRole. The format
    // is converted first because images in different formats do not compare equal.
    EXPECT_EQ(images.Picture(listView.item(0)->data(Qt::UserRole).toInt()).toImage().convertToFormat(
                  QImage::Format_RGB32),
              thumbnail);
  }
}

TEST_F(ThumbnailTest, OnlyRegularImageFilesOfTheFolderAreListedInCaptionOrder) {
  WritePicture(base + "a.bmp", 8, 6, kPictureColor);
  WritePicture(base + "PIC.BMP", 8, 6, kPictureColor);
  WritePicture(base + "scan.tiff", 8, 6, kPictureColor);
  WritePicture(base + "holiday.jpg.bmp", 8, 6, kPictureColor);
  WritePicture(base + ".secret.bmp", 8, 6, kPictureColor);
  // Both this name and broken.jpg contain ".jpg" and pass the filter, so it is their content that
  // keeps them out of the list.
  WriteText(base + "notes.jpg.txt", "not a picture");
  WriteText(base + "broken.jpg", "not a jpeg either");
  WriteText(base + "readme.txt", "text");
  // Opening a pipe that has no writer blocks, so the file type has to be checked before a loader
  // touches it; otherwise the fill would not end.
  ASSERT_EQ(mkfifo((base + "pipe.jpg").c_str(), 0600), 0);
  fs::create_directory(base + "dir.png");
  // A link to a regular file is listed under the link's own name, while the link whose target is
  // missing is dropped.
  fs::create_symlink(base + "a.bmp", base + "link.bmp");
  fs::create_symlink(base + "missing.bmp", base + "dead.bmp");
  thumbnails.FillThumbnails(base);
  ASSERT_TRUE(FillEnds());
  // Sorting is case-sensitive, so the capital P comes before the small a.
  EXPECT_EQ(Captions(), (std::vector<std::string>{"PIC.BMP", "a.bmp", "holiday.jpg.bmp", "link.bmp", "scan.tiff"}));
  EXPECT_EQ(images.Count(), 5);
  // A folder that cannot be read leaves the list as it was.
  thumbnails.FillThumbnails(base + "no-such-folder/");
  EXPECT_EQ(listView.count(), 5);
  // Asking for a single thumbnail by name applies the same rule: a pipe or a folder gives a null
  // image even when its name passes the filter.
  EXPECT_TRUE(thumbnails.ExtractThumbnail("pipe.jpg").isNull());
  EXPECT_TRUE(thumbnails.ExtractThumbnail("dir.png").isNull());
}

TEST_F(ThumbnailTest, FiltersAreLowerCasedMatchedAnywhereAndAtMostFifteen) {
  std::vector<std::string> many = {".JPG"};
  // Sixteen texts, .ka to .kp, follow .JPG and make 17. The first 15 are kept, ending with .kn,
  // which is why b.kn passes below and b.ko does not.
  for (char c = 'a'; c <= 'p'; ++c) many.push_back(std::string(".k") + c);
  thumbnails.SetFilters(many);
  ASSERT_EQ(thumbnails.Filters().size(), 15u);
  EXPECT_EQ(thumbnails.Filters()[0], ".jpg");
  struct Row {
    const char* name;
    bool passes;
  };
  for (const Row& row : std::vector<Row>{{"A.JPG", true}, {"a.jpg.txt", true}, {"b.kn", true}, {"b.ko", false},
                                         {"c.png", false}}) {
    EXPECT_EQ(thumbnails.PassesFilters(row.name), row.passes) << row.name;
  }
  // An empty filter list accepts every name instead of none.
  thumbnails.SetFilters({});
  EXPECT_TRUE(thumbnails.PassesFilters("anything"));
  // A text past 1,000 characters is dropped; one of 1,000 is kept.
  thumbnails.SetFilters({std::string(1001, 'x'), std::string(1000, 'y'), ".png"});
  EXPECT_EQ(thumbnails.Filters(), (std::vector<std::string>{std::string(1000, 'y'), ".png"}));
}

TEST_F(ThumbnailTest, ANewSizeEmptiesTheImageListAndSizesTheNextFill) {
  WritePicture(base + "a.bmp", 40, 20, kPictureColor);
  thumbnails.FillThumbnails(base);
  ASSERT_TRUE(FillEnds());
  ASSERT_EQ(images.Count(), 1);
  thumbnails.SetThumbSize(180, 180);
  // The old pictures go at once, before any refill, since the list holds pictures of one size at a
  // time.
  EXPECT_EQ(images.Count(), 0);
  EXPECT_EQ(listView.iconSize(), QSize(180, 180));
  thumbnails.FillThumbnails(base);
  ASSERT_TRUE(FillEnds());
  ASSERT_EQ(images.Count(), 1);
  EXPECT_EQ(images.Picture(0).size(), QSize(180, 180));
  // 40 x 20 becomes 180 x 90, so the band above is (180 - 90) / 2 = 45 rows: row 44 is still
  // background and row 45 is the first of the picture.
  EXPECT_EQ(images.Picture(0).toImage().pixel(0, 44), 0xFF000000u | kGrey72);
  EXPECT_EQ(images.Picture(0).toImage().pixel(0, 45), kPictureColor);
}

// A loader that makes a small picture at once, except for files named "slow*", which wait for the
// gate to open.
class BlockingLoaderTest : public ThumbnailTest {
 protected:
  void SetUp() override {
    ThumbnailTest::SetUp();
    // With a single worker the held slow.bmp also holds up z.bmp behind it, so only a.bmp and
    // b.bmp can arrive before the gate opens.
    thumbnails.SetWorkerCount(1);
    thumbnails.SetLoader([this](CFileFormat&, CSurfaceData*& out, const std::string& path, int, int) {
      if (fs::path(path).filename().string().rfind("slow", 0) == 0) {
        std::unique_lock lock(mutex);
        ++waiting;
        changed.notify_all();
        // Waiting gives up the mutex, so Open() and LoaderWaits() can take it meanwhile. The
        // condition also lets a loader through at once when the gate was opened earlier.
        changed.wait(lock, [&] { return open; });
      }
      out = new CSurfaceData(8, 8, 4, CMemManager::ModeRam);
      return FMT_OK;
    });
    MakeFolders(base, {"one", "two"});
    // The loader ignores what the files contain, so text will do; only the names matter, for the
    // filter and for the gate.
    for (const char* name : {"one/a.bmp", "one/b.bmp", "one/slow.bmp", "one/z.bmp", "two/x.bmp", "two/y.bmp"})
      WriteText(base + name, "made by the loader");
  }
  // The gate is opened first so that a worker still waiting there can finish, also when a test
  // ends early on a failed check.
  void TearDown() override {
    Open();
    ThumbnailTest::TearDown();
  }
  void Open() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
  // Waits for a loader to have reached the gate. The count is not lowered again, so this stays
  // true afterwards; it gives false after ten seconds without one.
  bool LoaderWaits() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10), [&] { return waiting > 0; });
  }

  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  int waiting = 0;
};

TEST_F(BlockingLoaderTest, EscKeepsWhatWasMadeAndDropsTheRest) {
  thumbnails.FillThumbnails(base + "one/");
  ASSERT_TRUE(LoaderWaits());
  // The worker being at the gate does not mean that its earlier results are already in the list,
  // so both are awaited.
  ASSERT_TRUE(WaitFor([&] { return listView.count() == 2; }));
  // The gate is still closed, so StopFill has to return without waiting for the worker to finish.
  thumbnails.StopFill();
  EXPECT_FALSE(thumbnails.IsFilling());
  Open();
  QTest::qWait(100);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"a.bmp", "b.bmp"}));
}

TEST_F(BlockingLoaderTest, AFolderChangeDropsTheLateResultsOfTheOldFolder) {
  thumbnails.FillThumbnails(base + "one/");
  ASSERT_TRUE(LoaderWaits());
  thumbnails.FillThumbnails(base + "two/");
  // The new fill must complete while the old folder's worker is still at the gate, so it cannot
  // depend on that worker becoming free.
  ASSERT_TRUE(FillEnds());
  Open();
  QTest::qWait(100);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"x.bmp", "y.bmp"}));
  // A late picture could also slip into the image list without an item, so that count is checked
  // too.
  EXPECT_EQ(images.Count(), 2);
}

}  // namespace
}  // namespace tvx::test
