/*
 * Checks the path from a Filters menu item to an applied filter. A menu action's tag holds a
 * caption text id, the catalogue turns that id into a filter id and a category, and a click opens
 * the options panel in the filter's workspace. The catalogue tests need no window, while the
 * others trigger actions by object name on a real one. To tell opening a filter from running it, a
 * recorder takes the place of command 15 and leaves the filter id in g_applied, which has to be
 * cleared before each check.
 */
#include <QAction>
#include <QMenu>

#include "app/app_fixture.h"
#include "app/filter_catalogue.h"
#include "app/frames.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "engine/command_manager.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"
#include "platform/vcl/events.h"

namespace tvx::test {
namespace {

TEST(FilterCatalogue, FindsTheFirstEntryOfACaptionAndHonoursEnabled) {
  CFilterCatalogue catalogue;
  catalogue.Add(2, 3, {300, 77, 0, 1});
  catalogue.Add(4, 0, {300, 88, 0, 1});  // a later entry with the same caption is never found
  catalogue.Add(1, 0, {301, 99, 0, 0});
  catalogue.Add(8, 0, {302, 55, 0, 1});  // beyond the categories searched
  catalogue.Add(10, 0, {303, 1, 0, 1});  // beyond the table: dropped
  // -7 is neither a category nor the "not found" answer, so it shows whether the lookup wrote to
  // the out parameter at all.
  int32_t category = -7;
  EXPECT_EQ(catalogue.FindFilterByCaptionId(300, category), 77);
  EXPECT_EQ(category, 2);
  EXPECT_EQ(catalogue.FindFilterByCaptionId(301, category), -1);
  EXPECT_EQ(category, 1);  // found but disabled
  // Back to the marker: the lookup of 301 left 1 here, which would hide whether the next two
  // misses write a category.
  category = -7;
  EXPECT_EQ(catalogue.FindFilterByCaptionId(302, category), -1);
  EXPECT_EQ(catalogue.FindFilterByCaptionId(303, category), -1);
  EXPECT_EQ(category, -7);
  // 300 + 0x10000 is 65836, whose low 16 bits are 300 again, so the lookup gives the same filter
  // as the plain id.
  EXPECT_EQ(catalogue.FindFilterByCaptionId(300 + 0x10000, category), 77);  // low 16 bits
}

TEST(FilterCatalogue, ProgramCatalogueHoldsEveryPanelEntry) {
  CFilterCatalogue catalogue;
  FillFilterCatalogue(catalogue);
  int total = 0, largest = 0;
  for (int c = 0; c < CFilterCatalogue::kCategories; ++c) {
    for (int g = 0; g < CFilterCatalogue::kGroups; ++g) {
      total += catalogue.Count(c, g);
      largest = std::max(largest, catalogue.Count(c, g));
      if (c > 5 || g > 7) {
        EXPECT_EQ(catalogue.Count(c, g), 0) << c << "," << g;
      }
    }
  }
  EXPECT_EQ(largest, 11);
  EXPECT_EQ(catalogue.Count(2, 5), 0);
  EXPECT_EQ(catalogue.Entry(1, 6, 6).FilterId, 902);
  EXPECT_EQ(catalogue.Entry(1, 6, 6).IconIndex, 60);
  EXPECT_EQ(catalogue.Entry(5, 0, 10).CaptionTextId, LANG_FILTERNAME_CARTOON);
  // The menu test below counts 114 items that must each resolve here; the catalogue may hold more
  // entries than the menu offers.
  EXPECT_GE(total, 114);
}

// What command 15 was asked to apply.
int32_t g_applied = 0;
// Stands in for the real command 15: it keeps the id that p1 points to and changes no image.
class ApplyRecorder : public CCommandTemplate {
 public:
  using CCommandTemplate::CCommandTemplate;
  CommandResult Execute(s_CommandParams* params) override {
    g_applied = *static_cast<const int32_t*>(params->p1);
    // The result is handed back as an address, so the value has to outlive the call; a null result
    // would read as a refused command.
    static int32_t ok = 1;
    return &ok;
  }
};

class FilterMenuTest : public MainWindowTest {
 protected:
  QAction* Item(const char* name) { return window->findChild<QAction*>(name); }
};

TEST_F(FilterMenuTest, EveryFilterItemNamesACatalogueFilter) {
  window->show();
  int items = 0;
  for (QAction* action : window->mnuFilter->findChildren<QAction*>()) {
    // Submenus also appear as actions but carry no filter of their own, so they must not enter the
    // count.
    if (!action->objectName().startsWith("mnuFilter") || action->menu()) continue;
    if (action->objectName() == "mnuFilterFusion" || action->objectName() == "mnuFilterScontorno") {
      EXPECT_FALSE(action->isVisible());
      continue;
    }
    ++items;
    int32_t category = -1;
    // The answer is -1 both for an unknown caption and for a disabled entry, so this demands an
    // entry that is present and enabled.
    EXPECT_NE(window->frameMainRight->FindFilterByCaptionId(static_cast<int32_t>(GetTag(action)), category), -1)
        << action->objectName().toStdString();
    EXPECT_EQ(action->text().toStdString(), gEngine->GetLanguage()->GetText(static_cast<int16_t>(GetTag(action))));
  }
  EXPECT_EQ(items, 114);
  QMenu* art = window->findChild<QMenu*>("mnuFilterArtPro_WaterMedia");
  ASSERT_NE(art, nullptr);
  EXPECT_TRUE(art->actions().isEmpty());
  EXPECT_EQ(GetTag(window->findChild<QMenu*>("mnuFilterArt")), 62);
}

TEST_F(FilterMenuTest, AnItemSwitchesToItsWorkspaceAndOpensItsOptions) {
  window->show();
  int32_t width = 8, height = 8;
  ASSERT_NE(window->ExecuteCommand(3, &width, &height), nullptr);  // filters need an image
  gEngine->GetCommandManager()->Install(15, [](int32_t id, CTavrixOzm* e) -> CCommandTemplate* {
    return new ApplyRecorder(id, e);
  });
  TframeMainRight* panel = window->frameMainRight;
  struct Case {
    const char* item;
    int32_t filterId;
    const char* workspace;
  };
  const Case cases[] = {{"mnuFilterArt_Glow", 902, "toolbutArt"},
                        {"mnuFilter_Gamma", 27, "toolbutRetouch"},
                        {"mnuFilterColorOzm_RavvivaColoriSelective", 49, "toolbutColor"},
                        {"mnuFilterArtPro_CircularWave", 208, "toolbutArt"},
                        {"mnuFilterPhotoOzm_Cartoon", 137, "toolbutPhotoOzm"}};
  for (const Case& c : cases) {
    // Without the reset, an id left by the previous case would break the check that opening alone
    // applies nothing.
    g_applied = 0;
    ASSERT_NE(Item(c.item), nullptr) << c.item;
    Item(c.item)->trigger();
    // The item opens the options panel under its own caption; nothing is applied until Apply.
    EXPECT_EQ(g_applied, 0) << c.item;
    EXPECT_EQ(panel->CurrentFilterId, c.filterId) << c.item;
    EXPECT_TRUE(panel->gbFiltriOptions->isVisible()) << c.item;
    EXPECT_EQ(panel->gbFiltriOptions->Caption(), Item(c.item)->text()) << c.item;
    EXPECT_TRUE(window->findChild<QToolButton*>(c.workspace)->isChecked()) << c.item;
    panel->butFilterAll->OnClick(panel->butFilterAll);
    EXPECT_EQ(g_applied, c.filterId) << c.item;
  }
  g_applied = 0;
  // With -1 as the current filter, a wrongly accepted tag or null sender would show up as a
  // changed id.
  panel->CurrentFilterId = -1;
  QAction unknown;
  SetTag(&unknown, 9999);
  window->mnuFilter_Click(&unknown);
  window->mnuFilter_Click(nullptr);
  EXPECT_EQ(panel->CurrentFilterId, -1);
  EXPECT_EQ(g_applied, 0);
}

TEST_F(FilterMenuTest, WithoutTheFilterCommandNothingBreaks) {
  window->show();
  Item("mnuFilterArt_Glow")->trigger();  // no image: the bus refuses command 15
  EXPECT_TRUE(window->findChild<QToolButton*>("toolbutArt")->isChecked());
}

}  // namespace
}  // namespace tvx::test
