// The filter lab: a chain of at most seven commands (filters, masks, colours, composite modes) that
// renders onto a view-size copy of the image for preview, renders at full size for Apply (one new
// pixel state of the image), and is kept as script files. Rendering runs every filter of the chain
// through the command's own filter registry and merges its output into the image built so far
// through the pending mask and composite commands.
#pragma once

#include <cstdint>

#include "engine/filter_lab_records.h"

class CSurfaceData;
class CTavrixOzm;
struct s_FiltriOption;

class CTavrix_FilterLab {
 public:
  static constexpr int kMaxCommands = 7;

  explicit CTavrix_FilterLab(CTavrixOzm* engine);
  ~CTavrix_FilterLab();
  CTavrix_FilterLab(const CTavrix_FilterLab&) = delete;
  CTavrix_FilterLab& operator=(const CTavrix_FilterLab&) = delete;

  // Work surfaces at view size (and a new view-size preview buffer of the image layer), or at full
  // size. Without an image the work surfaces are dropped.
  void Init();
  void InitFull();
  // Renders the chain onto the view-size preview; a cancelled filter run keeps the old preview.
  void Preview();
  // Renders the chain at full size and pushes the result as one pixel state of the image; 1 when
  // a state was pushed, 0 when there was nothing to render or a filter run was cancelled.
  int32_t Apply();
  // Renders the chain into the result surface, `mask` being the mask layer's current image (or null).
  // False when a filter run was cancelled (the result is then incomplete) or nothing was initialised.
  bool RenderChain(CSurfaceData* mask);

  void Reset();
  void SetInfo(const char* name, const char* author, const char* note);
  void AddCommand(int type);
  void InsertCommand(int type, int32_t position);
  void MoveCommand(int32_t from, int32_t to);
  void DeleteCommand(int32_t position);
  // The command at the 1-based position (the first for a position outside the chain); null when empty.
  cFilterLabCommandTemplate* GetCommand(int32_t position);
  cFilterLabChain* GetCommandList() { return script.chain; }
  s_TavrixOptions_FilterLab* GetCurrentScript() { return &script; }
  // The description of a filter command's filter (its sliders and defaults); null for other commands.
  s_FiltriOption* GetFilterParams(cFilterLabCommandTemplate* command);

  // Scripts: 1 on success; Save gives 0 when the file cannot be made and 0x10004 when writing fails.
  int32_t Save(const char* path);
  // Replaces chain and texts only when the file was read whole; otherwise 0 and nothing changes.
  int32_t Load(const char* path);
  // Reads only name, author and note into `record`; the lab's chain stays.
  int32_t LoadPreview(const char* path, s_TavrixOptions_FilterLab* record);

  // Mask step: a new alpha channel for `target` by the command's shape and opacity.
  void ApplyMask(cFilterLabCommandMask* command, CSurfaceData* target, CSurfaceData* maskImage);
  // Composite step: blends `source` into `destination` by the command's mode (-1: nothing).
  void RunComposite(cFilterLabCommandComposite* command, CSurfaceData* source, CSurfaceData* destination);

  CSurfaceData* GetSourceCopy() const { return source; }
  CSurfaceData* GetResult() const { return result; }

 private:
  // Makes the three work surfaces from `image` (dropping them when it is null).
  void MakeWorkSurfaces(const CSurfaceData* image);
  void FreeWorkSurfaces();
  // The chain element at a position as InsertCommand looks it up (null on an empty chain).
  cFilterLabChain::cListElement* ElementAt(int32_t position) const;

  CTavrixOzm* engine;             // not owned
  CSurfaceData* source = nullptr;  // owned: the image at the last init
  CSurfaceData* result = nullptr;  // owned: the last filter output, after a render the chain's output
  CSurfaceData* running = nullptr; // owned: the image built so far during a render
  s_TavrixOptions_FilterLab script;
};
