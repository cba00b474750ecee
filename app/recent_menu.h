// The recent-files submenus: one item per entry of a recent list, its Tag the entry's slot.
#pragma once

#include <functional>

class CRecentFiles;
class QAction;
class QMenu;

// Empties `menu` and adds an item for every filled slot of `list` (caption = the path, Tag = the
// slot); a click calls `onClick` with the item. A null list leaves the menu empty.
void BuildRecentMenu(const CRecentFiles* list, QMenu* menu, const std::function<void(QAction*)>& onClick);
