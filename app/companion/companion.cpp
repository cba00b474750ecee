#include "app/companion/companion.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tvx::companion {
namespace {

using Clock = std::chrono::steady_clock;

// Reads exactly `n` bytes before `deadline`; false on end of stream, error or time-out.
bool ReadFully(int fd, uint8_t* out, size_t n, Clock::time_point deadline) {
  size_t got = 0;
  while (got < n) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t r = recv(fd, out + got, n - got, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

bool WriteFully(int fd, const uint8_t* data, size_t n) {
  while (n > 0) {
    const ssize_t w = send(fd, data, n, MSG_NOSIGNAL);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

void PutLE32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t GetLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

int32_t IsCompanionInstalled(const std::string& programFolder, const char* executable) {
  if (!executable || !*executable) return 0;
  const std::string path = programFolder + executable;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return access(path.c_str(), X_OK) == 0 ? 1 : 0;
}

std::string SocketFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    std::string folder = runtime;
    if (folder.back() != '/') folder += '/';
    return folder + "tavrix/";
  }
  return "/tmp/tavrix-" + std::to_string(getuid()) + "/";
}

bool SocketFolderIsOurs(const std::string& folder) {
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return info.st_uid == getuid() && (info.st_mode & 07777) == 0700;
}

CCompanionLink::~CCompanionLink() {
  if (fd_ >= 0) close(fd_);
}

bool CCompanionLink::SendImagePath(const std::string& path, int timeoutMs) {
  if (path.size() > UINT32_MAX) return false;
  std::vector<uint8_t> frame;
  PutLE32(frame, static_cast<uint32_t>(getpid()));
  PutLE32(frame, COPYDATA_IMAGEPATH);
  PutLE32(frame, static_cast<uint32_t>(path.size()));
  frame.insert(frame.end(), path.begin(), path.end());
  if (!WriteFully(fd_, frame.data(), frame.size())) return false;
  uint8_t answer[4];
  return ReadFully(fd_, answer, sizeof answer, Clock::now() + std::chrono::milliseconds(timeoutMs));
}

std::unique_ptr<CCompanionLink> FindCompanion(const std::string& executable, const std::string& title,
                                              int timeoutMs) {
  const std::string folder = SocketFolder();
  if (title.empty() || !SocketFolderIsOurs(folder)) return nullptr;
  const std::string path = folder + executable + ".sock";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return nullptr;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  auto link = std::make_unique<CCompanionLink>(fd);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return nullptr;
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != getuid()) return nullptr;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  uint8_t header[4];
  if (!ReadFully(fd, header, sizeof header, deadline)) return nullptr;
  const uint32_t length = GetLE32(header);
  if (length > kMaxTitle) return nullptr;
  std::string text(length, '\0');
  if (length > 0 && !ReadFully(fd, reinterpret_cast<uint8_t*>(text.data()), length, deadline)) return nullptr;
  if (text.find(title) == std::string::npos) return nullptr;
  return link;
}

std::unique_ptr<CCompanionLink> FindOrStartCompanion(const std::string& programFolder, const s_Companion& companion,
                                                     const s_CompanionHooks& hooks) {
  if (auto link = FindCompanion(companion.executable, companion.title, hooks.titleTimeoutMs)) return link;
  if (hooks.start) hooks.start(programFolder + companion.executable);
  for (int poll = 0; poll < kStartPolls; ++poll) {
    if (hooks.wait) hooks.wait(kPollIntervalMs);
    if (auto link = FindCompanion(companion.executable, companion.title, hooks.titleTimeoutMs)) return link;
  }
  return nullptr;
}

}  // namespace tvx::companion
