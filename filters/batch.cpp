/*
 * Runs one batch command over a folder: each source file is loaded, passed through the command's
 * Change step and saved under a new extension. Execute picks the command class from the option
 * code and calls its Run, which hands the extension and JPEG quality to RunFolder, the loop shared
 * by the commands. Change either edits the loaded image in place or returns a second surface, and
 * its Outcome decides whether the file is saved, logged as failed or ends the run. The same option
 * fields mean different things to different commands: Width can be a JPEG quality, a target width
 * or a filter id.
 */
#include "filters/batch.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "filters/filtri.h"
#include "formats/file_format.h"
#include "formats/format_codes.h"
#include "formats/jpg.h"
#include "language/language.h"
#include "platform/os/ui_hooks.h"
#include "surface/global_param.h"
#include "surface/progress_bar.h"
#include "surface/surface_data.h"
#include "surface/surface_resize.h"
#include "surface/surface_rotate.h"

namespace fs = std::filesystem;

namespace {

// Bicubic: the resize method of the batch.
constexpr uint8_t kBatchResizeType = 3;
// The quality engine of the rotation.
constexpr uint8_t kBatchRotateEngine = 1;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int16_t kModifyQuality = 100;

// The regular files directly in `folder` (links to files included), by name.
std::vector<std::string> ListSourceFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // Any error ends the walk with the names found so far, so an unreadable folder gives an empty
  // list.
  for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
  }
  // Directory order is unspecified; sorting makes the processing order, and with it the _2, _3
  // numbering of outputs, repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// From the last '.' of a file name to its end; empty without one.
std::string ExtensionOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

// The link itself is examined, not its target, so a dangling link still counts as a used name.
bool OnDisk(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

}  // namespace

// A nonzero pixel count wins over the percentage; a negative one gives -1, the mark of an unusable
// size. Otherwise the percentage of the source side is truncated: 50 percent of 301 is 150.5, so
// 150. A result that truncates to 0 becomes 2, which is also what 0 pixels with 0 percent gives.
int BatchTargetSize(int32_t pixels, double percent, int sourceSide) {
  if (pixels != 0) return pixels > 0 ? pixels : -1;
  const long double size = static_cast<long double>(sourceSide) * percent * static_cast<long double>(0.01);
  // Must come before the cast, since converting NaN or an out-of-range value to int is undefined.
  // The bounds are those of truncation: anything above -1 still becomes 0, and anything below the
  // maximum plus 1 still fits.
  if (std::isnan(size) || size <= -1 || size >= static_cast<long double>(kMaxSurfaceSide) + 1) return -1;
  const int n = static_cast<int>(size);
  return n == 0 ? 2 : n;
}

int CTavrixBatchCommandTemplate::Run(const char*, const char*, s_BatchOptions*, std::vector<std::string>*) {
  return 0;
}

// The default leaves the image as loaded, so a command that does not override it, such as the
// format conversions, simply re-encodes the picture.
CTavrixBatchCommandTemplate::Outcome CTavrixBatchCommandTemplate::Change(CSurfaceData*&, CSurfaceData*&,
                                                                          s_BatchOptions&) {
  return Outcome::Changed;
}

