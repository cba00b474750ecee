// The program folder: the folder of the running executable, holding cfg/, cat/, tmp/ and the rest.
#pragma once

#include <string>

namespace tvx::os {

// The program folder with a trailing '/'.
std::string ProgramFolder();

// Points the program folder elsewhere (tests, benchmarks); an empty path restores the executable's folder.
void SetProgramFolder(const std::string& folder);

// ProgramFolder() + "tmp/", created when missing.
std::string TempFolder();

}  // namespace tvx::os
