#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "filters/batch.h"
#include "filters/filtri.h"
#include "filter_test_support.h"
#include "formats/file_format.h"
#include "language/language.h"
#include "support/recording_ui.h"
#include "support/temp_folder.h"
#include "surface/surface_data.h"
#include "surface/surface_resize.h"

namespace {

namespace fs = std::filesystem;
using tvx::test::TempFolder;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The batch texts under short names, so that log lines read plainly.
class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(catalogue_.Path() + "test.cat")
        << "-Test\n-te\nLANG_ERROR_BATCHLOAD:>Load\nLANG_ERROR_BATCHSAVE:>Save\nLANG_ERROR_BATCHSUCCEED:>OK\n"
           "LANG_ERROR_BATCHFAILED:>FAILED\nLANG_ERROR_BATCHINTERUPTBYUSER:>Stopped\nLANG_ERROR_BATCHCOMPLETE:>Done\n";
    language_.OpenCatalog(catalogue_.Path() + "test.cat", 1);
  }

  // A w x h picture saved by our own formats as `path`.
  static void SavePicture(const std::string& path, int w, int h, int seed = 0) {
    std::unique_ptr<CSurfaceData> s(tvx::test::PatternSurface(w, h, 4));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) s->GetPixelPtr(x, y)[0] ^= static_cast<uint8_t>(seed), s->GetPixelPtr(x, y)[3] = 255;
    CFileFormat formats;
    CSurfaceData* p = s.get();
    ASSERT_EQ(formats.Save(p, path.c_str()), FMT_OK) << path;
  }

  static std::unique_ptr<CSurfaceData> Load(const std::string& path) {
    CFileFormat formats;
    CSurfaceData* out = nullptr;
    EXPECT_EQ(formats.Load(out, path.c_str()), FMT_OK) << path;
    return std::unique_ptr<CSurfaceData>(out);
  }

  // The bytes of our own JPEG save of `picture` at `quality`.
  std::string JpegOf(CSurfaceData& picture, int quality) {
    CFileFormat formats;
    formats.SetJpegQuality(quality);
    const std::string path = scratch_.Path() + "expected.jpg";
    CSurfaceData* p = &picture;
    EXPECT_EQ(formats.Save(p, path.c_str()), FMT_OK);
    return ReadAll(path);
  }

  int Run(const std::string& from, const std::string& to, s_BatchOptions& options) {
    CTavrixBatch batch(&language_);
    return batch.Execute(from.c_str(), to.c_str(), &options, &log_);
  }

  CLanguage language_;
  TempFolder catalogue_{"batch-cat"}, scratch_{"batch-expect"}, source_{"batch-src"}, target_{"batch-dst"};
  std::vector<std::string> log_;
};

