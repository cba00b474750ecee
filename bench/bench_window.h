// The main window as the interactive benchmarks drive it.
#pragma once

#include "app/main_window.h"
#include "controls/my_scroll_bar.h"

namespace tvx::bench {

// Gives the window's canvas the size of a full-HD screen, the scroll bars outside it.
inline void SetFullHdCanvas(TfrmMain& window) {
  const int thicknessH = window.scrollbarMainH->sizeHint().height();
  const int thicknessV = window.scrollbarMainV->sizeHint().width();
  window.scrollboxMain->resize(1920 + thicknessV, 1080 + thicknessH);
  window.scrollboxMainResize();
}

}  // namespace tvx::bench
