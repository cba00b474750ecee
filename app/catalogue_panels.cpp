// The six catalogue panels of the right frame. Retouch, art and art pro show one group of their
// filters at a time as a toolbar of icon buttons chosen by group labels; colour, colour pro and
// photo effects list their filters as labels. Every choice ends in the options panel or, for the
// curve labels, in the curve editor.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QToolButton>
#include <QVariant>

#include "app/curve_editor.h"
#include "app/filter_icons.h"
#include "app/filter_options.h"
#include "app/frames.h"
#include "app/right_frame_scroll.h"
#include "app/label_looks.h"
#include "app/main_window.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "controls/my_static_text.h"
#include "language/text_ids.h"

namespace {

constexpr TColor kPlainLabelHi = 12895428;
constexpr TColor kChosenLabelHi = 2143458;
constexpr int kButtonWidth = 55;
constexpr int kButtonHeight = 54;
constexpr int kLabelLeft = 4;
constexpr int kFirstRowTop = 28;
// Leaves room for a chosen group label, which ends at 4 + 128 = 132, eight pixels short of the
// toolbar.
constexpr int kToolbarLeft = 140;

// One label of a panel. Its place in the table becomes the label's tag, which is then used as the
// group number in the toolbar panels and as the entry position in the list panels, so the order of
// rows has to agree with the catalogue.
struct s_LabelRow {
  const char* name;
  int16_t caption;
  int16_t hint;  // -1: none
};

// Row i names group i of category 0. The row count must match the label count given in
// BuildCataloguePanels and the 5 labels that GroupLabelClick walks through.
constexpr s_LabelRow kRetouchGroups[] = {
    {"stFiltriCat_Luminosita", LANG_RIGHTFRAME_FILTERPHOTO_BRIGHTNESS, -1},
    {"stFiltriCat_Colori", LANG_RIGHTFRAME_FILTERPHOTO_COLOR, -1},
    {"stFiltriCat_Sfuocatura", LANG_RIGHTFRAME_FILTERPHOTO_BLUR, -1},
    {"stFiltriCat_Migliora", LANG_RIGHTFRAME_FILTERPHOTO_IMPROVE, -1},
    {"stFiltriCat_Ripara", LANG_RIGHTFRAME_FILTERPHOTO_REPAIR, -1},
};
constexpr s_LabelRow kArtGroups[] = {
    {"stFilterArtCat_Foto", LANG_RIGHTFRAME_FILTERART_PHOTOGRAPHY, -1},
    {"stFilterArtCat_EffColore", LANG_RIGHTFRAME_FILTERART_COLOROZM, -1},
    {"stFilterArtCat_MediaSecchiBN", LANG_RIGHTFRAME_FILTERART_DRYMEDIABW, -1},
    {"stFilterArtCat_MediaSecchi", LANG_RIGHTFRAME_FILTERART_DRYMEDIA, -1},
    {"stFilterArtCat_MediaBAcqua", LANG_RIGHTFRAME_FILTERART_WATERMEDIAWATER, -1},
    {"stFilterArtCat_MediaBagnati", LANG_RIGHTFRAME_FILTERART_WATERMEDIA, -1},
    {"stFilterArtCat_MediaSpeciali", LANG_RIGHTFRAME_FILTERART_SPECIALMEDIA, -1},
    {"stFilterArtCat_Distorsione", LANG_RIGHTFRAME_FILTERART_DISTORTION, -1},
};
// Not the same order as kArtGroups: groups 4 and 5, the two water media, are swapped here. The
// rows of one table can't be reused for the other without sending clicks to the wrong group.
constexpr s_LabelRow kArtProGroups[] = {
    {"stFilterArtPROCat_Foto", LANG_RIGHTFRAME_FILTERARTPRO_PHOTOGRAPHY, -1},
    {"stFilterArtPROCat_EffColore", LANG_RIGHTFRAME_FILTERARTPRO_COLOROZM, -1},
    {"stFilterArtPROCat_MediaSecchiBN", LANG_RIGHTFRAME_FILTERARTPRO_DRYMEDIABW, -1},
    {"stFilterArtPROCat_MediaSecchi", LANG_RIGHTFRAME_FILTERARTPRO_DRYMEDIA, -1},
    {"stFilterArtPROCat_MediaBagnati", LANG_RIGHTFRAME_FILTERARTPRO_WATERMEDIA, -1},
    {"stFilterArtPROCat_MediaBAcqua", LANG_RIGHTFRAME_FILTERARTPRO_WATERMEDIAWATER, -1},
    {"stFilterArtPROCat_MediaSpeciali", LANG_RIGHTFRAME_FILTERARTPRO_SPECIALMEDIA, -1},
    {"stFilterArtPROCat_Distorsione", LANG_RIGHTFRAME_FILTERARTPRO_DISTORTION, -1},
};
// The labels follow the catalogue: position 5 of the colour panel is filter 56 (perceptive
// brightness) and its curve 57; position 2 of the colour-pro panel is 49 (selective colour
// improvement) and its curve 53.
constexpr s_LabelRow kColorEntries[] = {
    {"stColorBN", LANG_RIGHTFRAME_COLOROZM_GRAYSCALE, LANG_RIGHTFRAME_COLOROZM_GRAYSCALE_TP},
    {"stColorBNCurves", LANG_RIGHTFRAME_COLOROZM_GRAYSCALE_CURVE, LANG_RIGHTFRAME_COLOROZM_GRAYSCALE_CURVE_TP},
    {"stGammaSelective", LANG_RIGHTFRAME_COLOROZM_GAMMASELECTIVE, LANG_RIGHTFRAME_COLOROZM_GAMMASELECTIVE_TP},
    {"stGammaSelectiveCurve", LANG_RIGHTFRAME_COLOROZM_GAMMASELECTIVE_CURVE,
     LANG_RIGHTFRAME_COLOROZM_GAMMASELECTIVE_CURVE_TP},
    {"stLumSelective", LANG_RIGHTFRAME_COLOROZM_BRIGHTNESSSELECTIVE, LANG_RIGHTFRAME_COLOROZM_BRIGHTNESSSELECTIVE_TP},
    {"stMiglioraColoriSelective", LANG_RIGHTFRAME_COLOROZM_BRIGHTNESSPERCETTIVE,
     LANG_RIGHTFRAME_COLOROZM_BRIGHTNESSPERCETTIVE_TP},
    {"stMiglioraColoriSelectiveCurve", LANG_RIGHTFRAME_COLOROZM_BRIGHTNESSPERCETTIVE_CURVE,
     LANG_RIGHTFRAME_COLOROZM_BRIGHTNESSPERCETTIVE_CURVE_TP},
    {"stWhiteBalanceSelective", LANG_RIGHTFRAME_COLOROZM_WHITEBALANCESELECTIVE,
     LANG_RIGHTFRAME_COLOROZM_WHITEBALANCESELECTIVE_TP},
    {"stChangeColor", LANG_RIGHTFRAME_COLOROZM_CHANGECOLOR, LANG_RIGHTFRAME_COLOROZM_CHANGECOLOR_TP},
};
constexpr s_LabelRow kColorProEntries[] = {
    {"stBiancoNeroPercettivo", LANG_RIGHTFRAME_COLOROZM_GRAYSCALEPERCETTIVE,
     LANG_RIGHTFRAME_COLOROZM_GRAYSCALEPERCETTIVE_TP},
    {"stBiancoNeroPercettivoCurves", LANG_RIGHTFRAME_COLOROZM_GRAYSCALEPERCETTIVE_CURVE,
     LANG_RIGHTFRAME_COLOROZM_GRAYSCALEPERCETTIVE_CURVE_TP},
    {"stLumHLSSelective", LANG_RIGHTFRAME_COLOROZM_IMPROVECOLORSELECTIVE,
     LANG_RIGHTFRAME_COLOROZM_IMPROVECOLORSELECTIVE_TP},
    {"stLumHLSSelectiveCurve", LANG_RIGHTFRAME_COLOROZM_IMPROVECOLORSELECTIVE_CURVE,
     LANG_RIGHTFRAME_COLOROZM_IMPROVECOLORSELECTIVE_CURVE_TP},
};
// Rows 1 and 9 are the curve labels that IsCurveEntry knows by number. Inserting a row above them
// shifts their positions, so that function and the catalogue have to change with the table.
constexpr s_LabelRow kPhotoEntries[] = {
    {"stMorvek", LANG_RIGHTFRAME_PHOTOOZM_MORVEK, LANG_RIGHTFRAME_PHOTOOZM_MORVEK_TP},
    {"stMorvekCurves", LANG_RIGHTFRAME_PHOTOOZM_MORVEK_CURVE, LANG_RIGHTFRAME_PHOTOOZM_MORVEK_CURVE_TP},
    {"stLensBaby", LANG_RIGHTFRAME_PHOTOOZM_STRANGELENS, LANG_RIGHTFRAME_PHOTOOZM_STRANGELENS_TP},
    {"stBestSkins", LANG_RIGHTFRAME_PHOTOOZM_BESTSKIN, LANG_RIGHTFRAME_PHOTOOZM_BESTSKIN_TP},
    {"stModelSkin", LANG_RIGHTFRAME_PHOTOOZM_SKINMODEL, LANG_RIGHTFRAME_PHOTOOZM_SKINMODEL_TP},
    {"stWrinklesRemover", LANG_RIGHTFRAME_PHOTOOZM_WRINKLESREMOVER, LANG_RIGHTFRAME_PHOTOOZM_WRINKLESREMOVER_TP},
    {"stVignetting", LANG_RIGHTFRAME_PHOTOOZM_VIGNETTING, LANG_RIGHTFRAME_PHOTOOZM_VIGNETTING_TP},
    {"stNoiseKiller", LANG_RIGHTFRAME_PHOTOOZM_NOISEKILLER, LANG_RIGHTFRAME_PHOTOOZM_NOISEKILLER_TP},
    {"stBlurLens", LANG_RIGHTFRAME_PHOTOOZM_BLURLENS, LANG_RIGHTFRAME_PHOTOOZM_BLURLENS_TP},
    {"stBlurLensCurves", LANG_RIGHTFRAME_PHOTOOZM_BLURLENS_CURVE, LANG_RIGHTFRAME_PHOTOOZM_BLURLENS_CURVE_TP},
    {"stCartoons", LANG_RIGHTFRAME_PHOTOOZM_CARTOON, LANG_RIGHTFRAME_PHOTOOZM_CARTOON_TP},
};

// The curve labels of each list panel, by position.
bool IsCurveEntry(int32_t category, int32_t tag) {
  // The numbers are row positions in the tables above. In category 3, for example, rows 1, 3 and 6
  // are stColorBNCurves, stGammaSelectiveCurve and stMiglioraColoriSelectiveCurve. The result
  // decides which click handler a label gets when the panels are built.
  if (category == 3) return tag == 1 || tag == 3 || tag == 6;
  if (category == 4) return tag == 1 || tag == 3;
  return category == 5 && (tag == 1 || tag == 9);
}

// The colour-pick tool of the selective colour filters.
TToolMode ColourPickMode(int32_t filterId) {
  // Keyed by filter id, not by label position. A filter that isn't listed gives 0, the same mode
  // ToolbarButtonClick sets, so choosing it also ends a colour pick started by an earlier choice.
  switch (filterId) {
    case 47: return 600;
    case 48: return 601;
    case 56: return 602;
    case 49: return 603;
    case 50: return 604;
    case 51: return 605;
    default: return 0;
  }
}

}  // namespace

