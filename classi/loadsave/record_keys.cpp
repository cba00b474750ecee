/*
 * Translates between the program's numeric ids and the bracketed texts that open records, and
 * composes the text of numeric records. A constant table holds the pairs and is checked while
 * compiling; Init copies it into the object's fixed array, which the lookups scan from the front.
 * Writing goes from id to text through GetKeyText, and FormatRecord appends the converted numbers;
 * reading goes from text to id through FindKey. Until Init has run the array counts no entries, so
 * lookups find nothing and FormatRecord gives an empty text.
 */
#include "classi/loadsave/record_keys.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// One constant pair of the table. The text is a view of a literal, so its size is known at compile
// time and can be checked there.
struct KeyDef {
  std::string_view text;
  int32_t id;
};

// Registration order. Readers try the entries in this order; since every text ends with its only
// "]", a key matches only a record that starts with exactly that key.
constexpr KeyDef kKeyTable[] = {
    {"[PROJECT THUMB]", 1},
    {"[PROJECT DIM]", 10},
    {"[PROJECT ABBONDANCE]", 20},
    {"[PROJECT DPI]", 30},
    {"[PROJECT MISUREUNIT]", 50},
    {"[PROJECT PAPER]", 60},
    {"[PROJECT PAPER RAW]", 61},
    {"[PROJECT PAPER RATIO]", 62},
    {"[PROJECT PAPER OPACITY]", 63},
    {"[PROJECT HELPER COLOR]", 70},
    {"[PROJECT HELPER OPACITY]", 71},
    {"[PROJECT HELPER START]", 72},
    {"[LAYER]", 100},
    {"[LAYER NAME]", 101},
    {"[LAYER DPI]", 102},
    {"[LAYER POSITION]", 103},
    {"[LAYER OPACITY]", 104},
    {"[LAYER SIZE]", 105},
    {"[LAYER ROTATE CENTER]", 106},
    {"[LAYER ROTATE ANGLE]", 107},
    {"[LAYER VISIBLE]", 108},
    {"[LAYER LOCK]", 109},
    {"[LAYER COMPOSITE]", 110},
    {"[LAYER RESERVED]", 111},
    {"[LAYER IMAGE RAW]", 112},
    {"[LAYER IMAGE PNG]", 113},
    {"[LAYER IMAGE JPG]", 114},
    {"[LAYER END]", 115},
    {"[SURFACE NAME]", 200},
    {"[SURFACE DPI]", 201},
    {"[SURFACE POSITION]", 202},
    {"[SURFACE OPACITY]", 203},
    {"[SURFACE SIZE]", 204},
    {"[SURFACE ROTATE CENTER]", 205},
    {"[SURFACE ROTATE ANGLE]", 206},
    {"[SURFACE VISIBLE]", 207},
    {"[SURFACE LOCK]", 208},
    {"[SURFACE COMPOSITE]", 209},
    {"[SURFACE RESERVED]", 210},
    {"[SURFACE IMAGE RAW]", 211},
    {"[SURFACE IMAGE PNG]", 212},
    {"[SURFACE IMAGE JPG]", 213},
    {"[SURFACE END]", 214},
    {"[ERASER]", 250},
    {"[ERASER END]", 251},
    {"[HELPER]", 300},
    {"[HELPER END]", 301},
    {"[TRANSFORM]", 400},
    {"[TRANSFORM POINTS]", 401},
    {"[TRANSFORM FLIP]", 402},
    {"[TRANSFORM MIRROR]", 403},
    {"[TRANSFORM UV]", 404},
    {"[TRANSFORM END]", 405},
    {"[LAYER TEXT]", 1000},
    {"[LAYER TEXT STRING]", 1001},
    {"[LAYER TEXT COLOR]", 1002},
    {"[LAYER TEXT BGCOLOR]", 1003},
    {"[LAYER TEXT BGOPACITY]", 1004},
    {"[LAYER TEXT LIMIT]", 1005},
    {"[LAYER TEXT ALIGN]", 1006},
    {"[LAYER TEXT BOLD]", 1007},
    {"[LAYER TEXT ITALIC]", 1008},
    {"[LAYER TEXT UNDERLINE]", 1009},
    {"[LAYER TEXT STRIKEOUT]", 1010},
    {"[LAYER TEXT FONT NAME]", 1050},
    {"[LAYER TEXT FONT HEIGHT]", 1051},
    {"[LAYER TEXT FONT PITCH]", 1052},
    {"[LAYER TEXT FONT PIXELPERINCH]", 1053},
    {"[LAYER TEXT FONT SIZE]", 1054},
    {"[LAYER TEXT FONT STYLE]", 1055},
    {"[LAYER TEXT FONT END]", 1056},
    {"[LAYER TEXT END]", 1057},
    {"[LAYER PROPDIVINE]", 1100},
    {"[LAYER PROPDIVINE COMMAND]", 1101},
    {"[LAYER PROPDIVINE COLOR]", 1102},
    {"[LAYER PROPDIVINE RECT]", 1103},
    {"[LAYER PROPDIVINE DIM]", 1104},
    {"[LAYER PROPDIVINE END]", 1105},
    {"[GUIDES]", 9000},
    {"[GUIDES NUMBER]", 9001},
    {"[GUIDES POSPIXEL]", 9002},
    {"[GUIDES POSITION]", 9003},
    {"[GUIDES UNIT]", 9004},
    {"[GUIDES HORIZ]", 9005},
    {"[GUIDES ALIGN]", 9006},
    {"[GUIDES COLOR]", 9007},
    {"[GUIDES END]", 9008},
    {"[FILTERLAB]", 10000},
    {"[FILTERLAB NAME]", 10001},
    {"[FILTERLAB AUTHOR]", 10002},
    {"[FILTERLAB NOTE]", 10003},
    {"[FILTERLAB THUMB]", 10004},
    {"[FILTERLAB COMMANDFILTER]", 10005},
    {"[FILTERLAB COMMANDFILTER FILTER]", 10006},
    {"[FILTERLAB COMMANDFILTER POSITION]", 10007},
    {"[FILTERLAB COMMANDFILTER SIZE]", 10008},
    {"[FILTERLAB COMMANDFILTER ORIGINAL]", 10009},
    {"[FILTERLAB COMMANDFILTER OPACITY]", 10010},
    {"[FILTERLAB COMMANDFILTER FILTERS REG]", 10011},
    {"[FILTERLAB COMMANDFILTER FILTERS CHANNEL]", 10012},
    {"[FILTERLAB COMMANDFILTER FILTERS COLORS]", 10013},
    {"[FILTERLAB COMMANDFILTER FILTERS CURVES]", 10014},
    {"[FILTERLAB COMMANDMASK]", 10015},
    {"[FILTERLAB COMMANDMASK COMBINATION]", 10016},
    {"[FILTERLAB COMMANDMASK COLOR]", 10017},
    {"[FILTERLAB COMMANDMASK OPACITY]", 10018},
    {"[FILTERLAB COMMANDMASK INVERSE]", 10019},
    {"[FILTERLAB COMMANDCOMPOSITE]", 10020},
    {"[FILTERLAB COMMANDCOMPOSITE COMPOSITE]", 10021},
    {"[FILTERLAB COMMANDCOMPOSITE OPACITY]", 10022},
    {"[FILTERLAB COMMAND END]", 10023},
    {"[FILTERLAB END]", 10024},
    {"[PHOTOALBUM]", 20000},
    {"[PHOTOALBUM END]", 20224},
    {"[PHOTOALBUM PROJECT BEGIN]", 20001},
    {"[PHOTOALBUM PROJECT UNIT]", 20002},
    {"[PHOTOALBUM PROJECT WIDTH]", 20003},
    {"[PHOTOALBUM PROJECT HEIGHT]", 20004},
    {"[PHOTOALBUM PROJECT ABBONDANCE]", 20005},
    {"[PHOTOALBUM PROJECT SAFETY]", 20006},
    {"[PHOTOALBUM PROJECT GUM]", 20007},
    {"[PHOTOALBUM PROJECT DPI]", 20008},
    {"[PHOTOALBUM PROJECT NUMBERPAGES]", 20009},
    {"[PHOTOALBUM PROJECT END]", 20010},
    {"[PHOTOALBUM COVERPROJECT BEGIN]", 20050},
    {"[PHOTOALBUM COVERPROJECT UNIT]", 20051},
    {"[PHOTOALBUM COVERPROJECT WIDTH]", 20052},
    {"[PHOTOALBUM COVERPROJECT HEIGHT]", 20053},
    {"[PHOTOALBUM COVERPROJECT EDGEWIDTH]", 20054},
    {"[PHOTOALBUM COVERPROJECT EDGEHEIGHT]", 20055},
    {"[PHOTOALBUM COVERPROJECT SPINE]", 20056},
    {"[PHOTOALBUM COVERPROJECT FOLDWIDTH]", 20057},
    {"[PHOTOALBUM COVERPROJECT FOLDHEIGHT]", 20058},
    {"[PHOTOALBUM COVERPROJECT END]", 20059},
    {"[PHOTOALBUM PAGES BEGIN]", 20100},
    {"[PHOTOALBUM PAGE BEGIN]", 20101},
    {"[PHOTOALBUM PAGE DELETED]", 20102},
    {"[PHOTOALBUM PAGE NAME]", 20103},
    {"[PHOTOALBUM PAGE ISCOVER]", 20104},
    {"[PHOTOALBUM PAGE OBJECTS BEGIN]", 20105},
    {"[PHOTOALBUM PAGE OBJECTS END]", 20106},
    {"[PHOTOALBUM PAGE END]", 20107},
    {"[PHOTOALBUM PAGES END]", 20108},
    {"[PHOTOALBUM OBJECTS BEGIN]", 20150},
    {"[PHOTOALBUM OBJECTS BACKGROUND]", 20151},
    {"[PHOTOALBUM OBJECTS VISIBLE]", 20152},
    {"[PHOTOALBUM OBJECTS DELETED]", 20153},
    {"[PHOTOALBUM OBJECTS NAME]", 20154},
    {"[PHOTOALBUM OBJECTS ID]", 20155},
    {"[PHOTOALBUM OBJECTS TYPE]", 20156},
    {"[PHOTOALBUM OBJECTS COLOR]", 20157},
    {"[PHOTOALBUM OBJECTS FILTER]", 20158},
    {"[PHOTOALBUM OBJECTS CONTAINERS BEGIN]", 20159},
    {"[PHOTOALBUM OBJECTS CONTAINERS END]", 20160},
    {"[PHOTOALBUM OBJECTS END]", 20161},
    {"[PHOTOALBUM CONTAINER BEGIN]", 20200},
    {"[PHOTOALBUM CONTAINER TYPE]", 20201},
    {"[PHOTOALBUM CONTAINER ID]", 20202},
    {"[PHOTOALBUM CONTAINER PARENTID]", 20203},
    {"[PHOTOALBUM CONTAINER COUNTID]", 20204},
    {"[PHOTOALBUM CONTAINER CENTER]", 20205},
    {"[PHOTOALBUM CONTAINER DIMENSION]", 20206},
    {"[PHOTOALBUM CONTAINER ANGLE]", 20207},
    {"[PHOTOALBUM CONTAINER SIZE]", 20208},
    {"[PHOTOALBUM CONTAINER POINTS]", 20209},
    {"[PHOTOALBUM CONTAINER UVS]", 20210},
    {"[PHOTOALBUM CONTAINER COLOR]", 20211},
    {"[PHOTOALBUM CONTAINER OPACITY]", 20212},
    {"[PHOTOALBUM CONTAINER LINK]", 20213},
    {"[PHOTOALBUM CONTAINER LINKED]", 20214},
    {"[PHOTOALBUM CONTAINER LINKNEW]", 20215},
    {"[PHOTOALBUM CONTAINER TIMEFILE]", 20216},
    {"[PHOTOALBUM CONTAINER FILTER]", 20217},
    {"[PHOTOALBUM CONTAINER FILTERGPUREG]", 20218},
    {"[PHOTOALBUM CONTAINER FILTERGPUCHANNEL]", 20219},
    {"[PHOTOALBUM CONTAINER FILTERGPUCOLOR]", 20220},
    {"[PHOTOALBUM CONTAINER FILTERGPUPOSITION]", 20221},
    {"[PHOTOALBUM CONTAINER INVERT]", 20222},
    {"[PHOTOALBUM CONTAINER END]", 20223},
    {"[END]", 99999},
};

