// Where every text of the windows goes: one row per control and text, in the order the texts are
// written when a language is applied. Rows name their form and control by object name; a control
// that is not built (yet) is skipped.
#pragma once

#include <cstdint>
#include <span>

class QObject;
class QString;

// What a row writes.
enum TTextKind : uint8_t {
  kCaption,    // the control's text (menu titles, buttons, labels, group boxes, tab pages, forms)
  kHint,       // the status tip the hint line shows
  kPackage,    // the text property (index 4) of the controls package's controls
  kListEntry,  // entry `index` of a drop-down list, replaced in place
  kExifKey,    // the key column of row `index` of the EXIF table
};

struct s_TextRow {
  int8_t step;         // the stage of the language application it belongs to
  const char* form;    // "frmMain", "frameMainRight" or a dialog's object name
  const char* object;  // the control; the form's own name for its caption
  TTextKind kind;
  int16_t id;          // text id
  int16_t index;       // list entry or table row
};

// Every row, in writing order.
std::span<const s_TextRow> LanguageTextRows();

// The top frame's shapes and engine buttons, photo or album variant.
std::span<const s_TextRow> TopFrameHintRows(int32_t album);
// The left frame's two tab labels, photo or album variant.
std::span<const s_TextRow> LeftFrameTabRows(int32_t album);

// Writes `text` into `target` as `kind` says; false when the target has no place for it.
bool WriteTextTo(QObject* target, TTextKind kind, int index, const QString& text);