// Undoes SetChosenLook completely: size, selection, colour, alignment and bold. The size is passed
// in because the panels differ, 118 by 22 for retouch labels and 120 by 20 for the two art panels.
void SetPlainLook(TMyStaticText* label, int width, int height) {
  label->resize(width, height);
  label->SetSelected(false);
  label->SetCProperty(12, kPlainLabelHi);
  label->Alignment = taLeftJustify;
  TFont font = label->Font();
  font.Bold = false;
  label->SetFont(font);
}

// Enlarges the label to 128 by 26, which still fits its row: retouch rows are 22 + 6 = 28 apart
// and art rows 20 + 6 = 26, so a chosen art label just meets the next one. A larger size here
// would overlap the neighbours.
void SetChosenLook(TMyStaticText* label) {
  label->resize(128, 26);
  label->Alignment = taCenter;
  TFont font = label->Font();
  font.Bold = true;
  label->SetFont(font);
  label->SetCProperty(12, kChosenLabelHi);
  label->SetSelected(true);
}

void TframeMainRight::ClearFilterCatalogue() { FilterCatalogue = CFilterCatalogue(); }

// Entries of the list panels (categories 3 to 5) belong in group 0, the group EntryLabelClick
// looks in. In the toolbar panels the group is the tag of the group label.
void TframeMainRight::AddFilterCatalogueEntry(int32_t category, int32_t group, int32_t captionTextId,
                                              int32_t filterId, int32_t iconIndex, int32_t enabled) {
  FilterCatalogue.Add(category, group, s_FilterCatalogueEntry{captionTextId, filterId, iconIndex, enabled});
}

