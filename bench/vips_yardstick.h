// The `vips` command line as a yardstick: finding it, running it without a shell, and a photo
// written once as a 4-band vips image in a private temporary folder.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "surface/surface_data.h"

extern char** environ;

namespace tvx::bench {

inline bool FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string p = path;
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    if (end == std::string::npos) end = p.size();
    const std::string dir = end > start ? p.substr(start, end - start) : ".";
    if (access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Runs a program with its arguments (no shell); true when it exited with 0.
inline bool Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// `photo` as a 4-band vips image (R, G, B and 255) in a private temporary folder; `image` is empty
// when it could not be made. The folder goes with the object.
struct VipsInput {
  std::string folder, image;
  explicit VipsInput(const CSurfaceData& photo) {
    char templ[] = "/tmp/tvx-bench-XXXXXX";
    if (!mkdtemp(templ)) return;
    folder = templ;
    const int w = photo.GetWidth(), h = photo.GetHeight();
    const std::string ppm = folder + "/photo.ppm";
    FILE* f = std::fopen(ppm.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    std::vector<uint8_t> line(size_t(w) * 3);
    bool ok = true;
    for (int y = 0; y < h && ok; ++y) {
      const uint8_t* row = photo.GetRowPtr(y);
      for (int x = 0; x < w; ++x) {
        line[3 * x] = row[4 * x + 2];
        line[3 * x + 1] = row[4 * x + 1];
        line[3 * x + 2] = row[4 * x];
      }
      ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    }
    ok = std::fclose(f) == 0 && ok;
    const std::string v = folder + "/photo.v";
    if (ok && Run({"vips", "bandjoin_const", ppm, v, "255"})) image = v;
    std::filesystem::remove(ppm);
  }
  ~VipsInput() {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
  VipsInput(const VipsInput&) = delete;
  VipsInput& operator=(const VipsInput&) = delete;
};

}  // namespace tvx::bench