// A folder of two pictures of one name, a link to one of them, a text file, a subfolder and a FIFO,
// converted with code 2: only the regular files of the top folder, by name; the log line by line; each
// output byte for byte our own save of its source at quality 75; the bar counts the listed files.
TEST_F(BatchTest, ConvertsTheTopFolderWithItsLog) {
  const std::string src = source_.Path(), dst = target_.Path();
  SavePicture(src + "a.png", 9, 7, 1);
  SavePicture(src + "a.bmp", 5, 4, 2);
  fs::create_symlink(src + "a.png", src + "link.png");
  std::ofstream(src + "notes.txt") << "not a picture";
  fs::create_directory(src + "sub");
  SavePicture(src + "sub/a.png", 3, 3, 3);
  SavePicture(src + "sub/deep.png", 3, 3, 3);
  ASSERT_EQ(::mkfifo((src + "pipe.png").c_str(), 0600), 0);

  tvx::test::RecordingBar bar;  // the formats move the main window's bar too: a bar of its own here
  s_BatchOptions options;
  options.Code = 2;
  options.ProgressBar = &bar;
  EXPECT_EQ(Run(src.substr(0, src.size() - 1), dst, options), 1);  // without the trailing '/'
  EXPECT_EQ(options.Width, 75);
  const std::vector<std::string> expected = {
      "Load ( a.bmp ) -> OK | Save ( a.jpg ) -> OK",     "Load ( a.png ) -> OK | Save ( a_2.jpg ) -> OK",
      "Load ( link.png ) -> OK | Save ( link.jpg ) -> OK", "Load ( notes.txt ) -> FAILED", "Done"};
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(ReadAll(dst + "a.jpg"), JpegOf(*Load(src + "a.bmp"), 75));
  EXPECT_EQ(ReadAll(dst + "a_2.jpg"), JpegOf(*Load(src + "a.png"), 75));
  EXPECT_EQ(ReadAll(dst + "link.jpg"), ReadAll(dst + "a_2.jpg"));
  EXPECT_EQ(target_.CountFiles(""), 3);
  const std::vector<std::string> calls = {"min 0", "max 4", "pos 0", "show", "pos 0", "pos 1", "pos 2", "pos 3", "hide"};
  EXPECT_EQ(bar.calls, calls);

  // Code 1 writes quality 90, code 3 a BMP that loads back as the picture; a second run into the same
  // folder replaces its earlier results (they are not this run's).
  for (int8_t code : {1, 3}) {
    log_.clear();
    s_BatchOptions again;
    again.Code = code;
    EXPECT_EQ(Run(src, dst, again), 1);
    EXPECT_EQ(log_.size(), 5u);
  }
  EXPECT_EQ(ReadAll(dst + "a.jpg"), JpegOf(*Load(src + "a.bmp"), 90));
  EXPECT_EQ(tvx::test::Bytes(*Load(dst + "a_2.bmp")), tvx::test::Bytes(*Load(src + "a.png")));
}

// Into the source folder: no source is replaced, and a name already on disk is skipped too.
TEST_F(BatchTest, OutputsNeverReplaceTheirSources) {
  const std::string src = source_.Path();
  SavePicture(src + "x.jpg", 6, 5, 1);
  SavePicture(src + "y.png", 6, 5, 2);
  std::ofstream(src + "x_2.jpg") << "someone's file";
  const std::string before = ReadAll(src + "x.jpg");
  s_BatchOptions options;
  options.Code = 5;  // flip
  EXPECT_EQ(Run(src, src, options), 1);
  const std::vector<std::string> expected = {"Load ( x.jpg ) -> OK | Save ( x_3.jpg ) -> OK",
                                             "Load ( x_2.jpg ) -> FAILED",
                                             "Load ( y.png ) -> OK | Save ( y.jpg ) -> OK", "Done"};
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(ReadAll(src + "x.jpg"), before);
  EXPECT_EQ(ReadAll(src + "x_2.jpg"), "someone's file");
  auto flipped = Load(src + "x.jpg");
  flipped->Flip();
  EXPECT_EQ(ReadAll(src + "x_3.jpg"), JpegOf(*flipped, 100));
}

