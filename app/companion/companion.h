// The companion programs installed beside ours: a poster printer, a maker of PDF sheets of
// thumbnails, a copier of pictures from camera cards and a folder watermarker. A running companion
// listens on "<executable>.sock" in the user's own socket folder; on each connection it first
// sends its window title (uint32 little-endian length, then at most 1,024 bytes). The poster
// printer then takes the hand-over frame: uint32 LE sender pid, uint32 LE dwData
// (COPYDATA_IMAGEPATH), uint32 LE cbData, then the path's cbData bytes without a terminating zero;
// it answers with 4 bytes once it has handled it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tvx::companion {

enum TCompanionId : int32_t { kPoster = 0, kPdfSheets = 1, kCameraCard = 2, kWatermarks = 3 };

struct s_Companion {
  const char* executable;  // in the program folder
  const char* title;       // a running companion's title holds it (empty: never looked for)
  const char* menuItem;
  int16_t notFoundText;    // message text id when it cannot be found
  const char* caption;     // caption of that message
};

inline constexpr s_Companion kCompanions[4] = {
    {"TavrixQuarnitZolbe3", "Tavrix Quarnit Zolbe v.3.", "mnuToolsQuarnitZolbe", 1279, "mnuQuarnitZolbeClick"},
    {"TavrixDrumbalYenk3", "Tavrix Drumbal Yenk v.3.", "mnuToolsVazivIvude", 1281, "mnuToolsVazivIvudeClick"},
    {"TavrixSefvirLontrak3", "Tavrix Sefvir Lontrek v.3.", "mnuToolsSefvirLontrak", 1282, "mnuToolsSefvirLontrakClick"},
    {"TavrixTiblenVorsk3", "", "mnuToolsWaterMarks", 0, ""},
};

inline constexpr uint32_t COPYDATA_IMAGEPATH = 1085;
inline constexpr uint32_t kMaxTitle = 1024;
inline constexpr int kStartPolls = 15;
inline constexpr int kPollIntervalMs = 1500;
// The longest wait for a companion's title or answer: as long as the whole start poll, which is
// also the bound of the whole search (looks and pauses together).
inline constexpr int kAnswerTimeoutMs = kStartPolls * kPollIntervalMs;
// What the pauses leave for the last look at most.
inline constexpr int kLastLookMs = 200;

// 1 when `executable` is a regular, executable file in `programFolder`, else 0 (also on any error).
int32_t IsCompanionInstalled(const std::string& programFolder, const char* executable);

// The user's socket folder with a trailing '/': $XDG_RUNTIME_DIR/tavrix/ when that variable is an
// absolute path, else /tmp/tavrix-<uid>/. `SocketFolderIsOurs` tells whether it may be used: a real
// folder (no link) owned by us with mode 0700.
std::string SocketFolder();
bool SocketFolderIsOurs(const std::string& folder);

// A connection to a running companion.
class CCompanionLink {
 public:
  explicit CCompanionLink(int fd) : fd_(fd) {}
  ~CCompanionLink();
  CCompanionLink(const CCompanionLink&) = delete;
  CCompanionLink& operator=(const CCompanionLink&) = delete;

  // Sends the hand-over frame with `path` and waits at most `timeoutMs` for the 4-byte answer;
  // false when it could not be sent or no answer came.
  bool SendImagePath(const std::string& path, int timeoutMs = kAnswerTimeoutMs);

 private:
  int fd_;
};

// Connects to the companion's socket and keeps the link when the peer runs as our user and its
// title holds `title`; null otherwise (no socket, a folder that is not ours, another user, a
// title without the text, or no connection and title within `timeoutMs`).
std::unique_ptr<CCompanionLink> FindCompanion(const std::string& executable, const std::string& title,
                                              int timeoutMs = kPollIntervalMs);

// What finding or starting a companion needs from outside: how to start its executable and how to
// wait between polls (the window keeps repainting meanwhile). Tests replace both.
struct s_CompanionHooks {
  std::function<bool(const std::string& path)> start;
  std::function<void(int ms)> wait;
  int titleTimeoutMs = kPollIntervalMs;
  int totalTimeoutMs = kAnswerTimeoutMs;
};

// Finds the companion running, or starts it and looks again up to kStartPolls times,
// kPollIntervalMs apart, all within hooks.totalTimeoutMs; null when it never answers.
std::unique_ptr<CCompanionLink> FindOrStartCompanion(const std::string& programFolder, const s_Companion& companion,
                                                     const s_CompanionHooks& hooks);

}  // namespace tvx::companion
