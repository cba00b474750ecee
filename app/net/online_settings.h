// What the program needs to talk to its maker's server, read from cfg/online.cfg: the base address
// (empty: the program stays offline), the code words the server shares, the installation's
// identifier and type, the network timeout and the maker's pages the menus open.
//
// The code words are secrets shared with the server: they are never logged, shown or put in errors.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class COnlineSettings {
 public:
  // Reads the file: one "[KEY] value" per line. Unknown keys are kept as pages, a file over 64 KiB
  // or a value over 2,048 characters is refused whole (false, settings unchanged). A missing file
  // leaves the defaults: offline.
  bool Load(const std::string& path);
  // The same from text already read.
  bool Parse(const std::string& text);

  bool IsOnline() const { return !baseAddress.empty(); }

  // The address of a maker's page by its key ("" when not set).
  std::string Page(const std::string& key) const;

  std::string baseAddress;      // ends with '/'
  std::string requestWord;      // 7 letters, mixed into the request code
  std::string requestTailWord;  // 3 letters
  std::string replyWord;        // 12 letters, mixed into the reply code
  std::string replyTailWord;    // 8 letters
  std::string installationId;
  int32_t installationType = 0;
  int32_t timeoutMs = 15000;
  std::map<std::string, std::string> pages;
};
