/*
 * Reduces an address to its host and port once it passes the checks for a secure one. The
 * constructor does this for the base address, and Allows does it for each candidate and compares
 * the two.
 */
#include "app/net/url_policy.h"

#include <QUrl>

namespace {

bool HasControlCharacters(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// The parts of a secure address, or false.
bool SecureParts(const std::string& address, std::string& host, int& port) {
  if (address.empty() || HasControlCharacters(address)) return false;
  const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())), QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) return false;
  // An '@' anywhere refuses the address, even one in the path or query.
  if (!url.userInfo().isEmpty() || address.find('@') != std::string::npos) return false;
  host = url.host().toStdString();
  // An address without a port matches one that spells out 443.
  port = url.port(443);
  return true;
}

}  // namespace

CUrlPolicy::CUrlPolicy(const std::string& baseAddress) { secure_ = SecureParts(baseAddress, host_, port_); }

bool CUrlPolicy::Allows(const std::string& address) const {
  if (!secure_) return false;
  std::string host;
  int port = 0;
  return SecureParts(address, host, port) && host == host_ && port == port_;
}
