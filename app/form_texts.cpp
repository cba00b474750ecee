/*
 * Looks up short form texts in a fixed English and Italian table, with the English text itself as
 * the key.
 */
#include "app/form_texts.h"

#include <cstring>

namespace {

struct s_FormText {
  const char* english;
  const char* italian;
};

// A key must equal the caller's text byte for byte, spaces included; changing one side alone
// silently brings back English.
constexpr s_FormText kFormTexts[] = {
    // the EXIF table's titles
    {"Field", "Campo"},
    {"Value", "Valore"},
    // the new album's print qualities
    {"EPhotoAlbum ( 100 Dpi )", "EPhotoAlbum ( 100 Dpi )"},
    {"Low ( 150 Dpi )", "Bassa ( 150 Dpi )"},
    {"Normal ( 200 Dpi )", "Normale ( 200 Dpi )"},
    {"Hi ( 250 Dpi )", "Alta ( 250 Dpi )"},
    // the helper colours
    {"Custom...", "Personalizzato..."},
    {"Default", "Predefinito"},
    {"Black", "Nero"},
    {"Maroon", "Marrone"},
    {"Green", "Verde"},
    {"Olive", "Oliva"},
    {"Navy", "Blu marino"},
    {"Purple", "Viola"},
    {"Teal", "Verde acqua"},
    {"Gray", "Grigio"},
    {"Silver", "Argento"},
    {"Red", "Rosso"},
    {"Lime", "Verde lime"},
    {"Yellow", "Giallo"},
    {"Blue", "Blu"},
    {"Fuchsia", "Fucsia"},
    {"Aqua", "Azzurro"},
    {"White", "Bianco"},
};

}  // namespace

QString FormText(const char* english, bool italian) {
  if (italian) {
    for (const s_FormText& text : kFormTexts) {
      // The match is case-sensitive: "Green" gives "Verde", while "green" falls through and is
      // returned unchanged.
      if (std::strcmp(text.english, english) == 0) return QString::fromUtf8(text.italian);
    }
  }
  return QString::fromUtf8(english);
}
