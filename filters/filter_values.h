// The parameter model of the filters: the values record that drives one run (s_FiltriValues), the
// descriptors of a filter's sliders and colours (s_FiltroSlider, s_FiltroColorRGB) and the public
// description that every filter carries (s_FiltriOption).
#pragma once

#include <cstdint>

class CSurfaceData;

using FilterId = int16_t;

// Highest FilterId of the registry and preset tables (ids 0..kMaxFilterId).
constexpr int kMaxFilterId = 4000;
inline bool InFilterTable(int id) { return id >= 0 && id <= kMaxFilterId; }

// Bits of s_FiltriValues::ChannelMask.
enum : int { kChannelRed = 1, kChannelGreen = 2, kChannelBlue = 4, kChannelAll = 15 };

struct s_FilterColor {
  uint8_t B = 0, G = 0, R = 0, A = 0;
  bool operator==(const s_FilterColor&) const = default;
};

// The parameter values of one run. A plain value: copying copies the mask pointer, never the mask.
struct s_FiltriValues {
  s_FiltriValues();

  int32_t Value[8];
  float ValueF[8];
  s_FilterColor Color[8];   // slots 0..2 opaque white, 3..7 zero
  int32_t Reserved[2];      // carried along, read by no filter
  int32_t ChannelMask;      // kChannelRed | kChannelGreen | kChannelBlue, 15 = all
  int32_t ScaleFlag[8];     // 1: the slot holds a length in pixels of the full image
  int16_t Curve[256];       // tone curve, identity by default
  uint8_t Extra[16];        // carried along, read by no filter
  CSurfaceData* Mask;       // an optional second surface (8-bit mask, trimap, stage input); not owned
};

// A copy of `values` for a reduced copy of the image whose width is `ratio` times the full width:
// every slot flagged in ScaleFlag is scaled (ValueF by the ratio, Value rounded half up); the rest is
// copied unchanged.
s_FiltriValues ScaleFiltriValues(const s_FiltriValues& values, double ratio);

enum : int { kControlSlider = 0, kControlColor = 2 };

// Base of the parameter descriptors; the list of a filter holds both kinds.
struct cFilterControl {
  explicit cFilterControl(int kind) : Kind(kind) {}
  virtual ~cFilterControl() = default;
  int Kind;
  cFilterControl* Next = nullptr;
};

// Captions are language placeholders such as "__RAGGIO__", or a text id of the language catalogue
// where a filter names one (CaptionId, -1 when the caption is the placeholder text).
constexpr int kCaptionSize = 64;

struct s_FiltroSlider : cFilterControl {
  s_FiltroSlider() : cFilterControl(kControlSlider) {}
  uint8_t Type = 0;  // 0: integer in Value[Slot]; non-zero: float in ValueF[Slot]
  uint8_t Slot = 0;
  int Min = 1;
  int Max = 100;
  int Default = 50;
  char Caption[kCaptionSize] = {};
  int CaptionId = -1;
};

struct s_FiltroColorRGB : cFilterControl {
  s_FiltroColorRGB() : cFilterControl(kControlColor) {}
  uint8_t Type = 2;
  uint8_t Slot = 0;
  s_FilterColor Color{255, 255, 255, 255};
  char Caption[kCaptionSize] = {};
  int CaptionId = -1;
};

// Flags of s_FiltriOption::AddSlider.
enum : unsigned {
  kSliderFloat = 1,   // the value goes to ValueF[slot] (the panel stores it there)
  kSliderLength = 2,  // a length in pixels of the full image: scaled on reduced copies
};

// The public description of one filter. Descriptors are appended by the filter's constructor only
// and belong to the option.
struct s_FiltriOption {
  s_FiltriOption() = default;
  ~s_FiltriOption() { ClearParameterList(); }
  s_FiltriOption(const s_FiltriOption&) = delete;
  s_FiltriOption& operator=(const s_FiltriOption&) = delete;

  // Appends a slider: stores its default in Values.Value[slot] (also for a float slider) and its
  // length flag in Values.ScaleFlag[slot]. Returns the descriptor for rare extra settings.
  s_FiltroSlider* AddSlider(int slot, int min, int max, int def, const char* caption, unsigned flags = 0);
  s_FiltroSlider* AddSlider(int slot, int min, int max, int def, int captionId, unsigned flags = 0);
  // Appends a colour: stores it in Values.Color[slot] and clears Values.ScaleFlag[slot].
  s_FiltroColorRGB* AddColor(int slot, s_FilterColor color, const char* caption);
  s_FiltroColorRGB* AddColor(int slot, s_FilterColor color, int captionId);

  void ClearParameterList();

  ::FilterId FilterId = 0;
  int OptionFlag = 0;
  int ShowChannels = 0;
  int ShowColor1 = 0;
  int ShowColor2 = 0;
  int Reserved[2] = {0, 0};
  cFilterControl* Head = nullptr;
  cFilterControl* Tail = nullptr;
  int Count = 0;
  s_FiltriValues Values;

 private:
  void Append(cFilterControl* control);
};
