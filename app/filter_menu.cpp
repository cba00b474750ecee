// The Filters menu: groups of the right frame's catalogue panels as submenus, every filter item
// tagged with the text id of its caption and resolved through the filter catalogue.
#include <QAction>
#include <QMenu>

#include "app/frames.h"
#include "app/main_window.h"
#include "platform/vcl/events.h"

namespace {

// The kind decides the parent in BuildFilterMenu: a kMenu goes into the Filters menu, a kGroup
// into the latest kMenu, and a kItem into the latest row of either kind.
enum TFilterMenuKind { kMenu, kGroup, kItem };

// The rows form a tree without storing parents or depth; only their order tells where each
// belongs. Moving a row, or inserting a group between items, therefore changes the submenu in
// which the items after it appear.
struct s_FilterMenuNode {
  const char* name;
  // Serves both as the caption and as the tag. For an item it is also the key by which
  // mnuFilter_Click finds the filter, so it has to equal the caption text id of the filter's
  // catalogue entry.
  int16_t textId;
  TFilterMenuKind kind;  // a menu of the Filters menu, a group inside it, or a filter item
};

// In menu order; an item belongs to the menu or group above it.
constexpr s_FilterMenuNode kFilterMenu[] = {
    {"mnuFilterFotography", 56, kMenu},
    {"mnuFilterFotography_Colore", 57, kGroup},
    {"mnuFilter_HUESaturation", 178, kItem},
    {"mnuFilter_AdjustRGB", 179, kItem},
    {"mnuFilter_MiglioraColori", 180, kItem},
    {"mnuFilterFotography_Luminosita", 58, kGroup},
    {"mnuFilter_Gamma", 175, kItem},
    {"mnuFilter_LumContrasto", 177, kItem},
    {"mnuFilter_AutoContrasto", 176, kItem},
    {"mnuFilterFotography_Blur", 59, kGroup},
    {"mnuFilter_Blur", 182, kItem},
    {"mnuFilter_Bagliore", 183, kItem},
    {"mnuFilter_Sharp", 184, kItem},
    {"mnuFilter_Sharpen", 185, kItem},
    {"mnuFilterFotography_Migliora", 60, kGroup},
    {"mnuFilter_BestPhoto", 186, kItem},
    {"mnuFilter_BestSkin", 187, kItem},
    {"mnuFilter_RedEyeRemove", 188, kItem},
    {"mnuFilterFotography_Ripara", 61, kGroup},
    {"mnuFilter_PhotoRepair", 189, kItem},
    {"mnuFilter_PhotoClean", 190, kItem},
    {"mnuFilter_PhotoAntiDithering", 191, kItem},
    {"mnuFilterArt", 62, kMenu},
    {"mnuFilterArt_Photography", 63, kGroup},
    {"mnuFilterArt_OldPhoto", 192, kItem},
    {"mnuFilterArt_DustAndScratchPhoto", 193, kItem},
    {"mnuFilterArt_BurningPhoto", 194, kItem},
    {"mnuFilterArt_OldPhotoFast", 195, kItem},
    {"mnuFilterArt_ColorOzm", 64, kGroup},
    {"mnuFilterArt_Negative", 196, kItem},
    {"mnuFilterArt_Solarizza", 197, kItem},
    {"mnuFilterArt_Posterizza", 198, kItem},
    {"mnuFilterArt_Notte", 199, kItem},
    {"mnuFilterArt_Ghiaccio", 200, kItem},
    {"mnuFilterArt_Acqua", 201, kItem},
    {"mnuFilterArt_Africa", 202, kItem},
    {"mnuFilterArt_Strange", 203, kItem},
    {"mnuFilterArt_Psiche", 204, kItem},
    {"mnuFilterArt_Psiche2", 205, kItem},
    {"mnuFilterArt_Psiche3", 206, kItem},
    {"mnuFilterArt_DryMediaBW", 65, kGroup},
    {"mnuFilterArt_Comics", 207, kItem},
    {"mnuFilterArt_China", 208, kItem},
    {"mnuFilterArt_ChinaRetino", 209, kItem},
    {"mnuFilterArt_HalfTone", 210, kItem},
    {"mnuFilterArt_DisegnoBN", 211, kItem},
    {"mnuFilterArt_TrattoMatita", 212, kItem},
    {"mnuFilterArt_MatitaSoft", 213, kItem},
    {"mnuFilterArt_Carboncino", 214, kItem},
    {"mnuFilterArt_Gesso", 215, kItem},
    {"mnuFilterArt_Matita", 216, kItem},
    {"mnuFilterArt_DryMedia", 66, kGroup},
    {"mnuFilterArt_Erode", 217, kItem},
    {"mnuFilterArt_ComicsBorder", 218, kItem},
    {"mnuFilterArt_ChinaBorder", 219, kItem},
    {"mnuFilterArt_Pennarello", 220, kItem},
    {"mnuFilterArt_CarboncinoColorato", 221, kItem},
    {"mnuFilterArt_WaterMediaWater", 67, kGroup},
    {"mnuFilterArt_MatitaAcquarello", 222, kItem},
    {"mnuFilterArt_Acquarello", 223, kItem},
    {"mnuFilterArt_Tampone", 224, kItem},
    {"mnuFilterArt_Pointillinisme", 225, kItem},
    {"mnuFilterArt_WaterMedia", 68, kGroup},
    {"mnuFilterArt_PitturaOlio", 226, kItem},
    {"mnuFilterArt_PennellateOlio", 227, kItem},
    {"mnuFilterArt_Pennellate", 228, kItem},
    {"mnuFilterArt_Tempera", 229, kItem},
    {"mnuFilterArt_DisegnoVetro", 230, kItem},
    {"mnuFilterArt_SpecialOzm", 69, kGroup},
    {"mnuFilterArt_Brillantini", 231, kItem},
    {"mnuFilterArt_GocceAcqua", 232, kItem},
    {"mnuFilterArt_Tela", 233, kItem},
    {"mnuFilterArt_Mosaico", 234, kItem},
    {"mnuFilterArt_Emboss", 235, kItem},
    {"mnuFilterArt_Snow", 236, kItem},
    {"mnuFilterArt_Glow", 237, kItem},
    {"mnuFilterArt_Distorsion", 70, kGroup},
    {"mnuFilterArt_DistOnda", 238, kItem},
    {"mnuFilterArt_DistBath", 239, kItem},
    {"mnuFilterArt_DistCilindrica", 240, kItem},
    {"mnuFilterArt_DistFishEye", 241, kItem},
    {"mnuFilterArt_DistCaricature", 242, kItem},
    {"mnuFilterArtPro", 71, kMenu},
    {"mnuFilterArtPro_Photography", 72, kGroup},
    {"mnuFilterArtPro_PhotoPlastic", 243, kItem},
    {"mnuFilterArtPro_ColorOzm", 73, kGroup},
    {"mnuFilterArtPro_PastelColor", 244, kItem},
    {"mnuFilterArtPro_MarkerColor", 245, kItem},
    {"mnuFilterArtPro_PastelColorFast", 246, kItem},
    {"mnuFilterArtPro_MarkerColorFast", 247, kItem},
    {"mnuFilterArtPro_DryMediaBW", 74, kGroup},
    {"mnuFilterArtPro_China", 253, kItem},
    {"mnuFilterArtPro_Pencil", 254, kItem},
    {"mnuFilterArtPro_Charcoal", 256, kItem},
    {"mnuFilterArtPro_Sketch", 257, kItem},
    {"mnuFilterArtPro_DryMedia", 75, kGroup},
    {"mnuFilterArtPro_Toon", 250, kItem},
    {"mnuFilterArtPro_ScrecthedChalk", 251, kItem},
    {"mnuFilterArtPro_ColoredPencil", 255, kItem},
    {"mnuFilterArtPro_WaxCreyon", 252, kItem},
    {"mnuFilterArtPro_WaterMediaWater", 76, kGroup},
    {"mnuFilterArtPro_MarkerBlack", 248, kItem},
    {"mnuFilterArtPro_MarkerColored", 249, kItem},
    {"mnuFilterArtPro_WaterColorGray", 258, kItem},
    {"mnuFilterArtPro_WaterMedia", 77, kGroup},
    {"mnuFilterArtPro_SpecialOzm", 78, kGroup},
    {"mnuFilterArtPro_PopArt", 259, kItem},
    {"mnuFilterArtPro_PopArt2", 260, kItem},
    {"mnuFilterArtPro_RainDrop", 262, kItem},
    {"mnuFilterArtPro_SparklyStar", 263, kItem},
    {"mnuFilterArtPro_Supernova", 264, kItem},
    {"mnuFilterArtPro_Bubble", 265, kItem},
    {"mnuFilterArtPro_Distorsion", 79, kGroup},
    {"mnuFilterArtPro_CircularWave", 261, kItem},
    {"mnuFilterColorOzm", 80, kMenu},
    {"mnuFilterColorOzm_GrayScaleLevel", 266, kItem},
    {"mnuFilterColorOzm_GrayScaleBezier", 267, kItem},
    {"mnuFilterColorOzm_GammaSelective", 270, kItem},
    {"mnuFilterColorOzm_GammaBezier", 271, kItem},
    {"mnuFilterColorOzm_LuminositaSelective", 272, kItem},
    {"mnuFilterColorOzm_RavvivaColoriSelective", 275, kItem},
    {"mnuFilterColorOzm_RavvivaColoriBezier", 276, kItem},
    {"mnuFilterColorOzm_WhiteBalanceSelective", 277, kItem},
    {"mnuFilterColorOzm_ChangeColorSelective", 278, kItem},
    {"mnuFilterColorOzmPro", 81, kMenu},
    {"mnuFilterColorOzmPro_GrayScalePercettive", 268, kItem},
    {"mnuFilterColorOzmPro_GrayScalePercettiveBezier", 269, kItem},
    {"mnuFilterColorOzmPro_LumonositaPercettive", 273, kItem},
    {"mnuFilterColorOzmPro_LumonositaPercettiveBezier", 274, kItem},
    {"mnuFilterPhotoOzm", 82, kMenu},
    {"mnuFilterPhotoOzm_Morvek", 279, kItem},
    {"mnuFilterPhotoOzm_MorvekBezier", 280, kItem},
    {"mnuFilterPhotoOzm_StrangeLens", 281, kItem},
    {"mnuFilterPhotoOzm_BestSkin", 282, kItem},
    {"mnuFilterPhotoOzm_SkinModel", 283, kItem},
    {"mnuFilterPhotoOzm_WrinklesRemover", 284, kItem},
    {"mnuFilterPhotoOzm_Vignetting", 285, kItem},
    {"mnuFilterPhotoOzm_NoiseKiller", 286, kItem},
    {"mnuFilterPhotoOzm_BlurLens", 287, kItem},
    {"mnuFilterPhotoOzm_BlurLensBezier", 288, kItem},
    {"mnuFilterPhotoOzm_Cartoon", 289, kItem},
};

}  // namespace

