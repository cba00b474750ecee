// The program options, embedded in the engine and read by most of the program through it. The
// defaults are set here; the options file overwrites the options it holds.
#pragma once

#include <cstdint>

struct s_RAWOption;

// Camera-raw import options.
struct s_TavrixOptions_Load {
  int32_t bgr = 0;
  int32_t interpolate = 1;
  int32_t pixelCorrection = 1;
  int32_t whiteBalance = 1;  // the white balance the camera recorded
  int32_t engine = 0;        // 0 32 bits, 1 128 bits
};

// The reader's options for the import options (the engine choice has no counterpart there).
s_RAWOption ToRawOption(const s_TavrixOptions_Load& load);

struct s_TavrixOptions {
  char userName[256] = {};
  char userEmail[256] = {};
  int32_t registrationSent = 0;
  int32_t prefsImported = 0;
  char language[8] = "en";
  char browserFolder[1035] = {};
  int32_t engineOptimisation = 0;
  int32_t workerThreads = 0;      // 0 automatic (one per processor), else 1, 2, 4, 6 or 8
  int32_t effectiveWorkers = 1;   // in force since the engine options were applied; not saved
  int32_t viewOnProcessor = 1;
  int32_t force64 = 0;
  int32_t accumulator = 0;
  int32_t enginePrecision = 32;  // 32 or 128
  int32_t fastView = 0;
  s_TavrixOptions_Load rawImport;
  int32_t jpegQuality = 80;
  int32_t projectCompression = 2;  // 0 raw, 1 PNG, 2 JPEG
  int32_t showWizard = 1;
  int32_t showForum = 1;
  int32_t showBanner = 1;
  int32_t showSecondBanner = 1;
  int32_t albumQualityWarning = 1;
  int32_t albumLinksWarning = 1;
  int32_t albumJpegQuality = 80;
  int32_t albumRenderEngine = 0;  // 0..4
  int32_t firstPageWhite = 1;
  int32_t lastPageWhite = 1;
  int32_t wineUpdate = 0;
  int32_t toolbarStyle = 0;  // 0 icons and text, 1 icons, 2 text
  uint8_t helperColour[4] = {};  // B, G, R, A
  int32_t helperOpacity = 50;       // percent
  int32_t helperStartOpacity = 50;  // percent
};