// Evaluated by the compiler alone, so comparing each entry with all later ones costs nothing at
// run time. A new key that breaks a rule stops the build instead of producing files that read back
// wrongly.
constexpr bool KeyTableIsSound() {
  constexpr size_t n = std::size(kKeyTable);
  for (size_t i = 0; i < n; ++i) {
    const std::string_view t = kKeyTable[i].text;
    // The shortest key is a pair of brackets around one character. The upper limit leaves room for
    // the closing NUL in the 64-byte text of a registry entry.
    if (t.size() < 3 || t.size() > CLoadSaveProject::kMaxKeyLength) return false;
    // A "]" inside a key could make one key the beginning of another. With it only at the end,
    // "[LAYER]" and "[LAYER NAME]" already differ at their seventh character.
    if (t.front() != '[' || t.back() != ']' || t.find(']') != t.size() - 1) return false;
    for (size_t j = i + 1; j < n; ++j)
      if (kKeyTable[j].id == kKeyTable[i].id || kKeyTable[j].text == t) return false;
  }
  return true;
}
// Adding or removing a key means changing kKeyCount too. The count must also stay within kSlots,
// because Init fills the array without checking its bound.
static_assert(std::size(kKeyTable) == CLoadSaveProject::kKeyCount);
static_assert(KeyTableIsSound(), "key texts must be unique, bracketed, at most 60 characters; ids unique");
// Keeps the closing key last in the table; new entries belong in front of it.
static_assert(kKeyTable[std::size(kKeyTable) - 1].id == CLoadSaveProject::kKeyEnd);

