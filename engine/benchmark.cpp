// The benchmark: times the filters of the catalogue and the brush kinds on the open image and writes
// the times into "benchmark.txt" in the given folder. The run works on a scratch copy of the image
// with a scratch full-size source, so the user's pixels, pixel history, sources and brush settings
// are as they were afterwards.
#include "engine/benchmark.h"

#include <charconv>
#include <memory>
#include <vector>

#include "classi/loadsave/record_writer.h"
#include "engine/surface.h"
#include "filters/filtri.h"
#include "formats/save_file.h"
#include "language/language.h"
#include "language/text_ids.h"
#include "platform/os/clock.h"
#include "platform/os/number_text.h"
#include "platform/os/ui_hooks.h"
#include "surface/clist.h"
#include "surface/surface_brush_render.h"
#include "surface/surface_data.h"
#include "surface/surface_undo_redo.h"

namespace {

// The name is kept as a text id and turned into text only when BuildBenchmarkList runs, so the
// report follows the engine's language at that moment.
struct s_FilterEntry {
  int textId;
  FilterId filterId;
};

// The filters in report order: the text id of the name and the filter.
constexpr s_FilterEntry kFilterEntries[] = {
    {LANG_FILTERNAME_GAMMA, 27},
    {LANG_FILTERNAME_BRIGHTNESSCONTRAST, 28},
    {LANG_FILTERNAME_AUTOCONTRAST, 29},
    {LANG_FILTERNAME_HUESATURATION, 30},
    {LANG_FILTERNAME_RGB, 25},
    {LANG_FILTERNAME_IMPROVECOLOR, 26},
    {LANG_FILTERNAME_BLUR, 614},
    {LANG_FILTERNAME_UNSHARPEN, 706},
    {LANG_FILTERNAME_SHARP, 401},
    {LANG_FILTERNAME_SHARPEN, 400},
    {LANG_FILTERNAME_IMPROVEPHOTO, 703},
    {LANG_FILTERNAME_IMPROVESKIN, 710},
    {LANG_FILTERNAME_REDEYEREMOVE, 17},
    {LANG_FILTERNAME_PHOTOREPAIR, 705},
    {LANG_FILTERNAME_PHOTOCLEAN, 605},
    {LANG_FILTERNAME_ANTIDITHERING, 730},
    {LANG_FILTERNAME_OLDPHOTO, 700},
    {LANG_FILTERNAME_OLDPHOTOFAST, 721},
    {LANG_FILTERNAME_DUSTANDSCRATCHPHOTO, 701},
    {LANG_FILTERNAME_BURNINGPHOTO, 702},
    {LANG_FILTERNAME_NEGATIVE, 19},
    {LANG_FILTERNAME_SOLARIZE, 20},
    {LANG_FILTERNAME_POSTERIZE, 106},
    {LANG_FILTERNAME_NIGHT, 10},
    {LANG_FILTERNAME_ICE, 12},
    {LANG_FILTERNAME_WATER, 13},
    {LANG_FILTERNAME_AFRICA, 14},
    {LANG_FILTERNAME_STRANGE, 15},
    {LANG_FILTERNAME_PSICHE, 11},
    {LANG_FILTERNAME_PSICHE2, 21},
    {LANG_FILTERNAME_PSICHE3, 22},
    {LANG_FILTERNAME_COMICS, 104},
    {LANG_FILTERNAME_CHINA, 107},
    {LANG_FILTERNAME_CHINASCREENTONE, 108},
    {LANG_FILTERNAME_HALFTONE, 502},
    {LANG_FILTERNAME_DRAWBW, 101},
    {LANG_FILTERNAME_PENCILSTROKE, 103},
    {LANG_FILTERNAME_SOFTPENCIL, 138},
    {LANG_FILTERNAME_CHARCOAL, 118},
    {LANG_FILTERNAME_CHALK, 120},
    {LANG_FILTERNAME_PENCIL, 119},
    {LANG_FILTERNAME_ERODE, 105},
    {LANG_FILTERNAME_COMICSBORDER, 113},
    {LANG_FILTERNAME_CHINABORDER, 114},
    {LANG_FILTERNAME_FELTTIPPEN, 116},
    {LANG_FILTERNAME_COLOREDCHARCOAL, 122},
    {LANG_FILTERNAME_WATERCOLORPENCIL, 109},
    {LANG_FILTERNAME_WATERCOLOR, 121},
    {LANG_FILTERNAME_SPONGE, 110},
    {LANG_FILTERNAME_POINTILLINISME, 125},
    {LANG_FILTERNAME_OILPASTEL, 102},
    {LANG_FILTERNAME_OILBRUSHESEFFECT, 124},
    {LANG_FILTERNAME_STROKEEFFECT, 123},
    {LANG_FILTERNAME_RUNNYWETBRISTLE, 112},
    {LANG_FILTERNAME_GLASSEFFECT, 117},
    {LANG_FILTERNAME_SPARKLY, 900},
    {LANG_FILTERNAME_WATERDROP, 901},
    {LANG_FILTERNAME_CANVAS, 500},
    {LANG_FILTERNAME_MOSAIC, 501},
    {LANG_FILTERNAME_EMBOSS, 300},
    {LANG_FILTERNAME_SNOW, 301},
    {LANG_FILTERNAME_GLOW, 902},
    {LANG_FILTERNAME_WAVE, 200},
    {LANG_FILTERNAME_BATH, 201},
    {LANG_FILTERNAME_CILYNDER, 204},
    {LANG_FILTERNAME_FISHEYE, 202},
    {LANG_FILTERNAME_CARICATURE, 203},
    {LANG_FILTERNAME_MORVEK, 753},
    {LANG_FILTERNAME_STRANGELENS, 613},
    {LANG_FILTERNAME_SKINMODEL, 751},
    {LANG_FILTERNAME_VIGNETTING, 755},
    {LANG_FILTERNAME_BLURLENS, 615},
    {LANG_FILTERNAME_NOISEKILLER, 754},
    {LANG_FILTERNAME_CARTOON, 137},
    {LANG_FILTERNAME_BESTSKIN, 750},
    {LANG_FILTERNAME_WRINKLESREMOVER, 752},
    {LANG_FILTERNAME_GRAYSCALELEVEL, 46},
    {LANG_FILTERNAME_GRAYSCALEPERCETTIVE, 55},
    {LANG_FILTERNAME_GAMMASELECTIVE, 47},
    {LANG_FILTERNAME_BRIGHTNESSSELECTIVE, 48},
    {LANG_FILTERNAME_IMPROVECOLORSELECTIVE, 49},
    {LANG_FILTERNAME_WHITEBALANCESELECTIVE, 50},
    {LANG_FILTERNAME_CHANGECOLOR, 51},
    {LANG_FILTERNAME_BRIGHTNESSPERCETTIVEBEZIER, 56},
};

// Unlike the filters, brushes carry their report name as literal text, so it's the same in every
// language.
struct s_BrushEntry {
  const char* name;
  uint8_t kind;
  uint8_t renderMode;
};

// Each kind appears twice, with render mode 0 under its COLOR name and 2 under its IMAGE name.
constexpr s_BrushEntry kBrushEntries[] = {
    {"BRUSH PHOTO - COLOR", 2, 0},  {"BRUSH PHOTO - IMAGE", 2, 2},  {"BRUSH NORMAL - COLOR", 1, 0},
    {"BRUSH NORMAL - IMAGE", 1, 2}, {"BRUSH PENCIL - COLOR", 3, 0}, {"BRUSH PENCIL - IMAGE", 3, 2},
    {"BRUSH CHALK - COLOR", 4, 0},  {"BRUSH CHALK - IMAGE", 4, 2},
};

constexpr const char* kHyphens = "---------------";
// The size doubles after each pass, so the five passes run at 50, 100, 200, 400 and 800: with
// eight brush entries, forty timed strokes.
constexpr int32_t kFirstBrushSize = 50;
constexpr int kBrushPasses = 5;

// Milliseconds between two counts in extended precision, with three decimals and a point.
std::string Milliseconds(int64_t t0, int64_t t1, int64_t frequency) {
  // Counts 1000 to 26000 at a frequency of 10000000 give 2.500. The frequency must not be 0, which
  // RunBenchmark checks before any timing starts. to_chars ignores the locale, so the decimal sign
  // stays a point.
  const long double ms = (static_cast<long double>(t1) - static_cast<long double>(t0)) * 1000.0L /
                         static_cast<long double>(frequency);
  char text[128];
  const auto result = std::to_chars(text, text + sizeof text, ms, std::chars_format::fixed, 3);
  return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0.000");
}

// Visits the items in list order and hands each over by reference. The visitor may delete the
// item, as DeleteEntries does, because the walk itself reads only the list's elements.
template <class Visit>
void ForEachEntry(const cList<CTavrixOzm::s_BenchMark*>& list, Visit visit) {
  auto pos = list.Begin();
  while (auto* element = cList<CTavrixOzm::s_BenchMark*>::Step(pos)) visit(*element->item);
}

// Takes the pointer by reference and nulls it, so the engine's member shows that the list is gone
// and BuildBenchmarkList can make it again.
void DeleteEntries(cList<CTavrixOzm::s_BenchMark*>*& list) {
  if (!list) return;
  ForEachEntry(*list, [](CTavrixOzm::s_BenchMark& entry) { delete &entry; });
  delete list;
  list = nullptr;
}

// The report's lines, each ended with CR LF, replacing the old report only when all was written.
int32_t WriteReport(const std::string& path, const std::vector<std::string>& lines) {
  CSaveFile file(path.c_str());
  if (!file.IsOpen()) return kSaveWriteFailed;
  bool ok = true;
  for (const std::string& line : lines) {
    const std::string text = line + "\r\n";
    // A short write doesn't end the loop; it only turns ok false, and Commit is then told not to
    // accept the file.
    if (file.Stream().Write(text.data(), 1, text.size()) != text.size()) ok = false;
  }
  return file.Commit(ok) ? 1 : kSaveWriteFailed;
}

}  // namespace

