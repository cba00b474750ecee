/*
 * Carries the import options field by field into the raw reader's own record.
 */
#include "engine/options.h"

#include "formats/camera_raw.h"

s_RAWOption ToRawOption(const s_TavrixOptions_Load& load) {
  s_RAWOption o;
  o.bgr = load.bgr;
  o.interpolation = load.interpolate;
  o.pixelCorrect = load.pixelCorrection;
  o.cameraWB = load.whiteBalance;
  return o;
}