// Creates the labels and buttons as children of their panels, so Qt deletes them with the panel,
// and stores the pointers in the frame's arrays for the other methods. A panel that isn't found is
// skipped and its array entries stay as they were. Captions are set separately by
// ApplyCatalogueTexts, which needs these pointers. A second call would add a second set of
// widgets.
void TframeMainRight::BuildCataloguePanels() {
  // The double pointers and slot arrays lead to members of the frame. The loop below writes the
  // new widgets through them, so each count must not exceed the size of its array.
  struct s_ToolbarPanel {
    const char* panel;
    int32_t category;
    const char* toolbarName;
    QWidget** toolbar;
    QToolButton** buttons;
    int buttonCount;
    const char* buttonPrefix;
    const s_LabelRow* labels;
    TMyStaticText** labelSlots;
    int labelCount;
    int labelWidth, labelHeight;
  };
  const s_ToolbarPanel toolbarPanels[] = {
      {"gbFiltri", 0, "toolbarFiltri", &toolbarFiltri, toolbutFiltri.data(), 6, "toolbutFiltri_", kRetouchGroups,
       stFiltriCat.data(), 5, 118, 22},
      {"gbFiltriArt", 1, "toolbarFiltriArt", &toolbarFiltriArt, toolbutFiltriArt.data(), 15, "toolbutFiltriArt_",
       kArtGroups, stFilterArtCat.data(), 8, 120, 20},
      {"gbFiltriArtPRO", 2, "toolbarFiltriArtPRO", &toolbarFiltriArtPRO, toolbutFiltriArtPRO.data(), 15,
       "toolbutFiltriArtPRO_", kArtProGroups, stFilterArtPROCat.data(), 8, 120, 20},
  };
  for (const s_ToolbarPanel& p : toolbarPanels) {
    TMyGroupBox* panel = Panel(p.panel);
    if (!panel) continue;
    // Copied out of the row because the click handlers outlive this function, while the table is
    // local to it.
    const int32_t category = p.category;
    for (int i = 0; i < p.labelCount; ++i) {
      auto* label = new TMyStaticText(panel);
      label->setObjectName(p.labels[i].name);
      SetTag(label, i);
      label->setGeometry(kLabelLeft, kFirstRowTop + i * (p.labelHeight + 6), p.labelWidth, p.labelHeight);
      label->OnClick = [this, category](QObject* sender) { GroupLabelClick(category, sender); };
      p.labelSlots[i] = label;
    }
    auto* toolbar = new QWidget(panel);
    toolbar->setObjectName(p.toolbarName);
    // The toolbar's tag is the group it shows. Starting at 0 makes the first opening of the panel
    // show group 0; later GroupLabelClick keeps it up to date.
    SetTag(toolbar, 0);
    // Three columns by five rows, 165 by 270 pixels, which is just enough for the 15 buttons of
    // the art panels. The 6 retouch buttons fill the first two rows.
    toolbar->setGeometry(kToolbarLeft, kFirstRowTop, 3 * kButtonWidth, 5 * kButtonHeight);
    for (int i = 0; i < p.buttonCount; ++i) {
      auto* button = new QToolButton(toolbar);
      // Object names count from 1 but tags from 0, so toolbutFiltri_1 has tag 0 and stands for the
      // first entry of the group.
      button->setObjectName(QString("%1%2").arg(p.buttonPrefix).arg(i + 1));
      SetTag(button, i);
      // Filled row by row: button 7 is in column 7 % 3 = 1 and row 7 / 3 = 2, at 55, 108 within
      // the toolbar.
      button->setGeometry((i % 3) * kButtonWidth, (i / 3) * kButtonHeight, kButtonWidth, kButtonHeight);
      button->setIconSize(QSize(kButtonWidth - 8, kButtonHeight - 8));
      // Stays hidden until FillGroupToolbar finds a catalogue entry for it.
      button->hide();
      connect(button, &QToolButton::clicked, this,
              [this, category, button] { ToolbarButtonClick(category, button); });
      p.buttons[i] = button;
    }
    *p.toolbar = toolbar;
    // Opening the panel refills its toolbar with the group it showed last.
    s_PanelSlot& slot = PanelSlots[static_cast<size_t>(GetTag(panel))];
    // The panel's tag is its index in PanelSlots, so it must be set before this runs. When the
    // sender is not a group label, GroupLabelClick takes the group from the toolbar's tag.
    slot.onOpen = [this, category](QObject* sender) { GroupLabelClick(category, sender); };
  }

  struct s_ListPanel {
    const char* panel;
    int32_t category;
    const s_LabelRow* labels;
    TMyStaticText** labelSlots;
    int labelCount;
  };
  const s_ListPanel listPanels[] = {
      {"gbColorOzm", 3, kColorEntries, stColorOzmEntries.data(), 9},
      {"gbColorOzmPro", 4, kColorProEntries, stColorOzmProEntries.data(), 4},
      {"gbPhotoOzm", 5, kPhotoEntries, stPhotoOzmEntries.data(), 11},
  };
  for (const s_ListPanel& p : listPanels) {
    TMyGroupBox* panel = Panel(p.panel);
    if (!panel) continue;
    const int32_t category = p.category;
    for (int i = 0; i < p.labelCount; ++i) {
      auto* label = new TMyStaticText(panel);
      label->setObjectName(p.labels[i].name);
      SetTag(label, i);
      label->setGeometry(kLabelLeft, kFirstRowTop + i * 26, 310, 22);
      // Curve labels go to the curve click handlers and bypass EntryLabelClick, which hides the
      // curve boxes. The category is fixed for each label, so one of the three tests below
      // applies.
      if (IsCurveEntry(category, i)) {
        label->OnClick = [this, category](QObject* sender) {
          if (category == 3) stColorOzmCurvesClick(sender);
          if (category == 4) stColorOzmProCurvesClick(sender);
          if (category == 5) stPhotoOzmCurvesClick(sender);
        };
      } else {
        label->OnClick = [this, category](QObject* sender) { EntryLabelClick(category, sender); };
      }
      p.labelSlots[i] = label;
    }
  }
  StyleControlLists();
  ShowZoomControls(1);
}

