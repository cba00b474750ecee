// The language table written into every window in English and Italian, the controls still to
// come, the about box's credits, the Filters menu across a switch and the start language.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "app/app_fixture.h"
#include "app/dialogs.h"
#include "app/frames.h"
#include "app/language_table.h"
#include "app/new_image_dialog.h"
#include "engine/tavrix_ozm.h"
#include "language/default_language.h"
#include "language/language.h"
#include "language/text_ids.h"
#include "panels/filter_lab_editor.h"
#include "platform/vcl/events.h"

namespace tvx::test {
namespace {

// The text a row wrote, read back from its control.
QString ReadBack(QObject* target, const s_TextRow& row) {
  // Null for a menu action, which is not a widget; the branches below that use it test it first.
  auto* widget = qobject_cast<QWidget*>(target);
  switch (row.kind) {
    case kHint:
      if (auto* action = qobject_cast<QAction*>(target)) return action->statusTip();
      return widget ? widget->statusTip() : QString();
    case kListEntry:
      return static_cast<QComboBox*>(target)->itemText(row.index);
    case kExifKey:
      // The names stand in column 0. The cell must already exist, since item() gives null for one
      // never filled.
      return static_cast<QTableWidget*>(target)->item(row.index, 0)->text();
    // Both kinds are read as the control's main text, by the chain of checks after the switch.
    case kPackage:
    case kCaption:
      break;
  }
  // A control that declares its own Caption or Label property is read through it before the Qt
  // base classes are tried; otherwise a custom button or box would answer with the base class's
  // text, which need not be the one written.
  for (const char* property : {"Caption", "Label"}) {
    if (target->metaObject()->indexOfProperty(property) >= 0) return target->property(property).toString();
  }
  if (auto* action = qobject_cast<QAction*>(target)) return action->text();
  // This has to come before the isWindow() check: a QMenu is a popup window, and would otherwise
  // give its window title instead of its menu title.
  if (auto* menu = qobject_cast<QMenu*>(target)) return menu->title();
  if (auto* button = qobject_cast<QAbstractButton*>(target)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(target)) return label->text();
  if (auto* box = qobject_cast<QGroupBox*>(target)) return box->title();
  if (widget && widget->isWindow()) return widget->windowTitle();
  // A tab page: its tab's text.
  if (auto* tabs = widget && widget->parentWidget() ? qobject_cast<QTabWidget*>(widget->parentWidget()->parentWidget())
                                                   : nullptr) {
    // indexOf() gives -1 for a widget that merely sits two levels below a tab widget without being
    // one of its pages.
    if (tabs->indexOf(widget) >= 0) return tabs->tabText(tabs->indexOf(widget));
  }
  // An unknown kind of control reads as empty, so its row fails the comparison instead of being
  // passed over.
  return QString();
}

// Controls of the table that other parts of the program build; every name the windows do not hold
// yet must be one of these.
const std::set<std::string>& ControlsToCome() {
  // Worked out once, by subtraction: every "form/object" of the table goes in, and the names known
  // to be built are taken out. What remains may be absent without failing the test. When a control
  // of the table gets built, add it to the lists below, or its later disappearance would go
  // unnoticed.
  static const std::set<std::string> names = [] {
    std::set<std::string> all;
    // A control with several rows, such as a caption and a hint, gives a single entry in the set.
    for (const s_TextRow& row : LanguageTextRows()) all.insert(std::string(row.form) + "/" + row.object);
    // Built here or by the windows that exist; each must be found.
    for (const char* built :
         {"mnuFile", "mnuModify", "mnuView", "mnuEraser", "mnuHelper", "mnuFilter", "mnuTools", "mnuOptions",
          "mnuUpdate", "mnuNewVersion", "mnuPromo", "mnuFileWizard", "mnuFileNew", "mnuFileLoad", "mnuFileSave",
          "mnuFileSaveAs", "mnuFilesRecenti", "mnuFileExportImage", "mnuFileExportPDF", "mnuFileImport",
          "mnuFileImportSource", "mnuFileConfigPrinter", "mnuFilePrint", "mnuFileClose", "mnuModifyUndo",
          "mnuModifyRedo", "mnuModifyFlip", "mnuModifyMirror", "mnuModifyCut", "mnuModifyRotate", "mnuModifySize",
          "mnuModifyResize", "mnuModifyFreeMem", "mnuZoomFit", "mnuZoom100", "mnuZoomIn", "mnuZoomOut", "mnuPan",
          "mnuEraser_New", "mnuEraser_Load", "mnuEraser_Save", "mnuEraser_Delete", "mnuMask_Enabled",
          "mnuMask_Disabled", "mnuMask_New", "mnuMask_Load", "mnuMask_Save", "mnuMask_Import", "mnuMask_Export",
          "mnuMask_Clone", "mnuMask_Delete", "mnuMask_Invert", "mnuToolsQuarnitZolbe", "mnuToolsCalendar",
          "mnuToolsWaterMarks", "mnuToolsBrushMaker", "mnuToolsSefvirLontrak", "mnuToolsVazivIvude",
          "mnuToolsLanguageMaker", "mnuOptionsPreferences", "mnuLingue", "mnuHelp_Manuals", "mnuHelp_Tutorials",
          "mnuHelp_InternetNews", "mnuHelp_LearningCenter", "mnuHelp_Facebook", "mnuHelp_Twitter",
          "mnuHelp_YouTube", "mnuHelp_Forum", "mnuHelp_NewsLetter", "mnuHelp_Site", "mnuHelp_Info",
          "mnuHelp_Benchmark", "mnuHelp_GetCompleteInstallation", "mnuHelp_UpdateManual",
          "mnuHelp_UpdateCentral", "toolbutBrowser", "toolbutBatch", "toolbutRetouch", "toolbutArt",
          "toolbutHelper", "toolbutFusion", "toolbutScontorno", "toolbutPhotoOzm", "toolbutColor",
          "toolbutFilterLab", "toolbutHelperLab", "toolbutExif", "toolbutPhotoAlbum", "toolbutPrinter", "imgHelp",
          "imgPan", "imgZoom100", "imgZoomFit", "imgZoomIn", "imgZoomOut", "gbFiltriOptions", "butFilterAll",
          "butFilterBrush", "stPresettingTitle", "toolbutChannel_All", "toolbutChannel_Red",
          "toolbutChannel_Green", "toolbutChannel_Blu", "lblCheckUpdate", "frmAlbumNew", "lblWidth", "lblHeight",
          "lblQuality", "lblAbbondance", "lblSafety", "lblNumberPages"}) {
      // The names above carry no form, so each is tried under all four; erasing a key that is not
      // there does nothing.
      for (const char* form : {"frmMain/", "frameMainRight/", "frmSplash/", "frmAlbumNew/"}) {
        all.erase(std::string(form) + built);
      }
    }
    // The Filters menu is built whole.
    for (const s_TextRow& row : LanguageTextRows()) {
      // rfind with position 0 is a prefix test: mnuFilter_Gamma and mnuFilterArt both match, and
      // new filter items need no entry here.
      if (std::string(row.object).rfind("mnuFilter", 0) == 0) all.erase(std::string("frmMain/") + row.object);
    }
    // These are given with their form, so the same object name on another form stays in the set.
    for (const char* built :
         {"frmAlbumNew/frmAlbumNew", "frmFilterLabOption/frmFilterLabOption", "frmFilterLabOption/gbFilterLabOption",
          "frmFilterLabOption/lblName", "frmFilterLabOption/lblAuthor", "frmFilterLabOption/lblNote",
          "frmFilterLabOption/cbOptimize128bit", "frmFilterLabOption/cbOptimizeMultiCore",
          "frmFilterLabOption/lblCompile", "frmFilterLabOption/cbCompile", "frmFilterLabOption/butSave",
          "frmFilterLabOption/butCancel", "frmUpdate/lblUpdate", "frmUpdate/butUpdate", "frmUpdate/butDettagli",
          "frmNuovo/shape_1", "frmNuovo/shape_2", "frmNuovo/shape_3", "frmNuovo/shape_4", "frmNuovo/shape_5",
          "frmNuovo/shape_6", "frmNuovo/shape_7", "frmNuovo/shape_8", "frmNuovo/shape_9", "frmNuovo/shape_close"}) {
      all.erase(built);
    }
    return all;
  }();
  return names;
}

// Makes the main window and the separate windows that the table's rows write to, with the Italian
// catalogue in place, so that TextTarget can find the controls by form and object name.
class LanguageTableTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Copied before MakeWindow, so the catalogue is already in the program folder when the window
    // is made.
    std::filesystem::copy_file(std::string(TVX_CONTENT_DIR) + "cat/italiano.cat", folder.Path() + "cat/italiano.cat");
    MakeWindow();
    // The windows the program makes beside the main window.
    frmNuovo = new TfrmNuovo(window.get());
    // The update window is made by the main window itself; the other forms are assigned to their
    // globals by hand.
    window->CreateUpdateWindow();
    frmSplash = new TfrmSplash(window.get());
    frmFilterLabOption = new TfrmFilterLabOption(window.get());
    frmAlbumNew = new TfrmAlbumNew(window.get());
  }
  // Looks the text up in the language current at the time of the call, so expected values must be
  // fetched after SetLanguage, not kept across a switch.
  QString Text(int id) const { return QString::fromUtf8(gEngine->GetLanguage()->GetText(id)); }
};

