// The byte Lab conversion of the filters' colour helper (CFilterTemplate32Color::RgbToLab8), kept
// apart for its tables. Stateless after load: callable from any worker thread.
#pragma once

#include <cstdint>

namespace lab8 {

// L in 0..255 and a, b centred near 127 of the B, G, R bytes at pixel; epsilon is where the cube
// root gives way to the linear part near black.
void RgbToLab8(const uint8_t* pixel, double epsilon, uint8_t& L, uint8_t& a, uint8_t& b);

}  // namespace lab8
