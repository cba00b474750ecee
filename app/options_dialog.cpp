/*
 * Builds the preferences pages in code and carries values between their controls and the options
 * record of gEngine. The constructor creates the pages, the Build methods fill them through the
 * small helpers above, and stretches and buttons come last. OptionsToControls reads the record and
 * butOkClick mirrors it, so an option handled in one needs its counterpart in the other. Several
 * lists store their row number as the option, while the processor count, raw engine and helper
 * colour are translated. The helper colour lives in the item data of its box, and
 * helperColorIndex_ remembers the last settled row.
 */
#include "app/options_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <iterator>

#include "app/form_texts.h"
#include "app/main_window.h"
#include "controls/my_track_bar_mac.h"
#include "engine/main_configuration.h"
#include "engine/options.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"

TfrmOptions* frmOptions = nullptr;

namespace {

constexpr TColor clMedGray = 0xA4A0A0;
// The 34 pixels below the pages hold the buttons, which end at 313 + 6 + 25 = 344.
constexpr int kFormWidth = 564, kFormHeight = 347, kPagesHeight = 313;

// The processor counts of the list's entries ("Auto" is 0).
constexpr std::array<int32_t, 6> kProcessorCounts = {0, 1, 2, 4, 6, 8};

// The colour box: the custom entry, "Default" (black), then the standard colours by name.
struct s_NamedColour {
  const char* name;
  TColor colour;
};
constexpr int kCustomEntry = 0;
// Row i of the colour box is entry i here. SetHelperColor relies on the custom entry and "Default"
// being the first two, and the English names are what ApplyColourNames hands to FormText.
constexpr s_NamedColour kColourEntries[] = {
    {"Custom...", clBlack}, {"Default", clBlack}, {"Black", clBlack},   {"Maroon", clMaroon}, {"Green", clGreen},
    {"Olive", clOlive},     {"Navy", clNavy},     {"Purple", clPurple}, {"Teal", clTeal},     {"Gray", clGray},
    {"Silver", clSilver},   {"Red", clRed},       {"Lime", clLime},     {"Yellow", clYellow}, {"Blue", clBlue},
    {"Fuchsia", clFuchsia}, {"Aqua", clAqua},     {"White", clWhite}};

QIcon Swatch(TColor colour) {
  QPixmap pixmap(16, 12);
  pixmap.fill(ToQColor(colour));
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  // The outline's far edges fall on column 15 and row 11, the last ones of the 16 x 12 pixmap.
  painter.drawRect(0, 0, 15, 11);
  return QIcon(pixmap);
}

// The item data is what HelperColor reads back and the icon is what the user sees, so both are
// changed together.
void SetEntryColour(QComboBox* box, int index, TColor colour) {
  box->setItemData(index, static_cast<int>(colour));
  box->setItemIcon(index, Swatch(colour));
}

template <class T>
T* Named(T* control, const char* name) {
  control->setObjectName(name);
  return control;
}

// The parent must already have a layout, as the group boxes and pages here do; the box is appended
// to it.
QCheckBox* CheckBox(QWidget* parent, const char* name, bool enabled = true) {
  auto* box = Named(new QCheckBox(parent), name);
  box->setEnabled(enabled);
  parent->layout()->addWidget(box);
  return box;
}

QGroupBox* GroupBox(QWidget* page, const char* name) {
  auto* box = Named(new QGroupBox(page), name);
  // Narrow margins: the form's 541-pixel sliders fill the page's width with their value at the right.
  (new QVBoxLayout(box))->setContentsMargins(2, 2, 2, 2);
  page->layout()->addWidget(box);
  return box;
}

// A label and its drop-down list of design entries, side by side.
QComboBox* LabelledList(QWidget* parent, QLabel*& label, const char* labelName, const char* name,
                        const QStringList& entries) {
  auto* row = new QHBoxLayout;
  label = Named(new QLabel(parent), labelName);
  auto* list = Named(new QComboBox(parent), name);
  list->addItems(entries);
  row->addWidget(label);
  row->addWidget(list, 1);
  // QLayout itself has no addLayout. The cast holds because GroupBox gives its boxes a
  // QVBoxLayout, so a parent with another kind of layout must not be passed.
  static_cast<QBoxLayout*>(parent->layout())->addLayout(row);
  return list;
}

TMyTrackBarMac* Slider(QWidget* parent, const char* name, int width, double position, const QString& label) {
  auto* slider = Named(new TMyTrackBarMac(parent), name);
  slider->setFixedWidth(width);
  slider->SetDProperty(1, 100);
  slider->SetDProperty(2, 1);
  // Property 3 is the position, the one OptionsToControls sets again from the record.
  slider->SetDProperty(3, position);
  slider->SetASProperty(4, label);
  parent->layout()->addWidget(slider);
  return slider;
}

// The slider's position is fractional and the options are whole numbers; the fraction is dropped,
// so 79.9 is stored as 79.
int32_t SliderValue(const TMyTrackBarMac* slider) { return static_cast<int32_t>(std::trunc(slider->Position())); }

void Check(QCheckBox* box, bool on) {
  box->setChecked(false);
  box->setChecked(on);
}

// A list with no entry selected (an option outside the list) leaves the option as it was.
void StoreIndex(const QComboBox* list, int32_t& option) {
  if (list->currentIndex() >= 0) option = list->currentIndex();
}

}  // namespace

