/*
 * Builds the addresses requested from the server and reads the update reply into a record. The
 * request and reply codes are digests that begin with the same product name, settings word and
 * version text; the reply code then adds other words and the installation id. ParseUpdateResponse
 * computes that code, compares it with the one in the text and only then copies fields, pulling
 * each out with GetTaggedValue. An absent tag travels as the mark "<->", which Present tests.
 */
#include "app/net/update_reply.h"

#include <QCryptographicHash>

#include "app/net/online_settings.h"
#include "app/version.h"

namespace {

// An empty value is a valid result for a tag that is there, so absence needs a mark of its own.
constexpr const char* kMissing = "<->";
constexpr const char* kProduct = "TavrixPhotoOzm3";

bool Present(const std::string& value) { return value != kMissing; }

}  // namespace

std::string GetTaggedValue(const std::string& tag, const std::string& text) {
  const size_t at = tag.empty() ? std::string::npos : text.find(tag);
  if (at == std::string::npos) return kMissing;
  const size_t start = at + tag.size();
  const size_t stop = text.find_first_of("[\n\r", start);
  // A tag followed at once by another still counts as present: "[OK][CODE]" gives an empty value
  // for [OK], while "[OK]" at the very end of the text gives the mark.
  if (stop == std::string::npos && start >= text.size()) return kMissing;
  std::string value = text.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
  // Compared as unsigned, bytes from 0x80 up stay above ' ', so UTF-8 letters at either end are
  // not trimmed away.
  size_t a = 0, b = value.size();
  while (a < b && static_cast<unsigned char>(value[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(value[b - 1]) <= ' ') --b;
  return value.substr(a, b - a);
}

std::string Md5Hex(const std::string& text) {
  const QByteArray digest = QCryptographicHash::hash(
      QByteArrayView(text.data(), static_cast<qsizetype>(text.size())), QCryptographicHash::Md5);
  return digest.toHex().toStdString();
}

std::string UpdateRequestCode(const COnlineSettings& settings) {
  return Md5Hex(std::string(kProduct) + settings.requestWord + GetVersionText() + settings.requestTailWord);
}

std::string UpdateReplyCode(const COnlineSettings& settings) {
  return Md5Hex(std::string(kProduct) + settings.requestWord + GetVersionText() + settings.replyWord +
                settings.replyTailWord + settings.installationId);
}

std::string PercentEncode(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Unsigned bytes keep both digit indices within 0 to 15: 0xE9 gives 14 and 9, so "%E9".
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string UpdateRequestAddress(const COnlineSettings& settings, bool italian) {
  // The path is joined on directly, so baseAddress has to end with a slash.
  return settings.baseAddress + "update/updatecenter.php?prog=tavrixphotoozm3&ver=" + GetVersionText() +
         "&code=" + UpdateRequestCode(settings) + "&id=" + PercentEncode(settings.installationId) +
         "&lang=" + (italian ? "ita" : "eng");
}

std::string RegistrationAddress(const COnlineSettings& settings, const std::string& name, const std::string& email) {
  return settings.baseAddress + "news/internetreg.php?name=" + PercentEncode(name) + "&email=" + PercentEncode(email) +
         "&program=TavrixPhotoOzm3";
}

std::string NewsAddress(const COnlineSettings& settings, bool italian, int first) {
  return settings.baseAddress + "news/internetnews.php?len=" + (italian ? "ita" : "eng") +
         "&ver=tvx_photoozm3&news=2&first=" + (first ? "1" : "0");
}

// A result of 0 leaves `reply` untouched, and a section that is not offered keeps its old fields,
// so pass a fresh record.
int ParseUpdateResponse(const std::string& text, const COnlineSettings& settings, s_UpdateReply& reply) {
  const std::string expected = UpdateReplyCode(settings);
  if (!Present(GetTaggedValue("[OK]", text))) return 0;
  const std::string code = GetTaggedValue("[CODE]", text);
  // Only the first 32 characters count, in lower case as Md5Hex writes them; text after them is
  // ignored.
  if (code.size() < 32 || code.compare(0, 32, expected) != 0) return 0;

  const std::string update = GetTaggedValue("[UPDATE]", text);
  if (Present(update)) {
    reply.updateAvailable = 1;
    reply.updateName = update;
  }
  const std::string updatePath = GetTaggedValue("[UPDATEPATH]", text);
  if (Present(updatePath)) {
    reply.updatePage = updatePath;
  } else {
    reply.fullPageFlag = 1;
    // Values stored without a Present test, here and below, are "<->" when their tag is absent.
    reply.fullPage = GetTaggedValue("[UPDATEFULLPATH]", text);
  }
  if (GetTaggedValue("[NEWVERSION]", text) == "TRUE") {
    reply.newVersionAvailable = 1;
    reply.newVersionName = GetTaggedValue("[NEWVERSIONNAME]", text);
    reply.newVersionPage = GetTaggedValue("[NEWVERSIONPATH]", text);
  }
  if (GetTaggedValue("[PROMO]", text) == "TRUE") {
    reply.promoAvailable = 1;
    const char* tags[4] = {"[PROMOPATHDEMO]", "[PROMONAMEDEMO]", "[PROMOPATHPRO]", "[PROMONAMEPRO]"};
    for (int i = 0; i < 4; ++i) reply.promo[i] = GetTaggedValue(tags[i], text);
  }
  if (GetTaggedValue("[BANNER]", text) == "TRUE") {
    reply.bannerAvailable = 1;
    reply.bannerPage = GetTaggedValue("[BANNERPATH]", text);
  }
  return 1;
}
