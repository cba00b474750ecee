// Which addresses taken from the server's replies the program may open or load: only secure pages of
// the configured server itself.
#pragma once

#include <string>

class CUrlPolicy {
 public:
  explicit CUrlPolicy(const std::string& baseAddress);

  // True when the base address is an https address with a host (otherwise nothing is allowed).
  bool BaseIsSecure() const { return secure_; }
  // True for an https address on the base address's host and port, with no user name or password
  // and no control characters.
  bool Allows(const std::string& address) const;

 private:
  bool secure_ = false;
  std::string host_;
  int port_ = 443;
};