// Does nothing without the main window, the source of the texts. It only overwrites captions and
// hints, so it can run again with other texts, but it has to follow BuildCataloguePanels: labels
// not created yet are passed over.
void TframeMainRight::ApplyCatalogueTexts() {
  if (!frmMain) return;
  auto text = [](int16_t id) { return QString(frmMain->GetLangText(id)); };
  struct s_Caption {
    const char* panel;
    int16_t caption;
  };
  for (const s_Caption& c : {s_Caption{"gbFiltri", LANG_RIGHTFRAME_FILTERPHOTO_CAPTION},
                             s_Caption{"gbFiltriArt", LANG_RIGHTFRAME_FILTERART_CAPTION},
                             s_Caption{"gbFiltriArtPRO", LANG_RIGHTFRAME_FILTERARTPRO_CAPTION},
                             s_Caption{"gbColorOzm", LANG_RIGHTFRAME_COLOROZM_CAPTION},
                             s_Caption{"gbColorOzmPro", LANG_RIGHTFRAME_COLOROZMPRO_CAPTION},
                             s_Caption{"gbPhotoOzm", LANG_RIGHTFRAME_PHOTOOZM_CAPTION}}) {
    if (TMyGroupBox* panel = Panel(c.panel)) panel->SetCaption(text(c.caption));
  }
  auto label = [&](TMyStaticText* target, const s_LabelRow& row) {
    if (!target) return;
    target->SetCaption(text(row.caption));
    if (row.hint >= 0) target->setToolTip(text(row.hint));
  };
  // These loops run over the frame's arrays and index the tables with the same number, so a table
  // needs at least as many rows as its array has labels.
  for (size_t i = 0; i < stFiltriCat.size(); ++i) label(stFiltriCat[i], kRetouchGroups[i]);
  for (size_t i = 0; i < stFilterArtCat.size(); ++i) label(stFilterArtCat[i], kArtGroups[i]);
  for (size_t i = 0; i < stFilterArtPROCat.size(); ++i) label(stFilterArtPROCat[i], kArtProGroups[i]);
  for (size_t i = 0; i < stColorOzmEntries.size(); ++i) label(stColorOzmEntries[i], kColorEntries[i]);
  for (size_t i = 0; i < stColorOzmProEntries.size(); ++i) label(stColorOzmProEntries[i], kColorProEntries[i]);
  for (size_t i = 0; i < stPhotoOzmEntries.size(); ++i) label(stPhotoOzmEntries[i], kPhotoEntries[i]);
}

