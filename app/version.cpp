/*
 * Formats the version and the title into static buffers; asking for the title refills the
 * version's buffer too.
 */
#include "app/version.h"

#include <cstdio>
#include <cstring>

const char* GetVersionText() {
  static char text[32];
  std::snprintf(text, sizeof text, "%d.%02d.%03d", 3, 16, 207);
  return text;
}

const char* GetProgramTitle() {
  static char text[64];
  std::snprintf(text, sizeof text, "Tavrix Photo Ozm %s", GetVersionText());
  return text;
}
