// The benchmark: the report byte for byte through an injected counter, the report without a counter,
// refusal without an image, and the user's image, history, sources and brush left as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/tavrix_undo_redo.h"
#include "engine_fixtures.h"
#include "language/language.h"
#include "platform/os/clock.h"
#include "support/recording_ui.h"
#include "surface/surface_undo_redo.h"

namespace {

// The filter names in report order, as the suffixes of their text keys.
const char* const kFilterKeys[] = {
    "GAMMA", "BRIGHTNESSCONTRAST", "AUTOCONTRAST", "HUESATURATION", "RGB", "IMPROVECOLOR", "BLUR", "UNSHARPEN",
    "SHARP", "SHARPEN", "IMPROVEPHOTO", "IMPROVESKIN", "REDEYEREMOVE", "PHOTOREPAIR", "PHOTOCLEAN", "ANTIDITHERING",
    "OLDPHOTO", "OLDPHOTOFAST", "DUSTANDSCRATCHPHOTO", "BURNINGPHOTO", "NEGATIVE", "SOLARIZE", "POSTERIZE", "NIGHT",
    "ICE", "WATER", "AFRICA", "STRANGE", "PSICHE", "PSICHE2", "PSICHE3", "COMICS", "CHINA", "CHINASCREENTONE",
    "HALFTONE", "DRAWBW", "PENCILSTROKE", "SOFTPENCIL", "CHARCOAL", "CHALK", "PENCIL", "ERODE", "COMICSBORDER",
    "CHINABORDER", "FELTTIPPEN", "COLOREDCHARCOAL", "WATERCOLORPENCIL", "WATERCOLOR", "SPONGE", "POINTILLINISME",
    "OILPASTEL", "OILBRUSHESEFFECT", "STROKEEFFECT", "RUNNYWETBRISTLE", "GLASSEFFECT", "SPARKLY", "WATERDROP",
    "CANVAS", "MOSAIC", "EMBOSS", "SNOW", "GLOW", "WAVE", "BATH", "CILYNDER", "FISHEYE", "CARICATURE", "MORVEK",
    "STRANGELENS", "SKINMODEL", "VIGNETTING", "BLURLENS", "NOISEKILLER", "CARTOON", "BESTSKIN", "WRINKLESREMOVER",
    "GRAYSCALELEVEL", "GRAYSCALEPERCETTIVE", "GAMMASELECTIVE", "BRIGHTNESSSELECTIVE", "IMPROVECOLORSELECTIVE",
    "WHITEBALANCESELECTIVE", "CHANGECOLOR", "BRIGHTNESSPERCETTIVEBEZIER",
};

const char* const kBrushNames[] = {"BRUSH PHOTO - COLOR",  "BRUSH PHOTO - IMAGE",  "BRUSH NORMAL - COLOR",
                                   "BRUSH NORMAL - IMAGE", "BRUSH PENCIL - COLOR", "BRUSH PENCIL - IMAGE",
                                   "BRUSH CHALK - COLOR",  "BRUSH CHALK - IMAGE"};

// Every two reads are `step` counts apart, at `frequency` counts per second.
class StepCounter : public tvx::os::HighResCounter {
 public:
  StepCounter(int64_t frequency, int64_t step) : frequency_(frequency), step_(step) {
    previous_ = tvx::os::SetCounter(this);
  }
  ~StepCounter() override { tvx::os::SetCounter(previous_); }
  int64_t Frequency() override { return frequency_; }
  int64_t Read() override { return now_ += step_; }