// Hides every button first, then shows those whose tag has an entry. With 4 entries in a retouch
// group, buttons 0 to 3 appear and 4 and 5 stay hidden. Buttons are matched by tag, so their order
// in the child list doesn't matter, and entries beyond the last button are not shown.
void TframeMainRight::FillGroupToolbar(int32_t category, int32_t group, QWidget* toolbar) {
  if (!toolbar) return;
  const QList<QToolButton*> buttons = toolbar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
  for (QToolButton* button : buttons) button->hide();
  const int32_t count = FilterCatalogue.Count(category, group);
  for (QToolButton* button : buttons) {
    const auto k = static_cast<int32_t>(GetTag(button));
    if (k >= count) continue;
    const s_FilterCatalogueEntry& entry = FilterCatalogue.Entry(category, group, k);
    button->setProperty("ImageIndex", entry.IconIndex);
    // An index outside the loaded icons, or an empty list after LoadFilterIcons failed, gives a
    // button without a picture that can still be clicked. Clearing the icon also removes the one
    // left by the previous group.
    const bool hasIcon = entry.IconIndex >= 0 && static_cast<size_t>(entry.IconIndex) < imglistFiltri.size();
    button->setIcon(hasIcon ? imglistFiltri[static_cast<size_t>(entry.IconIndex)] : QIcon());
    button->setVisible(true);
    button->setEnabled(entry.Enabled != 0);
    // Text ids are 16 bits wide for GetLangText, so only the low half of the stored number is
    // used.
    if (frmMain) button->setToolTip(frmMain->GetLangText(static_cast<int16_t>(entry.CaptionTextId & 0xFFFF)));
  }
}

