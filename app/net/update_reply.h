// The update server's protocol: the request address with its code, and the reply, a run of
// bracketed tags each followed by its value, accepted only when it carries the code the program
// computes itself.
#pragma once

#include <cstdint>
#include <string>

class COnlineSettings;

// What an accepted reply offers.
struct s_UpdateReply {
  int32_t updateAvailable = 0;
  std::string updateName;
  std::string updatePage;
  int32_t fullPageFlag = 0;
  std::string fullPage;
  std::string pageToOpen;
  int32_t newVersionAvailable = 0;
  std::string newVersionName;
  std::string newVersionPage;
  int32_t promoAvailable = 0;
  std::string promo[4];  // [PROMOPATHDEMO], [PROMONAMEDEMO], [PROMOPATHPRO], [PROMONAMEPRO]
  int32_t bannerAvailable = 0;
  std::string bannerPage;
};

// The value after the first `tag` in `text` up to the next '[', line feed or carriage return, trimmed
// of spaces and control characters; "<->" when the tag is missing, or when it ends the text with
// nothing after it.
std::string GetTaggedValue(const std::string& tag, const std::string& text);
// The MD5 digest of the text's bytes as 32 lower-case hexadecimal digits.
std::string Md5Hex(const std::string& text);

// The code the request carries and the code an accepted reply carries.
std::string UpdateRequestCode(const COnlineSettings& settings);
std::string UpdateReplyCode(const COnlineSettings& settings);
// The update request's address under the base address.
std::string UpdateRequestAddress(const COnlineSettings& settings, bool italian);
// 1 when the reply carries [OK] and the right [CODE]; `reply` is then filled from it.
int ParseUpdateResponse(const std::string& text, const COnlineSettings& settings, s_UpdateReply& reply);

// Every byte but the unreserved ones (letters, digits, "-._~") as %XX.
std::string PercentEncode(const std::string& text);
// The registration and news addresses under the base address.
std::string RegistrationAddress(const COnlineSettings& settings, const std::string& name, const std::string& email);
std::string NewsAddress(const COnlineSettings& settings, bool italian, int first);
