// Filter-lab script files: the bytes written, what reads back, the reader's rules for values and
// damaged files, the lab's save and load commands, and the seeds of the script fuzz target.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/engine_fixtures.h"
#include "engine/filter_lab.h"
#include "engine/filter_lab_script.h"
#include "filters/filtri.h"
#include "loadsave/loadsave_support.h"
#include "support/recording_ui.h"

namespace tvx::test {
namespace {

using namespace std::string_literals;

// These commands answer through a pointer to an int32 cell holding 1 for success and 0 for
// failure. A save without an open image gives a null pointer and no cell, so the tests keep the
// two kinds of failure apart.
constexpr int32_t kSave = 219, kLoad = 220, kLoadPreview = 221;

// The 8192-byte header of a script, built from its layout.
std::string Header() {
  // Starts as zeros, so the bytes not set below are expected to be zero in the file as well. Each
  // replacement is as long as the range it covers (15 bytes from 1, 19 bytes from 19), which keeps
  // the size at 8192.
  std::string h(8192, '\0');
  h[0] = char(0x89);
  h.replace(1, 15, "[TVXPHTOZM0300]");
  h[16] = 3;
  h.replace(19, 19, "FILTERLABSCRIPT0100");
  return h;
}

// Records as a file holds them: each text followed by its NUL.
std::string Records(std::initializer_list<std::string> records) {
  std::string s;
  // The NUL is added as a single char. A string literal holding "\0" would count as empty here and
  // add nothing.
  for (const std::string& r : records) s += r + '\0';
  return s;
}

class FilterLabScriptTest : public EngineTest {
 protected:
  // Plain joining: the folder's path has to end in a separator already.
  std::string Path(const std::string& name) { return folder.Path() + name; }

  // Writes the bytes and loads them into `script`.
  int32_t LoadBytes(const std::string& bytes, s_TavrixOptions_FilterLab& script) {
    WriteFile(Path("in.script"), bytes);
    // Each call overwrites the same file and uses a new loader, so no reader state carries over
    // from one case to the next.
    return CLoadFilterLab(Keys(), engine.get()).Load(Path("in.script").c_str(), &script, 0);
  }

