/*
 * Compares the text CFormat_H saves with the expected C array, character for character, and checks
 * that loading one fails and leaves the surface pointer null.
 */
#include <gtest/gtest.h>

#include "formats/c_array.h"
#include "formats/fixtures.h"
#include "support/temp_folder.h"

using namespace fixtures;

namespace {
std::string Export(int w, int h, uint32_t (*f)(int, int)) {
  tvx::test::TempFolder dir;
  auto s = Surface(w, h, f);
  CSurfaceData* p = s.get();
  CFormat_H h_;
  const std::string path = dir.Path() + "a.h";
  EXPECT_EQ(h_.Save(p, path.c_str()), FMT_OK);
  const Bytes b = ReadFile(path);
  return std::string(b.begin(), b.end());
}
}  // namespace

TEST(CArray, ExactText) {
  EXPECT_EQ(Export(2, 1, [](int x, int) -> uint32_t { return x == 0 ? 0x00FFFFFF : 0xFF000000; }),
            "array[] = { \n255,0, }; \n");
  // 5 x 4 gives exactly 20 values, so the line break comes after the last one and the closing
  // brace starts a new line.
  EXPECT_EQ(Export(5, 4, [](int, int) -> uint32_t { return 0; }),
            "array[] = { \n0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\n }; \n");
  // Red, green and blue by the grey formula; the count of 20 runs on across rows.
  const uint32_t colours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  // Static, so that the lambda can use it without a capture: Export takes a plain function
  // pointer, which a capturing lambda cannot become.
  static const uint32_t* c = colours;
  std::string text = Export(3, 7, [](int x, int) -> uint32_t { return c[x]; });
  EXPECT_EQ(text.substr(0, 25), "array[] = { \n76,149,28,76");
  EXPECT_EQ(text.substr(text.size() - 14), ",149,\n28, }; \n");
}

TEST(CArray, LoadAlwaysFails) {
  CFormat_H h;
  CSurfaceData* s = nullptr;
  EXPECT_EQ(h.Load(s, "x.h"), FMT_FAILED);
  EXPECT_EQ(s, nullptr);
}