TfrmOptions::TfrmOptions(QWidget* owner) : QDialog(owner) {
  setObjectName("frmOptions");
  setFixedSize(kFormWidth, kFormHeight);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ToQColor(clMedGray));
  setPalette(palette);
  setAutoFillBackground(true);
  // Set on the dialog before its children exist; they inherit it.
  QFont font("Liberation Sans");
  font.setPointSize(8);
  setFont(font);

  pageOptions = Named(new QTabWidget(this), "pageOptions");
  pageOptions->setGeometry(0, 0, kFormWidth, kPagesHeight);
  // Stores the new page in the member passed by reference. The page is created without a parent
  // and belongs to the tab widget after addTab; its object name serves as the first title.
  auto page = [this](QWidget*& tab, const char* name) {
    tab = Named(new QWidget, name);
    (new QVBoxLayout(tab))->setContentsMargins(4, 4, 4, 4);
    pageOptions->addTab(tab, name);
  };
  page(tabGenerale, "tabGenerale");
  page(tabLoad, "tabLoad");
  page(tabSave, "tabSave");
  page(tabGrid, "tabGrid");
  page(tabHelper, "tabHelper");
  page(tabPhotoAlbum, "tabPhotoAlbum");
  page(tabInterface, "tabInterface");
  page(tabWindows, "tabWindows");
  page(tabWINE, "tabWINE");
  // The page is hidden but still exists and keeps its index, so the positions of the later tabs do
  // not shift.
  pageOptions->setTabVisible(pageOptions->indexOf(tabGrid), false);
  // The builders add to the pages' layouts, so they run after every page has been made.
  BuildGeneralTab();
  BuildFileTabs();
  BuildHelperAndAlbumTabs();
  BuildWindowTabs();
  // The stretch has to follow the controls: it takes the spare height and keeps them at the top.
  // Added earlier, it would push them down.
  for (QWidget* tab : {tabGenerale, tabLoad, tabSave, tabHelper, tabPhotoAlbum, tabInterface, tabWindows, tabWINE}) {
    static_cast<QBoxLayout*>(tab->layout())->addStretch(1);
  }

  butOk = Named(new QPushButton("OK", this), "butOk");
  butCancel = Named(new QPushButton("Cancel", this), "butCancel");
  // Cancel starts at 564 - 176 = 388 and OK 88 pixels to its left at 300, which leaves 8 pixels
  // between the two 80-pixel buttons.
  butCancel->setGeometry(kFormWidth - 2 * 88, kPagesHeight + 6, 80, 25);
  butOk->setGeometry(kFormWidth - 2 * 88 - 88, kPagesHeight + 6, 80, 25);
  butOk->setDefault(true);
  connect(butOk, &QPushButton::clicked, this, [this] { butOkClick(); });
  connect(butCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Qt sends clicked and activated for user actions only, so filling the controls from the options
  // does not run these handlers.
  connect(cbCPUOptimize, &QCheckBox::clicked, this, [this] { cbCPUOptimizeClick(); });
  connect(cbHelperColor, &QComboBox::activated, this, [this](int index) { cbHelperColorActivated(index); });
  pageOptions->setCurrentIndex(0);
}

