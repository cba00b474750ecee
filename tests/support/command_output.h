// Runs a shell command line (the tests' own, e.g. poppler's pdfinfo and pdftoppm over a file they
// wrote) and gives what it printed on its standard output; "" when it could not run.
#pragma once

#include <cstdio>
#include <string>

namespace tvx::test {

inline std::string CommandOutput(const std::string& command) {
  std::string text;
  if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    ::pclose(pipe);
  }
  return text;
}

}  // namespace tvx::test
