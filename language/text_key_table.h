// The compiled-in text key table: every key name with its fixed id, and the groups (catalogue sections).
#pragma once

#include <span>

struct s_TextKey {
  int id;
  const char* name;
};

struct s_TextKeyGroup {
  int firstId;  // inclusive
  int lastId;   // inclusive
  const char* name;
};

// Every key in group order (LANG_NONE first, then each group's keys in id order).
std::span<const s_TextKey> TextKeys();
// The groups in their catalogue order (not the order of their ids).
std::span<const s_TextKeyGroup> TextKeyGroups();
