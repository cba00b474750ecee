/*
 * Feeds byte strings to the record reader and checks each step of its use: ReadRecord takes the
 * next NUL-terminated record, MatchKey or MatchKeyText consumes its key, and the number and text
 * calls work through what is left. That order matters, because the calls share one position in the
 * current record. Image payloads lie in the stream between records and have to be read or skipped
 * by length before the next ReadRecord.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>
#include <vector>

#include "loadsave/loadsave_support.h"

using tvx::test::RecordStream;
using namespace std::string_literals;
using tvx::test::Keys;

TEST(RecordReader, KeyMatching) {
  // The third column is what is left after matching: a known key is removed and the spaces behind
  // it stay, while an unknown key leaves the record whole.
  const struct { const char* record; int32_t id; const char* rest; } cases[] = {
      {"[LAYER NAME]   My  name ", 101, "   My  name "},
      {"[LAYER]", 100, ""},
      {"[LAYER END]", 115, ""},          // not taken for "[LAYER]"
      {"[LAYER NAMES] x", -1, "[LAYER NAMES] x"},
      {"[layer]", -1, "[layer]"},        // case matters
      {"[NO SUCH KEY] 1 ", -1, "[NO SUCH KEY] 1 "},
      {"[END]", 99999, ""},
      {"[PHOTOALBUM END]", 20224, ""},
  };
  for (const auto& c : cases) {
    RecordStream s(std::string(c.record) + '\0', &Keys());
    ASSERT_GT(s.reader.ReadRecord(), 0u) << c.record;
    EXPECT_EQ(s.reader.MatchKey(), c.id) << c.record;
    EXPECT_EQ(s.reader.Rest(), c.rest) << c.record;
  }
}

TEST(RecordReader, ARecordStartsAtTheFirstBracketAfterTheLastNul) {
  // Stray bytes (and empty records) in front of a record are dropped; a bracket inside a text value
  // is text; the record before is kept for diagnostics.
  RecordStream s("\x01junk\0\0 [PROJECT DPI] 300 \0[LAYER NAME] a[b] [LAYER DPI] c\0[LAYER DPI] 72 \0noise"s, &Keys());
  CRecordReader& r = s.reader;
  // The length runs from the bracket to the last space, 13 bytes of key and 5 of " 300 ", without
  // the NUL.
  ASSERT_EQ(r.ReadRecord(), 18u);
  EXPECT_EQ(r.MatchKey(), 30);
  EXPECT_EQ(r.ReadInt(), 300);
  ASSERT_GT(r.ReadRecord(), 0u);
  // Previous gives the record read before the current one, still whole, although its key and
  // number have been consumed.
  EXPECT_EQ(r.Previous(), "[PROJECT DPI] 300 ");
  EXPECT_EQ(r.MatchKey(), 101);
  EXPECT_EQ(r.TrimLeadingSpaces(), "a[b] [LAYER DPI] c");
  ASSERT_GT(r.ReadRecord(), 0u);
  EXPECT_EQ(r.MatchKey(), 102);
  EXPECT_EQ(r.ReadInt(), 72);
  EXPECT_EQ(r.ReadRecord(), 0u);  // "noise" holds no record
  EXPECT_EQ(r.ReadRecord(), 0u);
}

TEST(RecordReader, KeysOutsideTheRegistryAtTheOptionsLimit) {
  // The options file: its own keys, records of at most 4096 bytes, a bracket in a folder is text.
  RecordStream s("[WINDOW BANNERRAVN] 0 \0[BROWSER WORK DIR] /photos/[2024] \0"s + "[VERSION] " + std::string(5000, 'v'),
                 nullptr, 4096);
  CRecordReader& r = s.reader;
  ASSERT_GT(r.ReadRecord(), 0u);
  // Without a registry no key has an id, but the failed match consumes nothing, so MatchKeyText
  // can still try its own texts.
  EXPECT_EQ(r.MatchKey(), -1);
  // The whole bracketed key is compared, so a shorter key that begins the same way does not match
  // and leaves the record as it was.
  EXPECT_FALSE(r.MatchKeyText("[WINDOW BANNER]"));
  EXPECT_TRUE(r.MatchKeyText("[WINDOW BANNERRAVN]"));
  EXPECT_EQ(r.ReadInt(), 0);
  ASSERT_GT(r.ReadRecord(), 0u);
  EXPECT_TRUE(r.MatchKeyText("[BROWSER WORK DIR]"));
  EXPECT_EQ(r.TrimLeadingSpaces(), "/photos/[2024] ");
  // The last record has 10 + 5000 bytes and is cut to the limit given to the constructor.
  EXPECT_EQ(r.ReadRecord(), 4096u);
}

TEST(RecordReader, ALastRecordWithoutItsNulIsStillRead) {
  RecordStream s("[END]"s, &Keys());
  ASSERT_EQ(s.reader.ReadRecord(), 5u);
  EXPECT_EQ(s.reader.MatchKey(), 99999);
  EXPECT_EQ(s.reader.ReadRecord(), 0u);
}

TEST(RecordReader, ALongRecordIsCutAtTheLimitAndItsTailIsNoRecord) {
  // 8192 bytes are kept; the tail, which hides a key, is dropped up to the record's NUL. A two-byte
  // character across the limit is dropped whole.
  std::string name = "[LAYER NAME] " + std::string(8192 - 13 - 1, 'x') + "\xC3\xA9" + "[LAYER DPI] 5 ";
  RecordStream s(name + '\0' + "[END]" + '\0', &Keys());
  // Key and space take 13 bytes and the x run 8178, together 8191. The first byte of the two-byte
  // character would be number 8192, so both its bytes go.
  ASSERT_EQ(s.reader.ReadRecord(), 8191u);
  EXPECT_EQ(s.reader.MatchKey(), 101);
  EXPECT_EQ(s.reader.TrimLeadingSpaces(), std::string(8192 - 13 - 1, 'x'));
  // The next record is the end record, so the "[LAYER DPI] 5 " in the dropped tail was not taken
  // for one.
  ASSERT_EQ(s.reader.ReadRecord(), 5u);
  EXPECT_EQ(s.reader.MatchKey(), 99999);
}

TEST(RecordReader, Integers) {
  // A read skips to the first digit or sign, takes the run of digits and signs, and leaves what
  // follows. In the first row the third read finds no number, gives 0 and uses up the last space.
  // Values beyond 32 bits stop at the nearest limit and do not wrap.
  const struct { const char* text; std::vector<int32_t> values; const char* rest; } cases[] = {
      {" 12 34 ", {12, 34, 0}, ""},
      {" -5 ", {-5}, " "},
      {"--5", {0}, ""},        // atol stops at the second sign
      {"5-3 x", {5, 0}, ""},   // the run "5-3" is used up by its first read
      {"abc", {0}, ""},        // no digits: 0, nothing left
      {"x12y", {12}, "y"},
      {"99999999999", {INT32_MAX}, ""},
      {"-99999999999999999999999", {INT32_MIN}, ""},
      {"-2147483648 2147483647", {INT32_MIN, INT32_MAX}, ""},
  };
  for (const auto& c : cases) {
    RecordStream s(std::string("[LAYER DPI]") + c.text + '\0', &Keys());
    ASSERT_GT(s.reader.ReadRecord(), 0u);
    ASSERT_EQ(s.reader.MatchKey(), 102);
    for (int32_t v : c.values) EXPECT_EQ(s.reader.ReadInt(), v) << c.text;
    EXPECT_EQ(s.reader.Rest(), c.rest) << c.text;
  }
}

TEST(RecordReader, Reals) {
  // 400 digits exceed the largest double, about 1.8e308, so the result is held at DBL_MAX and does
  // not become infinite. A 1 behind 400 decimal zeros is too small for a double and gives 0.
  const std::string nines(400, '9');
  const struct { std::string text; std::vector<double> values; } cases[] = {
      {" 1.50000000 -2.25000000 ", {1.5, -2.25, 0.0}},
      {" 1.2.3 ", {1.2}},
      {" -.5 ", {-0.5}},
      {" . ", {0.0}},
      {" 1e5 ", {1.0, 5.0}},    // no exponents: the letter ends the run
      {" " + nines + " ", {DBL_MAX}},
      {" -" + nines + ".5 ", {-DBL_MAX}},
      {" 0." + std::string(400, '0') + "1 ", {0.0}},
  };
  for (const auto& c : cases) {
    RecordStream s("[LAYER SIZE]" + c.text + '\0', &Keys());
    ASSERT_GT(s.reader.ReadRecord(), 0u);
    ASSERT_EQ(s.reader.MatchKey(), 105);
    for (double v : c.values) EXPECT_EQ(s.reader.ReadDouble(), v) << c.text.substr(0, 20);
  }
}

TEST(RecordReader, PayloadLengthsAreCheckedAgainstTheStream) {
  RecordStream s("[LAYER IMAGE RAW] 2 1 8 \0ABCDEFGH[END]\0"s, &Keys());
  CRecordReader& r = s.reader;
  ASSERT_GT(r.ReadRecord(), 0u);
  ASSERT_EQ(r.MatchKey(), 112);
  const int32_t w = r.ReadInt(), h = r.ReadInt(), n = r.ReadInt();
  EXPECT_TRUE(CRecordReader::IsRawPayloadSound(w, h, 4, n));
  // 8 payload bytes and 6 for the end record with its NUL.
  EXPECT_EQ(r.BytesLeft(), 14);
  std::vector<uint8_t> payload;
  // A refused length must not move the stream: 15 is one byte more than is left, and the good read
  // below still starts at A.
  EXPECT_FALSE(r.SkipPayload(-1));
  EXPECT_FALSE(r.SkipPayload(15));
  EXPECT_FALSE(r.ReadPayload(payload, int64_t(1) << 40));  // refused before any allocation
  EXPECT_TRUE(payload.empty());
  ASSERT_TRUE(r.ReadPayload(payload, n));
  EXPECT_EQ(std::string(payload.begin(), payload.end()), "ABCDEFGH");
  ASSERT_GT(r.ReadRecord(), 0u);
  EXPECT_EQ(r.MatchKey(), 99999);
}

TEST(RecordReader, RawPayloadSoundness) {
  // The count alone is not enough: 5 x -1 x 4 is indeed -20 and is refused. 65535 x 4097 is
  // 268496895 pixels and fails with a matching count, while 16384 x 16384, or 268435456, passes.
  const struct { int64_t w, h; int bpp; int64_t n; bool sound; } cases[] = {
      {2, 1, 4, 8, true},   {3, 2, 1, 6, true},     {0, 5, 4, 0, false},        {5, -1, 4, -20, false},
      {2, 1, 4, 7, false},  {2, 1, 4, 9, false},    {65536, 1, 1, 65536, false}, {65535, 4097, 1, 65535 * 4097, false},
      {16384, 16384, 4, int64_t(16384) * 16384 * 4, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CRecordReader::IsRawPayloadSound(c.w, c.h, c.bpp, c.n), c.sound) << c.w << "x" << c.h << "x" << c.bpp;
}
