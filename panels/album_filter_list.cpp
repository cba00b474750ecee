/*
 * Keeps a fixed table of album filters and shows it in a list widget. The items point back into
 * the table, so it must outlive them.
 */
#include "panels/album_filter_list.h"

#include <QListWidget>

#include "language/language.h"

bool classAlbumFiltri::Add(int32_t key, int32_t filter, int32_t icon, int32_t enabled) {
  if (count_ >= kCapacity) return false;
  entries_[static_cast<size_t>(count_++)] = {key, filter, icon, enabled};
  return true;
}

void classAlbumFiltri::FillListView(QListWidget* list, const CLanguage* language,
                                    const std::vector<QIcon>& icons) const {
  if (!list) return;
  list->clear();
  for (int32_t i = 0; i < count_; ++i) {
    const s_AlbumFilterEntry& entry = entries_[static_cast<size_t>(i)];
    // The low 16 bits are read as a signed number: 40000 becomes -25536, which GetText answers
    // with its error text.
    const int16_t id = static_cast<int16_t>(entry.key & 0xFFFF);
    auto* item = new QListWidgetItem(QString::fromUtf8(language ? language->GetText(id) : ""));
    if (entry.icon >= 0 && static_cast<size_t>(entry.icon) < icons.size()) item->setIcon(icons[entry.icon]);
    item->setData(Qt::UserRole, entry.icon);
    item->setData(kFilterRole, QVariant::fromValue(reinterpret_cast<quintptr>(&entry.filter)));
    list->addItem(item);
  }
}
