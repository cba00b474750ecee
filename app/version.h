// The program's version and title texts.
#pragma once

// "3.16.207". The text lives in a buffer of this function until its next call.
const char* GetVersionText();
// "Tavrix Photo Ozm 3.16.207": the caption of the window and of its confirmation boxes. The text
// lives in a buffer of this function until its next call.
const char* GetProgramTitle();