// benchmarkFilters alone marks both lists as built, so they must be made and freed together. A
// second call changes nothing, and names keep the language of the first build until
// FreeBenchmarkLists has run. Without a language object the filter names are empty.
void CTavrixOzm::BuildBenchmarkList() {
  if (benchmarkFilters) return;
  benchmarkFilters = new cList<s_BenchMark*>();
  benchmarkBrushes = new cList<s_BenchMark*>();
  for (const s_FilterEntry& f : kFilterEntries)
    benchmarkFilters->Add(new s_BenchMark(f.filterId, language ? language->GetText(f.textId) : ""));
  for (const s_BrushEntry& b : kBrushEntries) {
    auto* entry = new s_BenchMark(b.name);
    entry->brush.kind = b.kind;
    entry->brush.renderMode = b.renderMode;
    entry->brush.flags = 0;
    entry->brush.slot = -1;
    // Only a starting value: TimeBenchmarkEntries writes the size of the current pass here before
    // each stroke.
    entry->brush.size = kFirstBrushSize;
    entry->brush.opacity = 100;
    entry->brush.hardness = 50;
    benchmarkBrushes->Add(entry);
  }
}

void CTavrixOzm::FreeBenchmarkLists() {
  if (!benchmarkFilters) return;
  DeleteEntries(benchmarkFilters);
  DeleteEntries(benchmarkBrushes);
}

