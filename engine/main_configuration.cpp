/*
 * Keeps the program options in step with a file of NUL-ended text records. One table maps each key
 * to its field, and loading and saving both walk that table, so an option added there is read and
 * written alike. LoadOptions fills the caller's options and the version text, then may import the
 * user's name and e-mail and save at once. The version is held by the class and can be overwritten
 * by LoadOptions, so SetVersion has to come after it if its text is to reach the next save.
 */
#include "engine/main_configuration.h"

#include <string>
#include <string_view>

#include "classi/loadsave/prefs_auth.h"
#include "classi/loadsave/record_reader.h"
#include "classi/loadsave/record_writer.h"
#include "classi/loadsave/text_field.h"
#include "language/default_language.h"
#include "platform/os/program_folder.h"

namespace {

// Version and Colour rows carry no accessors: the load and save switches handle the class's
// version field and the four colour bytes by themselves.
enum class Kind { Version, Text, Int, Colour };

// One option: its key and where its value lives. The table's order is both the order written and the
// order keys are compared in.
struct s_OptionKey {
  const char* key;
  Kind kind;
  // Set for Int rows only, as text and capacity are for Text rows; the other accessor is null, so
  // a switch branch may call just the one its kind has.
  int32_t* (*integer)(s_TavrixOptions&);
  char* (*text)(s_TavrixOptions&);
  size_t capacity;
};

#define TVX_INT(key, field) {key, Kind::Int, [](s_TavrixOptions& o) { return &o.field; }, nullptr, 0}
// The field must be a char array, since its sizeof becomes the limit for the copy on load.
#define TVX_TEXT(key, field) \
  {key, Kind::Text, nullptr, [](s_TavrixOptions& o) { return o.field; }, sizeof(s_TavrixOptions::field)}

const s_OptionKey kOptionKeys[] = {
    {"[VERSION]", Kind::Version, nullptr, nullptr, 0},
    TVX_TEXT("[LANGUAGE]", language),
    TVX_TEXT("[AUTH NAME]", userName),
    TVX_TEXT("[AUTH EMAIL]", userEmail),
    TVX_INT("[AUTH SEND]", registrationSent),
    TVX_INT("[AUTH GET]", prefsImported),
    TVX_TEXT("[BROWSER WORK DIR]", browserFolder),
    TVX_INT("[GENERAL OPTIMIZE CPU]", workerThreads),
    TVX_INT("[GENERAL OPTIMIZE SOLVENAR]", engineOptimisation),
    TVX_INT("[GENERAL FORCE64]", force64),
    TVX_INT("[GENERAL ACCUMULATOR]", accumulator),
    TVX_INT("[GENERAL ENGINESOLVENAR]", enginePrecision),
    TVX_INT("[GENERAL VIEW CPU]", viewOnProcessor),
    TVX_INT("[GENERAL VIEWFAST]", fastView),
    TVX_INT("[LOAD RAW BGR]", rawImport.bgr),
    TVX_INT("[LOAD RAW INTERPOLATE]", rawImport.interpolate),
    TVX_INT("[LOAD RAW PIXELCORRECTION]", rawImport.pixelCorrection),
    TVX_INT("[LOAD RAW WHITEBALANCE]", rawImport.whiteBalance),
    TVX_INT("[LOAD RAW ENGINE]", rawImport.engine),
    TVX_INT("[SAVE PRJ COMPRESSION]", projectCompression),
    TVX_INT("[SAVE JPEG QUALITY]", jpegQuality),
    {"[HELPER COLOR]", Kind::Colour, nullptr, nullptr, 0},
    TVX_INT("[HELPER OPACITY]", helperOpacity),
    TVX_INT("[HELPER STARTOPACITY]", helperStartOpacity),
    TVX_INT("[INTERFACE TOOLBARMAIN]", toolbarStyle),
    TVX_INT("[PHOTOALBUM WARNING QUALITY]", albumQualityWarning),
    TVX_INT("[PHOTOALBUM WARNING LINKS]", albumLinksWarning),
    TVX_INT("[PHOTOALBUM JPG QUALITY]", albumJpegQuality),
    TVX_INT("[PHOTOALBUM RENDERENGINE QUALITY]", albumRenderEngine),
    TVX_INT("[PHOTOALBUM FIRST PAGE WHITE]", firstPageWhite),
    TVX_INT("[PHOTOALBUM LAST PAGE WHITE]", lastPageWhite),
    TVX_INT("[WINDOW WIZARD]", showWizard),
    TVX_INT("[WINDOW FORUM]", showForum),
    TVX_INT("[WINDOW BANNER]", showBanner),
    TVX_INT("[WINDOW BANNERRAVN]", showSecondBanner),
    TVX_INT("[WINE UPDATE SYSTEM]", wineUpdate),
};

#undef TVX_INT
#undef TVX_TEXT

std::string OptionsPath() { return tvx::os::ProgramFolder() + CMain_Configuration::kOptionsFile; }

// A text value: what follows the key and one blank.
std::string_view TextValue(CRecordReader& r) {
  // Just one blank is taken off, the one a save puts after the key, so a value that itself starts
  // with a blank keeps it.
  std::string_view rest = r.Rest();
  if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  return rest;
}

// The extra byte is the string's closing NUL, which ends the record. After one failed write ok
// stays false and the remaining records are skipped.
void Put(CIOManager& out, const std::string& record, bool& ok) {
  if (ok && out.Write(record.c_str(), 1, record.size() + 1) != record.size() + 1) ok = false;
}

}  // namespace