// Switches a toolbar panel to another group. A clicked label supplies the group through its tag;
// any other sender, or null, keeps the group the toolbar already has. Categories other than 0 and
// 1 are handled as 2.
void TframeMainRight::GroupLabelClick(int32_t category, QObject* sender) {
  QWidget* toolbar = category == 0 ? toolbarFiltri : category == 1 ? toolbarFiltriArt : toolbarFiltriArtPRO;
  TMyStaticText* const* labels = category == 0 ? stFiltriCat.data()
                                 : category == 1 ? stFilterArtCat.data()
                                                 : stFilterArtPROCat.data();
  const int labelCount = category == 0 ? 5 : 8;
  if (!toolbar) return;
  auto* chosen = qobject_cast<TMyStaticText*>(sender);
  const auto group = static_cast<int32_t>(chosen ? GetTag(chosen) : GetTag(toolbar));
  for (int i = 0; i < labelCount; ++i) {
    // The label of the current group is left alone, so reopening a panel with no label as sender
    // keeps the look it already had.
    if (labels[i] && GetTag(labels[i]) != group) {
      SetPlainLook(labels[i], category == 0 ? 118 : 120, category == 0 ? 22 : 20);
    }
  }
  // ToolbarButtonClick reads the group back from here to find the filter behind a button, so the
  // tag must always agree with what FillGroupToolbar shows.
  SetTag(toolbar, group);
  if (frmMain) frmMain->RefreshView(1, 0, 0);
  FillGroupToolbar(category, group, toolbar);
  if (chosen) SetChosenLook(chosen);
}

