// The user's name and e-mail as an installer may leave them in prefs.ini beside the program
// (section AUTH, keys NAME, LASTNAME, EMAIL). The options holder imports them once and then erases
// the section; the file itself is never created.
#pragma once

#include <string>
#include <string_view>

struct s_PrefsAuth {
  std::string fullName;  // last name, one blank, name; at most 128 bytes, cut between characters
  std::string email;
};

// 1 when the text contains "@" and contains ".", else 0.
int CheckEmail(std::string_view text);

// Reads the AUTH section of the program folder's prefs.ini. Returns 1 and fills `out` when the
// section is there and its e-mail passes CheckEmail; otherwise 0 and `out` is left alone.
int ReadAuthFromPrefs(s_PrefsAuth& out);

// Removes the AUTH section from the program folder's prefs.ini (nothing when the file is missing).
void EraseAuthFromPrefs();