// Returns 0 when something needed is absent or the timing fails, otherwise the result of
// WriteReport. BuildBenchmarkList must have run before, since the lists aren't made here.
int32_t CTavrixOzm::RunBenchmark(const char* folder) {
  // The run lends the image layer scratch buffers and pumps events: views during it and after it
  // sample the photo again.
  struct MarkedOnExit {
    CTavrixOzm* engine;
    // Runs on every way out, the early returns included, after the image layer has its own source
    // back.
    ~MarkedOnExit() { engine->MarkImageWritten(); }
  } marked{this};
  MarkImageWritten();
  // HasImage also covers TimeBenchmarkEntries, which uses the image layer and its pixels without
  // checking them.
  if (!folder || !benchmarkFilters || !benchmarkBrushes || !HasImage()) return 0;
  tvx::os::HighResCounter& counter = tvx::os::Counter();
  const int64_t frequency = counter.Frequency();
  std::vector<std::string> report;
  if (frequency <= 0) {
    // Nothing can be timed: the report says so and ends.
    report = {"Standard Timer : \n\r", kHyphens};
  } else {
    report = {"High Resolution Timer : \n\r", kHyphens};
    // Leaving here skips WriteReport, so a report from an earlier run stays as it was and the
    // lines gathered so far are dropped.
    if (!TimeBenchmarkEntries(report, frequency)) return 0;
  }
  // The name is appended directly, so folder must end with a separator: "/tmp" would give
  // "/tmpbenchmark.txt".
  return WriteReport(std::string(folder) + "benchmark.txt", report);
}