// Returns 1 even when files failed or the user interrupted; those results are found only in the
// log. Without a jpegQuality the codec keeps its own setting.
int CTavrixBatchCommandTemplate::RunFolder(const char* sourceFolder, const char* destinationFolder,
                                           s_BatchOptions* options, std::vector<std::string>* log,
                                           const char* extension, std::optional<int16_t> jpegQuality) {
  auto T = [&](int id) { return std::string(Language ? Language->GetText(id) : CLanguage::kMissingText); };
  // The run owns the bar: the formats' own loading progress would reset it to 0..100 and hide it at
  // every file, so they read and write quietly.
  std::unique_ptr<CFileFormat> quietFormats;
  {
    CQuietProgress quiet;
    quietFormats = std::make_unique<CFileFormat>();
  }
  CFileFormat& formats = *quietFormats;
  if (jpegQuality) formats.GetJpeg()->SetQuality(*jpegQuality);

  const fs::path source(sourceFolder), destination(destinationFolder);
  const std::vector<std::string> names = ListSourceFiles(sourceFolder);
  std::error_code ec;
  // Compares the folders themselves rather than their spelling, so "a" and "a/../a" match. An
  // error, such as a missing destination, counts as different folders.
  const bool sameFolder = fs::equivalent(source, destination, ec) && !ec;
  const std::set<std::string> sourceNames(names.begin(), names.end());
  std::set<std::string> written;
  // A name this run wrote already, or a source's own name when both folders are one, is not
  // overwritten: the output takes the first free name_2, name_3, ...
  auto outputName = [&](const std::string& name) {
    const std::string stem = name.substr(0, name.size() - ExtensionOf(name).size());
    auto taken = [&](const std::string& n) { return written.count(n) || (sameFolder && sourceNames.count(n)); };
    std::string out = stem + extension;
    // With a.gif, a.jpg and a.png converted to .jpg in one folder, a.jpg is taken as a source
    // name, so they become a_2.jpg, a_3.jpg and a_4.jpg. Numbered candidates must also be absent
    // from the disk, whereas a plain name left there by an earlier run is overwritten.
    for (int k = 2; taken(out); ++k) {
      const std::string candidate = stem + "_" + std::to_string(k) + extension;
      if (!taken(candidate) && !OnDisk(destination / candidate)) out = candidate;
    }
    return out;
  };

  tvx::os::ProgressSink* bar = options->ProgressBar;
  if (bar) {
    bar->SetMin(0);
    bar->SetMax(static_cast<int>(names.size()));
    bar->SetPosition(0);
    bar->SetVisible(true);
  }
  bool interrupted = false;
  for (size_t i = 0; i < names.size() && !interrupted; ++i) {
    if (bar) bar->SetPosition(static_cast<int>(i));
    if (PumpMessagesCheckEsc()) {
      interrupted = true;
      break;
    }
    const std::string& name = names[i];
    const fs::path path = source / name;
    std::error_code statusError;
    if (!fs::is_regular_file(path, statusError)) continue;  // gone or replaced since the listing

    std::string line = T(LANG_ERROR_BATCHLOAD) + " ( " + name + " ) -> ";
    CSurfaceData* loaded = nullptr;
    int loadResult;
    {
      CQuietProgress quiet;
      loadResult = formats.Load(loaded, path.c_str());
    }
    // Takes ownership before the result is checked, so a surface left by a failed load is freed
    // too. From here on Change may edit the surface but must not delete it or point its argument
    // elsewhere.
    std::unique_ptr<CSurfaceData> image(loaded);
    if (loadResult != FMT_OK || !image) {
      log->push_back(line + T(LANG_ERROR_BATCHFAILED));
      continue;
    }
    CSurfaceData* changed = nullptr;
    Outcome outcome;
    try {
      // The second surface comes back through a reference, so one already assigned when an
      // exception is thrown is still freed below. The exception costs only this file, not the run.
      outcome = Change(loaded, changed, *options);
    } catch (...) {
      outcome = Outcome::Failed;  // a buffer that could not be made
    }
    // An operation that hands back its input must not give it a second owner; result then stays
    // empty and the loaded image is saved.
    std::unique_ptr<CSurfaceData> result(changed != loaded ? changed : nullptr);
    if (bar && bar == tvx::os::Ui().MainProgressBar()) {  // the operation's own progress used it meanwhile
      bar->SetMin(0);
      bar->SetMax(static_cast<int>(names.size()));
      bar->SetPosition(static_cast<int>(i));
      bar->SetVisible(true);
    }
    if (outcome == Outcome::Cancelled) {
      interrupted = true;  // Esc inside the operation: its partial result is not saved
      break;
    }
    const std::string out = outputName(name);
    line += T(LANG_ERROR_BATCHSUCCEED) + " | " + T(LANG_ERROR_BATCHSAVE) + " ( " + out + " ) -> ";
    bool saved = false;
    // A failed change skips saving but still gets a log line, which reports the load as successful
    // and the save as failed.
    if (outcome == Outcome::Changed) {
      CSurfaceData*& picture = result ? changed : loaded;
      CQuietProgress quiet;
      saved = formats.Save(picture, (destination / out).c_str()) == FMT_OK;
    }
    // Only successful saves reserve their name.
    if (saved) written.insert(out);
    log->push_back(line + T(saved ? LANG_ERROR_BATCHSUCCEED : LANG_ERROR_BATCHFAILED));
  }
  log->push_back(T(interrupted ? LANG_ERROR_BATCHINTERUPTBYUSER : LANG_ERROR_BATCHCOMPLETE));
  if (bar) bar->SetVisible(false);
  return 1;
}

int CTavrixBatchCommandConvertTo_JPG::Run(const char* sourceFolder, const char* destinationFolder,
                                          s_BatchOptions* options, std::vector<std::string>* log) {
  // Width carries the JPEG quality here, set by Execute just before the call.
  return RunFolder(sourceFolder, destinationFolder, options, log, ".jpg", static_cast<int16_t>(options->Width));
}

int CTavrixBatchCommandConvertTo_BMP::Run(const char* sourceFolder, const char* destinationFolder,
                                          s_BatchOptions* options, std::vector<std::string>* log) {
  return RunFolder(sourceFolder, destinationFolder, options, log, ".bmp", std::nullopt);
}

int CTavrixBatchCommandModify::Run(const char* sourceFolder, const char* destinationFolder, s_BatchOptions* options,
                                   std::vector<std::string>* log) {
  // Modified pictures are written as JPEG whatever their source format was.
  return RunFolder(sourceFolder, destinationFolder, options, log, ".jpg", kModifyQuality);
}

CTavrixBatchCommandTemplate::Outcome CTavrixBatchCommandModify_Flip::Change(CSurfaceData*& image, CSurfaceData*&,
                                                                            s_BatchOptions&) {
  image->Flip();
  return Outcome::Changed;
}

CTavrixBatchCommandTemplate::Outcome CTavrixBatchCommandModify_Mirror::Change(CSurfaceData*& image, CSurfaceData*&,
                                                                              s_BatchOptions&) {
  image->Mirror();
  return Outcome::Changed;
}