  // A script of one filter, one colour, one mask and one composite command.
  static void Fill(s_TavrixOptions_FilterLab& s, FilterId id) {
    std::strcpy(s.name, "Warm [v2]");
    std::strcpy(s.author, "Me");
    std::strcpy(s.note, "soft light");
    // The cast is valid only because the command was made with the matching type constant; the
    // same holds for the mask and composite commands below.
    auto* f = static_cast<cFilterLabCommandFilter*>(NewFilterLabCommand(kFilterLabFilter));
    f->filter = id;
    f->x = 1, f->y = 2, f->w = 3, f->h = 4;
    f->original = 1;
    f->opacity = 90;
    for (int i = 0; i < 8; ++i) f->values.Value[i] = i;
    f->values.Value[7] = -7;
    f->values.ValueF[0] = 2.5f;  // not stored
    f->values.ChannelMask = 7;
    // The structure holds B, G, R, A but the file lists R, G, B, A, so this colour is written as
    // "1 10 20 30 40".
    f->values.Color[1] = s_FilterColor{30, 20, 10, 40};  // B, G, R, A
    s.chain->Add(f);
    // The colour command has no record in the file. It is here to show that the writer skips it,
    // which is why four commands go in and three come back.
    s.chain->Add(NewFilterLabCommand(kFilterLabColor));
    auto* m = static_cast<cFilterLabCommandMask*>(NewFilterLabCommand(kFilterLabMask));
    m->combination = 3;
    m->color[0] = 1, m->color[1] = 2, m->color[2] = 3, m->color[3] = 4;
    m->opacity = 55;
    m->inverse = 1;
    s.chain->Add(m);
    auto* k = static_cast<cFilterLabCommandComposite*>(NewFilterLabCommand(kFilterLabComposite));
    // The opacity is left at its default, which the file shows as 100.
    k->mode = -1;
    s.chain->Add(k);
  }
};

// Colour slots 0 and 2 show the default of four 255s, since the script sets slot 1 only. The mask
// colour also changes order on the way out: 1 2 3 4 in memory is 3 2 1 4 in the file.
const std::string kWritten = Records({
    "[FILTERLAB]",
    "[FILTERLAB NAME] Warm [v2]",
    "[FILTERLAB AUTHOR] Me",
    "[FILTERLAB NOTE] soft light",
    "[FILTERLAB COMMANDFILTER]",
    "[FILTERLAB COMMANDFILTER FILTER] 27 ",
    "[FILTERLAB COMMANDFILTER POSITION] 1 2 ",
    "[FILTERLAB COMMANDFILTER SIZE] 3 4 ",
    "[FILTERLAB COMMANDFILTER ORIGINAL] 1 ",
    "[FILTERLAB COMMANDFILTER OPACITY] 90 ",
    "[FILTERLAB COMMANDFILTER FILTERS REG] 0 1 2 3 4 5 6 -7",
    "[FILTERLAB COMMANDFILTER FILTERS CHANNEL] 7 ",
    "[FILTERLAB COMMANDFILTER FILTERS COLORS] 0 255 255 255 255",
    "[FILTERLAB COMMANDFILTER FILTERS COLORS] 1 10 20 30 40",
    "[FILTERLAB COMMANDFILTER FILTERS COLORS] 2 255 255 255 255",
    "[FILTERLAB COMMAND END]",
    "[FILTERLAB COMMANDMASK]",
    "[FILTERLAB COMMANDMASK COMBINATION] 3 ",
    "[FILTERLAB COMMANDMASK COLOR] 3 2 1 4 ",
    "[FILTERLAB COMMANDMASK OPACITY] 55 ",
    "[FILTERLAB COMMANDMASK INVERSE] 1 ",
    "[FILTERLAB COMMAND END]",
    "[FILTERLAB COMMANDCOMPOSITE]",
    "[FILTERLAB COMMANDCOMPOSITE COMPOSITE] -1 ",
    "[FILTERLAB COMMANDCOMPOSITE OPACITY] 100 ",
    "[FILTERLAB COMMAND END]",
    "[FILTERLAB END]",
    "[END]",
});

TEST_F(FilterLabScriptTest, SavesTheRecordsByteForByte) {
  s_TavrixOptions_FilterLab s;
  Fill(s, 27);
  ASSERT_EQ(CSaveFilterLab(Keys(), engine.get()).Save(Path("a.script").c_str(), &s, 0), 1);
  EXPECT_EQ(ReadFile(Path("a.script")), Header() + kWritten);
}

TEST_F(FilterLabScriptTest, ReadsBackWhatWasWritten) {
  s_TavrixOptions_FilterLab s;
  // With filter id 0 the register values are expected back exactly, including -7. For a filter
  // with sliders the reader holds values to the slider's range, as a later test checks.
  Fill(s, 0);
  ASSERT_EQ(CSaveFilterLab(Keys(), engine.get()).Save(Path("a.script").c_str(), &s, 0), 1);
  s_TavrixOptions_FilterLab back;
  back.chain->Add(NewFilterLabCommand(kFilterLabMask));  // replaced by the file's chain
  ASSERT_EQ(CLoadFilterLab(Keys(), engine.get()).Load(Path("a.script").c_str(), &back, 0), 1);
  EXPECT_STREQ(back.name, "Warm [v2]");
  EXPECT_STREQ(back.author, "Me");
  EXPECT_STREQ(back.note, "soft light");
  ASSERT_EQ(back.chain->Count(), 3);  // the colour command is not kept
  // Positions in the chain count from 1.
  auto* f = static_cast<cFilterLabCommandFilter*>(*back.chain->GetAt(1));
  ASSERT_EQ(f->type, kFilterLabFilter);
  EXPECT_EQ(f->filter, 0);
  // Packs four fields into one check: 1 + 2 * 10 + 3 * 100 + 4 * 1000 = 4321, so a swapped pair
  // would show.
  EXPECT_EQ(f->x + f->y * 10 + f->w * 100 + f->h * 1000, 4321);
  EXPECT_EQ(f->original, 1);
  EXPECT_EQ(f->opacity, 90);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(f->values.Value[i], i);
  EXPECT_EQ(f->values.Value[7], -7);
  EXPECT_EQ(f->values.ValueF[0], 0.0f);
  EXPECT_EQ(f->values.ChannelMask, 7);
  EXPECT_EQ(f->values.Color[1], (s_FilterColor{30, 20, 10, 40}));
  EXPECT_EQ(f->values.Color[2], (s_FilterColor{255, 255, 255, 255}));
  EXPECT_NE(f->filters, nullptr);
  auto* m = static_cast<cFilterLabCommandMask*>(*back.chain->GetAt(2));
  ASSERT_EQ(m->type, kFilterLabMask);
  EXPECT_EQ(m->combination, 3);
  EXPECT_EQ(std::vector<int>(m->color, m->color + 4), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(m->opacity, 55);
  EXPECT_EQ(m->inverse, 1);
  auto* k = static_cast<cFilterLabCommandComposite*>(*back.chain->GetAt(3));
  ASSERT_EQ(k->type, kFilterLabComposite);
  EXPECT_EQ(k->mode, -1);
  EXPECT_EQ(k->opacity, 100);
}

// A filter of the registry with a slider, its slot and range.
struct SliderFilter {
  // An id of 0 means that no suitable filter was found; the search starts at 1 and the caller
  // asserts on it.
  FilterId id = 0;
  int slot = 0, min = 0, max = 0;
};

SliderFilter FindSliderFilter() {
  CFiltri filters;
  for (int id = 1; id <= kMaxFilterId; ++id) {
    CFilterTemplate32* f = filters.GetFilter32(FilterId(id));
    // Skips ids that have no filter, and ids for which the registry hands out a filter that
    // carries a different id.
    if (!f || f->option.FilterId != id) continue;
    for (const cFilterControl* c = f->option.Head; c; c = c->Next)
      if (c->Kind == kControlSlider) {
        const auto* s = static_cast<const s_FiltroSlider*>(c);
        // The script stores eight registers, so the slot must be below 8. The limits on the range
        // leave room to go 1000 beyond either end without overflowing.
        if (s->Slot < 8 && s->Max < 1000000 && s->Min > -1000000) return {FilterId(id), s->Slot, s->Min, s->Max};
      }
  }
  return {};
}

TEST_F(FilterLabScriptTest, ValuesFromTheFileAreBroughtIntoRange) {
  const SliderFilter slider = FindSliderFilter();
  ASSERT_NE(slider.id, 0);
  // One value above the range and one below it, to reach both ends of the slider.
  for (const int32_t written : {slider.max + 1000, slider.min - 1000}) {
    std::string reg = "[FILTERLAB COMMANDFILTER FILTERS REG]";
    // The value goes to the slider's own position in the list of eight, and the others are 0.
    for (int i = 0; i < 8; ++i) reg += " " + std::to_string(i == slider.slot ? written : 0);
    s_TavrixOptions_FilterLab s;
    ASSERT_EQ(LoadBytes(Header() + Records({"[FILTERLAB COMMANDFILTER]",
                                            "[FILTERLAB COMMANDFILTER FILTER] " + std::to_string(slider.id), reg,
                                            "[FILTERLAB COMMANDFILTER OPACITY] 150", "[FILTERLAB COMMANDMASK]",
                                            "[FILTERLAB COMMANDMASK OPACITY] -5", "[FILTERLAB COMMANDCOMPOSITE]",
                                            "[FILTERLAB COMMANDCOMPOSITE OPACITY] 101", "[END]"}),
                        s),
              1);
    auto* f = static_cast<cFilterLabCommandFilter*>(*s.chain->GetAt(1));
    EXPECT_EQ(f->values.Value[slider.slot], written > slider.max ? slider.max : slider.min);
    EXPECT_EQ(f->opacity, 100);
    EXPECT_EQ(static_cast<cFilterLabCommandMask*>(*s.chain->GetAt(2))->opacity, 0);
    EXPECT_EQ(static_cast<cFilterLabCommandComposite*>(*s.chain->GetAt(3))->opacity, 100);
  }
}

TEST_F(FilterLabScriptTest, ReaderRules) {
  RecordingUi ui;
  struct Case {
    const char* what;
    std::string records;
    int32_t result;
    const char* chain;  // types in order, or "kept" when the old chain must stay
    int boxes;
  };
  // Built by hand as raw records, each command followed by its NUL. In the long stream every
  // command also gets a mode of 2, so the records that belong to commands past the 64th have to be
  // skipped without failing the load.
  std::string nine, seventy;
  for (int i = 0; i < 9; ++i) nine += "[FILTERLAB COMMANDMASK]"s + '\0';
  for (int i = 0; i < 70; ++i) seventy += "[FILTERLAB COMMANDCOMPOSITE]"s + '\0' + "[FILTERLAB COMMANDCOMPOSITE COMPOSITE] 2" + '\0';
  const Case cases[] = {
      {"value before any command", Records({"[FILTERLAB COMMANDFILTER FILTER] 27", "[FILTERLAB END]"}), 1, "", 0},
      {"value of another command type",
       Records({"[FILTERLAB COMMANDMASK]", "[FILTERLAB COMMANDFILTER FILTER] 27", "[END]"}), 1, "2", 0},
      {"colour index outside 0..7",
       Records({"[FILTERLAB COMMANDFILTER]", "[FILTERLAB COMMANDFILTER FILTERS COLORS] 9 1 2 3 4",
                "[FILTERLAB COMMANDFILTER FILTERS COLORS] -1 1 2 3 4", "[END]"}),
       1, "1", 0},
      {"more than seven commands", nine + Records({"[END]"}), 1, "222222222", 0},
      {"more than 64 commands", seventy + Records({"[END]"}), 1, "64x4", 0},
      {"unknown records are reported once and skipped",
       Records({"[FILTERLAB COMMANDMASK]", "[NO SUCH KEY] 1", "[NOR THIS]", "[FILTERLAB COMMANDMASK OPACITY] 7", "[END]"}),
       1, "2", 2},
      {"no end record", Records({"[FILTERLAB COMMANDMASK]", "[FILTERLAB NAME] other"}), 0, "kept", 0},
      {"empty record stream", "", 0, "kept", 0},
  };
  for (const Case& c : cases) {
    s_TavrixOptions_FilterLab s;
    // The old name and the single colour command, type 3, are what a failed load must leave in
    // place. A successful one replaces the chain even when the file holds no command at all.
    std::strcpy(s.name, "old");
    s.chain->Add(NewFilterLabCommand(kFilterLabColor));
    ui.boxes.clear();
    EXPECT_EQ(LoadBytes(Header() + c.records, s), c.result) << c.what;
    std::string types;
    // Writes the chain as one digit per command, so three masks would read "222".
    for (auto* e = s.chain->GetHead(); e; e = e->next) types += char('0' + e->item->type);
    if (std::string(c.chain) == "kept") {
      EXPECT_EQ(types, "3") << c.what;
      EXPECT_STREQ(s.name, "old") << c.what;
    } else if (std::string(c.chain) == "64x4") {
      EXPECT_EQ(types, std::string(64, '4')) << c.what;
      // The last command kept still has its own mode, so the records after the limit did not
      // disturb it.
      EXPECT_EQ(static_cast<cFilterLabCommandComposite*>(s.chain->GetTail()->item)->mode, 2);
    } else {
      EXPECT_EQ(types, c.chain) << c.what;
    }
    // An unknown record opens two boxes, as the end of this test shows. The case with two unknown
    // records also expects two in all, so the second one is skipped silently.
    EXPECT_EQ(int(ui.boxes.size()), c.boxes) << c.what;
  }
  ui.boxes.clear();
  s_TavrixOptions_FilterLab s;
  LoadBytes(Header() + Records({"[FILTERLAB NOTE] n", "[NO SUCH KEY] 1", "[END]"}), s);
  ASSERT_EQ(ui.boxes.size(), 2u);  // the record as caption, then the record before it
  EXPECT_EQ(ui.boxes[0], "[NO SUCH KEY] 1: CLoadFilterLab::Load");
  EXPECT_EQ(ui.boxes[1], "[NO SUCH KEY] 1: [FILTERLAB NOTE] n");
}

TEST_F(FilterLabScriptTest, ForeignAndMissingFilesLoseNothing) {
  RecordingUi ui;
  s_TavrixOptions_FilterLab s;
  std::strcpy(s.note, "keep");
  s.chain->Add(NewFilterLabCommand(kFilterLabFilter));
  // Three headers that must be refused: one with the kind text blanked, one with a single letter
  // of it changed (byte 30 lies within 19..37), and one cut to 100 bytes, which leaves the whole
  // file shorter than a header.
  std::string project = Header();
  project.replace(19, 19, std::string(19, '\0'));
  std::string otherKind = Header();
  otherKind[30] = 'X';
  for (const std::string& head : {project, otherKind, Header().substr(0, 100)}) {
    EXPECT_EQ(LoadBytes(head + Records({"[FILTERLAB NOTE] x", "[END]"}), s), 0);
    EXPECT_EQ(s.chain->Count(), 1);
    EXPECT_STREQ(s.note, "keep");
  }
  // A file of another kind is refused without a message. A missing file opens one box in Load,
  // while LoadPreview stays silent, so the count remains 1 below.
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(CLoadFilterLab(Keys(), engine.get()).Load(Path("none.script").c_str(), &s, 0), 0);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], Path("none.script") + ": CLoadFilterLab::Load");
  EXPECT_EQ(CLoadFilterLab(Keys(), engine.get()).LoadPreview(Path("none.script").c_str(), &s, 0), 0);
  EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_F(FilterLabScriptTest, LoadPreviewReadsTextsOnly) {
  const struct {
    const char* what;
    std::string records;
    int32_t result;
    const char* name;
  } cases[] = {
      {"whole", Records({"[FILTERLAB]", "[FILTERLAB NAME]   Cool", "[FILTERLAB THUMB] 1 2 3", "[FILTERLAB COMMANDMASK]",
                         "[FILTERLAB COMMAND END]", "[FILTERLAB END]"}),
       1, "Cool"},
      {"no end record", Records({"[FILTERLAB NAME] Cool"}), 0, "old"},
      {"unknown record", Records({"[FILTERLAB NAME] Cool", "[WHAT]", "[END]"}), 0, "old"},
  };
  // The texts reach the record only when the whole read succeeds. In both failing cases the name
  // was read before the failure, yet the old one has to stay. The chain keeps its one command each
  // time, so the mask record is read over and not added.
  for (const auto& c : cases) {
    WriteFile(Path("p.script"), Header() + c.records);
    s_TavrixOptions_FilterLab record;
    std::strcpy(record.name, "old");
    record.chain->Add(NewFilterLabCommand(kFilterLabColor));
    EXPECT_EQ(CLoadFilterLab(Keys(), engine.get()).LoadPreview(Path("p.script").c_str(), &record, 0), c.result)
        << c.what;
    EXPECT_STREQ(record.name, c.name) << c.what;
    EXPECT_EQ(record.chain->Count(), 1) << c.what;
  }
}

TEST_F(FilterLabScriptTest, LabCommandsSaveLoadAndListScripts) {
  CTavrix_FilterLab& lab = *engine->GetFilterLab();
  lab.AddCommand(kFilterLabMask);
  lab.SetInfo("Listed", "A", "N");
  // Not const, because the command takes the path through a non-const pointer.
  std::string path = Path("lab.script");
  // 221 runs without an image, and keeps the chain.
  auto* cell = static_cast<int32_t*>(Run(kSave, path.data()));
  EXPECT_EQ(cell, nullptr);  // saving needs an open image
  OpenPattern(2, 2);
  cell = static_cast<int32_t*>(Run(kSave, path.data()));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(*cell, 1);
  // The preview must work with no project open, unlike the save above.
  engine->CloseProject();
  s_TavrixOptions_FilterLab listed;
  cell = static_cast<int32_t*>(Run(kLoadPreview, path.data(), &listed));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(*cell, 1);
  EXPECT_STREQ(listed.name, "Listed");
  // The lab starts with one command of its own, so the added mask makes two. The preview fills
  // only the record passed to it.
  EXPECT_EQ(lab.GetCommandList()->Count(), 2);

  OpenPattern(2, 2);
  // Back to the single initial command; the two composites then make three, a count the load can
  // be told apart from.
  lab.Reset();
  lab.AddCommand(kFilterLabComposite);
  lab.AddCommand(kFilterLabComposite);
  std::string missing = Path("missing.script");
  RecordingUi ui;
  EXPECT_EQ(*static_cast<int32_t*>(Run(kLoad, missing.data())), 0);
  EXPECT_EQ(lab.GetCommandList()->Count(), 3);  // a failed load keeps the chain
  EXPECT_EQ(*static_cast<int32_t*>(Run(kLoad, path.data())), 1);
  EXPECT_EQ(lab.GetCommandList()->Count(), 2);
  // The second position now holds the mask from the file where a composite stood before, so the
  // chain was replaced and not extended.
  EXPECT_EQ(lab.GetCommand(2)->type, kFilterLabMask);

  // A folder that cannot be written (here a file in its place): a failure in the cell.
  WriteFile(Path("plain"), "x");
  std::string inFile = Path("plain/a.script");
  // An image is open here, so a cell does come back and its 0 reports the failed write. The file
  // standing in for the folder must keep its content.
  EXPECT_EQ(*static_cast<int32_t*>(Run(kSave, inFile.data())), 0);
  EXPECT_EQ(ReadFile(Path("plain")), "x");
}

TEST_F(FilterLabScriptTest, FuzzSeedsMatchTheWriter) {
  s_TavrixOptions_FilterLab s;
  Fill(s, 27);
  const struct {
    const char* name;
    std::string bytes;
  } seeds[] = {
      {"chain", Header() + kWritten},
      {"empty", Header() + Records({"[FILTERLAB]", "[FILTERLAB NAME] ", "[FILTERLAB AUTHOR] ", "[FILTERLAB NOTE] ",
                                    "[FILTERLAB END]", "[END]"})},
  };
  // The writer is checked against the expected bytes first and the stored seeds afterwards. A
  // change of format therefore fails here before the seed files are looked at.
  ASSERT_EQ(CSaveFilterLab(Keys(), engine.get()).Save(Path("a.script").c_str(), &s, 0), 1);
  EXPECT_EQ(ReadFile(Path("a.script")), seeds[0].bytes);
  // Even an empty script writes its three text records, each with the space after the key and
  // nothing behind it.
  s_TavrixOptions_FilterLab empty;
  ASSERT_EQ(CSaveFilterLab(Keys(), engine.get()).Save(Path("b.script").c_str(), &empty, 0), 1);
  EXPECT_EQ(ReadFile(Path("b.script")), seeds[1].bytes);
  const std::string dir = std::string(TVX_SOURCE_DIR) + "/tests/fuzz/seeds/script";
  for (const auto& seed : seeds) {
    // With this variable set, the seed files are written before they are read, so the comparison
    // below then runs against fresh files. Use it to renew the seeds after a deliberate change of
    // the format.
    if (std::getenv("TVX_WRITE_SEEDS")) {
      std::filesystem::create_directories(dir);
      WriteFile(dir + "/" + seed.name, seed.bytes);
    }
    EXPECT_EQ(ReadFile(dir + "/" + seed.name), seed.bytes) << seed.name;
  }
}

}  // namespace
}  // namespace tvx::test