// These handlers fix the category and share one implementation; the category numbers are the ones
// used in BuildCataloguePanels.
void TframeMainRight::stFiltriPhotoClick(QObject* sender) { GroupLabelClick(0, sender); }
void TframeMainRight::stFilterArtClick(QObject* sender) { GroupLabelClick(1, sender); }
void TframeMainRight::stFilterArtPROClick(QObject* sender) { GroupLabelClick(2, sender); }

// Moves the options panel vertically, keeping its left edge, and raises it over overlapping
// siblings. MakeRoomBelow comes last, when the panel is already at its new position and shown.
void TframeMainRight::PlaceFilterOptions(const QString& caption, int top) {
  gbFiltriOptions->SetCaption(caption);
  gbFiltriOptions->move(gbFiltriOptions->x(), top);
  gbFiltriOptions->setEnabled(true);
  gbFiltriOptions->show();
  gbFiltriOptions->raise();
  MakeRoomBelow(gbFiltriOptions);
}

void TframeMainRight::ToolbarButtonClick(int32_t category, QObject* sender) {
  QWidget* toolbar = category == 0 ? toolbarFiltri : category == 1 ? toolbarFiltriArt : toolbarFiltriArtPRO;
  static constexpr const char* kPanels[] = {"gbFiltri", "gbFiltriArt", "gbFiltriArtPRO"};
  // The category indexes kPanels directly, so callers may pass 0 to 2 and nothing else.
  TMyGroupBox* panel = Panel(kPanels[category]);
  if (!sender || !toolbar || !panel) return;
  const auto group = static_cast<int32_t>(GetTag(toolbar));
  const auto position = static_cast<int32_t>(GetTag(sender));
  // The catalogue can be cleared or refilled while buttons are still visible, so the position is
  // checked again against the current count instead of relying on the button having been shown.
  if (position < 0 || position >= FilterCatalogue.Count(category, group)) return;
  const s_FilterCatalogueEntry& entry = FilterCatalogue.Entry(category, group, position);
  ShowFilterOptions(entry.FilterId);
  const QString caption = frmMain ? frmMain->GetLangText(static_cast<int16_t>(entry.CaptionTextId & 0xFFFF)) : "";
  butFilterAll->show();
  butFilterBrush->show();
  // Opens directly under the panel's caption and so over its buttons: a panel at 100 with a
  // caption 20 high puts the options at 120.
  PlaceFilterOptions(caption, panel->y() + panel->CaptionHeight());
  if (frmMain) frmMain->SetToolMode(0, 0);
}

void TframeMainRight::toolbutFiltri_Click(QObject* sender) { ToolbarButtonClick(0, sender); }
void TframeMainRight::toolbutFiltriArt_Click(QObject* sender) { ToolbarButtonClick(1, sender); }
void TframeMainRight::toolbutFiltriArtPROClick(QObject* sender) { ToolbarButtonClick(2, sender); }

// Colour and colour pro are reset together, so a choice in one clears the mark in the other; photo
// effects are separate. A null `except` resets the whole set. Unlike SetPlainLook, it leaves size,
// font and alignment as they are.
void TframeMainRight::ResetEntryLabels(int32_t category, QObject* except) {
  auto reset = [except](TMyStaticText* label) {
    if (!label || label == except) return;
    label->SetSelected(false);
    label->SetCProperty(12, kPlainLabelHi);
  };
  if (category == 5) {
    for (TMyStaticText* label : stPhotoOzmEntries) reset(label);
    return;
  }
  for (TMyStaticText* label : stColorOzmEntries) reset(label);
  for (TMyStaticText* label : stColorOzmProEntries) reset(label);
}

