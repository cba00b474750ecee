// The records of a filter-lab chain and the script that holds it. The command records are plain
// records without virtual functions: the type byte says which record an item of the chain is, and
// DeleteFilterLabCommand frees one by its type (a filter command together with its filter registry).
#pragma once

#include <cstdint>

#include "filters/filter_values.h"
#include "surface/clist.h"

class CFiltri;

enum : uint8_t {
  kFilterLabFilter = 1,
  kFilterLabMask = 2,
  kFilterLabColor = 3,
  kFilterLabComposite = 4,
};

struct cFilterLabCommandTemplate {
  uint8_t type = 0;
  int32_t enabled = 1;  // set when made; rendering does not consult it
};

struct cFilterLabCommandFilter : cFilterLabCommandTemplate {
  cFilterLabCommandFilter();
  ~cFilterLabCommandFilter();
  cFilterLabCommandFilter(const cFilterLabCommandFilter&) = delete;
  cFilterLabCommandFilter& operator=(const cFilterLabCommandFilter&) = delete;

  CFiltri* filters = nullptr;  // owned: the command's own registry, so chain slots never share a filter
  int32_t x = 0, y = 0;        // layout kept with the script
  int32_t w = 0, h = 0;
  FilterId filter = 0;         // 0 is the pass-through filter
  int32_t original = 0;        // non-zero: the filter reads the unfiltered image, not the running one
  s_FiltriValues values;
  int32_t opacity = 100;       // kept with the script; rendering does not apply it
  int32_t spare = 0;
};

struct cFilterLabCommandMask : cFilterLabCommandTemplate {
  cFilterLabCommandMask() { type = kFilterLabMask; }
  uint8_t color[4] = {255, 255, 255, 255};  // B, G, R, A; kept with the script
  int32_t opacity = 100;                    // percent: the strength of the mask
  int8_t combination = 0;                   // mask shape 0..9
  int32_t inverse = 0;                      // kept with the script
};

struct cFilterLabCommandColor : cFilterLabCommandTemplate {
  cFilterLabCommandColor() { type = kFilterLabColor; }
  uint8_t color[4] = {255, 255, 255, 255};
  int32_t opacity = 100;
};

struct cFilterLabCommandComposite : cFilterLabCommandTemplate {
  cFilterLabCommandComposite() { type = kFilterLabComposite; }
  int8_t mode = 0;        // composite mode; -1 blends nothing
  int32_t opacity = 100;  // kept with the script; rendering does not apply it
};

// A new command of the type with its defaults; null for a type outside 1..4.
cFilterLabCommandTemplate* NewFilterLabCommand(int type);
// Frees a command of any type (null is ignored).
void DeleteFilterLabCommand(cFilterLabCommandTemplate* command);

using cFilterLabChain = cList<cFilterLabCommandTemplate*>;

struct s_TavrixOptions_FilterLab {
  static constexpr int kNameSize = 256;
  static constexpr int kNoteSize = 1024;
  static constexpr int kAuthorSize = 256;

  s_TavrixOptions_FilterLab();
  ~s_TavrixOptions_FilterLab();
  s_TavrixOptions_FilterLab(const s_TavrixOptions_FilterLab&) = delete;
  s_TavrixOptions_FilterLab& operator=(const s_TavrixOptions_FilterLab&) = delete;

  // Frees every command and leaves the chain empty.
  void ClearChain();

  char name[kNameSize + 1] = {};
  char note[kNoteSize + 1] = {};
  char author[kAuthorSize + 1] = {};
  cFilterLabChain* chain;  // owned, with its commands
};
