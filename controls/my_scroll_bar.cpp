/*
 * Adapts QScrollBar to the program's setter names and OnScroll event; valueChanged drives the
 * event, so setting an unchanged position raises nothing, while a new range that moves the
 * position does.
 */
#include "controls/my_scroll_bar.h"

TMyCustomScrollBar::TMyCustomScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
  connect(this, &QScrollBar::valueChanged, this, [this](int) { RaiseEvent(OnScroll, this); });
}

void TMyCustomScrollBar::SetMin(int value) { setMinimum(value); }

void TMyCustomScrollBar::SetMax(int value) { setMaximum(value); }

void TMyCustomScrollBar::SetPosition(int value) { setValue(value); }

namespace MyScrollBar {
namespace {
int g_uses = 0;
}
void initialization() { ++g_uses; }
void Finalization() { --g_uses; }
int UseCount() { return g_uses; }
}  // namespace MyScrollBar