 private:
  int64_t frequency_, step_;
  int64_t now_ = 1000000000000;
  tvx::os::HighResCounter* previous_ = nullptr;
};

// The fields of a brush slot, for comparing slots.
std::vector<int64_t> Fields(const s_BrushSettings& s) {
  return {s.kind, s.flags, s.renderMode, s.slot, s.unused, s.size, s.opacity, s.edgeTolerance, s.hardness,
          s.colour[0], s.colour[1], s.colour[2], s.colour[3], s.tail[0], s.tail[1], s.tail[2]};
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The report's lines; the timer line keeps its LF CR.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  return lines;
}

// The report expected when every time reads `time`.
std::string ExpectedReport(const std::string& suffix, const std::string& time) {
  std::string r = "High Resolution Timer : \n\r\r\n---------------\r\n";
  for (const char* key : kFilterKeys) r += key + suffix + " : " + time + "\r\n";
  r += "BRUSH\r\n---------------\r\n";
  for (int size = 50; size <= 800; size *= 2)
    for (const char* name : kBrushNames) r += std::string(name) + "( dim: " + std::to_string(size) + " ) : " + time + "\r\n";
  return r;
}

class BenchmarkTest : public tvx::test::EngineTest {
 protected:
  std::string Report() const { return folder.Path() + "benchmark.txt"; }
  // A catalogue naming every benchmarked filter by its key suffix + `suffix`.
  void LoadCatalogue(const std::string& suffix) {
    const std::string path = catalogues.Path() + "bench" + suffix + ".cat";
    {
      std::ofstream out(path, std::ios::binary);
      out << "-Bench\n-bb\n";
      for (const char* key : kFilterKeys) out << "LANG_FILTERNAME_" << key << ":>" << key << suffix << "\n";
    }
    engine->GetLanguage()->OpenCatalog(path, 1);
  }
  int FolderEntries() const {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder.Path()), {}));
  }

  tvx::test::TempFolder catalogues{"benchcat"};
};

// Names are fixed at the first build; 1.25 ms per entry at 1,000,000 counts per second. An Esc during
// the first filter ends that filter only.
TEST_F(BenchmarkTest, ReportBytesWithInjectedCounter) {
  OpenPattern(12, 8);
  LoadCatalogue("-a");
  engine->BuildBenchmarkList();
  LoadCatalogue("-b");
  engine->BuildBenchmarkList();
  StepCounter counter(1000000, 1250);
  tvx::test::RecordingUi ui;
  ui.escAtPump = 1;
  ASSERT_EQ(engine->RunBenchmark(folder.Path().c_str()), 1);
  EXPECT_EQ(ReadAll(Report()), ExpectedReport("-a", "1.250"));

  // Extended precision from 64-bit counts: one count at 3 counts per second.
  StepCounter slow(3, 1);
  ASSERT_EQ(engine->RunBenchmark(folder.Path().c_str()), 1);
  EXPECT_EQ(ReadAll(Report()), ExpectedReport("-a", "333.333"));
}

TEST_F(BenchmarkTest, WithoutCounterTheReportHasTwoLines) {
  OpenPattern(6, 4);
  engine->BuildBenchmarkList();
  StepCounter none(0, 1);
  ASSERT_EQ(engine->RunBenchmark(folder.Path().c_str()), 1);
  EXPECT_EQ(ReadAll(Report()), "Standard Timer : \n\r\r\n---------------\r\n");
}