// Translates a returned surface for RunFolder: none fails this file alone, while a cancelled one
// stops the whole batch.
CTavrixBatchCommandTemplate::Outcome CTavrixBatchCommandTemplate::OutcomeOf(const CSurfaceData* result) {
  if (!result) return Outcome::Failed;
  return result->IsCancelled() ? Outcome::Cancelled : Outcome::Changed;
}

CTavrixBatchCommandTemplate::Outcome CTavrixBatchCommandModify_Rotate::Change(CSurfaceData*& image,
                                                                              CSurfaceData*& result,
                                                                              s_BatchOptions& options) {
  CSurfaceRotate rotate;
  // WidthPercent is the amount of rotation here, not a percentage.
  result = rotate.RotateSurface(kBatchRotateEngine, image, static_cast<float>(options.WidthPercent));
  return OutcomeOf(result);
}

CTavrixBatchCommandTemplate::Outcome CTavrixBatchCommandModify_Cut::Change(CSurfaceData*& image,
                                                                           CSurfaceData*& result,
                                                                           s_BatchOptions& options) {
  // Each side is worked out separately, so proportions are not kept: Width 800 with Height 0 and
  // HeightPercent 50 turns 1600 x 1201 into 800 x 600.
  const int w = BatchTargetSize(options.Width, options.WidthPercent, image->GetWidth());
  const int h = BatchTargetSize(options.Height, options.HeightPercent, image->GetHeight());
  // The result is still null here, so RunFolder has nothing extra to free.
  if (w < 0 || h < 0) return Outcome::Failed;
  image->ResizeCanvas(result, 0, 0, w, h, kWhite, options.Anchor);
  return OutcomeOf(result);
}

CTavrixBatchCommandTemplate::Outcome CTavrixBatchCommandModify_Resize::Change(CSurfaceData*& image,
                                                                              CSurfaceData*& result,
                                                                              s_BatchOptions& options) {
  const int w = BatchTargetSize(options.Width, options.WidthPercent, image->GetWidth());
  const int h = BatchTargetSize(options.Height, options.HeightPercent, image->GetHeight());
  if (w < 0 || h < 0) return Outcome::Failed;
  CSurfaceResize resize(1);
  result = resize.ResizeSurface(kBatchResizeType, image, w, h);
  return OutcomeOf(result);
}

CTavrixBatchCommandFilter::CTavrixBatchCommandFilter(CLanguage* language) : CTavrixBatchCommandModify(language) {}

CTavrixBatchCommandFilter::~CTavrixBatchCommandFilter() = default;

CTavrixBatchCommandTemplate::Outcome CTavrixBatchCommandFilter::Change(CSurfaceData*& image, CSurfaceData*& result,
                                                                       s_BatchOptions& options) {
  // Created at the first picture and reused for the rest of the run.
  if (!filters_) filters_ = std::make_unique<CFiltri>();
  // The filter writes to a separate surface, which RunFolder then owns and saves in place of the
  // loaded one.
  result = new CSurfaceData(image);
  // A fresh copy for each picture, so changes a filter makes to its values do not carry over to
  // the next file.
  s_FiltriValues values = options.Values;  // as they stand: nothing is scaled to the picture
  filters_->Apply(static_cast<FilterId>(options.Width), &image, &result, &values, 0);
  return OutcomeOf(result);
}

// Returns 0 when nothing was run, because an argument is missing or the code has no command (4, 10
// and 11, for example); otherwise returns what the command's Run returns.
int CTavrixBatch::Execute(const char* sourceFolder, const char* destinationFolder, s_BatchOptions* options,
                          std::vector<std::string>* log) {
  // Empty folder texts would mean the working folder: nothing runs without both folders.
  if (!options || !log || !sourceFolder || !destinationFolder || !*sourceFolder || !*destinationFolder) return 0;
  std::unique_ptr<CTavrixBatchCommandTemplate> command;
  switch (options->Code) {
    case 1:
    case 2:
      // Overwrites the caller's Width: code 1 means quality 90, code 2 means 75.
      options->Width = options->Code == 1 ? 90 : 75;
      command = std::make_unique<CTavrixBatchCommandConvertTo_JPG>(language_);
      break;
    case 3: command = std::make_unique<CTavrixBatchCommandConvertTo_BMP>(language_); break;
    case 5: command = std::make_unique<CTavrixBatchCommandModify_Flip>(language_); break;
    case 6: command = std::make_unique<CTavrixBatchCommandModify_Mirror>(language_); break;
    case 7: command = std::make_unique<CTavrixBatchCommandModify_Rotate>(language_); break;
    case 8: command = std::make_unique<CTavrixBatchCommandModify_Cut>(language_); break;
    case 9: command = std::make_unique<CTavrixBatchCommandModify_Resize>(language_); break;
    default:
      // These codes all lead to the same command; the filter applied is chosen by Width, not by
      // the code.
      if (options->Code >= 12 && options->Code <= 19) command = std::make_unique<CTavrixBatchCommandFilter>(language_);
      break;
  }
  if (!command) return 0;
  return command->Run(sourceFolder, destinationFolder, options, log);
}