// Each change, saved at quality 100, byte for byte our own save of the expected picture.
TEST_F(BatchTest, ModifyCommandsWriteTheExpectedPictures) {
  const std::string src = source_.Path(), dst = target_.Path();
  SavePicture(src + "p.png", 10, 6, 4);
  const auto original = Load(src + "p.png");
  auto pixel = [&](int x, int y) { return original->GetPixelPtr(x, y); };
  auto picture = [](int w, int h) { return std::make_unique<CSurfaceData>(w, h, 4, CMemManager::ModeRam); };

  auto flip = picture(10, 6), mirror = picture(10, 6), turn = picture(6, 10), cut = picture(30, 20);
  tvx::test::SetAll(*cut, 255, 255, 255, 255);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) {
      std::copy_n(pixel(x, y), 4, flip->GetPixelPtr(x, 5 - y));
      std::copy_n(pixel(x, y), 4, mirror->GetPixelPtr(9 - x, y));
      std::copy_n(pixel(x, y), 4, turn->GetPixelPtr(y, 9 - x));  // a quarter turn counter-clockwise
      std::copy_n(pixel(x, y), 4, cut->GetPixelPtr(x + 10, y + 7));  // centred: (30 - 10) / 2, (20 - 6) / 2
    }
  CSurfaceData* o = original.get();
  std::unique_ptr<CSurfaceData> half(CSurfaceResize(0).ResizeSurface(3, o, 5, 2));
  auto filtered = picture(10, 6);
  s_FiltriValues values = CFiltri().GetFilter32(28)->option.Values;
  values.Value[0] = 40, values.Value[1] = -30;
  CSurfaceData* f = filtered.get();
  CFiltri().Apply(28, &o, &f, &values, 0);

  struct Case {
    int8_t code;
    int32_t width, height;
    double widthPercent, heightPercent;
    CSurfaceData* expected;
  } cases[] = {
      {5, 0, 0, 0, 0, flip.get()},        {6, 0, 0, 0, 0, mirror.get()},
      {7, 0, 0, 90, 0, turn.get()},       {8, 30, 20, 0, 0, cut.get()},
      {9, 0, 2, 50, 0, half.get()},       {14, 28, 0, 0, 0, filtered.get()},
  };
  for (const Case& c : cases) {
    log_.clear();
    s_BatchOptions options;
    options.Code = c.code, options.Width = c.width, options.Height = c.height;
    options.WidthPercent = c.widthPercent, options.HeightPercent = c.heightPercent, options.Anchor = 1;
    options.Values = values;
    EXPECT_EQ(Run(src, dst, options), 1);
    EXPECT_EQ(log_.front(), "Load ( p.png ) -> OK | Save ( p.jpg ) -> OK") << int(c.code);
    EXPECT_EQ(ReadAll(dst + "p.jpg"), JpegOf(*c.expected, 100)) << int(c.code);
  }
}

TEST(BatchTargetSize, PixelsOrPercentOfTheSide) {
  const struct { int32_t pixels; double percent; int side, size; } cases[] = {
      {300, 0, 100, 300}, {0, 50, 1001, 500}, {0, 0, 1001, 2}, {0, 0.01, 100, 2},
      {0, 33.3, 3, 2},  // 0.999 truncated to 0
      {-5, 0, 100, -1}, {0, -50, 100, -1}, {0, 1e12, 100, -1}, {0, 65535 * 100.0, 1, 65535},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BatchTargetSize(c.pixels, c.percent, c.side), c.size) << c.pixels << " " << c.percent;
}

// A resize or cut to an impossible size: the line fails and nothing is written; the run goes on.
TEST_F(BatchTest, AChangeWithoutResultIsAFailedLine) {
  const std::string src = source_.Path(), dst = target_.Path();
  SavePicture(src + "p.png", 10, 6);
  for (int8_t code : {8, 9}) {
    log_.clear();
    s_BatchOptions options;
    options.Code = code, options.Width = -5, options.Height = 10;
    EXPECT_EQ(Run(src, dst, options), 1);
    const std::vector<std::string> expected = {"Load ( p.png ) -> OK | Save ( p.jpg ) -> FAILED", "Done"};
    EXPECT_EQ(log_, expected);
    EXPECT_FALSE(fs::exists(dst + "p.jpg"));
  }
  // A destination that does not exist: every save fails.
  log_.clear();
  s_BatchOptions options;
  options.Code = 1;
  EXPECT_EQ(Run(src, dst + "missing/", options), 1);
  const std::vector<std::string> expected = {"Load ( p.png ) -> OK | Save ( p.jpg ) -> FAILED", "Done"};
  EXPECT_EQ(log_, expected);
}

