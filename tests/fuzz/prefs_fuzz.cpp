// prefs.ini is left by other programs: its reader must take any bytes, and erasing a section must
// leave no trace of it.
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "classi/loadsave/ini_file.h"
#include "classi/loadsave/prefs_auth.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CIniFile ini;
  ini.LoadText(text);
  if (ini.Text() != text) __builtin_trap();  // nothing is lost in reading
  ini.GetValue("AUTH", "NAME", "Name");
  ini.GetValue("auth", "email", "email");
  ini.EraseSection("AUTH");
  if (ini.HasSection("auth") || ini.Text().size() > size) __builtin_trap();

  static const fuzz::ProgramFolder folder("prefs");
  if (folder.path.empty()) return 0;
  std::ofstream(folder.path + "prefs.ini", std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(size));
  s_PrefsAuth auth;
  if (ReadAuthFromPrefs(auth) && (auth.fullName.size() > 128 || !CheckEmail(auth.email))) __builtin_trap();
  EraseAuthFromPrefs();
  if (ReadAuthFromPrefs(auth)) __builtin_trap();
  return 0;
}
