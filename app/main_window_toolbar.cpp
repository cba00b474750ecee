// The workspace buttons: their own drawing in the state's colours and the toolbar's three styles.
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include "app/interface_pictures.h"
#include "app/main_window.h"
#include "platform/vcl/colors.h"

namespace {

// Paints each workspace button from one of three colour sets and switches the whole toolbar
// between pictures with captions, pictures alone and captions alone. The style is stored when it
// is set and read again at each drawing, so both sides must agree on its meaning. Pictures are
// found by position: a button's index in the button list is also its index in the picture list, so
// the two must keep the same order. Colours are in TColor order, blue in the high byte, which
// makes 0x00009F a dark red.
struct s_ButtonColours {
  TColor upper, lower;
  TColor lines[3];  // at the right edge less 3, 2 and 1
};
constexpr s_ButtonColours kHot = {0x00009F, 0x000090, {0x0000BF, 0x000070, 0x00009A}};
constexpr s_ButtonColours kChecked = {0xB7804D, 0xB07246, {0xC7A07D, 0x97503D, 0xA77040}};
constexpr s_ButtonColours kPlain = {0x484848, 0x323232, {0x7F7A7A, 0x000000, 0x5A5A5A}};

constexpr int kIconSide = 24;
constexpr int kButtonWidth = 128, kButtonHeight = 34;

}  // namespace

bool TfrmMain::toolbarMainCustomDrawButton(QToolButton* button) {
  const bool hot = button->underMouse() && button->isEnabled();
  const bool selected = button->isDown();
  const bool checked = button->isChecked();
  // Hot or pressed wins over checked. The reference binds to one of the three constants
  // themselves, which the address comparison for the text colour relies on.
  const s_ButtonColours& colours = hot || selected ? kHot : checked ? kChecked : kPlain;
  const int w = button->width(), h = button->height();
  QPainter painter(button);
  painter.fillRect(0, 0, w, h / 2, ToQColor(colours.upper));
  // The lower band takes the rest of the height, so an odd one leaves no gap: 35 splits into 17
  // and 18.
  painter.fillRect(0, h / 2, w, h - h / 2, ToQColor(colours.lower));
  // Stays -1 for a button outside the list, which is then drawn without a picture.
  int index = -1;
  for (size_t i = 0; i < workspaceButtons.size(); ++i) {
    if (workspaceButtons[i] == button) index = static_cast<int>(i);
  }
  // Style 2 has no pictures, style 1 no captions.
  const bool picture = toolbarStyle_ != 2 && index >= 0 &&
                       !imglistCategorie[static_cast<size_t>(index)].isNull();
  const bool caption = toolbarStyle_ != 1;
  if (picture) painter.drawImage(4, 4, imglistCategorie[static_cast<size_t>(index)]);
  if (caption) {
    QFont font = toolbarMain->font();
    font.setBold(hot);
    painter.setFont(font);
    painter.setPen(&colours == &kPlain ? toolbarMain->palette().color(QPalette::ButtonText) : QColor(Qt::white));
    const QFontMetrics metrics(font);
    const QString text = button->text();
    const int offset = picture ? 28 : 4;
    // Centred in the space right of the picture: width 128, offset 28 and a text of 60 give 28 +
    // 40 / 2 = 48.
    const int x = offset + (w - offset - metrics.horizontalAdvance(text)) / 2;
    // drawText takes the baseline, so the ascent is added to the top of the centred line.
    const int y = (h - metrics.height()) / 2 + metrics.ascent();
    painter.drawText(x, y, text);
  }
  for (int k = 0; k < 3; ++k) {
    painter.setPen(ToQColor(colours.lines[k]));
    painter.drawLine(w - 3 + k, 1, w - 3 + k, h - 2);
  }
  return true;
}

void TfrmMain::SetToolbarStyle(int32_t style) {
  // Any value other than 0 and 1 becomes 2, captions alone.
  toolbarStyle_ = style == 0 || style == 1 ? style : 2;
  // The strip is cut once and kept; if it could not be loaded, the next style change tries again.
  if (imglistCategorie[0].isNull()) {
    const QImage strip = LoadInterfacePicture("gfx/categorie.b_");
    for (size_t i = 0; i < imglistCategorie.size() && !strip.isNull(); ++i) {
      imglistCategorie[i] = strip.copy(static_cast<int>(i) * kIconSide, 0, kIconSide, kIconSide);
    }
  }
  for (size_t i = 0; i < workspaceButtons.size(); ++i) {
    QToolButton* button = workspaceButtons[i];
    const QImage& icon = imglistCategorie[i];
    button->setIcon(toolbarStyle_ == 2 || icon.isNull() ? QIcon() : QIcon(QPixmap::fromImage(icon)));
    button->setIconSize(QSize(kIconSide, kIconSide));
    button->setToolButtonStyle(toolbarStyle_ == 1   ? Qt::ToolButtonIconOnly
                               : toolbarStyle_ == 2 ? Qt::ToolButtonTextOnly
                                                    : Qt::ToolButtonTextBesideIcon);
    // The form's buttons are 128 x 34; pictures alone make them 40 wide.
    button->setFixedSize(toolbarStyle_ == 1 ? 40 : kButtonWidth, kButtonHeight);
  }
  // The toolbar takes its new size first, so that FormResize works with the final one.
  toolbarMain->adjustSize();
  FormResize();
  repaint();
}
