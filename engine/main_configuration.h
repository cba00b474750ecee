// The options file cfg/photoozm3.opt of the program folder: NUL-ended records, one per option, read
// at start-up and written at shut-down; and the one-time import of the user's name and e-mail from
// prefs.ini.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/options.h"

class CMain_Configuration {
 public:
  static constexpr const char* kOptionsFile = "cfg/photoozm3.opt";
  static constexpr size_t kRecordLimit = 4096;

  // Overwrites the options the file holds; without a file the language is the user's locale's. Then
  // imports prefs.ini once (saving the options and erasing its AUTH section). Returns 1.
  int32_t LoadOptions(s_TavrixOptions* options);
  // Writes every option through a temporary file; the result codes of SaveFileSafely.
  int32_t SaveOptions(const s_TavrixOptions* options);
  // The version text the options file held (empty when none was read).
  const char* GetVersion() const { return version; }
  // The version text the next save writes (cut to the field's size).
  void SetVersion(const char* text);

 private:
  char version[256] = {};
};

// Copies the name and e-mail of prefs.ini's AUTH section into the options: 1 when the section was
// there with a valid e-mail, else 0 and nothing changes.
int32_t ImportAuthFromPrefs(s_TavrixOptions* options);
