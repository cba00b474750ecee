// A stand-in for a companion program in tests. Started under a companion's executable name, it
// listens on "<its name>.sock" in the user's socket folder (made 0700 when missing), sends its title
// on every connection and, when a hand-over frame follows, writes the frame's bytes to the file
// named by TVX_FAKE_RECORD and answers 4 bytes. Behaviour from the environment:
//   TVX_FAKE_TITLE   the title it sends (default: the poster printer's)
//   TVX_FAKE_SILENT  "1": never sends a title
//   TVX_FAKE_RECORD  where the received frame goes
// It serves one hand-over, or ends after TVX_FAKE_LIFETIME_MS (default 20,000) in any case.
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/companion/companion.h"

namespace {

const char* Env(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value ? value : fallback;
}

bool ReadSome(int fd, std::vector<uint8_t>& out, size_t n, int timeoutMs) {
  while (out.size() < n) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    uint8_t buffer[4096];
    const ssize_t r = recv(fd, buffer, std::min(sizeof buffer, n - out.size()), 0);
    if (r <= 0) return false;
    out.insert(out.end(), buffer, buffer + r);
  }
  return true;
}

uint32_t LE32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

}  // namespace

int main(int, char** argv) {
  std::string name = argv[0];
  name = name.substr(name.find_last_of('/') + 1);
  const std::string folder = tvx::companion::SocketFolder();
  mkdir(folder.c_str(), 0700);
  const std::string path = folder + name + ".sock";
  unlink(path.c_str());
  const int server = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (server < 0 || bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(server, 4) != 0)
    return 1;
  const std::string title = Env("TVX_FAKE_TITLE", "Tavrix Quarnit Zolbe v.3.");
  const bool silent = std::string(Env("TVX_FAKE_SILENT", "0")) == "1";
  const int lifetime = std::atoi(Env("TVX_FAKE_LIFETIME_MS", "20000"));
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(lifetime);
  bool handed = false;
  while (!handed && std::chrono::steady_clock::now() < end) {
    pollfd p{server, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    const int client = accept(server, nullptr, nullptr);
    if (client < 0) continue;
    if (silent) {
      // Holds the connection without a word until the caller gives up.
      std::vector<uint8_t> ignored;
      ReadSome(client, ignored, 1, lifetime);
      close(client);
      continue;
    }
    std::vector<uint8_t> hello;
    for (int i = 0; i < 4; ++i) hello.push_back(static_cast<uint8_t>(title.size() >> (8 * i)));
    hello.insert(hello.end(), title.begin(), title.end());
    send(client, hello.data(), hello.size(), MSG_NOSIGNAL);
    std::vector<uint8_t> frame;
    if (ReadSome(client, frame, 12, 2000) && ReadSome(client, frame, 12 + LE32(frame.data() + 8), 2000)) {
      std::ofstream(Env("TVX_FAKE_RECORD", "/dev/null"), std::ios::binary)
          .write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
      const uint8_t answer[4] = {1, 0, 0, 0};
      send(client, answer, sizeof answer, MSG_NOSIGNAL);
      handed = true;
    }
    close(client);
  }
  close(server);
  unlink(path.c_str());
  return 0;
}
