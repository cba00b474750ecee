// Filter-lab script files: a chain of the filter lab with its name, author and note, as records
// after the 8192-byte header tagged "FILTERLABSCRIPT0100". CSaveFilterLab writes one, CLoadFilterLab
// reads one back; each lives for one call of the record-file facade.
#pragma once

#include <cstdint>

#include "engine/filter_lab_records.h"

class CLoadSaveProject;
class CRecordReader;
class CRecordWriter;
class CIOManager;
class CTavrixOzm;

class CSaveFilterLab {
 public:
  CSaveFilterLab(const CLoadSaveProject& keys, CTavrixOzm* engine) : keys(keys), engine(engine) {}

  // 1; 0 when the file cannot be made (a box names the path); 0x10004 when a write, the close or the
  // rename fails. A failed save keeps the old file. The flag has no effect.
  int32_t Save(const char* path, const s_TavrixOptions_FilterLab* script, uint8_t flag);

  // The writer steps, each 1 (a failure stays in the writer). Colour commands are not written.
  int32_t WriteInfo(CRecordWriter& w, const s_TavrixOptions_FilterLab& script);
  int32_t WriteFilterCommand(CRecordWriter& w, const cFilterLabCommandFilter& command);
  int32_t WriteMaskCommand(CRecordWriter& w, const cFilterLabCommandMask& command);
  int32_t WriteCompositeCommand(CRecordWriter& w, const cFilterLabCommandComposite& command);

 private:
  const CLoadSaveProject& keys;
  CTavrixOzm* engine;  // not owned
};

class CLoadFilterLab {
 public:
  // A script never brings more commands than this; later command blocks are skipped.
  static constexpr int kMaxScriptCommands = 64;

  CLoadFilterLab(const CLoadSaveProject& keys, CTavrixOzm* engine) : keys(keys), engine(engine) {}

  // Reads the whole file; only then are the script's chain and the texts the file holds replaced.
  // 0 when the file cannot be opened (a box names the path), is no script or ends before its end
  // record: the script is then as it was. Values are brought into their ranges: slider values to
  // their sliders, opacities to 0..100.
  int32_t Load(const char* path, s_TavrixOptions_FilterLab* script, uint8_t flag);
  int32_t Load(CIOManager& in, s_TavrixOptions_FilterLab* script);
  // Name, author and note only, into `record` (its chain is not touched), and only when the file
  // reaches its end record without a record of unknown key; else 0, silently.
  int32_t LoadPreview(const char* path, s_TavrixOptions_FilterLab* record, uint8_t flag);
  int32_t LoadPreview(CIOManager& in, s_TavrixOptions_FilterLab* record);

 private:
  // Applies a value record to the command being read (ignored for a command of another type).
  void ReadValue(CRecordReader& r, int32_t id, cFilterLabCommandTemplate* command);
  void ReportUnknown(CRecordReader& r, bool& reported);

  const CLoadSaveProject& keys;
  CTavrixOzm* engine;  // not owned
};
