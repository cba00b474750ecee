/*
 * Finds, starts and talks to a helper program over a Unix stream socket in the user's socket
 * folder. FindOrStartCompanion looks once, calls the start hook, then alternates pauses with
 * further looks; a look is a FindCompanion call that connects, checks the peer's user and reads
 * its title. What comes back is a link that owns the descriptor, and SendImagePath writes one
 * frame on it and waits for the reply. The sockets are non-blocking and the helpers work against
 * an absolute steady-clock deadline, so a retry does not restart the wait.
 */
#include "app/companion/companion.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tvx::companion {
namespace {

using Clock = std::chrono::steady_clock;

// Zero, not a negative number, stands for a passed deadline, because poll takes a negative timeout
// as a wait without end. The upper clamp keeps a distant deadline within int.
int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<int64_t>(left, 0, INT32_MAX));
}

// Waits for `events` on `fd` until `deadline`; false on time-out or error.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const int left = MsLeft(deadline);
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int ready = poll(&p, 1, left);
    // After a signal the loop goes round again and works out the time left afresh.
    if (ready < 0 && errno == EINTR) continue;
    // A hang-up or socket error also makes poll return above zero, so true means only that the
    // next socket call will not wait; that call then reports the failure.
    return ready > 0;
  }
}

// Reads exactly `n` bytes before `deadline`; false on end of stream, error or time-out.
bool ReadFully(int fd, uint8_t* out, size_t n, Clock::time_point deadline) {
  size_t got = 0;
  while (got < n) {
    if (!WaitFor(fd, POLLIN, deadline)) return false;
    const ssize_t r = recv(fd, out + got, n - got, 0);
    if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // Zero is the peer's orderly end of stream; bytes already read are then of no use to the
    // caller.
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

// Writes all `n` bytes before `deadline`; a peer that stops reading cannot hold us longer.
bool WriteFully(int fd, const uint8_t* data, size_t n, Clock::time_point deadline) {
  while (n > 0) {
    // MSG_NOSIGNAL turns a closed peer into an error return; without it SIGPIPE would by default
    // end the program.
    const ssize_t w = send(fd, data, n, MSG_NOSIGNAL);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno == EAGAIN) {
      if (!WaitFor(fd, POLLOUT, deadline)) return false;
      continue;
    }
    if (w <= 0) return false;
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Connects the non-blocking `fd` before `deadline`. A listener whose queue is full refuses a
// non-blocking connect at once (EAGAIN): it is tried again every few milliseconds until the deadline.
bool ConnectBefore(int fd, const sockaddr_un& address, Clock::time_point deadline) {
  for (;;) {
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EINPROGRESS) {
      if (!WaitFor(fd, POLLOUT, deadline)) return false;
      int error = 0;
      socklen_t size = sizeof error;
      // The socket also turns writable when the connect has failed, so SO_ERROR decides.
      return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    if (errno != EAGAIN) return false;
    const int left = MsLeft(deadline);
    if (left <= 0) return false;
    // With no descriptors poll is a plain sleep, here of at most 10 ms.
    poll(nullptr, 0, std::min(left, 10));
  }
}

void PutLE32(std::vector<uint8_t>& out, uint32_t value) {
  // Lowest byte first on any machine: 1085 (0x43D) goes out as 3D 04 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t GetLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

int32_t IsCompanionInstalled(const std::string& programFolder, const char* executable) {
  if (!executable || !*executable) return 0;
  // The parts are joined without a separator, so programFolder must end in '/'. stat follows
  // links, so a link to a regular executable file counts as installed.
  const std::string path = programFolder + executable;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return access(path.c_str(), X_OK) == 0 ? 1 : 0;
}

std::string SocketFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // An unset, empty or relative value falls through to /tmp. With /run/user/1000 the result is
  // /run/user/1000/tavrix/.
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
  // The mask takes in the setuid, setgid and sticky bits, so a folder with mode 01700 is refused
  // as well.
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
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Writing and waiting for the answer share one deadline. The four answer bytes only have to
  // arrive; their value is not looked at.
  if (!WriteFully(fd_, frame.data(), frame.size(), deadline)) return false;
  uint8_t answer[4];
  return ReadFully(fd_, answer, sizeof answer, deadline);
}

std::unique_ptr<CCompanionLink> FindCompanion(const std::string& executable, const std::string& title,
                                              int timeoutMs) {
  const std::string folder = SocketFolder();
  if (title.empty() || !SocketFolderIsOurs(folder)) return nullptr;
  const std::string path = folder + executable + ".sock";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path must hold the terminating zero too: with its 108 bytes on Linux, 107 characters are
  // the longest path.
  if (path.size() >= sizeof address.sun_path) return nullptr;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // The whole look, connection included, ends by the deadline: a peer that never accepts or never
  // answers cannot hold the window.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return nullptr;
  // The link owns the descriptor from here on, so the early returns below close it.
  auto link = std::make_unique<CCompanionLink>(fd);
  if (!ConnectBefore(fd, address, deadline)) return nullptr;
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != getuid()) return nullptr;
  uint8_t header[4];
  if (!ReadFully(fd, header, sizeof header, deadline)) return nullptr;
  const uint32_t length = GetLE32(header);
  // The length comes from the peer and is bounded before memory is taken for it. A zero length
  // passes here but fails the search below, as `title` is not empty.
  if (length > kMaxTitle) return nullptr;
  std::string text(length, '\0');
  if (length > 0 && !ReadFully(fd, reinterpret_cast<uint8_t*>(text.data()), length, deadline)) return nullptr;
  if (text.find(title) == std::string::npos) return nullptr;
  return link;
}

std::unique_ptr<CCompanionLink> FindOrStartCompanion(const std::string& programFolder, const s_Companion& companion,
                                                     const s_CompanionHooks& hooks) {
  // Every look and every pause comes out of one budget; the pauses leave the last look its time.
  const auto deadline = Clock::now() + std::chrono::milliseconds(hooks.totalTimeoutMs);
  auto look = [&]() -> std::unique_ptr<CCompanionLink> {
    const int timeout = std::min(hooks.titleTimeoutMs, MsLeft(deadline));
    return timeout > 0 ? FindCompanion(companion.executable, companion.title, timeout) : nullptr;
  };
  if (auto link = look()) return link;
  if (hooks.start) hooks.start(programFolder + companion.executable);
  for (int poll = 0; poll < kStartPolls; ++poll) {
    // With the default hooks and looks that fail at once, fourteen pauses of 1500 ms leave 1500 of
    // the 22500 ms; the fifteenth is cut to 1500 - 200 = 1300, and the last look gets 200 ms.
    const int pause = std::min(kPollIntervalMs, MsLeft(deadline) - std::min(hooks.titleTimeoutMs, kLastLookMs));
    if (pause > 0 && hooks.wait) hooks.wait(pause);
    if (MsLeft(deadline) <= 0) break;
    if (auto link = look()) return link;
  }
  return nullptr;
}

}  // namespace tvx::companion
