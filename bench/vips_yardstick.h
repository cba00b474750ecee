// Running the `vips` command line as a yardstick: finding it on the PATH, starting it without a
// shell, and a 4-band vips image of a pixel buffer in a private temporary folder.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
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

// Runs a program with its arguments (no shell, standard output discarded); true when it exited with 0.
inline bool RunProgram(std::vector<std::string> args) {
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

// A 4-byte buffer as a 4-band vips image (`image`) in a private temporary folder (`folder`), removed
// with the object; `image` is empty when it could not be made.
struct VipsImage {
  std::string folder, image;
  explicit VipsImage(const CSurfaceData& src) {
    char templ[] = "/tmp/tvx-bench-XXXXXX";
    if (!mkdtemp(templ)) return;
    folder = templ;
    const std::string ppm = folder + "/photo.ppm";
    FILE* f = std::fopen(ppm.c_str(), "wb");
    if (!f) return;
    const int w = src.GetWidth(), h = src.GetHeight();
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    std::vector<uint8_t> line(size_t(w) * 3);
    bool ok = true;
    for (int y = 0; y < h && ok; ++y) {
      const uint8_t* row = src.GetRowPtr(y);
      for (int x = 0; x < w; ++x) {
        line[3 * x] = row[4 * x + 2];
        line[3 * x + 1] = row[4 * x + 1];
        line[3 * x + 2] = row[4 * x];
      }
      ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    }
    ok = std::fclose(f) == 0 && ok;
    const std::string v = folder + "/photo.v";
    if (ok && RunProgram({"vips", "bandjoin_const", ppm, v, "255"})) image = v;
    std::filesystem::remove(ppm);
  }
  ~VipsImage() {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
  VipsImage(const VipsImage&) = delete;
  VipsImage& operator=(const VipsImage&) = delete;
};

// Times `vips <operation> <photo> <out> <arguments...>` once per iteration on the 6000x4000 photo
// (manual time); skips the benchmark when vips is missing or fails.
inline void TimeVips(benchmark::State& state, const std::string& operation, const std::vector<std::string>& arguments) {
  if (!FindOnPath("vips")) {
    state.SkipWithError("vips not found: install libvips-tools for the yardstick");
    return;
  }
  static VipsImage input(*Photo());
  if (input.image.empty()) {
    state.SkipWithError("could not prepare the vips input image");
    return;
  }
  const std::string out = input.folder + "/out.v";
  std::vector<std::string> command = {"vips", operation, input.image, out};
  command.insert(command.end(), arguments.begin(), arguments.end());
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = RunProgram(command);
    const auto t1 = std::chrono::steady_clock::now();
    if (!ok) {
      state.SkipWithError(("vips " + operation + " failed").c_str());
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  std::filesystem::remove(out);
  SetRate(state);
}

}  // namespace tvx::bench
