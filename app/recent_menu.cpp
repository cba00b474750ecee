#include "app/recent_menu.h"

#include <QAction>
#include <QMenu>

#include "classi/loadsave/recent_files.h"
#include "platform/vcl/events.h"

void BuildRecentMenu(const CRecentFiles* list, QMenu* menu, const std::function<void(QAction*)>& onClick) {
  menu->clear();
  if (!list) return;
  for (int slot = 0; slot < CRecentFiles::kItems; ++slot) {
    const char* path = list->GetItem(slot);
    if (!path || !*path) continue;
    // The caption is the path as it stands: no '&' turns into a shortcut marker.
    QAction* item = menu->addAction(QString::fromUtf8(path).replace('&', "&&"));
    SetTag(item, slot);
    QObject::connect(item, &QAction::triggered, menu, [onClick, item] { onClick(item); });
  }
}
