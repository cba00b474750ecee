// The two looks of the right frame's category labels: plain, and chosen (wider, centred, bold, lit).
#pragma once

class TMyStaticText;

void SetPlainLook(TMyStaticText* label, int width, int height);
void SetChosenLook(TMyStaticText* label);
