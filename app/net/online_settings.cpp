/*
 * Reads the online settings from "[KEY] value" lines. Load caps the file size and passes the text
 * to Parse, which fills a fresh object and replaces the current settings only once the whole text
 * is accepted. Page then looks up the keys that Parse did not recognize.
 */
#include "app/net/online_settings.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr size_t kMaxValue = 2048;

// Also strips the carriage return of a Windows line ending, which the binary read keeps. The
// unsigned cast stops bytes above 127 from comparing as negative and being cut.
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return s.substr(a, b - a);
}

// Takes plain digits only, no sign. Ten digits at most cannot overflow v, and out stays untouched
// on failure.
bool ReadInt(const std::string& text, int32_t lo, int32_t hi, int32_t& out) {
  if (text.empty() || text.size() > 10) return false;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return false;
  out = static_cast<int32_t>(v);
  return true;
}

}  // namespace

bool COnlineSettings::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return true;  // no file: offline defaults
  std::string text;
  // One byte over the cap tells a file of exactly 64 KiB from a longer one.
  text.resize(kMaxFileBytes + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxFileBytes) return false;
  return Parse(text);
}

bool COnlineSettings::Parse(const std::string& text) {
  if (text.size() > kMaxFileBytes) return false;
  COnlineSettings read;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    line = Trim(line);
    if (line.empty() || line[0] != '[') continue;
    const size_t close = line.find(']');
    if (close == std::string::npos) continue;
    // For "[TIMEOUT MS] 5000" close is 11, so the key is the 10 characters between the brackets.
    const std::string key = line.substr(1, close - 1);
    const std::string value = Trim(line.substr(close + 1));
    if (value.size() > kMaxValue) return false;
    if (key == "BASE ADDRESS") {
      read.baseAddress = value;
      if (!read.baseAddress.empty() && read.baseAddress.back() != '/') read.baseAddress += '/';
    } else if (key == "REQUEST WORD") {
      read.requestWord = value;
    } else if (key == "REQUEST TAIL WORD") {
      read.requestTailWord = value;
    } else if (key == "REPLY WORD") {
      read.replyWord = value;
    } else if (key == "REPLY TAIL WORD") {
      read.replyTailWord = value;
    } else if (key == "INSTALLATION ID") {
      read.installationId = value;
    } else if (key == "INSTALLATION TYPE") {
      ReadInt(value, 0, 1000000, read.installationType);
    } else if (key == "TIMEOUT MS") {
      // A refused number keeps the default: 50 is below 100, so the timeout stays 15000.
      ReadInt(value, 100, 600000, read.timeoutMs);
    } else if (!key.empty()) {
      read.pages[key] = value;
    }
  }
  *this = std::move(read);
  return true;
}

std::string COnlineSettings::Page(const std::string& key) const {
  const auto it = pages.find(key);
  return it == pages.end() ? std::string() : it->second;
}
