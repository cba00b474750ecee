/*
 * Turns the placeholder a filter uses as a slider caption into readable text. GetParamCaption
 * searches a fixed table for the placeholder and passes the text id it finds to GetLangText. The
 * table holds ids instead of words, so the wording is fetched anew on each call.
 */
#include <cstring>

#include "app/main_window.h"
#include "language/text_ids.h"

namespace {

struct s_ParamCaption {
  const char* placeholder;
  int16_t textId;
};

// The slider caption placeholders the filters use, and the texts that name them.
constexpr s_ParamCaption kParamCaptions[] = {
    {"__DENSITA__", LANG_FILTEROPTION_DENSITY},
    {"__LINEA__", LANG_FILTEROPTION_LINE},
    {"__DIMENSIONE__", LANG_FILTEROPTION_DIMENSION},
    {"__OMBRA__", LANG_FILTEROPTION_SHADOW},
    {"__STILE__", LANG_FILTEROPTION_STYLE},
    {"__LUNGHEZZA__", LANG_FILTEROPTION_LENGTH},
    {"__LIVELLO__", LANG_FILTEROPTION_LEVEL},
    {"__DETTAGLIO__", LANG_FILTEROPTION_DETAIL},
    {"__LIGHT__", LANG_FILTEROPTION_LIGHT},
    {"__SOGLIA__", LANG_FILTEROPTION_THRESHOLD},
    {"__CONTRASTO__", LANG_FILTEROPTION_CONTRAST},
    {"__RAGGIO__", LANG_FILTEROPTION_RADIUS},
    {"__POSIZIONEX__", LANG_FILTEROPTION_POSX},
    {"__POSIZIONEY__", LANG_FILTEROPTION_POSY},
    {"__RED__", LANG_FILTEROPTION_RED},
    {"__GREEN__", LANG_FILTEROPTION_GREEN},
    {"__BLU__", LANG_FILTEROPTION_BLU},
    {"__STATOUSURA__", LANG_FILTEROPTION_USURYLEVEL},
    {"__COLORE__", LANG_FILTEROPTION_COLOR},
    {"__COLORE_DESTINAZIONE__", LANG_FILTEROPTION_COLORDEST},
    {"__PENNELLATA__", LANG_FILTEROPTION_BRUSHSTROKE},
    {"__LUNGHEZZATRATTO__", LANG_FILTEROPTION_TRACLENGTH},
    {"__DIMENSIONETRATTO__", LANG_FILTEROPTION_TRACTWIDTH},
    {"__DEFINIZIONEIMMAGINE__", LANG_FILTEROPTION_IMAGEDEFINITION},
    {"__LUMINOSITA__", LANG_FILTEROPTION_BRIGHTNESS},
    {"__HUE__", LANG_FILTEROPTION_HUE},
    {"__SATURATION__", LANG_FILTEROPTION_SATURATION},
    {"__DIRECTION__", LANG_FILTEROPTION_DIRECTION},
    {"__ITERATION__", LANG_FILTEROPTION_ITERATION},
    {"__MEDI__", LANG_FILTEROPTION_AVERANGELIGHT},
    {"__A__", LANG_FILTEROPTION_COLORA},
    {"__B__", LANG_FILTEROPTION_COLORB},
    {"__INIZIO__", LANG_FILTEROPTION_BEGIN},
    {"__FINE__", LANG_FILTEROPTION_END},
    {"__TEMPERATURE__", LANG_FILTEROPTION_TEMPERATURE},
};

}  // namespace

// A null name, or one that is not in the table, keeps LANG_FILTEROPTION_UNDEFINED, so a new
// placeholder needs its own row before it gets a caption.
const char* TfrmMain::GetParamCaption(const char* name) const {
  int16_t id = LANG_FILTEROPTION_UNDEFINED;
  if (name) {
    for (const s_ParamCaption& caption : kParamCaptions) {
      // The whole string has to match, with case and underscores: "__LINEA__" gives
      // LANG_FILTEROPTION_LINE, but "LINEA" gives the undefined text. This also keeps "__COLORE__"
      // apart from "__COLORE_DESTINAZIONE__", whatever the order of the rows.
      if (std::strcmp(caption.placeholder, name) == 0) {
        id = caption.textId;
        break;
      }
    }
  }
  return GetLangText(id);
}