// Builds the tree in one pass with two cursors: `top` is the latest menu, `current` the latest
// menu or group. The first row sets both, mnuFilterFotography_Colore moves only `current`, and the
// three items after it land in that group. mnuFilterColorOzm has no groups, so its items hang
// directly in the menu.
void TfrmMain::BuildFilterMenu() {
  QMenu* top = nullptr;
  QMenu* current = nullptr;
  for (const s_FilterMenuNode& node : kFilterMenu) {
    if (node.kind == kItem) {
      // The fallback to mnuFilter serves an item placed before any menu; the table opens with a
      // kMenu, so its present rows do not use it.
      QAction* item = AddItem(current ? current : mnuFilter, node.name, node.textId);
      // The click handler knows the filter only by this tag; without it the lookup would not get
      // the item's text id.
      SetTag(item, node.textId);
      // The item is captured by value because the handler needs to know which action fired and the
      // local pointer is gone by then. Naming `this` as the context ends the connection when the
      // window is destroyed.
      connect(item, &QAction::triggered, this, [this, item] { mnuFilter_Click(item); });
      continue;
    }
    // A group needs a menu row somewhere before it, otherwise `top` would still be null here.
    QMenu* menu = AddMenu(node.kind == kMenu ? mnuFilter : top, node.name, node.textId);
    SetTag(menu, node.textId);
    // In Qt the entry that opens a submenu is an action of its own, separate from the QMenu, so it
    // gets the same tag and either object leads to the text id.
    SetTag(menu->menuAction(), node.textId);
    // Only a menu moves `top`, which makes the next group a sibling of the previous one instead of
    // nesting it inside. A group with no items, such as mnuFilterArtPro_WaterMedia, stays an empty
    // submenu.
    if (node.kind == kMenu) top = menu;
    current = menu;
  }
  // Kept for the workspaces that show them; they start no filter.
  for (const char* name : {"mnuFilterFusion", "mnuFilterScontorno"}) {
    // Character 9 is the first one after "mnuFilter": 'F' of Fusion selects text 83, and anything
    // else, here the 'S' of Scontorno, selects 84. A third name added to the list would need its
    // own case. Neither item is tagged or connected.
    QAction* hidden = AddItem(mnuFilter, name, name[9] == 'F' ? 83 : 84);
    hidden->setVisible(false);
  }
}

// Turns the tag of the clicked item into a filter id and category, brings up the workspace of that
// category if needed, then opens the filter's panel.
void TfrmMain::mnuFilter_Click(QAction* sender) {
  if (!sender) return;
  int32_t category = -1;
  const int32_t filterId = frameMainRight->FindFilterByCaptionId(static_cast<int32_t>(GetTag(sender)), category);
  // In the catalogue's search -1 stands for an unknown caption as well as for a disabled filter,
  // so either way the click leaves the workspace and the panel alone.
  if (filterId == -1) return;
  // Category 0, and any category not named below, stays with the retouch workspace. The category
  // comes from the lookup and not from the menu holding the item, so moving an item in the table
  // does not change its workspace.
  TWorkspace workspace = wsRetouch;
  if (category == 1 || category == 2) workspace = wsArt;
  if (category == 3 || category == 4) workspace = wsColor;
  if (category == 5) workspace = wsPhotoOzm;
  // Goes through the same handler as the workspace button, and before the panel is shown. When the
  // workspace is already down the click is skipped.
  if (!IsWorkspaceDown(workspace)) toolbutCategorieClick(WorkspaceButton(workspace));
  frameMainRight->ShowFilterPanel(filterId, category, sender->text());
}
