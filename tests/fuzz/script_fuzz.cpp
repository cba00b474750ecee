// Filter-lab scripts come from outside: both script readers must take any bytes, keep nothing of a
// file they refuse and build no more commands than a script may bring.
#include <cstdint>

#include "classi/loadsave/record_keys.h"
#include "engine/filter_lab_script.h"
#include "formats/io_manager.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ProgramFolder folder("script");
  static const CTavrixPhotoOzmLoadSaveProject keys(nullptr);
  s_TavrixOptions_FilterLab script;
  {
    CIOManagerMem in(const_cast<uint8_t*>(data), static_cast<int64_t>(size));
    CLoadFilterLab(keys, nullptr).Load(in, &script);
  }
  if (script.chain->Count() > CLoadFilterLab::kMaxScriptCommands) __builtin_trap();
  s_TavrixOptions_FilterLab record;
  CIOManagerMem in(const_cast<uint8_t*>(data), static_cast<int64_t>(size));
  CLoadFilterLab(keys, nullptr).LoadPreview(in, &record);
  if (record.chain->Count() != 0) __builtin_trap();
  return 0;
}
