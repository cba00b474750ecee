/*
 * Compares the compiled key table with the text list it comes from, which is parsed here a second
 * time by separate code, so that an error in the generator cannot hide in both. ReadKeyList
 * returns the groups in file order, and the first test walks them beside the groups and key names
 * of CLanguage. The second test pins a few ids by number, because the list and the table could
 * change together and still agree.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "language/language.h"
#include "language/text_key_table.h"

namespace {

// One group line of the list with the key lines that follow it, in file order; first and last are
// the bounds stated on the group line.
struct ListedGroup {
  int first, last;
  std::string name;
  std::vector<std::pair<int, std::string>> keys;
};

// language/text_keys.txt, read independently of the generator: LANG_NONE and the groups with their keys.
std::vector<ListedGroup> ReadKeyList(std::pair<int, std::string>& none) {
  std::ifstream in(TVX_SOURCE_DIR "/language/text_keys.txt");
  EXPECT_TRUE(in.is_open());
  std::vector<ListedGroup> groups;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    if (line.starts_with("group ")) {
      ListedGroup g;
      std::string word;
      s >> word >> g.first >> g.last;
      // Group names can hold spaces, as in "FRAME RIGHT", so the rest of the line is taken after
      // the gap behind the second number.
      std::getline(s >> std::ws, g.name);
      groups.push_back(g);
    } else {
      // A key line before any group goes to none; a later one is appended to the group opened
      // last.
      std::pair<int, std::string> key;
      s >> key.first >> key.second;
      (groups.empty() ? none : groups.back().keys.emplace_back()) = key;
    }
  }
  return groups;
}

TEST(TextKeyTable, EveryListedKeyHasItsIdAndGroup) {
  // The id -1 cannot come from a good list, so a missing LANG_NONE line fails the comparison
  // below.
  std::pair<int, std::string> none{-1, ""};
  const std::vector<ListedGroup> groups = ReadKeyList(none);
  CLanguage lang;

  EXPECT_EQ(none, (std::pair<int, std::string>{0, "LANG_NONE"}));
  // These two stop the test on a mismatch, since the loop uses the same index for both lists.
  ASSERT_EQ(groups.size(), 44u);
  ASSERT_EQ(lang.GetGroupCount(), 44);
  // LANG_NONE belongs to no group, so it is entered by hand and counts as one of the 1240 ids
  // checked after the loop.
  std::set<int> ids{0};
  std::set<std::string> names{"LANG_NONE"};
  for (size_t i = 0; i < groups.size(); ++i) {
    const ListedGroup& g = groups[i];
    const s_LanguageGroup& built = lang.GetGroup(static_cast<int>(i));
    EXPECT_EQ(built.firstId, g.first) << g.name;
    EXPECT_EQ(built.lastId, g.last) << g.name;
    EXPECT_EQ(built.name, g.name);
    ASSERT_FALSE(g.keys.empty()) << g.name;
    EXPECT_EQ(g.keys.front().first, g.first) << g.name;
    EXPECT_EQ(g.keys.back().first, g.last) << g.name;
    for (const auto& [id, name] : g.keys) {
      EXPECT_TRUE(ids.insert(id).second) << id;
      EXPECT_TRUE(names.insert(name).second) << name;
      EXPECT_GE(id, g.first);
      EXPECT_LE(id, g.last);
      ASSERT_NE(lang.GetKeyName(id), nullptr) << id;
      EXPECT_STREQ(lang.GetKeyName(id), name.c_str());
      // Whatever the start, a search finds the key at its own id.
      for (int start : {-7, 0, id, 700, 1284, 20000}) EXPECT_EQ(lang.FindKey(name, start), id) << name << " " << start;
    }
  }
  EXPECT_EQ(ids.size(), 1240u);
  // The ids have gaps: 0 to 1285 is 1286 numbers for 1240 keys, which leaves 46 without one.
  EXPECT_EQ(*ids.rbegin(), 1285);
  // With 44 groups the last index is 43; an index beyond it answers a group whose bounds are -1.
  EXPECT_EQ(lang.GetGroup(44).firstId, -1);
  EXPECT_EQ(lang.GetGroup(499).lastId, -1);

  // No other id carries a key, and the compiled list holds exactly these keys.
  for (int id = 0; id < CLanguage::kMaxTextIds; ++id) EXPECT_EQ(lang.GetKeyName(id) != nullptr, ids.count(id) == 1) << id;
  EXPECT_EQ(TextKeys().size(), 1240u);
  EXPECT_EQ(TextKeyGroups().size(), 44u);
}

TEST(TextKeyTable, NamedConstantsAndWellKnownIds) {
  // Checked while compiling, so a shifted constant stops the build before a test runs.
  static_assert(LANG_NONE == 0 && LANG_MENU_FILE == 1 && LANG_MENU_ERASER == 4 && LANG_MENU_HELPER == 5);
  static_assert(LANG_MNUFILE_WIZARD == 15 && LANG_RIGHTFRAME_HELP_TP == 400 && LANG_ERROR_PROJECTMODIFY == 1241);
  static_assert(LANG_ERROR_QUARNITZOLBE_NOTFOUND == 1279 && LANG_ERROR_QUARNITZOLBE_NOTSAVEIMAGE == 1280);
  static_assert(LANG_ERROR_END == 1284 && kLastTextKeyId == 1285 && kTextKeyCount == 1240 && kTextKeyGroupCount == 44);
  CLanguage lang;
  const struct { const char* name; int id; } cases[] = {
      {"LANG_NONE", 0}, {"LANG_MENU_FILE", 1}, {"LANG_MNUFILE_WIZARD", 15}, {"LANG_RIGHTFRAME_HELP_TP", 400},
      {"LANG_ERROR_PROJECTMODIFY", 1241}, {"LANG_ERROR_END", 1284}};
  for (auto c : cases) EXPECT_EQ(lang.FindKey(c.name, 0), c.id) << c.name;
  // Groups keep their catalogue order, which is not the order of their ids.
  EXPECT_EQ(lang.GetGroup(11).name, "FRAME RIGHT");
  EXPECT_EQ(lang.GetGroup(12).name, "FRAME LEFT");
  EXPECT_EQ(lang.GetGroup(13).name, "TOOLBAR MAIN");
  EXPECT_EQ(lang.GetGroup(13).firstId, 115);
}

}  // namespace