// Codes without a command, empty folders and missing arguments: 0, the log untouched, nothing written.
TEST_F(BatchTest, NothingRunsWithoutACommandOrAFolder) {
  const std::string src = source_.Path(), dst = target_.Path();
  SavePicture(src + "p.png", 4, 4);
  log_ = {"kept"};
  for (int8_t code : {0, 4, 10, 11, 20, -1, 127}) {
    s_BatchOptions options;
    options.Code = code;
    EXPECT_EQ(Run(src, dst, options), 0) << int(code);
  }
  s_BatchOptions options;
  options.Code = 1;
  EXPECT_EQ(Run("", dst, options), 0);
  EXPECT_EQ(Run(src, "", options), 0);
  CTavrixBatch batch(&language_);
  EXPECT_EQ(batch.Execute(src.c_str(), dst.c_str(), nullptr, &log_), 0);
  EXPECT_EQ(batch.Execute(src.c_str(), dst.c_str(), &options, nullptr), 0);
  EXPECT_EQ(batch.Execute(nullptr, dst.c_str(), &options, &log_), 0);
  EXPECT_EQ(log_, std::vector<std::string>{"kept"});
  EXPECT_EQ(target_.CountFiles(""), 0);
  // An empty source folder: the complete line alone.
  EXPECT_EQ(Run(dst, src, options), 1);
  EXPECT_EQ(log_, (std::vector<std::string>{"kept", "Done"}));
}

// Esc between files ends the run; Esc inside a filter, resize or rotation drops that file's result
// unsaved and ends the run the same way. Files written before stay.
// The run's bar is the main window's, which the formats and the operations use too: the bar stays
// the run's (visible, its range the file count, at the last file) until the run hides it at the end.
TEST_F(BatchTest, TheRunKeepsTheMainBar) {
  const std::string src = source_.Path(), dst = target_.Path();
  for (const char* name : {"a.png", "b.png", "c.png"}) SavePicture(src + name, 40, 30);
  for (int8_t code : {5, 9, 13}) {
    tvx::test::RecordingUi ui;
    s_BatchOptions options;
    options.Code = code, options.Width = code == 13 ? 28 : 20, options.Height = 20;
    options.ProgressBar = &ui.bar;
    EXPECT_EQ(Run(src, dst, options), 1);
    ASSERT_FALSE(ui.bar.calls.empty());
    EXPECT_EQ(ui.bar.calls.back(), "hide") << int(code);
    bool visible = false;
    std::string max, position;
    for (size_t k = 0; k + 1 < ui.bar.calls.size(); ++k) {
      const std::string& call = ui.bar.calls[k];
      if (call == "show" || call == "hide") visible = call == "show";
      if (call.rfind("max ", 0) == 0) max = call;
      if (call.rfind("pos ", 0) == 0) position = call;
    }
    EXPECT_TRUE(visible) << int(code);
    EXPECT_EQ(max, "max 3") << int(code);
    EXPECT_EQ(position, "pos 2") << int(code);
  }
}

TEST_F(BatchTest, EscEndsTheRun) {
  const std::string src = source_.Path(), dst = target_.Path();
  SavePicture(src + "a.png", 300, 200, 1);
  SavePicture(src + "b.png", 300, 200, 2);
  SavePicture(src + "c.png", 300, 200, 3);
  {
    tvx::test::RecordingUi ui;
    ui.escAtPump = 2;  // the pump before the second file
    s_BatchOptions options;
    options.Code = 6;
    EXPECT_EQ(Run(src, dst, options), 1);
    const std::vector<std::string> expected = {"Load ( a.png ) -> OK | Save ( a.jpg ) -> OK", "Stopped"};
    EXPECT_EQ(log_, expected);
    EXPECT_EQ(target_.CountFiles(""), 1);
  }
  struct { int8_t code; int32_t width; double percent; } inside[] = {{12, 28, 0}, {9, 900, 0}, {7, 0, 33}};
  for (const auto& c : inside) {
    fs::remove_all(dst);
    fs::create_directory(dst);
    log_.clear();
    tvx::test::RecordingUi ui;
    ui.escAtPump = 2;  // the first pump inside the operation on a.png
    s_BatchOptions options;
    options.Code = c.code, options.Width = c.width, options.Height = c.width, options.WidthPercent = c.percent;
    EXPECT_EQ(Run(src, dst, options), 1);
    EXPECT_EQ(log_, std::vector<std::string>{"Stopped"}) << int(c.code);
    EXPECT_EQ(target_.CountFiles(""), 0) << int(c.code);
  }
}

}  // namespace
