// Menus and panels that follow the document, the silenced shortcuts of disabled menus, the
// workspace toolbar's styles and drawing, and the language menus.
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QShortcutEvent>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "app/app_fixture.h"
#include "app/frames.h"
#include "controls/my_group_box.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"
#include "platform/vcl/events.h"
#include "controls/my_button.h"

namespace tvx::test {
namespace {

// Adds lookups by name to the window fixture, so that the tests can run through the name lists
// below. The usual course is to show the window or call NewImage, then compare the state of whole
// lists with what is expected.
class MenuEnablingTest : public MainWindowTest {
 protected:
  // A name is tried as a menu first, whose state is that of its menuAction, and then as a single
  // item; the lists can therefore mix both. An unknown name records a failure as well as returning
  // false, so a misspelt name cannot pass an EXPECT_FALSE unnoticed.
  bool Enabled(const char* name) const {
    if (QMenu* menu = window->Menu(name)) return menu->menuAction()->isEnabled();
    QAction* item = window->MenuItem(name);
    EXPECT_NE(item, nullptr) << name;
    return item && item->isEnabled();
  }
  // Reads the enabled flag kept in the panel's slot, not the widget's own state. The slot is found
  // by comparing group box pointers; a panel that has no slot counts as disabled.
  bool PanelEnabled(const char* name) const {
    TMyGroupBox* panel = window->frameMainRight->Panel(name);
    EXPECT_NE(panel, nullptr) << name;
    for (int32_t i = 0; panel && i < window->frameMainRight->PanelSlotCount; ++i) {
      const auto& slot = window->frameMainRight->PanelSlots[static_cast<size_t>(i)];
      if (slot.groupBox == panel) return slot.enabled == 1;
    }
    return false;
  }
  // Delivers an item's shortcut as the shortcut map would; true when the item ran.
  bool ShortcutRuns(QAction* item) {
    bool ran = false;
    // The lambda writes to the local variable ran, so the connection must be cut before returning;
    // otherwise a later trigger of the item would write to a variable that is gone.
    auto connection = QObject::connect(item, &QAction::triggered, [&] { ran = true; });
    QShortcutEvent event(item->shortcut(), 0);
    // sendEvent delivers at once, so ran is settled when it returns. Going straight to the action,
    // the event needs neither keyboard focus nor an active window.
    QCoreApplication::sendEvent(item, &event);
    QObject::disconnect(connection);
    return ran;
  }
  // Makes an 8 x 8 image and then switches the menus over explicitly. A failed ASSERT leaves only
  // this helper, with the menus not switched; the calling test goes on.
  void NewImage() {
    int32_t width = 8, height = 8;
    ASSERT_NE(window->ExecuteCommand(3, &width, &height), nullptr);
    window->EnableDocumentMenus(true);
  }
};

// These follow the document: closed without one, open as soon as there is one.
constexpr const char* kDocumentItems[] = {"mnuFileSave",  "mnuFileSaveAs", "mnuFileExportImage", "mnuFileExportPDF",
                                          "mnuFileConfigPrinter", "mnuFilePrint", "mnuModify", "mnuView",
                                          "mnuHelper",    "mnuEraser",     "mnuFilter"};
// These do not follow the document. A new image leaves them closed, and EnableAlbumMenus opens
// them.
constexpr const char* kAlbumItems[] = {"mnuPAFile_Save",   "mnuPAFile_SaveAs",       "mnuPAFile_SavePage",
                                       "mnuPAFile_Close",  "mnuPAFile_RenderBozze",  "mnuPAFile_RenderBozzePDF",
                                       "mnuPAFile_Render", "mnuPAFile_RenderCurrentPage", "mnuPAFile_RenderBMP",
                                       "mnuPAFile_RenderPDF", "mnuPA_Modify",        "mnuPA_Project",
                                       "mnuPA_View",       "mnuPA_Pages",            "mnuPA_Object",
                                       "mnuPA_Element",    "mnuPA_Cover",            "mnuPA_InstalledLibraries"};
// Closed even with a new document, although the items for making, loading or importing a mask are
// open by then.
constexpr const char* kMaskItems[] = {"mnuMask_Enabled", "mnuMask_Disabled", "mnuMask_Save", "mnuMask_Export",
                                      "mnuMask_Clone",   "mnuMask_Delete",   "mnuMask_Invert"};
// Off with and without a document, but not for good: EnableAlbumMenus(1) turns them on together
// with the album items.
constexpr const char* kAlwaysPanelsOff[] = {"gbAlbumBrowser", "gbAlbumCover", "gbAlbumElement", "gbAlbumProject"};
constexpr const char* kDocumentPanels[] = {"gbBrushArt", "gbBrushPhoto", "gbColor", "gbFiltri", "gbFrame",
                                           "gbModify",   "gbPaper",      "gbPrinter", "gbPhotoOzm"};
// A document alone does not enable these, unlike the panels of the list above.
constexpr const char* kHelperPanels[] = {"gbBrushAssistente", "gbAssistenteTools", "gbHelperToolsAdvanced"};

TEST_F(MenuEnablingTest, WithoutADocumentOnlyTheWaysToOneAreOpen) {
  window->show();
  for (const char* name : kDocumentItems) EXPECT_FALSE(Enabled(name)) << name;
  for (const char* name : kAlbumItems) EXPECT_FALSE(Enabled(name)) << name;
  for (const char* name : {"mnuFileNew", "mnuFileLoad", "mnuFileWizard", "mnuFilesRecenti", "mnuFileClose",
                           "mnuPAFile_New", "mnuPAFile_Open"}) {
    EXPECT_TRUE(Enabled(name)) << name;
  }
  // Two of these can open when companions are installed, mnuToolsQuarnitZolbe and
  // mnuToolsWaterMarks; a later test covers that.
  for (const char* name : {"mnuFileImport", "mnuFileImportSource", "mnuToolsQuarnitZolbe", "mnuToolsVazivIvude",
                           "mnuToolsCalendar", "mnuToolsWaterMarks", "mnuToolsBrushMaker", "mnuToolsSefvirLontrak"}) {
    EXPECT_FALSE(Enabled(name)) << name;
  }
  for (const char* name : kAlwaysPanelsOff) EXPECT_FALSE(PanelEnabled(name)) << name;
  for (const char* name : kDocumentPanels) EXPECT_FALSE(PanelEnabled(name)) << name;
  EXPECT_FALSE(window->gbFilterLab->isEnabled());
  // No address for the complete installation: no offer.
  EXPECT_FALSE(window->MenuItem("mnuHelp_GetCompleteInstallation")->isVisible());
}

TEST_F(MenuEnablingTest, ANewDocumentOpensItsMenusAndOneEraserButNoHelperItems) {
  window->show();
  NewImage();
  for (const char* name : kDocumentItems) EXPECT_TRUE(Enabled(name)) << name;
  for (const char* name : {"mnuEraser_Save", "mnuEraser_Delete", "mnuMask_New", "mnuMask_Load", "mnuMask_Import"}) {
    EXPECT_TRUE(Enabled(name)) << name;
  }
  for (const char* name : kMaskItems) EXPECT_FALSE(Enabled(name)) << name;
  for (const char* name : kDocumentPanels) EXPECT_TRUE(PanelEnabled(name)) << name;
  for (const char* name : kHelperPanels) EXPECT_FALSE(PanelEnabled(name)) << name;
  // Left as they were: the album's, import and the two tools without a companion.
  for (const char* name : kAlbumItems) EXPECT_FALSE(Enabled(name)) << name;
  for (const char* name : kAlwaysPanelsOff) EXPECT_FALSE(PanelEnabled(name)) << name;
  for (const char* name : {"mnuFileImport", "mnuToolsCalendar", "mnuToolsBrushMaker", "mnuToolsWaterMarks"}) {
    EXPECT_FALSE(Enabled(name)) << name;
  }
  EXPECT_TRUE(window->gbFilterLab->isEnabled());
  // Called only after the checks above, which need the album side still closed with a document
  // open.
  window->EnableAlbumMenus(1);
  for (const char* name : kAlbumItems) EXPECT_TRUE(Enabled(name)) << name;
  for (const char* name : kAlwaysPanelsOff) EXPECT_TRUE(PanelEnabled(name)) << name;
}

TEST_F(MenuEnablingTest, InstalledCompanionsKeepTheirToolsItemsInBothStates) {
  // Reports only companions 0 and 3 as installed. It is set before EnableDocumentMenus runs, so
  // that the states checked below are worked out from these answers.
  window->isCompanionInstalled = [](int32_t companion) { return companion == 0 || companion == 3 ? 1 : 0; };
  window->EnableDocumentMenus(false);
  EXPECT_TRUE(Enabled("mnuToolsQuarnitZolbe"));
  EXPECT_FALSE(Enabled("mnuToolsVazivIvude"));
  EXPECT_FALSE(Enabled("mnuToolsWaterMarks"));  // needs a document too
  // The same companions with a document: the watermark item opens now, while the items whose
  // companion is absent stay closed.
  NewImage();
  EXPECT_TRUE(Enabled("mnuToolsQuarnitZolbe"));
  EXPECT_TRUE(Enabled("mnuToolsWaterMarks"));
  EXPECT_FALSE(Enabled("mnuToolsVazivIvude"));
  EXPECT_FALSE(Enabled("mnuToolsSefvirLontrak"));
}

TEST_F(MenuEnablingTest, TheCompleteInstallationIsOfferedWhereItsAddressIsSet) {
  std::filesystem::create_directories(folder.Path() + "cfg");
  // The stream is a temporary object, so the file is flushed and closed at the end of this
  // statement, before MakeWindow builds the window that is to find it.
  std::ofstream(folder.Path() + "cfg/online.cfg") << "[COMPLETE INSTALLATION] https://www.example.org/full\n";
  MakeWindow();
  window->EnableDocumentMenus(false);
  EXPECT_TRUE(window->MenuItem("mnuHelp_GetCompleteInstallation")->isVisible());
}

TEST_F(MenuEnablingTest, ADisabledMenuSilencesItsItemsShortcuts) {
  window->show();
  QAction* fit = window->mnuZoomFit;
  // Without a shortcut the silence checked next would prove nothing.
  ASSERT_FALSE(fit->shortcut().isEmpty());
  EXPECT_FALSE(ShortcutRuns(fit));
  // Items added to the menu since it was disabled stay silent too.
  QAction* late = window->mnuView->addAction("late");
  late->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
  // The menu is already disabled, but the late item was added after that; it is this repeated
  // call, made after the addition, that the check below follows.
  window->SetMenuEnabled("mnuView", false);
  EXPECT_FALSE(ShortcutRuns(late));
  NewImage();
  EXPECT_TRUE(ShortcutRuns(fit));
  // Enabling the menu must give the shortcut back to the late item too, not only to those present
  // when the menu was first disabled.
  EXPECT_TRUE(ShortcutRuns(late));
  EXPECT_TRUE(ShortcutRuns(window->mnuFileLoad));
}

// Leaving the Filter Lab gives the Helper menu back only with an image.
TEST_F(MenuEnablingTest, LeavingTheFilterLabEnablesHelperOnlyWithAnImage) {
  // Enters and leaves the Filter Lab by calling the click handler with the workspace's button,
  // first without an image.
  window->toolbutCategorieClick(window->WorkspaceButton(wsFilterLab));
  window->toolbutCategorieClick(window->WorkspaceButton(wsRetouch));
  EXPECT_FALSE(Enabled("mnuHelper"));
  NewImage();
  window->toolbutCategorieClick(window->WorkspaceButton(wsFilterLab));
  // Inside the Filter Lab the Helper menu is closed even though there is an image; only leaving
  // opens it again.
  EXPECT_FALSE(Enabled("mnuHelper"));
  window->toolbutCategorieClick(window->WorkspaceButton(wsRetouch));
  EXPECT_TRUE(Enabled("mnuHelper"));
}

TEST_F(MenuEnablingTest, ToolbarStylesShowPicturesCaptionsOrBoth) {
  // Plain green occurs in none of the button colours checked below, so one green pixel is enough
  // to tell that the picture was drawn. The icons are replaced before the window is shown.
  for (QImage& icon : window->imglistCategorie) {
    icon = QImage(24, 24, QImage::Format_ARGB32);
    icon.fill(qRgb(0, 255, 0));
  }
  window->show();
  window->SetLanguage("en");
  QToolButton* button = window->WorkspaceButton(wsRetouch);
  // Styles 0 to 2 each have their own look; 7 stands for a value outside that range and must give
  // the same as 2, captions alone.
  struct {
    int32_t style;
    Qt::ToolButtonStyle qt;
    bool picture, caption;
  } cases[] = {{0, Qt::ToolButtonTextBesideIcon, true, true},
               {1, Qt::ToolButtonIconOnly, true, false},
               {2, Qt::ToolButtonTextOnly, false, true},
               {7, Qt::ToolButtonTextOnly, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    window->SetToolbarStyle(c.style);
    EXPECT_EQ(button->toolButtonStyle(), c.qt);
    // The form's 128 x 34 buttons; 40 wide with pictures alone.
    EXPECT_EQ(button->size(), QSize(c.style == 1 ? 40 : 128, 34));
    // The fill and edge colours below are those of an unchecked button, and a checked one is
    // painted differently.
    button->setChecked(false);
    const QImage drawn = button->grab().toImage();
    const int w = drawn.width(), h = drawn.height();
    // The two halves, the picture at (4, 4) and the three edge lines of a plain button.
    EXPECT_EQ(drawn.pixel(1, 1), qRgb(0x48, 0x48, 0x48));
    EXPECT_EQ(drawn.pixel(1, h - 2), qRgb(0x32, 0x32, 0x32));
    EXPECT_EQ(drawn.pixel(w - 3, h / 2), qRgb(0x7A, 0x7A, 0x7F));
    EXPECT_EQ(drawn.pixel(w - 2, h / 2), qRgb(0, 0, 0));
    EXPECT_EQ(drawn.pixel(w - 1, h / 2), qRgb(0x5A, 0x5A, 0x5A));
    // Both sides are booleans: the pixel has to be green exactly when the style shows pictures.
    // (5, 5) lies inside the 24 x 24 picture that starts at (4, 4).
    EXPECT_EQ(drawn.pixel(5, 5) == qRgb(0, 255, 0), c.picture);
    // Some caption pixel lies right of the picture's place, in the caption's colour or blended.
    bool captionInk = false;
    // The picture ends at column 27, so the search starts at 30 and stops short of the edge lines
    // in the last three columns. For a 40 wide button that leaves columns 30 to 35, for a 128 wide
    // one 30 to 123.
    for (int x = 30; x < w - 4 && !captionInk; ++x) {
      for (int y = 2; y < h - 2; ++y) {
        const QRgb p = drawn.pixel(x, y);
        // Anything but the two background colours counts as caption, so softened letter edges are
        // found whatever their exact shade.
        if (p != qRgb(0x48, 0x48, 0x48) && p != qRgb(0x32, 0x32, 0x32)) captionInk = true;
      }
    }
    EXPECT_EQ(captionInk, c.caption);
  }
  // A checked button is drawn in the selection colours.
  window->SetToolbarStyle(0);
  button->setChecked(true);
  const QImage checked = button->grab().toImage();
  EXPECT_EQ(checked.pixel(1, 1), qRgb(0x4D, 0x80, 0xB7));
  EXPECT_EQ(checked.pixel(1, checked.height() - 2), qRgb(0x46, 0x72, 0xB0));
  EXPECT_EQ(checked.pixel(checked.width() - 2, checked.height() / 2), qRgb(0x3D, 0x50, 0x97));
}

TEST_F(MenuEnablingTest, LanguageMenusListEachLanguageOnceAndSwitchAtOnce) {
  // Gives the folder a second catalogue. This comes before MakeWindow, so that the new window's
  // engine lists two languages.
  std::filesystem::copy_file(std::string(TVX_CONTENT_DIR) + "cat/italiano.cat", folder.Path() + "cat/italiano.cat");
  MakeWindow();
  window->show();
  auto* popup = window->frameMainTop->findChild<QMenu*>("popmenuLingue");
  ASSERT_NE(popup, nullptr);
  std::vector<std::string> names;
  gEngine->GetLanguage()->GetLanguageNames(names);
  window->BuildLanguageMenus(names);
  window->BuildLanguageMenus(names);  // built again: still once each
  // The menu bar's language menu and the popup must agree in order, text and tag; the tag is the
  // index into names.
  for (QMenu* menu : {window->mnuLingue, popup}) {
    ASSERT_EQ(menu->actions().size(), 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(menu->actions()[i]->text().toStdString(), names[static_cast<size_t>(i)]);
      EXPECT_EQ(GetTag(menu->actions()[i]), i);
    }
  }
  // The order of the names is not assumed. With exactly two languages the other one is at 1 -
  // italian, which the switch back relies on.
  const int italian = names[0] == "Italiano" ? 0 : 1;
  const QString english = window->mnuFileLoad->text();
  // Switches through the popup here and back through the menu bar below, so both menus prove that
  // their items work. The texts must change within the trigger call itself.
  popup->actions()[italian]->trigger();
  EXPECT_STREQ(gEngine->GetOptions()->language, "it");
  EXPECT_EQ(window->mnuFileLoad->text().toStdString(), gEngine->GetLanguage()->GetText(LANG_MNUFILE_OPEN));
  EXPECT_NE(window->mnuFileLoad->text(), english);
  EXPECT_EQ(gEngine->GetLanguage()->IsItalian(), 1);
  window->mnuLingue->actions()[1 - italian]->trigger();
  EXPECT_STREQ(gEngine->GetOptions()->language, "en");
  EXPECT_EQ(window->mnuFileLoad->text(), english);
  // With no sender there is no language to take, and the current one has to stay.
  window->LanguageItemClick(nullptr);
  EXPECT_STREQ(gEngine->GetOptions()->language, "en");
}

}  // namespace
}  // namespace tvx::test