TEST_F(LanguageTableTest, EveryRowReachesItsControlInBothLanguages) {
  // A row's text stays unless a later row writes the same place.
  std::map<std::tuple<std::string, std::string, int, int>, const s_TextRow*> last;
  // The key is form, object, kind and index, and a later row replaces an earlier one: if two rows
  // write the same caption, only the second one's text is expected. The map keeps pointers into
  // the table, not copies.
  for (const s_TextRow& row : LanguageTextRows()) last[{row.form, row.object, row.kind, row.index}] = &row;
  // The second pass runs over controls already holding Italian texts, so it also shows that a
  // switch replaces what an earlier one wrote.
  for (const char* code : {"it", "en"}) {
    SCOPED_TRACE(code);
    window->SetLanguage(code);
    EXPECT_STREQ(gEngine->GetOptions()->language, code);
    // Gathered as a set, so a missing control is reported once per language, however many rows
    // name it.
    std::set<std::string> missing;
    int checked = 0;
    for (const auto& [place, row] : last) {
      QObject* target = window->TextTarget(row->form, row->object);
      if (!target) {
        missing.insert(std::string(row->form) + "/" + row->object);
        continue;
      }
      // A list its panel fills from data (scripts, composites) has no design entries to name.
      if (auto* list = qobject_cast<QComboBox*>(target); list && row->kind == kListEntry && row->index >= list->count()) {
        continue;
      }
      EXPECT_EQ(ReadBack(target, *row), Text(row->id)) << row->form << " " << row->object << " " << row->id;
      ++checked;
    }
    // A lower bound on the rows really compared: without it the test could pass with nearly every
    // row skipped or missing.
    EXPECT_GT(checked, 150);
    // A missing control is accepted only if ControlsToCome still lists it; any other name means a
    // window has lost a control or a row names it wrongly.
    for (const std::string& name : missing) EXPECT_TRUE(ControlsToCome().count(name)) << name << " is not built";
  }
  // Step 19: the benchmark item stays hidden after every switch.
  EXPECT_FALSE(window->MenuItem("mnuHelp_Benchmark")->isVisible());
}

