/*
 * Checks how a locale string becomes a catalogue code, first on strings passed in directly, then
 * through the environment variables behind the message locale. The second test changes the
 * environment of the whole process, so it saves the three variables first and restores them at the
 * end.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "language/default_language.h"

namespace {

TEST(DefaultLanguage, ItalianLocalesGiveItEverythingElseEn) {
  // The language part must be exactly "it": itx_IT and de_IT both give "en".
  const struct { const char* locale; const char* code; } cases[] = {
      {"it", "it"},     {"it_IT.UTF-8", "it"}, {"it_CH", "it"}, {"it@euro", "it"}, {"en_US.UTF-8", "en"},
      {"C", "en"},      {"POSIX", "en"},       {"", "en"},      {"itx_IT", "en"},  {"de_IT.UTF-8", "en"}};
  for (auto c : cases) EXPECT_STREQ(LanguageCodeForLocale(c.locale), c.code) << c.locale;
}

TEST(DefaultLanguage, FollowsTheMessageLocaleOfTheEnvironment) {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> saved[3];
  for (int i = 0; i < 3; ++i)
    if (const char* v = getenv(names[i])) saved[i] = v;

  // An empty variable counts as unset, so LANG decides the first row, while a filled LC_ALL wins
  // over both others.
  const struct { const char *all, *messages, *lang, *code; } cases[] = {
      {"", "", "it_IT.UTF-8", "it"},
      {"", "en_GB.UTF-8", "it_IT.UTF-8", "en"},
      {"it_IT.UTF-8", "en_GB.UTF-8", "en_GB.UTF-8", "it"},
      {"", "", "", "en"}};
  for (auto c : cases) {
    setenv("LC_ALL", c.all, 1);
    setenv("LC_MESSAGES", c.messages, 1);
    setenv("LANG", c.lang, 1);
    EXPECT_STREQ(DefaultLanguageCode(), c.code) << c.all << "|" << c.messages << "|" << c.lang;
  }
  for (int i = 0; i < 3; ++i) saved[i] ? (void)setenv(names[i], saved[i]->c_str(), 1) : (void)unsetenv(names[i]);
}

}  // namespace