int32_t CMain_Configuration::LoadOptions(s_TavrixOptions* o) {
  CIOManagerFile in;
  if (!in.Open(OptionsPath().c_str(), "rb")) {
    tvx::loadsave::CopyTextField(o->language, sizeof o->language, DefaultLanguageCode());
  } else {
    CRecordReader r(in, nullptr, kRecordLimit);
    bool going = true;
    while (going && r.ReadRecord() > 0) {
      // A record that matches no key ends the reading, and "[END]" is such a record because the
      // table does not list it. Options not read by then keep the values the caller passed in.
      going = false;
      for (const s_OptionKey& k : kOptionKeys) {
        if (!r.MatchKeyText(k.key)) continue;
        going = true;
        switch (k.kind) {
          case Kind::Version: tvx::loadsave::CopyTextField(version, sizeof version, TextValue(r)); break;
          case Kind::Text: tvx::loadsave::CopyTextField(k.text(*o), k.capacity, TextValue(r)); break;
          case Kind::Int: *k.integer(*o) = r.ReadInt(); break;
          // The file's order is R, G, B, A: "30 20 10 255" gives the bytes 10, 20, 30, 255. Each
          // ReadInt takes the next number, so the four calls must stay in this order.
          case Kind::Colour: {
            uint8_t* c = o->helperColour;  // B, G, R, A
            c[2] = static_cast<uint8_t>(r.ReadInt());
            c[1] = static_cast<uint8_t>(r.ReadInt());
            c[0] = static_cast<uint8_t>(r.ReadInt());
            c[3] = static_cast<uint8_t>(r.ReadInt());
            break;
          }
        }
        break;
      }
    }
    // Closed before the import below, whose save writes this same path.
    in.Close();
  }
  if (o->prefsImported == 0 && ImportAuthFromPrefs(o) == 1) {
    // Set before the save, so the file records it and the next start skips the import.
    o->prefsImported = 1;
    SaveOptions(o);
    EraseAuthFromPrefs();
  }
  return 1;
}

int32_t CMain_Configuration::SaveOptions(const s_TavrixOptions* options) {
  // The table's accessors take a non-const reference, so a copy stands in for the const argument.
  s_TavrixOptions o = *options;
  return SaveFileSafely(OptionsPath().c_str(), [&](CIOManager& out) {
    bool ok = true;
    for (const s_OptionKey& k : kOptionKeys) {
      const std::string key = k.key;
      switch (k.kind) {
        case Kind::Version: Put(out, key + " " + version, ok); break;
        case Kind::Text: Put(out, key + " " + k.text(o), ok); break;
        case Kind::Int: Put(out, key + " " + std::to_string(*k.integer(o)) + " ", ok); break;
        case Kind::Colour: {
          const uint8_t* c = o.helperColour;
          Put(out, key + " " + std::to_string(c[2]) + " " + std::to_string(c[1]) + " " + std::to_string(c[0]) + " " +
                       std::to_string(c[3]) + " ",
              ok);
          break;
        }
      }
    }
    Put(out, "[END]", ok);
    return ok;
  });
}

int32_t ImportAuthFromPrefs(s_TavrixOptions* options) {
  s_PrefsAuth auth;
  if (ReadAuthFromPrefs(auth) != 1) return 0;
  tvx::loadsave::CopyTextField(options->userName, sizeof options->userName, auth.fullName);
  tvx::loadsave::CopyTextField(options->userEmail, sizeof options->userEmail, auth.email);
  return 1;
}

void CMain_Configuration::SetVersion(const char* text) {
  tvx::loadsave::CopyTextField(version, sizeof version, text ? text : "");
}