TEST_F(LanguageTableTest, ListEntriesAndTabPagesAreWrittenInPlace) {
  // Stand-ins for controls of later windows: a list with its design entries, a tab page, a table.
  auto* list = new QComboBox(window->frameMainRight);
  list->setObjectName("cbPrintAlign");
  // One entry more than the checked texts reach: entry 0 takes text 692 and entry 3 takes 695,
  // while the fifth has no row and must keep its "e".
  list->addItems({"a", "b", "c", "d", "e"});
  // The batch workspace's first page, named in the table.
  auto* page = window->findChild<QWidget*>("tabConvert");
  ASSERT_NE(page, nullptr);
  // A QTabWidget keeps its pages in an inner stack, so the tab widget is the page's grandparent.
  auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
  ASSERT_NE(tabs, nullptr);
  auto* table = new QTableWidget(26, 2, window.get());
  table->setObjectName("valueEditor");
  window->SetLanguage("en");
  EXPECT_EQ(list->itemText(0), Text(692));
  EXPECT_EQ(list->itemText(3), Text(695));
  EXPECT_EQ(list->itemText(4), "e");
  EXPECT_EQ(tabs->tabText(tabs->indexOf(page)), Text(368));
  // Row r of the table takes text 338 + r: row 1 gets 339 and row 25 gets 363.
  EXPECT_EQ(table->item(1, 0)->text(), Text(339));
  EXPECT_EQ(table->item(25, 0)->text(), Text(363));
  // No item was created here or in column 1, which shows that the switch fills only the first
  // column, from row 1 down.
  EXPECT_EQ(table->item(0, 0), nullptr);
  EXPECT_EQ(table->item(1, 1), nullptr);
}