TfrmOptions::~TfrmOptions() {
  // Clears the global only when it points to this dialog, so no dangling pointer is left and a
  // newer dialog keeps its place.
  if (frmOptions == this) frmOptions = nullptr;
}

void TfrmOptions::BuildGeneralTab() {
  gbCore = GroupBox(tabGenerale, "gbCore");
  cbCoreSlvOptimize = CheckBox(gbCore, "cbCoreSlvOptimize");
  cbCoreForce64bit = CheckBox(gbCore, "cbCoreForce64bit");
  auto* processors = new QHBoxLayout;
  // Made without the CheckBox helper because that would put it on a line of its own; here it
  // shares a row with the list.
  cbCPUOptimize = Named(new QCheckBox(gbCore), "cbCPUOptimize");
  cbCPUNumber = Named(new QComboBox(gbCore), "cbCPUNumber");
  // The rows must stay in step with kProcessorCounts, which is indexed by row: row 4 reads "6" and
  // stands for 6.
  cbCPUNumber->addItems({"Auto", "1", "2", "4", "6", "8"});
  processors->addWidget(cbCPUOptimize);
  processors->addWidget(cbCPUNumber, 1);
  static_cast<QBoxLayout*>(gbCore->layout())->addLayout(processors);

  gbEngine = GroupBox(tabGenerale, "gbEngine");
  cbAccumulatore = CheckBox(gbEngine, "cbAccumulatore", false);
  // The two radio buttons share a parent, so Qt lets only one of them be checked.
  rbEngine32 = Named(new QRadioButton(gbEngine), "rbEngine32");
  rbEngine32->setChecked(true);
  gbEngine->layout()->addWidget(rbEngine32);
  rbEngine128 = Named(new QRadioButton(gbEngine), "rbEngine128");
  rbEngine128->setEnabled(false);
  gbEngine->layout()->addWidget(rbEngine128);

  gbGraphics = GroupBox(tabGenerale, "gbGraphics");
  cbFastView = CheckBox(gbGraphics, "cbFastView", false);
  cb3DHardware = CheckBox(gbGraphics, "cb3DHardware", false);
}

void TfrmOptions::BuildFileTabs() {
  gbLoadRAW = GroupBox(tabLoad, "gbLoadRAW");
  cbRawOptionBGR = CheckBox(gbLoadRAW, "cbRawOptionBGR");
  cbRawOptionInterpolation = CheckBox(gbLoadRAW, "cbRawOptionInterpolation");
  cbRawOptionPixelCorrect = CheckBox(gbLoadRAW, "cbRawOptionPixelCorrect");
  cbRawOptionCameraWB = CheckBox(gbLoadRAW, "cbRawOptionCameraWB");
  cbRawOptionQuality =
      LabelledList(gbLoadRAW, lblLoadRAWEngine, "lblLoadRAWEngine", "cbRawOptionQuality", {"32bits", "128bits"});

  gbSaveProject = GroupBox(tabSave, "gbSaveProject");
  // The row number is the stored projectCompression value, so reordering the entries would change
  // the meaning of saved options.
  cbProjectCompress =
      LabelledList(gbSaveProject, lblProjectCompress, "lblProjectCompress", "cbProjectCompress", {"RAW", "PNG", "JPG"});
  gbSaveJPG = GroupBox(tabSave, "gbSaveJPG");
  tbSaveJPGQuality = Slider(gbSaveJPG, "tbSaveJPGQuality", 541, 80, "Quality");
}

