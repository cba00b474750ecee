// The language to select when the options file names none: the one of the user's locale.
#pragma once

#include <string_view>

// "it" for an Italian locale name ("it", "it_IT.UTF-8", "it_CH@euro"), "en" for any other.
const char* LanguageCodeForLocale(std::string_view locale);

// LanguageCodeForLocale of the user's message locale: the first non-empty of the environment variables
// LC_ALL, LC_MESSAGES and LANG.
const char* DefaultLanguageCode();
