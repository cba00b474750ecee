/*
 * Holds a fixed table of named slider settings and hands them to the preset store one row at a
 * time. The options panel later lists them by filter and copies a chosen row onto its sliders.
 */
#include "app/filter_presets.h"

#include "filters/presets.h"

namespace {

// One table row. The number at position i ends up in Value[i], which the panel reads for an
// integer slider whose descriptor names slot i.
struct s_BuiltInPreset {
  FilterId filterId;
  const char* name;
  int32_t values[4];  // Value[0..3]; every other field keeps its default
};

// Rows of one filter stand together, and their order is the order of registration. Names need only
// make sense within a filter: LOW occurs under many ids, and FOG under both 27 and 706. Rows may
// differ in a single number, as filter 26 does with 30, 80 and 120 in slot 0 while the other slots
// stay at -4, 54 and 0.
constexpr s_BuiltInPreset kBuiltInPresets[] = {
    {27, "NIGHT", {-57, 0, 0, 0}},
    {27, "LIGHT", {26, 0, 0, 0}},
    {27, "FOG", {94, 0, 0, 0}},
    {28, "NIGHTMARE", {-53, 66, 0, 0}},
    {28, "OVEREXPOSURE", {16, 5, 0, 0}},
    {28, "EXTRA FLASH", {36, 59, 0, 0}},
    {30, "EASY BLACK AND WHITE", {0, -100, 0, 0}},
    {30, "HI KEY BLACK AND WHITE", {0, -100, 16, 0}},
    {30, "ROSES", {-22, 68, 16, 0}},
    {25, "RED PASSION", {69, -5, 13, 0}},
    {25, "SMART GREEN", {-22, 47, -15, 0}},
    {25, "ELETRIC BLUE", {-22, -4, 54, 0}},
    {26, "EASY COLOR", {30, -4, 54, 0}},
    {26, "HEAVY COLOR", {80, -4, 54, 0}},
    {26, "EXTRA COLOR", {120, -4, 54, 0}},
    {614, "LOW", {14, -4, 54, 0}},
    {614, "MED", {54, -4, 54, 0}},
    {614, "HI", {85, -4, 54, 0}},
    {706, "DREAM", {16, -4, 54, 0}},
    {706, "FOG", {165, -4, 54, 0}},
    {706, "SMOKE", {290, -4, 54, 0}},
    {703, "LOW", {15, -4, 54, 0}},
    {703, "MED", {50, -4, 54, 0}},
    {703, "HI", {84, -4, 54, 0}},
    {710, "LOW", {9, 6, 54, 0}},
    {710, "MED", {27, 11, 54, 0}},
    {710, "HI", {43, 17, 54, 0}},
    {17, "LOW", {30, 17, 54, 0}},
    {17, "MED", {129, 17, 54, 0}},
    {17, "HI", {228, 17, 54, 0}},
    {753, "DARK COMIC", {12, -100, 54, 0}},
    {753, "BLACKOUT", {4, -100, 54, 0}},
    {753, "MORVEKIZE", {18, 32, 54, 0}},
    {613, "LOW", {14, 32, 54, 0}},
    {613, "MED", {41, 32, 54, 0}},
    {613, "HI", {70, 32, 54, 0}},
    {750, "SMOOTH SKIN", {4, 8, 9, 0}},
    {750, "SILK SKIN", {2, 9, 26, 0}},
    {750, "PLASTIC SKIN", {5, 9, 56, 0}},
    {751, "LOW", {15, 14, 56, 0}},
    {751, "MED", {33, 26, 56, 0}},
    {751, "HI", {58, 89, 56, 0}},
    {755, "CLASSIC WIDE OPEN", {-25, 47, 81, 0}},
    {755, "CLASSIC HOOD", {-92, 45, 81, 0}},
    {755, "WHITE VIGNETTING", {100, 47, 18, 0}},
    {754, "HI DETAIL", {4, 3, 7, 0}},
    {754, "LOW DETAIL", {35, 4, 9, 0}},
    {754, "PAINT", {35, 5, 20, 0}},
    {615, "LOW", {12, 5, 20, 0}},
    {615, "MED", {200, 5, 20, 0}},
    {615, "HI", {400, 5, 20, 0}},
    {137, "POP ART", {10, 6, 15, 0}},
    {137, "CUT OUT", {8, 30, 64, 0}},
    {137, "HI DETAIL", {1, 2, 64, 0}},
    {46, "FLAT GRAY", {-85, 14, 27, 0}},
    {46, "HI KEY", {73, 43, -1, 0}},
    {46, "DARK COMIC", {55, -91, -44, 0}},
    {47, "BLACK HAIR", {-39, 146, -44, 0}},
    {47, "BEST LIGHT", {22, 236, -44, 0}},
    {48, "LIGHT SHADOWS", {84, 48, -44, 0}},
    {48, "HI CONTRAST", {-27, 242, -44, 0}},
    {48, "HI KEY", {32, 242, -44, 0}},
    {50, "WARM", {19, 242, -44, 0}},
    {50, "COLD", {-16, 242, -44, 0}},
    {700, "OLD SEPPIA", {10, 10, 10, 0}},
    {700, "OLD RED", {10, 36, 10, 0}},
    {700, "OLDEST SEPPIA", {32, 20, 15, 0}},
    {702, "LOW", {7, 22, 15, 0}},
    {702, "HI", {17, 28, 15, 0}},
    {701, "LOW", {5, 28, 15, 0}},
    {701, "MED", {13, 28, 15, 0}},
    {701, "HI", {25, 28, 15, 0}},
    {721, "OLD SEPPIA", {10, 10, 10, 0}},
    {721, "OLD RED", {10, 36, 10, 0}},
    {721, "OLDEST SEPPIA", {32, 20, 15, 0}},
    {108, "THIN PEN", {78, 8, 15, 0}},
    {108, "STRONG PEN", {29, 9, 15, 0}},
    {502, "FINE", {2, 9, 15, 0}},
    {502, "RAW", {8, 9, 15, 0}},
    {101, "LIGHT", {15, 9, 15, 0}},
    {101, "NIGHT", {2, 9, 15, 0}},
    {116, "FINE", {51, 6, 8, 8}},
    {116, "RAW", {51, 14, 30, 30}},
    {116, "ARTWORK", {51, 50, 32, 4}},
    {902, "UFO LIGHT", {-14, 87, 46, 4}},
    {902, "BEAUTY DISH", {-49, -2, 6, 4}},
    {902, "HI KEY", {55, -2, 6, 4}},
};

}  // namespace

// Goes through the table once, in order, and adds to the store without emptying it first.
void FillFilterPresets(CTavrixPresettingFilter& presets) {
  s_FiltriValues values;
  for (const s_BuiltInPreset& preset : kBuiltInPresets) {
    // The same record serves all rows, so zeros must be written too: without them the 36 of EXTRA
    // FLASH would remain in slot 0 of EASY BLACK AND WHITE.
    for (int i = 0; i < 4; ++i) values.Value[i] = preset.values[i];
    // The record is overwritten in the next round and gone on return, so its address is good only
    // during this call.
    presets.Add(preset.filterId, preset.name, 0, &values);
  }
}