// Appends `value` as printf would with "%<width>d" or "%<width>.<precision>f", in the C locale.
bool AppendNumber(std::string& out, const s_RecordValue& value, char conversion, int width, int precision,
                  bool leftAlign) {
  // The largest double has 309 digits before the point, so with a sign, the point and six decimals
  // it takes 317 characters. A precision that would overflow the buffer makes to_chars report an
  // error, and the number is refused below.
  char buf[400];
  std::to_chars_result r{};
  if (conversion == 'd') {
    // The value's type must agree with the conversion; an integer is never turned into a real or
    // the reverse. A precision on "d" is refused because to_chars does not add the leading zeros
    // printf would.
    if (value.isReal || precision >= 0) return false;
    r = std::to_chars(buf, buf + sizeof buf, value.integer);
  } else {
    if (!value.isReal) return false;
    const double v = value.real;
    // Values that are not finite are spelled out here, so their text does not depend on the
    // library. The precision has no effect on them, but the width still applies.
    if (std::isnan(v)) {
      r.ptr = std::signbit(v) ? std::copy_n("-nan", 4, buf) : std::copy_n("nan", 3, buf);
      r.ec = std::errc();
    } else if (std::isinf(v)) {
      r.ptr = v < 0 ? std::copy_n("-inf", 4, buf) : std::copy_n("inf", 3, buf);
      r.ec = std::errc();
    } else {
      // Six decimals stand in for a missing precision, as in printf: 2.5 under "%f" becomes
      // "2.500000".
      r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision < 0 ? 6 : precision);
    }
  }
  if (r.ec != std::errc()) return false;
  const size_t len = static_cast<size_t>(r.ptr - buf);
  // The width is a minimum and never cuts a number: 42 in width 6 gets four blanks, while 1234567
  // in width 6 gets none. The comparison comes before the subtraction because the sizes are
  // unsigned.
  const size_t pad = width > 0 && static_cast<size_t>(width) > len ? static_cast<size_t>(width) - len : 0;
  if (!leftAlign) out.append(pad, ' ');
  out.append(buf, len);
  if (leftAlign) out.append(pad, ' ');
  return true;
}

}  // namespace