// The helper colour list of the right frame has no catalogue entries: its own names follow the switch.
TEST_F(LanguageTableTest, TheHelperColourNamesFollowTheLanguage) {
  auto* colours = window->frameMainRight->findChild<QComboBox*>("cbHelperColor");
  ASSERT_NE(colours, nullptr);
  const struct { const char* code; const char* third; const char* last; } cases[] = {
      {"it", "Verde", "Personalizzato..."}, {"en", "Green", "Custom..."}};
  for (const auto& c : cases) {
    window->SetLanguage(c.code);
    // Compared with literal names, because these entries have no text id to look up.
    EXPECT_EQ(colours->itemText(2).toStdString(), c.third);
    EXPECT_EQ(colours->itemText(colours->count() - 1).toStdString(), c.last);
  }
}

TEST_F(LanguageTableTest, TheAboutBoxGetsOneCreditPerRoleAfterEachSwitch) {
  QWidget about;
  // A bare widget with the about box's name and one role label is enough, as the texts are placed
  // by object name.
  about.setObjectName("frmInfo");
  auto* role = new QLabel(&about);
  role->setObjectName("lblEngine");
  // The switch to Italian comes first so that the English one meets a label already holding a role
  // and a credit; the result must begin with the English role text, not with what was left there.
  window->SetLanguage("it");
  window->SetLanguage("en");
  const QString text = role->text();
  EXPECT_TRUE(text.startsWith(Text(754)));
  EXPECT_GT(text.size(), Text(754).size());
  EXPECT_EQ(text.count(text.mid(Text(754).size())), 1);
}

TEST_F(LanguageTableTest, FilterLabOptionFieldsTakeTheirLabelsTexts) {
  auto* name = frmFilterLabOption->findChild<QLineEdit*>("editName");
  ASSERT_NE(name, nullptr);
  // A text the user might have typed; the switch is expected to overwrite it with text 887 rather
  // than keep it.
  name->setText("my script");
  window->SetLanguage("it");
  EXPECT_EQ(name->text(), Text(887));
}

TEST_F(LanguageTableTest, FilterMenuItemsKeepTheirCaptionIdsAcrossASwitch) {
  // A marker value that is no caption id: if a switch wrote to this hidden item's tag, the -5
  // would be gone at the end.
  SetTag(window->MenuItem("mnuFilterFusion"), -5);
  window->SetLanguage("it");
  window->SetLanguage("en");
  QAction* gamma = window->MenuItem("mnuFilter_Gamma");
  ASSERT_NE(gamma, nullptr);
  // The tag holds the id of the item's caption, so tag and text must agree on 175 after both
  // switches.
  EXPECT_EQ(GetTag(gamma), 175);
  EXPECT_EQ(gamma->text(), Text(175));
  EXPECT_EQ(GetTag(window->Menu("mnuFilterArt")->menuAction()), 62);
  // The hidden items keep what they had.
  EXPECT_EQ(GetTag(window->MenuItem("mnuFilterFusion")), -5);
}

