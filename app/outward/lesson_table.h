// The learning centre's lessons by category: title text id, folder under learning/<language>/,
// number of pages, and whether the badge shows beside the title. The window and the page writer
// both read it. Lesson "022" belongs to two categories and shares its pages.
#pragma once

#include <cstdint>

namespace tvx::learning {

struct s_LessonRow {
  int32_t category;
  int32_t title;
  const char* folder;
  int32_t steps;
  int32_t marked;
};

inline constexpr s_LessonRow kLessons[] = {
    {0, 802, "025", 1, 0},  {0, 803, "026", 1, 0},  {0, 804, "027", 1, 0},  {0, 805, "028", 1, 0},
    {0, 806, "029", 1, 0},  {0, 807, "030", 1, 0},
    {1, 781, "004", 6, 0},  {1, 780, "003", 4, 0},  {1, 818, "041", 2, 0},  {1, 819, "042", 2, 0},
    {2, 778, "001", 4, 0},  {2, 779, "002", 4, 0},  {2, 782, "005", 5, 0},  {2, 786, "009", 5, 0},
    {2, 787, "010", 3, 0},  {2, 788, "011", 3, 0},  {2, 789, "012", 3, 0},  {2, 790, "013", 3, 1},
    {2, 791, "014", 3, 1},  {2, 817, "040", 10, 1},
    {3, 783, "006", 5, 0},  {3, 792, "015", 3, 0},  {3, 795, "018", 3, 0},  {3, 796, "019", 3, 0},
    {3, 823, "046", 3, 0},
    {4, 793, "016", 3, 0},  {4, 794, "017", 3, 0},  {4, 797, "020", 4, 0},  {4, 808, "031", 4, 0},
    {4, 810, "033", 3, 0},  {4, 811, "034", 4, 0},  {4, 812, "035", 4, 0},  {4, 815, "038", 4, 1},
    {4, 816, "039", 2, 1},  {4, 824, "047", 3, 0},
    {5, 798, "021", 4, 0},  {5, 799, "022", 13, 0}, {5, 800, "023", 3, 0},  {5, 809, "032", 3, 0},
    {5, 813, "036", 5, 1},  {5, 814, "037", 5, 1},
    {6, 784, "007", 7, 0},  {6, 801, "024", 4, 0},
    {7, 785, "008", 5, 0},  {7, 799, "022", 13, 0},
    {8, 820, "043", 3, 0},  {8, 821, "044", 3, 0},  {8, 822, "045", 3, 0},
    {9, 825, "048", 9, 0},
};

// The category captions are the texts 768 + category.
inline constexpr int32_t kCategoryTextBase = 768;

}  // namespace tvx::learning
