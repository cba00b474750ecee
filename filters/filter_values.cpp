/*
 * Fills the default values record, scales it for reduced images and builds the linked list of
 * parameter descriptors. Adding a slider or colour writes its default into Values as well as into
 * the descriptor. The descriptors are allocated here and freed by ClearParameterList, so the
 * pointers returned to a filter are not its to delete.
 */
#include "filters/filter_values.h"

#include <cstring>

s_FiltriValues::s_FiltriValues() {
  for (int i = 0; i < 8; ++i) {
    Value[i] = 0;
    ValueF[i] = 0.0f;
    Color[i] = i < 3 ? s_FilterColor{255, 255, 255, 255} : s_FilterColor{};
    ScaleFlag[i] = 0;
  }
  Reserved[0] = Reserved[1] = 0;
  ChannelMask = kChannelAll;
  for (int i = 0; i < 256; ++i) Curve[i] = static_cast<int16_t>(i);
  std::memset(Extra, 0, sizeof(Extra));
  Mask = nullptr;
}

s_FiltriValues ScaleFiltriValues(const s_FiltriValues& values, double ratio) {
  s_FiltriValues out = values;
  for (int i = 0; i < 8; ++i) {
    if (values.ScaleFlag[i] != 1) continue;
    out.ValueF[i] = static_cast<float>(values.ValueF[i] * ratio);
    // The cast drops the fraction after 0.5 is added: a length of 5 at ratio 0.5 gives 3, while 1
    // at ratio 0.25 becomes 0.
    out.Value[i] = static_cast<int32_t>(ratio * values.Value[i] + 0.5);
  }
  return out;
}

namespace {

void CopyCaption(char (&to)[kCaptionSize], const char* caption) {
  if (!caption) return;
  std::strncpy(to, caption, kCaptionSize - 1);
  to[kCaptionSize - 1] = '\0';
}

// Slots are 0..7; a constructor that names another slot is a programming error, kept in range here
// so the values record is never written out of bounds.
int SlotOf(int slot) { return slot < 0 ? 0 : slot > 7 ? 7 : slot; }

}  // namespace

void s_FiltriOption::Append(cFilterControl* control) {
  ++Count;
  // Tail is meaningful only once Head is set; appending there keeps the panel in call order.
  if (!Head) Head = control;
  else Tail->Next = control;
  Tail = control;
}

s_FiltroSlider* s_FiltriOption::AddSlider(int slot, int min, int max, int def, const char* caption,
                                          unsigned flags) {
  auto* s = new s_FiltroSlider;
  s->Type = (flags & kSliderFloat) ? 1 : 0;
  s->Slot = static_cast<uint8_t>(SlotOf(slot));
  s->Min = min;
  s->Max = max;
  s->Default = def;
  CopyCaption(s->Caption, caption);
  // ValueF keeps its 0 from the constructor, even for a float slider.
  Values.Value[s->Slot] = def;
  Values.ScaleFlag[s->Slot] = (flags & kSliderLength) ? 1 : 0;
  Append(s);
  return s;
}

s_FiltroSlider* s_FiltriOption::AddSlider(int slot, int min, int max, int def, int captionId, unsigned flags) {
  s_FiltroSlider* s = AddSlider(slot, min, max, def, static_cast<const char*>(nullptr), flags);
  s->CaptionId = captionId;
  return s;
}

s_FiltroColorRGB* s_FiltriOption::AddColor(int slot, s_FilterColor color, const char* caption) {
  auto* c = new s_FiltroColorRGB;
  c->Slot = static_cast<uint8_t>(SlotOf(slot));
  c->Color = color;
  CopyCaption(c->Caption, caption);
  Values.Color[c->Slot] = color;
  // Sliders and colours share the flag of a slot number, so a length slider on this slot keeps its
  // scaling only if added after the colour.
  Values.ScaleFlag[c->Slot] = 0;
  Append(c);
  return c;
}

s_FiltroColorRGB* s_FiltriOption::AddColor(int slot, s_FilterColor color, int captionId) {
  s_FiltroColorRGB* c = AddColor(slot, color, static_cast<const char*>(nullptr));
  c->CaptionId = captionId;
  return c;
}

void s_FiltriOption::ClearParameterList() {
  cFilterControl* c = Head;
  while (c) {
    cFilterControl* next = c->Next;
    delete c;
    c = next;
  }
  // Makes a second call harmless: the filter's destructor clears the list and the option's
  // destructor does so again.
  Head = Tail = nullptr;
  Count = 0;
}