void TfrmOptions::BuildHelperAndAlbumTabs() {
  gbHelperColor = GroupBox(tabHelper, "gbHelperColor");
  QStringList names;
  for (const s_NamedColour& entry : kColourEntries) names << entry.name;
  cbHelperColor = LabelledList(gbHelperColor, lblHelper_Color, "lblHelper_Color", "cbHelperColor", names);
  // The colours go in after the names, since item data can only be set on rows that exist.
  for (int i = 0; i < cbHelperColor->count(); ++i) SetEntryColour(cbHelperColor, i, kColourEntries[i].colour);
  // Starts on row 1, "Default", which gives a cancelled colour choice a row to return to from the
  // beginning.
  cbHelperColor->setCurrentIndex(helperColorIndex_);
  lblHelper_Opacity = Named(new QLabel(gbHelperColor), "lblHelper_Opacity");
  gbHelperColor->layout()->addWidget(lblHelper_Opacity);
  tbHelperColorOpacity = Slider(gbHelperColor, "tbHelperColorOpacity", 321, 50, QString());

  cbPhotoAlbumWarningQuality = CheckBox(tabPhotoAlbum, "cbPhotoAlbumWarningQuality");
  cbPhotoAlbumWarningLink = CheckBox(tabPhotoAlbum, "cbPhotoAlbumWarningLink");
  gbPhotoAlbumJPG = GroupBox(tabPhotoAlbum, "gbPhotoAlbumJPG");
  tbPhotoAlbumJPGQuality = Slider(gbPhotoAlbumJPG, "tbPhotoAlbumJPGQuality", 541, 80, "Quality");
  cbPhotoAlbumRenderEngine = Named(new QComboBox(tabPhotoAlbum), "cbPhotoAlbumRenderEngine");
  // The row is stored as albumRenderEngine and also passed to the main window's
  // CheckRenderEngineItem, so new engines belong at the end.
  cbPhotoAlbumRenderEngine->addItems({"Render Engine Simple ( Fast )", "Render Engine High Definition Half ( Slow )",
                                      "Render Engine High Definition ( Very Slow )",
                                      "Render Engine High Definition Full ( Very Very Slow )",
                                      "Render Engine High Definition Full BSpline ( Very Very Very Slow )"});
  tabPhotoAlbum->layout()->addWidget(cbPhotoAlbumRenderEngine);
  cbFirstPageWhite = CheckBox(tabPhotoAlbum, "cbFirstPageWhite");
  cbLastPageWhite = CheckBox(tabPhotoAlbum, "cbLastPageWhite");
}

void TfrmOptions::BuildWindowTabs() {
  gbInterface = GroupBox(tabInterface, "gbInterface");
  cbToolbarMain =
      LabelledList(gbInterface, lblToolbarMain, "lblToolbarMain", "cbToolbarMain", {"Icone + Testo", "Icone", "Testo"});
  gbWindow = GroupBox(tabWindows, "gbWindow");
  cbWindowWizard = CheckBox(gbWindow, "cbWindowWizard");
  // A disabled box still carries its option: it is filled from the record and written back on OK,
  // so a stored 1 survives.
  cbWindowForum = CheckBox(gbWindow, "cbWindowForum", false);
  cbWindowBanner = CheckBox(gbWindow, "cbWindowBanner", false);
  cbWindowBannerInterno = CheckBox(gbWindow, "cbWindowBannerInterno", false);
  // Only stores the choice of browser for the update and manual pages.
  gbWINEUpdate = GroupBox(tabWINE, "gbWINEUpdate");
  cbWINEUpdateSystem = CheckBox(gbWINEUpdate, "cbWINEUpdateSystem");
}

// Reads no options; OptionsToControls has to be called separately to refresh the controls.
void TfrmOptions::showEvent(QShowEvent* event) {
  // The dialog always opens on its first page.
  pageOptions->setCurrentWidget(tabGenerale);
  QDialog::showEvent(event);
}

// Changes the visible text only. The colours in the item data, the icons and the selected row
// stay, so HelperColor gives the same answer in either language.
void TfrmOptions::ApplyColourNames(bool italian) {
  for (int i = 0; i < cbHelperColor->count() && i < static_cast<int>(std::size(kColourEntries)); ++i)
    cbHelperColor->setItemText(i, FormText(kColourEntries[i].name, italian));
}

TColor TfrmOptions::HelperColor() const {
  const int index = cbHelperColor->currentIndex();
  // With no row selected there is no item data to read, so black stands in.
  if (index < 0) return clBlack;
  return static_cast<TColor>(cbHelperColor->itemData(index).toInt());
}