// Appends one line per filter, then one per brush and size. False means the report may be only
// partly filled and should not be written. From the point where the engine's brush state and the
// image's source are changed there is no early return, so the restoring code at the end is reached
// on failure too.
bool CTavrixOzm::TimeBenchmarkEntries(std::vector<std::string>& report, int64_t frequency) {
  tvx::os::HighResCounter& counter = tvx::os::Counter();
  tvx::os::UiHooks& ui = tvx::os::Ui();
  s_TavrixLayer* image = project.imageLayer;
  const CSurfaceData* pixels = image->imageSurface->GetData();
  const int w = pixels->GetWidth();
  const int h = pixels->GetHeight();
  const int bytesPerPixel = pixels->GetBytesPerPixel();

  // The scratch layer holding a copy of the image, the filters' destination and the full-size source
  // the image brushes paint from.
  std::unique_ptr<s_TavrixLayer> scratch;
  std::unique_ptr<CSurfaceData> destination;
  std::unique_ptr<CSurfaceData> source;
  // All large buffers are obtained before any engine state changes, so a failure here or in
  // LoadData can return at once with nothing to put back.
  try {
    scratch = std::make_unique<s_TavrixLayer>(static_cast<uint8_t>(bytesPerPixel));
    destination = std::make_unique<CSurfaceData>(w, h, bytesPerPixel, CMemManager::ModeAuto);
    source = std::make_unique<CSurfaceData>(w, h, bytesPerPixel, CMemManager::ModeAuto);
  } catch (...) {
    return false;
  }
  if (!scratch->imageSurface->LoadData(image->imageSurface->GetDataRef())) return false;
  source->Fill(0, 0, 0, 0);

  // What the brush passes change and the end of the run puts back.
  s_BrushSettings savedSlots[kBrushSlots];
  // The slots are saved by value because their contents can change, while the current slot is
  // saved as a pointer into the same array.
  std::copy(std::begin(brushSettings), std::end(brushSettings), savedSlots);
  s_BrushSettings* savedCurrent = currentBrushSettings;
  CSurfaceData** savedViewSource = viewBrushes.surfaceRender->GetSource();
  CSurfaceData** savedImageSource = imageBrushes.surfaceRender->GetSource();
  CSurfaceData* userSource = image->fullSource;
  // Only lent: source still owns the buffer, so the layer must get userSource back before this
  // function returns and source is destroyed.
  image->fullSource = source.get();

  bool timed = false;
  try {
    CSurface* copy = scratch->imageSurface;
    {
      // The registry lives only in this block and is gone before the brush passes begin.
      CFiltri filters;
      ForEachEntry(*benchmarkFilters, [&](s_BenchMark& entry) {
        const FilterId id = static_cast<FilterId>(entry.filterId);
        s_FiltriValues values;
        // When the registry has no option for the id, the filter runs with default-constructed
        // values.
        if (s_FiltriOption* option = filters.SelectFilter32(id)) values = option->Values;
        // The caption is set before the first count and the line is formatted after the second, so
        // neither adds to the measured time.
        ui.SetMainCaption(entry.name);
        // The result goes into a buffer that no later filter gets as its source, so the filters
        // aren't chained.
        CSurfaceData* target = destination.get();
        const int64_t t0 = counter.Read();
        filters.Apply(id, copy->GetDataRef(), &target, &values, 1);
        const int64_t t1 = counter.Read();
        report.push_back(entry.name + " : " + Milliseconds(t0, t1, frequency));
      });
    }
    // Only the filters needed this buffer. For a 4000 x 3000 image at 4 bytes per pixel, 48000000
    // bytes are released before the strokes start.
    destination.reset();
    report.push_back("BRUSH");
    report.push_back(kHyphens);

    int32_t size = kFirstBrushSize;
    for (int pass = 0; pass < kBrushPasses; ++pass, size *= 2) {
      ForEachEntry(*benchmarkBrushes, [&](s_BenchMark& entry) {
        entry.brush.size = size;
        // Preparing the brush for the new size happens before the first count, so the time covers
        // the stroke alone.
        SetBrush(&entry.brush, scratch.get());
        // The caption grows in three steps, ending for example as "BRUSH CHALK - IMAGE : 50".
        std::string caption = entry.name;
        ui.SetMainCaption(caption);
        caption += " : ";
        ui.SetMainCaption(caption);
        caption += tvx::os::FormatInt(size);
        ui.SetMainCaption(caption);
        const int64_t t0 = counter.Read();
        // The time includes opening and closing the stroke as well as drawing it along the
        // diagonal from (0, 0) to (w, h), so it grows with the image size as well as the brush
        // size.
        BeginImageStroke(scratch.get());
        DrawStroke(copy, 0, 0, w, h);
        EndImageStroke(scratch.get());
        const int64_t t1 = counter.Read();
        report.push_back(entry.name + "( dim: " + tvx::os::FormatInt(size) + " ) : " +
                         Milliseconds(t0, t1, frequency));
        // Called after the second count, so clearing the scratch layer's history isn't part of the
        // stroke's time.
        copy->GetHistory()->ClearOthers();
      });
      copy->GetHistory()->ClearOthers();
    }
    timed = true;
  } catch (...) {
    // The exception stops here instead of leaving the function, because the user's source and
    // brushes still have to be restored.
    timed = false;
  }

  // The user's source, slots and tips again. The image layer's own brush binding was never touched;
  // the shared classes of the current slot's kind get its tip back.
  image->fullSource = userSource;
  // The slots come back before the tip is built, since the tip is copied from the current slot and
  // would otherwise carry values from the last pass.
  std::copy(std::begin(savedSlots), std::end(savedSlots), brushSettings);
  currentBrushSettings = savedCurrent;
  if (currentBrushSettings) {
    s_BrushSettings tip = *currentBrushSettings;
    // The index is the distance from the start of the array, so a pointer to the third slot gives
    // 2. currentBrushSettings must therefore point into brushSettings.
    tip.slot = static_cast<int32_t>(currentBrushSettings - brushSettings);
    tip.opacity = -1;  // the slot holds it already scaled
    tip.flags = 0;
    tip.renderMode = 1;
    SetBrush(&tip, nullptr);
    // Copied a second time because the call above was given changed opacity, flags and render mode
    // for this slot, and none of them may remain in it.
    std::copy(std::begin(savedSlots), std::end(savedSlots), brushSettings);
  }
  // Done last, after the final SetBrush call, and before scratch is destroyed on return, so
  // neither renderer can be left with an address inside that layer.
  viewBrushes.surfaceRender->SetSource(savedViewSource);
  imageBrushes.surfaceRender->SetSource(savedImageSource);
  return timed;
}