TEST_F(LanguageTableTest, TopFrameAndLeftTabsHaveAPhotoAndAnAlbumVariant) {
  auto* shape = window->frameMainTop->findChild<QWidget*>("shape11");
  auto* pages = window->frameMainLeft->findChild<QLabel*>("lblEraser");
  ASSERT_NE(shape, nullptr);
  ASSERT_NE(pages, nullptr);
  // Variant 1 is applied first and 0 after it, so the second half also proves that the change can
  // be undone. The language stays the same throughout, and the expected texts are looked up in it.
  window->ApplyTopFrameHints(1);
  window->ApplyLeftFrameTabs(1);
  EXPECT_EQ(shape->statusTip(), Text(170));
  EXPECT_EQ(pages->text(), Text(710));
  window->ApplyTopFrameHints(0);
  window->ApplyLeftFrameTabs(0);
  EXPECT_EQ(shape->statusTip(), Text(159));
  EXPECT_EQ(pages->text(), Text(708));
}

// An options file naming a language no catalogue carries: the user's language, else the first.
// Texts without a catalogue entry (the EXIF titles, the album qualities), the Filter Lab's step lists
// in every slot and Qt's own texts follow a switch both ways.
TEST_F(LanguageTableTest, FormTextsStepListsAndQtsOwnTextsFollowTheLanguage) {
  window->show();
  // Italian comes round twice, so texts must change in both directions and not only on the first
  // switch.
  for (const char* code : {"it", "en", "it"}) {
    SCOPED_TRACE(code);
    window->SetLanguage(code);
    const bool italian = std::string(code) == "it";
    // Checks the catalogue against a literal first; the step lists below are compared with the
    // same text id, and would agree even on a wrong text.
    EXPECT_EQ(Text(LANG_FILTERNAME_NIGHT), italian ? "Notte" : "Night");
    EXPECT_EQ(window->valueEditor->item(0, 0)->text(), italian ? "Campo" : "Field");
    EXPECT_EQ(window->valueEditor->item(0, 1)->text(), italian ? "Valore" : "Value");
    EXPECT_EQ(frmAlbumNew->cbQuality->itemText(1), italian ? "Bassa ( 150 Dpi )" : "Low ( 150 Dpi )");
    for (int slot = 0; slot < kFilterLabSlots; ++slot) {
      // The control array holds the slots' filter lists from index 20 and their composite lists
      // from 60, so slot 3 uses 23 and 63. The casts are unchecked and rely on that layout.
      auto* filters = static_cast<QComboBox*>(window->FilterLabControls[static_cast<size_t>(20 + slot)]);
      auto* composites = static_cast<QComboBox*>(window->FilterLabControls[static_cast<size_t>(60 + slot)]);
      EXPECT_EQ(filters->itemText(6), Text(LANG_FILTERNAME_NIGHT));
      EXPECT_EQ(composites->itemText(1), Text(LANG_FILTERLAB_SELECT_ENGINE_AVERAGE));
    }
    // translate() gives back the source text when no translator knows it, so English needs no
    // translation of its own, while "Annulla" requires the Italian one to be installed.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), italian ? "Annulla" : "Cancel");
  }
}

TEST_F(LanguageTableTest, AnUnknownCodeFallsBackToAListedLanguage) {
  window->SetLanguage("xx");
  // A result of 0 means that the code is already listed, so the default language can be used;
  // otherwise the first listed language is expected. Working it out here keeps the test
  // independent of the machine's own language.
  const std::string expected = gEngine->GetLanguage()->IsNewLanguageId(DefaultLanguageCode()) == 0
                                   ? DefaultLanguageCode()
                                   : gEngine->GetLanguage()->GetLanguageId(0);
  EXPECT_EQ(gEngine->GetOptions()->language, expected);
  // Guards the next check, which would also hold if the menu and the lookup both gave the
  // missing-text marker.
  EXPECT_NE(window->mnuFileLoad->text().toStdString(), CLanguage::kMissingText);
  EXPECT_EQ(window->mnuFileLoad->text(), Text(LANG_MNUFILE_OPEN));
  // A code of 13 characters: whatever language is chosen for it, the code kept in the options must
  // not exceed 7.
  window->SetLanguage("italiano-long");
  EXPECT_LE(std::strlen(gEngine->GetOptions()->language), 7u);
}

}  // namespace
}  // namespace tvx::test