// The search starts at row 2, past the custom entry, whose data may hold any colour picked before,
// and past "Default". Black therefore selects the row "Black", and red selects row 11. A colour
// without a row recolours row 0 and selects that.
void TfrmOptions::SetHelperColor(TColor colour) {
  // The first named entry of that colour ("Default" stands for black); else the custom entry.
  for (int i = kCustomEntry + 2; i < cbHelperColor->count(); ++i) {
    if (static_cast<TColor>(cbHelperColor->itemData(i).toInt()) == colour) {
      cbHelperColor->setCurrentIndex(i);
      helperColorIndex_ = i;
      return;
    }
  }
  SetEntryColour(cbHelperColor, kCustomEntry, colour);
  cbHelperColor->setCurrentIndex(kCustomEntry);
  helperColorIndex_ = kCustomEntry;
}

void TfrmOptions::cbHelperColorActivated(int index) {
  if (index != kCustomEntry) {
    // A named row is settled at once and becomes the one a later cancelled choice goes back to.
    helperColorIndex_ = index;
    return;
  }
  // The box has already moved to the custom row when the signal arrives, so the chooser opens on
  // the colour that row last held.
  const QColor initial = ToQColor(HelperColor());
  const std::optional<QColor> chosen =
      chooseColor ? chooseColor(initial) : [&]() -> std::optional<QColor> {
        const QColor picked = QColorDialog::getColor(initial, this);
        // QColorDialog reports Cancel as an invalid colour.
        if (!picked.isValid()) return std::nullopt;
        return picked;
      }();
  // The box already shows the custom row, so cancelling must put the old one back: with "Red"
  // chosen before, it returns to row 11. The custom row keeps its former colour.
  if (!chosen) {
    cbHelperColor->setCurrentIndex(helperColorIndex_);
    return;
  }
  SetEntryColour(cbHelperColor, kCustomEntry, FromQColor(*chosen));
  cbHelperColor->setCurrentIndex(kCustomEntry);
  helperColorIndex_ = kCustomEntry;
}

void TfrmOptions::OptionsToControls() {
  // Without an engine there is no record, and the controls stay as they are.
  if (!gEngine) return;
  const s_TavrixOptions& o = *gEngine->GetOptions();
  const std::pair<QCheckBox*, int32_t> equalsOne[] = {
      {cbCoreSlvOptimize, o.engineOptimisation},  {cbCoreForce64bit, o.force64},
      {cbFastView, o.fastView},                   {cbRawOptionBGR, o.rawImport.bgr},
      {cbRawOptionInterpolation, o.rawImport.interpolate}, {cbRawOptionPixelCorrect, o.rawImport.pixelCorrection},
      {cbRawOptionCameraWB, o.rawImport.whiteBalance},     {cbWindowWizard, o.showWizard},
      {cbWindowForum, o.showForum},               {cbWindowBanner, o.showBanner},
      {cbWindowBannerInterno, o.showSecondBanner}, {cbWINEUpdateSystem, o.wineUpdate}};
  // These boxes are checked for exactly 1, so a stored 2 shows as unchecked here, while the group
  // below would show it as checked. OK then writes plain 0 or 1 for both groups.
  for (const auto& [box, value] : equalsOne) Check(box, value == 1);
  const std::pair<QCheckBox*, int32_t> notZero[] = {{cbPhotoAlbumWarningQuality, o.albumQualityWarning},
                                                    {cbPhotoAlbumWarningLink, o.albumLinksWarning},
                                                    {cbFirstPageWhite, o.firstPageWhite},
                                                    {cbLastPageWhite, o.lastPageWhite}};
  for (const auto& [box, value] : notZero) Check(box, value != 0);

  cbCPUOptimize->setChecked(o.workerThreads > 0);
  // Finds the row for the stored count: 6 gives row 4. A count with no row of its own, such as 3,
  // shows as "Auto".
  int processors = 0;
  for (size_t i = 1; i < kProcessorCounts.size(); ++i) {
    if (o.workerThreads == kProcessorCounts[i]) processors = static_cast<int>(i);
  }
  cbCPUNumber->setCurrentIndex(processors);

  // Any engine value but 0 is the 32-bit engine, as the raw reader takes it.
  cbRawOptionQuality->setEnabled(true);
  cbRawOptionQuality->setCurrentIndex(0);
  if (o.rawImport.engine == 0) cbRawOptionQuality->setCurrentIndex(1);

  tbSaveJPGQuality->SetDProperty(3, o.jpegQuality);
  tbHelperColorOpacity->SetDProperty(3, o.helperOpacity);
  tbPhotoAlbumJPGQuality->SetDProperty(3, o.albumJpegQuality);

  // A value past the end of a list, such as 3 for these three entries, leaves nothing selected,
  // and StoreIndex then keeps it on OK.
  cbProjectCompress->setCurrentIndex(o.projectCompression);
  cbPhotoAlbumRenderEngine->setCurrentIndex(o.albumRenderEngine);
  cbToolbarMain->setCurrentIndex(o.toolbarStyle);

  SetHelperColor(PixelToColor(o.helperColour));
  if (frmMain) frmMain->CheckRenderEngineItem(o.albumRenderEngine);
}

