// A home of the journey's own: while it lives, HOME and XDG_CONFIG_HOME point into a scratch folder,
// so the program's folder trees (Desktop, Documents, Pictures) show what the journey puts there.
// The old values come back when it goes (after the window, as a fixture's member).
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_folder.h"

namespace tvx::journey {

class JourneyHome {
 public:
  JourneyHome() {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("HOME", folder_.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder_.Path() + ".config").c_str(), 1);
  }
  ~JourneyHome() {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }
  JourneyHome(const JourneyHome&) = delete;
  JourneyHome& operator=(const JourneyHome&) = delete;

  // The home folder, with its '/'.
  std::string Path() const { return folder_.Path(); }

 private:
  tvx::test::TempFolder folder_{"journey-home"};
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace tvx::journey
