// Batch conversion: one operation applied to every image file of a folder, each result written into
// another folder, one log line per file. The batch workspace fills s_BatchOptions and calls
// CTavrixBatch::Execute; everything runs on the calling thread (filters on their workers), reports on
// the options' progress bar and stops on Esc.
//
// A run lists the regular files directly in the source folder (a link to a file counts, subfolders are
// not entered), sorted by name, and for each: loads it through CFileFormat, changes it, saves it through
// CFileFormat's safe save as <name without extension><command's extension> in the destination folder,
// and logs "T(1250) ( name ) -> T(1252) | T(1251) ( output ) -> T(1252)" (T: texts of the language;
// T(1253) in place of the last T(1252) when the save or the change failed, or at once after the load
// part when the load failed). An output name already written in this run, or the name of a listed
// source file when both folders are one, takes the first free name_2, name_3, ... instead, so no run
// overwrites its own results or its sources. Esc between files, or inside a filter, resize or rotation
// (whose result is then dropped unsaved), ends the run with T(1254); a whole folder ends with T(1255).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "filters/filter_values.h"
#include "platform/os/ui_hooks.h"

class CFiltri;
class CLanguage;
class CSurfaceData;

// The parameters of one run. Zeroed (Values default-constructed) by the caller, who fills what the
// operation needs.
struct s_BatchOptions {
  int8_t Code = 0;               // 1, 2 JPEG (quality 90, 75), 3 BMP, 5 flip, 6 mirror, 7 rotate,
                                 // 8 cut, 9 resize, 12..19 filter
  int32_t Width = 0;             // cut and resize: pixels, 0 for WidthPercent; JPEG: quality (set by
                                 // Execute); filter: the FilterId in its low 16 bits
  int32_t Height = 0;            // cut and resize: pixels, 0 for HeightPercent
  uint8_t Anchor = 0;            // cut: 1 centre, 2 left, 4 top, 8 right, 16 bottom and their sums
  double WidthPercent = 0;       // cut and resize: percent of the source width; rotate: degrees
  double HeightPercent = 0;      // cut and resize: percent of the source height
  s_FiltriValues Values;         // filter: the values, used as they stand
  tvx::os::ProgressSink* ProgressBar = nullptr;  // null for none
};

// The base of the eight commands; a command lives for one Execute.
class CTavrixBatchCommandTemplate {
 public:
  explicit CTavrixBatchCommandTemplate(CLanguage* language) : Language(language) {}
  virtual ~CTavrixBatchCommandTemplate() = default;
  CTavrixBatchCommandTemplate(const CTavrixBatchCommandTemplate&) = delete;
  CTavrixBatchCommandTemplate& operator=(const CTavrixBatchCommandTemplate&) = delete;

  // Converts the folder; 1 once the run is over (whatever became of the files), 0 from the base.
  virtual int Run(const char* sourceFolder, const char* destinationFolder, s_BatchOptions* options,
                  std::vector<std::string>* log);

 protected:
  // What a command made of a loaded image.
  enum class Outcome { Changed, Failed, Cancelled };

  // The frame of every command: list, load, Change, save, log, progress and Esc. `extension` is the
  // output's (".jpg", ".bmp"); without `jpegQuality` the writer's quality stays as it is.
  int RunFolder(const char* sourceFolder, const char* destinationFolder, s_BatchOptions* options,
                std::vector<std::string>* log, const char* extension, std::optional<int16_t> jpegQuality);

  // Changes `image` in place or puts a new picture into `result` (which the frame deletes). The
  // conversions keep the image as it is.
  virtual Outcome Change(CSurfaceData*& image, CSurfaceData*& result, s_BatchOptions& options);
  // Of an operation that made a new picture: none, one flagged cancelled (Esc), or one.
  static Outcome OutcomeOf(const CSurfaceData* result);

  CLanguage* Language;
};

class CTavrixBatchCommandConvertTo_JPG : public CTavrixBatchCommandTemplate {
 public:
  using CTavrixBatchCommandTemplate::CTavrixBatchCommandTemplate;
  int Run(const char* sourceFolder, const char* destinationFolder, s_BatchOptions* options,
          std::vector<std::string>* log) override;
};

class CTavrixBatchCommandConvertTo_BMP : public CTavrixBatchCommandTemplate {
 public:
  using CTavrixBatchCommandTemplate::CTavrixBatchCommandTemplate;
  int Run(const char* sourceFolder, const char* destinationFolder, s_BatchOptions* options,
          std::vector<std::string>* log) override;
};

// The commands that write JPEG at quality 100.
class CTavrixBatchCommandModify : public CTavrixBatchCommandTemplate {
 public:
  using CTavrixBatchCommandTemplate::CTavrixBatchCommandTemplate;
  int Run(const char* sourceFolder, const char* destinationFolder, s_BatchOptions* options,
          std::vector<std::string>* log) override;
};

class CTavrixBatchCommandModify_Flip : public CTavrixBatchCommandModify {
 public:
  using CTavrixBatchCommandModify::CTavrixBatchCommandModify;

 protected:
  Outcome Change(CSurfaceData*& image, CSurfaceData*& result, s_BatchOptions& options) override;
};

class CTavrixBatchCommandModify_Mirror : public CTavrixBatchCommandModify {
 public:
  using CTavrixBatchCommandModify::CTavrixBatchCommandModify;

 protected:
  Outcome Change(CSurfaceData*& image, CSurfaceData*& result, s_BatchOptions& options) override;
};

class CTavrixBatchCommandModify_Rotate : public CTavrixBatchCommandModify {
 public:
  using CTavrixBatchCommandModify::CTavrixBatchCommandModify;

 protected:
  Outcome Change(CSurfaceData*& image, CSurfaceData*& result, s_BatchOptions& options) override;
};

class CTavrixBatchCommandModify_Cut : public CTavrixBatchCommandModify {
 public:
  using CTavrixBatchCommandModify::CTavrixBatchCommandModify;

 protected:
  Outcome Change(CSurfaceData*& image, CSurfaceData*& result, s_BatchOptions& options) override;
};

class CTavrixBatchCommandModify_Resize : public CTavrixBatchCommandModify {
 public:
  using CTavrixBatchCommandModify::CTavrixBatchCommandModify;

 protected:
  Outcome Change(CSurfaceData*& image, CSurfaceData*& result, s_BatchOptions& options) override;
};

class CTavrixBatchCommandFilter : public CTavrixBatchCommandModify {
 public:
  explicit CTavrixBatchCommandFilter(CLanguage* language);
  ~CTavrixBatchCommandFilter() override;

 protected:
  Outcome Change(CSurfaceData*& image, CSurfaceData*& result, s_BatchOptions& options) override;

 private:
  std::unique_ptr<CFiltri> filters_;
};

// The front end the engine owns.
class CTavrixBatch {
 public:
  explicit CTavrixBatch(CLanguage* language) : language_(language) {}

  // Runs the command of options->Code (codes 1 and 2 first set Width to 90 and 75). 0 for a code
  // without a command, an empty folder path, or no options or log; the log is then untouched.
  int Execute(const char* sourceFolder, const char* destinationFolder, s_BatchOptions* options,
              std::vector<std::string>* log);

 private:
  CLanguage* language_;
};

// The target size of a cut or resize: `pixels` when not 0, else trunc(side x percent / 100) computed
// in extended precision; 0 becomes 2. -1 when the size cannot be a picture's (negative, too large).
int BatchTargetSize(int32_t pixels, double percent, int sourceSide);
