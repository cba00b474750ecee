/*
 * Picks the catalogue language from the locale, with English for everything that is not Italian.
 */
#include "language/default_language.h"

#include <cstdlib>

const char* LanguageCodeForLocale(std::string_view locale) {
  // A locale name is language[_territory][.codeset][@modifier]; only the language part counts.
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  return language == "it" ? "it" : "en";
}

const char* DefaultLanguageCode() {
  // The order is the POSIX precedence, and a variable set to nothing counts as unset.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return LanguageCodeForLocale(value);
  }
  return LanguageCodeForLocale("");
}
