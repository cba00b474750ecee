// The built-in presets the options panel offers for some filters.
#pragma once

class CTavrixPresettingFilter;

// Registers the built-in presets, each filter's in its order, with their names as shown.
void FillFilterPresets(CTavrixPresettingFilter& presets);