// Handles the ordinary labels of the list panels: clears the marks of the others, loads the
// filter's options, places them under the clicked label and puts the curve boxes away. A sender
// that isn't a label, or a position without an entry, changes nothing.
void TframeMainRight::EntryLabelClick(int32_t category, QObject* sender) {
  auto* label = qobject_cast<TMyStaticText*>(sender);
  if (!label) return;
  const auto position = static_cast<int32_t>(GetTag(label));
  if (position < 0 || position >= FilterCatalogue.Count(category, 0)) return;
  TWaitCursor wait;
  ResetEntryLabels(category, label);
  const s_FilterCatalogueEntry& entry = FilterCatalogue.Entry(category, 0, position);
  ShowFilterOptions(entry.FilterId);
  const QString caption = frmMain ? frmMain->GetLangText(static_cast<int16_t>(entry.CaptionTextId & 0xFFFF)) : "";
  statictext_CurveTitle->SetCaption(caption);
  statictext_CurveAlphaTitle->SetCaption(caption);
  const QWidget* panel = label->parentWidget();
  // The label's position is relative to its panel, so the panel's own top is added. For a panel at
  // 100, the third label sits at 28 + 2 * 26 = 80 and is 22 high, which puts the options at 100 +
  // 80 + 22 + 2 = 204.
  PlaceFilterOptions(caption, panel->y() + label->y() + label->height() + 2);
  for (TMyGroupBox* curves : {gbFilterCurves, gbFilterCurvesAlpha}) {
    curves->hide();
    curves->setEnabled(false);
  }
  // Colour filters without a pick tool set mode 0 here, while photo effects leave the current tool
  // mode untouched.
  if (category != 5 && frmMain) frmMain->SetToolMode(ColourPickMode(entry.FilterId), 0);
}

void TframeMainRight::stColorOzmClick(QObject* sender) { EntryLabelClick(3, sender); }
void TframeMainRight::stColorOzmProClick(QObject* sender) { EntryLabelClick(4, sender); }
void TframeMainRight::stPhotoOzmClick(QObject* sender) { EntryLabelClick(5, sender); }

// Covers the six catalogue panels and both curve boxes, but not the options panel. The layout is
// redone once, after the last change, instead of for each panel.
void TframeMainRight::EnableFilterPanels(int32_t value) {
  for (const char* name : {"gbFiltri", "gbFiltriArt", "gbFiltriArtPRO", "gbColorOzm", "gbColorOzmPro", "gbPhotoOzm",
                           "gbFilterCurves", "gbFilterCurvesAlpha"}) {
    SetPanelEnabled(Panel(name), value);
  }
  RelayoutPanels();
}

// Cuts the icons out of one BMP sheet, read row by row, so an icon's number in the sheet is the
// IconIndex of the catalogue. The old icons are dropped first, so after a failure the list is
// empty.
bool TframeMainRight::LoadFilterIcons(const std::string& path) {
  imglistFiltri.clear();
  const QImage sheet(QString::fromStdString(path), "BMP");
  // Rounds up so that a partly filled last row counts: 23 icons at 10 per row would need (23 + 9)
  // / 10 = 3 rows.
  const int rows = (kFilterIconCount + kFilterIconsPerRow - 1) / kFilterIconsPerRow;
  // Also catches a missing or unreadable file, since Qt then gives a null image of size 0 by 0. A
  // larger sheet is accepted and the surplus ignored.
  if (sheet.width() < kFilterIconsPerRow * kFilterIconSize || sheet.height() < rows * kFilterIconSize) return false;
  // RGB32 has no alpha, so the icons are opaque whatever the sheet's fourth byte holds.
  const QImage opaque = sheet.convertToFormat(QImage::Format_RGB32);
  for (int i = 0; i < kFilterIconCount; ++i) {
    const QRect cell((i % kFilterIconsPerRow) * kFilterIconSize, (i / kFilterIconsPerRow) * kFilterIconSize,
                     kFilterIconSize, kFilterIconSize);
    imglistFiltri.push_back(QIcon(QPixmap::fromImage(opaque.copy(cell))));
  }
  return true;
}