// Starts again from zero, so a second call rebuilds the same entries rather than appending them
// twice.
void CLoadSaveProject::Init() {
  count_ = 0;
  for (const KeyDef& k : kKeyTable) {
    s_LoadSaveKey& e = keys_[count_++];
    std::memset(e.text, 0, sizeof e.text);
    std::memcpy(e.text, k.text.data(), k.text.size());
    e.id = k.id;
  }
  // strlen depends on the zero fill above for its terminator. The cast to one byte loses nothing,
  // as no key is longer than 60 characters.
  for (uint32_t i = 0; i < count_; ++i) keys_[i].length = static_cast<uint8_t>(std::strlen(keys_[i].text));
}

const char* CLoadSaveProject::GetKeyText(int32_t id) const {
  for (uint32_t i = 0; i < count_; ++i)
    if (keys_[i].id == id) return keys_[i].text;
  // Ids are not array positions and have gaps, hence the scan; an id missing from the table ends
  // here.
  return nullptr;
}

// The record needs no terminating NUL, since `length` bounds every comparison. A first byte other
// than "[" is rejected without a scan, and without a match `keyLength` keeps its old value.
int32_t CLoadSaveProject::FindKey(const char* record, size_t length, size_t* keyLength) const {
  if (!record || length == 0 || record[0] != '[') return -1;
  for (uint32_t i = 0; i < count_; ++i) {
    const s_LoadSaveKey& k = keys_[i];
    // The length test must stay in front of memcmp, which would otherwise read past a short
    // record. For "[LAYER NAME]" the entry "[LAYER]" fails on its last character, and the later
    // entry matches with length 12.
    if (k.length <= length && std::memcmp(record, k.text, k.length) == 0) {
      if (keyLength) *keyLength = k.length;
      return k.id;
    }
  }
  return -1;
}