void TfrmOptions::butOkClick() {
  // Without an engine nothing is written and the dialog stays open.
  if (!gEngine) return;
  s_TavrixOptions& o = *gEngine->GetOptions();
  // Each box is paired with the address of its field in the engine's live record, so the loop
  // below changes the options directly.
  const std::pair<QCheckBox*, int32_t*> boxes[] = {
      {cbCoreSlvOptimize, &o.engineOptimisation},   {cbCoreForce64bit, &o.force64},
      {cbFastView, &o.fastView},                    {cbRawOptionBGR, &o.rawImport.bgr},
      {cbRawOptionInterpolation, &o.rawImport.interpolate}, {cbRawOptionPixelCorrect, &o.rawImport.pixelCorrection},
      {cbRawOptionCameraWB, &o.rawImport.whiteBalance},     {cbWindowWizard, &o.showWizard},
      {cbWindowForum, &o.showForum},                {cbWindowBanner, &o.showBanner},
      {cbWindowBannerInterno, &o.showSecondBanner}, {cbWINEUpdateSystem, &o.wineUpdate},
      {cbPhotoAlbumWarningQuality, &o.albumQualityWarning}, {cbPhotoAlbumWarningLink, &o.albumLinksWarning},
      {cbFirstPageWhite, &o.firstPageWhite},        {cbLastPageWhite, &o.lastPageWhite}};
  for (const auto& [box, option] : boxes) *option = box->isChecked() ? 1 : 0;
  // The reverse of the reading side: row 0, "32bits", is stored as 1 and row 1, "128bits", as 0.
  // Any other non-zero engine value becomes 1.
  o.rawImport.engine = cbRawOptionQuality->currentIndex() == 0 ? 1 : 0;
  o.jpegQuality = SliderValue(tbSaveJPGQuality);
  o.helperOpacity = SliderValue(tbHelperColorOpacity);
  o.albumJpegQuality = SliderValue(tbPhotoAlbumJPGQuality);
  StoreIndex(cbProjectCompress, o.projectCompression);
  StoreIndex(cbPhotoAlbumRenderEngine, o.albumRenderEngine);
  StoreIndex(cbToolbarMain, o.toolbarStyle);
  ColorToPixel(o.helperColour, HelperColor());
  // Comes after StoreIndex so that the toolbar gets the new style, or the old one if no row was
  // selected.
  if (frmMain) frmMain->SetToolbarStyle(o.toolbarStyle);
  const int processors = cbCPUNumber->currentIndex();
  // The count applies only with the box checked and a row below "Auto" chosen: row 3 stores 4. An
  // unchecked box or "Auto" stores 0, which reads back as unchecked.
  o.workerThreads = cbCPUOptimize->isChecked() && processors > 0 ? kProcessorCounts[size_t(processors)] : 0;
  // Called once every field is written, so the engine works from the complete set; the main window
  // is told after it.
  gEngine->ApplyEngineOptions();
  if (frmMain) frmMain->PreferencesApplied();
  accept();
}
