/*
 * Saves a filter-lab script as a file of keyed records and reads it back, either whole or as a
 * preview of its texts. A command is written as a block: a key that opens it, one record for each
 * group of values, and an end key. The loader keeps the block it is in as the current command and
 * hands it each value record that follows. Both loaders fill a local script first and touch the
 * caller's only when an end key is reached, so a failed read leaves the caller's script as it was.
 * The facade's entries at the end run one saver or loader per call.
 */
#include "engine/filter_lab_script.h"

#include <algorithm>
#include <memory>
#include <string>

#include "classi/loadsave/record_header.h"
#include "classi/loadsave/record_reader.h"
#include "classi/loadsave/record_writer.h"
#include "classi/loadsave/text_field.h"
#include "engine/tavrix_ozm.h"
#include "filters/filtri.h"
#include "formats/io_manager.h"
#include "platform/os/ui_hooks.h"

namespace {

// The saver writes records under these ids and the loaders switch on them after MatchKey, so both
// sides must use the same set. kEnd is the end key of the project format; the loaders accept it as
// well as kLabEnd.
enum : int32_t {
  kLab = 10000, kName = 10001, kAuthor = 10002, kNote = 10003, kThumb = 10004,
  kFilter = 10005, kFilterId = 10006, kFilterPosition = 10007, kFilterSize = 10008, kFilterOriginal = 10009,
  kFilterOpacity = 10010, kFilterValues = 10011, kFilterChannel = 10012, kFilterColors = 10013,
  kFilterCurves = 10014,
  kMask = 10015, kMaskCombination = 10016, kMaskColor = 10017, kMaskOpacity = 10018, kMaskInverse = 10019,
  kComposite = 10020, kCompositeMode = 10021, kCompositeOpacity = 10022,
  kCommandEnd = 10023, kLabEnd = 10024,
  kEnd = CLoadSaveProject::kKeyEnd,
};

// A colour record carries its own slot number: the loader takes slots 0 to 7, while the saver
// writes only 0 to 2.
constexpr int kFilterColorSlots = 8;
constexpr int kWrittenColors = 3;

// Slider-backed integer values of a script brought into their sliders' ranges, as the engine does
// for values that come from outside.
int32_t Percent(int32_t v) { return std::clamp(v, 0, 100); }

// Every value of a read command in its range.
void BringIntoRange(cFilterLabCommandTemplate* command) {
  // Called once the whole script is read, because the filter id decides which sliders apply and
  // the records of a block may come in any order. The type must be tested before each cast.
  switch (command->type) {
    case kFilterLabFilter: {
      auto* f = static_cast<cFilterLabCommandFilter*>(command);
      f->opacity = Percent(f->opacity);
      // An id the registry has no filter for gives no sliders to clamp to, so the values stay as
      // read.
      if (CFilterTemplate32* filter = f->filters->GetFilter32(f->filter))
        CTavrixOzm::ClampToSliders(&filter->option, &f->values);
      break;
    }
    case kFilterLabMask: {
      auto* m = static_cast<cFilterLabCommandMask*>(command);
      // The opacity scales the mask when it is applied, so it is held to a percentage: 250 becomes
      // 100 and -5 becomes 0.
      m->opacity = Percent(m->opacity);
      break;
    }
    case kFilterLabComposite: {
      auto* k = static_cast<cFilterLabCommandComposite*>(command);
      k->opacity = Percent(k->opacity);
      break;
    }
    default: break;
  }
}

// The capacity comes from the caller, where sizeof still sees the array; in here field is a bare
// pointer and its size is lost.
void SetText(char* field, size_t capacity, std::string_view text) { tvx::loadsave::CopyTextField(field, capacity, text); }

// Copies the three texts and leaves both chains alone, which lets the preview loader use it too.
void CopyTexts(const s_TavrixOptions_FilterLab& from, s_TavrixOptions_FilterLab& to) {
  SetText(to.name, sizeof to.name, from.name);
  SetText(to.author, sizeof to.author, from.author);
  SetText(to.note, sizeof to.note, from.note);
}

// The text records both loaders read; false for any other key.
bool ReadText(CRecordReader& r, int32_t id, s_TavrixOptions_FilterLab& into) {
  // Text records are recognised wherever they stand, even inside a command block, since both
  // loaders ask here first.
  switch (id) {
    case kName: SetText(into.name, sizeof into.name, r.TrimLeadingSpaces()); return true;
    case kAuthor: SetText(into.author, sizeof into.author, r.TrimLeadingSpaces()); return true;
    case kNote: SetText(into.note, sizeof into.note, r.TrimLeadingSpaces()); return true;
    // The three numbers are read and dropped; returning true marks the record as dealt with.
    case kThumb:
      for (int i = 0; i < 3; ++i) r.ReadInt();
      return true;
    default: return false;
  }
}

// Reads the header; true when it is a script's (magic, version and kind tag).
bool IsScript(CIOManager& in) {
  // Reads from the stream itself, so it has to run before a CRecordReader takes over the records
  // behind the header.
  return s_RecordFileHeader(s_RecordFileHeader::kTagFilterLabScript).ReadAndCompare(in, s_RecordFileHeader::kCompareTagged);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Writing

int32_t CSaveFilterLab::Save(const char* path, const s_TavrixOptions_FilterLab* script, uint8_t) {
  if (!script) return kSaveNotCreated;
  // The callback's result, w.Ok(), is how SaveFileSafely learns whether the records were written.
  return SaveFileSafely(
      path,
      [&](CIOManager& out) {
        CRecordWriter w(out, keys);
        w.WriteHeader(s_RecordFileHeader::kTagFilterLabScript);
        w.WriteKey(kLab);
        WriteInfo(w, *script);
        for (auto* e = script->chain->GetHead(); e; e = e->next) {
          const cFilterLabCommandTemplate* c = e->item;
          // Empty slots of the chain are skipped and leave no trace in the file.
          if (!c) continue;
          if (c->type == kFilterLabFilter) WriteFilterCommand(w, *static_cast<const cFilterLabCommandFilter*>(c));
          else if (c->type == kFilterLabMask) WriteMaskCommand(w, *static_cast<const cFilterLabCommandMask*>(c));
          else if (c->type == kFilterLabComposite)
            WriteCompositeCommand(w, *static_cast<const cFilterLabCommandComposite*>(c));
        }
        // The loader stops at this key, so the end record written after it is not read there.
        w.WriteKey(kLabEnd);
        w.WriteEnd();
        return w.Ok();
      },
      "CSaveProject::Save");
}

int32_t CSaveFilterLab::WriteInfo(CRecordWriter& w, const s_TavrixOptions_FilterLab& script) {
  w.WriteText(kName, script.name);
  w.WriteText(kAuthor, script.author);
  w.WriteText(kNote, script.note);
  return 1;
}

int32_t CSaveFilterLab::WriteFilterCommand(CRecordWriter& w, const cFilterLabCommandFilter& c) {
  const int32_t* v = c.values.Value;
  // This key makes the loader start a new command, so it must come before the values that belong
  // to it.
  w.WriteKey(kFilter);
  w.WriteRecord(kFilterId, " %d ", {int32_t(c.filter)});
  w.WriteRecord(kFilterPosition, " %d %d ", {c.x, c.y});
  w.WriteRecord(kFilterSize, " %d %d ", {c.w, c.h});
  w.WriteRecord(kFilterOriginal, " %d ", {c.original});
  w.WriteRecord(kFilterOpacity, " %d ", {c.opacity});
  // Position alone tells the eight values apart; ReadValue fills the Value array in the same
  // order.
  w.WriteRecord(kFilterValues, " %d %d %d %d %d %d %d %d", {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
  w.WriteRecord(kFilterChannel, " %d ", {c.values.ChannelMask});
  // The slot number leads, then R, G, B, A: opaque red in slot 1 is written as 1 255 0 0 255.
  for (int32_t i = 0; i < kWrittenColors; ++i) {
    const s_FilterColor& k = c.values.Color[i];
    w.WriteRecord(kFilterColors, " %d %d %d %d %d", {i, int32_t(k.R), int32_t(k.G), int32_t(k.B), int32_t(k.A)});
  }
  // The loader has no case for this key: there a block lasts until the next command key or the end
  // of the script.
  w.WriteKey(kCommandEnd);
  return 1;
}

int32_t CSaveFilterLab::WriteMaskCommand(CRecordWriter& w, const cFilterLabCommandMask& c) {
  w.WriteKey(kMask);
  w.WriteRecord(kMaskCombination, " %d ", {int32_t(c.combination)});
  // The bytes are held as B, G, R, A but written as R, G, B, A: {10, 20, 30, 255} goes out as 30
  // 20 10 255, and ReadValue turns the order back.
  w.WriteRecord(kMaskColor, " %d %d %d %d ",
                {int32_t(c.color[2]), int32_t(c.color[1]), int32_t(c.color[0]), int32_t(c.color[3])});
  w.WriteRecord(kMaskOpacity, " %d ", {c.opacity});
  w.WriteRecord(kMaskInverse, " %d ", {c.inverse});
  w.WriteKey(kCommandEnd);
  return 1;
}

int32_t CSaveFilterLab::WriteCompositeCommand(CRecordWriter& w, const cFilterLabCommandComposite& c) {
  w.WriteKey(kComposite);
  // Widened to int so that the mode is written as a number; -1, which blends nothing, is written
  // as -1 and survives the cast back to int8_t.
  w.WriteRecord(kCompositeMode, " %d ", {int32_t(c.mode)});
  w.WriteRecord(kCompositeOpacity, " %d ", {c.opacity});
  w.WriteKey(kCommandEnd);
  return 1;
}

// ---------------------------------------------------------------------------------------------------
// Reading

int32_t CLoadFilterLab::Load(const char* path, s_TavrixOptions_FilterLab* script, uint8_t) {
  CIOManagerFile in;
  // A missing path and a file that does not open are both shown to the user here, unlike in
  // LoadPreview, which fails silently.
  if (!path || !in.Open(path, "rb")) {
    tvx::os::Ui().MessageBox("CLoadFilterLab::Load", path ? path : "");
    return 0;
  }
  return Load(in, script);
}

void CLoadFilterLab::ReportUnknown(CRecordReader& r, bool& reported) {
  // The flag belongs to the running load, so a file with many unknown records brings up one pair
  // of messages, not one for each.
  if (reported) return;
  reported = true;
  const std::string record(r.Record());
  tvx::os::Ui().MessageBox("CLoadFilterLab::Load", record);
  // The same record again, this time under the text of the record before it, which helps to find
  // the place in the file.
  tvx::os::Ui().MessageBox(r.Previous(), record);
}

void CLoadFilterLab::ReadValue(CRecordReader& r, int32_t id, cFilterLabCommandTemplate* command) {
  // No command is open before the first block, or inside a block dropped for exceeding the limit;
  // such values are ignored.
  if (!command) return;
  // At most one of the three pointers is set, so a record that belongs to another kind of command
  // ends in a default case and changes nothing.
  auto* f = command->type == kFilterLabFilter ? static_cast<cFilterLabCommandFilter*>(command) : nullptr;
  auto* m = command->type == kFilterLabMask ? static_cast<cFilterLabCommandMask*>(command) : nullptr;
  auto* k = command->type == kFilterLabComposite ? static_cast<cFilterLabCommandComposite*>(command) : nullptr;
  if (f) {
    switch (id) {
      case kFilterId: f->filter = static_cast<FilterId>(r.ReadInt()); break;
      case kFilterPosition:
        // ReadInt takes the numbers one after the other, so the order of these statements is the
        // order in the file.
        f->x = r.ReadInt();
        f->y = r.ReadInt();
        break;
      case kFilterSize:
        f->w = r.ReadInt();
        f->h = r.ReadInt();
        break;
      case kFilterOriginal: f->original = r.ReadInt(); break;
      case kFilterOpacity: f->opacity = r.ReadInt(); break;
      case kFilterValues:
        for (int32_t& v : f->values.Value) v = r.ReadInt();
        break;
      case kFilterChannel: f->values.ChannelMask = r.ReadInt(); break;
      case kFilterColors: {
        const int32_t i = r.ReadInt();
        // Checked before the slot is touched; a record with a number outside 0 to 7 is dropped
        // whole.
        if (i < 0 || i >= kFilterColorSlots) break;
        s_FilterColor& c = f->values.Color[i];
        c.R = static_cast<uint8_t>(r.ReadInt());
        c.G = static_cast<uint8_t>(r.ReadInt());
        c.B = static_cast<uint8_t>(r.ReadInt());
        c.A = static_cast<uint8_t>(r.ReadInt());
        break;
      }
      default: break;
    }
  } else if (m) {
    switch (id) {
      case kMaskCombination: m->combination = static_cast<int8_t>(r.ReadInt()); break;
      case kMaskColor:
        m->color[2] = static_cast<uint8_t>(r.ReadInt());
        m->color[1] = static_cast<uint8_t>(r.ReadInt());
        m->color[0] = static_cast<uint8_t>(r.ReadInt());
        m->color[3] = static_cast<uint8_t>(r.ReadInt());
        break;
      case kMaskOpacity: m->opacity = r.ReadInt(); break;
      case kMaskInverse: m->inverse = r.ReadInt(); break;
      default: break;
    }
  } else if (k) {
    switch (id) {
      case kCompositeMode: k->mode = static_cast<int8_t>(r.ReadInt()); break;
      case kCompositeOpacity: k->opacity = r.ReadInt(); break;
      default: break;
    }
  }
}

int32_t CLoadFilterLab::Load(CIOManager& in, s_TavrixOptions_FilterLab* script) {
  if (!script || !IsScript(in)) return 0;
  // Read into a script of our own: the caller's chain and texts change only once the file was read whole.
  s_TavrixOptions_FilterLab read;
  // Starting from the caller's texts means that a text the file does not contain keeps its present
  // value.
  CopyTexts(*script, read);
  CRecordReader r(in, &keys);
  cFilterLabCommandTemplate* current = nullptr;
  int commands = 0;
  bool reported = false;
  while (true) {
    // Leaving here destroys the local script together with the commands read so far.
    if (r.ReadRecord() == 0) return 0;  // the file ended before its end record
    const int32_t id = r.MatchKey();
    if (ReadText(r, id, read)) continue;
    switch (id) {
      case kFilter:
      case kMask:
      case kComposite:
        // Cleared before the limit is tested: otherwise the values of a dropped block would
        // overwrite the last command that was kept.
        current = nullptr;
        if (commands >= kMaxScriptCommands) break;  // later blocks and their values are dropped
        current = NewFilterLabCommand(id == kFilter ? kFilterLabFilter : id == kMask ? kFilterLabMask : kFilterLabComposite);
        read.chain->Add(current);
        ++commands;
        break;
      case kLabEnd:
      case kEnd: {
        for (auto* e = read.chain->GetHead(); e; e = e->next) BringIntoRange(e->item);
        // The caller's commands are freed first, then the chains change places. The local script's
        // destructor is left with the emptied chain, and the commands just read now belong to the
        // caller.
        script->ClearChain();
        std::swap(script->chain, read.chain);
        CopyTexts(read, *script);
        return 1;
      }
      // An unknown record does not end the load: it is reported, and the current command stays
      // open for the records after it.
      case -1: ReportUnknown(r, reported); break;
      default: ReadValue(r, id, current); break;
    }
  }
}

int32_t CLoadFilterLab::LoadPreview(const char* path, s_TavrixOptions_FilterLab* record, uint8_t) {
  CIOManagerFile in;
  if (!path || !in.Open(path, "rb")) return 0;
  return LoadPreview(in, record);
}

int32_t CLoadFilterLab::LoadPreview(CIOManager& in, s_TavrixOptions_FilterLab* record) {
  if (!record || !IsScript(in)) return 0;
  // Its chain stays empty, as command records are passed over without building anything.
  s_TavrixOptions_FilterLab read;
  CopyTexts(*record, read);
  CRecordReader r(in, &keys);
  while (true) {
    r.ReadRecord();  // at the end of the file the record is empty and has no key
    const int32_t id = r.MatchKey();
    if (ReadText(r, id, read)) continue;
    // The texts are handed over only at an end key, so a preview succeeds only for a script that
    // is readable to its end.
    if (id == kLabEnd || id == kEnd) {
      CopyTexts(read, *record);
      return 1;
    }
    // This also ends the loop at the end of the file, where reading yields no key; without it the
    // loop would never stop.
    if (id == -1) return 0;
  }
}

// ---------------------------------------------------------------------------------------------------
// The facade's script entries

int32_t CTavrixPhotoOzmLoadSaveProject::SaveFilterLab(const char* path, const s_TavrixOptions_FilterLab* script) {
  // The saver is a temporary built from this object and its owner, and is gone when the call
  // returns. The last argument is unnamed in Save and has no effect there.
  return CSaveFilterLab(*this, Owner()).Save(path, script, 0);
}

int32_t CTavrixPhotoOzmLoadSaveProject::LoadFilterLab(const char* path, s_TavrixOptions_FilterLab* script) {
  return CLoadFilterLab(*this, Owner()).Load(path, script, 0);
}

int32_t CTavrixPhotoOzmLoadSaveProject::LoadFilterLabPreview(const char* path, s_TavrixOptions_FilterLab* record) {
  return CLoadFilterLab(*this, Owner()).LoadPreview(path, record, 0);
}