// Walks the format once, copying plain characters and using up one value per conversion. Id 10
// with " %d %d " and the values 800 and 600 gives "[PROJECT DIM] 800 600 ". Any mismatch discards
// the text built so far, so a caller sees either a full record or an empty string.
std::string CLoadSaveProject::FormatRecord(int32_t id, const char* format,
                                           std::initializer_list<s_RecordValue> values) const {
  const char* key = GetKeyText(id);
  if (!key) return {};
  std::string out = key;
  // Without a format no value has a place to go, so values passed along with a null one count as a
  // mismatch.
  if (!format) return values.size() == 0 ? out : std::string();
  const s_RecordValue* next = values.begin();
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    // If the format ends in a lone "%", this lands on its NUL. The conversion check below then
    // returns before the loop could step past the end.
    ++p;
    if (*p == '%') {
      out += '%';
      continue;
    }
    const bool leftAlign = *p == '-';
    if (leftAlign) ++p;
    // A precision of -1 means none was given, which differs from ".0". The limits in the digit
    // loops keep both numbers far from int overflow; digits left over fail the conversion check.
    int width = 0, precision = -1;
    while (*p >= '0' && *p <= '9' && width < 1000) width = width * 10 + (*p++ - '0');
    if (*p == '.') {
      ++p;
      // A point without digits means zero decimals, as in printf.
      precision = 0;
      while (*p >= '0' && *p <= '9' && precision < 100) precision = precision * 10 + (*p++ - '0');
    }
    // Testing for a remaining value here is what makes the dereference of `next` in the following
    // step valid.
    if ((*p != 'd' && *p != 'f') || next == values.end()) return {};
    if (!AppendNumber(out, *next++, *p, width, precision, leftAlign)) return {};
  }
  // Values left over mean that format and call disagree, so the finished text is dropped as well.
  return next == values.end() ? out : std::string();
}

// The base constructor leaves the registry empty; filling it here lets the object look up keys as
// soon as it is built. The owner is only stored and may be null.
CTavrixPhotoOzmLoadSaveProject::CTavrixPhotoOzmLoadSaveProject(CTavrixOzm* owner) : owner_(owner) { Init(); }
