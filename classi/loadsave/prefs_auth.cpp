/*
 * Pulls a name and an e-mail address out of one INI section beside the program and can remove that
 * section again. Each of the two functions loads the file afresh, so they share no state.
 */
#include "classi/loadsave/prefs_auth.h"

#include "classi/loadsave/ini_file.h"
#include "classi/loadsave/text_field.h"
#include "platform/os/program_folder.h"

namespace {
constexpr const char* kPrefsFile = "prefs.ini";
constexpr const char* kAuthSection = "AUTH";
constexpr size_t kMaxFullName = 128;
}  // namespace

int CheckEmail(std::string_view text) {
  // Neither order nor position counts: "a.b@c" passes, "a@b" does not.
  return text.find('@') != std::string_view::npos && text.find('.') != std::string_view::npos ? 1 : 0;
}

int ReadAuthFromPrefs(s_PrefsAuth& out) {
  CIniFile ini;
  if (!ini.Load(tvx::os::ProgramFolder() + kPrefsFile) || !ini.HasSection(kAuthSection)) return 0;
  const std::string name = ini.GetValue(kAuthSection, "NAME", "Name");
  const std::string lastName = ini.GetValue(kAuthSection, "LASTNAME", "Last Name");
  const std::string email = ini.GetValue(kAuthSection, "EMAIL", "email");
  if (!CheckEmail(email)) return 0;
  out.fullName = tvx::loadsave::CutUtf8(lastName + " " + name, kMaxFullName);
  out.email = email;
  return 1;
}

void EraseAuthFromPrefs() {
  CIniFile ini;
  // Save is reached only after both Load and EraseSection succeed, so a missing file is not
  // created here.
  if (ini.Load(tvx::os::ProgramFolder() + kPrefsFile) && ini.EraseSection(kAuthSection)) ini.Save();
}