// On the real clock: 128 lines, the same in two runs with the times masked, a point and three decimals.
TEST_F(BenchmarkTest, TwoRunsGiveTheSameLines) {
  OpenPattern(10, 6);
  LoadCatalogue("");
  engine->BuildBenchmarkList();
  std::vector<std::string> runs[2];
  const std::regex timed("(.*) : -?[0-9]+\\.[0-9]{3}");
  for (auto& lines : runs) {
    ASSERT_EQ(engine->RunBenchmark(folder.Path().c_str()), 1);
    for (const std::string& line : Lines(ReadAll(Report()))) {
      std::smatch m;
      lines.push_back(std::regex_match(line, m, timed) ? m[1].str() + " : T" : line);
    }
  }
  ASSERT_EQ(runs[0].size(), 128u);
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_EQ(runs[0][0], "High Resolution Timer : \n\r");
  EXPECT_EQ(runs[0][2], "GAMMA : T");
  EXPECT_EQ(runs[0][127], "BRUSH CHALK - IMAGE( dim: 800 ) : T");
  for (const auto& e : std::filesystem::directory_iterator(folder.Path()))  // no temporary file left
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(BenchmarkTest, RefusedWithoutImageOrLists) {
  const int before = FolderEntries();
  engine->BuildBenchmarkList();
  EXPECT_EQ(engine->RunBenchmark(folder.Path().c_str()), 0);
  OpenPattern(6, 4);
  engine->FreeBenchmarkLists();  // the destructor must not free them again
  EXPECT_EQ(engine->RunBenchmark(folder.Path().c_str()), 0);
  EXPECT_EQ(engine->RunBenchmark(nullptr), 0);
  EXPECT_EQ(FolderEntries(), before);
  // A folder that cannot take the report.
  engine->BuildBenchmarkList();
  EXPECT_EQ(engine->RunBenchmark((folder.Path() + "missing/").c_str()), 0x10004);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "missing"));
}

// The user paints with an image-source brush from a filter-brush source: after a run the image, its
// pixel history, the source, the brush slots and the binding are as before, so the same stroke paints
// the same pixels.
TEST_F(BenchmarkTest, UserStateUnchanged) {
  OpenPattern(24, 16);
  s_TavrixLayer* layer = engine->GetProject().imageLayer;
  layer->fullSource = new CSurfaceData(24, 16, 4, CMemManager::ModeRam);
  layer->fullSource->Fill(255, 255, 255, 255);
  CSurfaceData* userSource = layer->fullSource;
  s_BrushSettings brush;
  brush.slot = 2;
  brush.kind = 1;
  brush.renderMode = 2;
  brush.size = 3;
  brush.opacity = 50;
  brush.hardness = 90;
  engine->SetBrush(&brush, layer);
  auto stroke = [&] {
    engine->BeginImageStroke(layer);
    engine->DrawStroke(Image(), 2, 3, 20, 12);
    engine->EndImageStroke(layer);
  };
  stroke();
  auto snapshot = [](const CSurfaceData& s) {
    auto copy = std::make_unique<CSurfaceData>(s.GetWidth(), s.GetHeight(), 4, CMemManager::ModeRam);
    copy->CopyPixels(s);
    return copy;
  };
  const auto painted = snapshot(*Image()->GetData());
  Image()->GetHistory()->Undo();
  const auto before = snapshot(*Image()->GetData());
  ASSERT_FALSE(tvx::test::SamePixels(*painted, *before));
  const int states = Image()->GetHistory()->GetCount();
  const int photoPosition = engine->GetPhotoHistory()->Position();
  std::vector<s_BrushSettings> slots;
  for (int i = 0; i < CTavrixOzm::kBrushSlots; ++i) slots.push_back(*engine->GetBrushSettings(i));

  engine->BuildBenchmarkList();
  StepCounter counter(1000, 1);
  ASSERT_EQ(engine->RunBenchmark(folder.Path().c_str()), 1);

  EXPECT_TRUE(tvx::test::SamePixels(*Image()->GetData(), *before));
  EXPECT_EQ(Image()->GetHistory()->GetCount(), states);
  EXPECT_EQ(engine->GetPhotoHistory()->Position(), photoPosition);
  EXPECT_EQ(layer->fullSource, userSource);
  EXPECT_EQ(tvx::test::Pixel(*layer->fullSource, 5, 5), 0xFFFFFFFFu);
  EXPECT_EQ(engine->GetCurrentBrushSettings(), engine->GetBrushSettings(2));
  for (int i = 0; i < CTavrixOzm::kBrushSlots; ++i)
    EXPECT_EQ(Fields(*engine->GetBrushSettings(i)), Fields(slots[size_t(i)])) << i;
  stroke();
  EXPECT_TRUE(tvx::test::SamePixels(*Image()->GetData(), *painted));
}

}  // namespace
