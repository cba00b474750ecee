// The language: Italian chosen with a photo open; in every workspace no text the person can see
// stays in English (a text of the English catalogue that the Italian one words differently); English
// chosen again brings the English texts back.
#include <QAbstractButton>
#include <QApplication>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTimer>
#include <QWindow>
#include <QTreeWidget>
#include <QTableWidget>
#include <fstream>
#include <map>
#include <set>

#include "journeys/journey.h"

namespace tvx::journey {
namespace {

// KEY:>text lines of a catalogue, by key ("\n" marks a line break).
std::map<std::string, QString> ReadCatalogue(const std::string& path) {
  std::map<std::string, QString> texts;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const size_t mark = line.find(":>");
    if (mark == std::string::npos || line.empty() || line[0] == ';') continue;
    QString text = QString::fromUtf8(line.substr(mark + 2)).trimmed();
    text.replace("\\n", "\n");
    texts[line.substr(0, mark)] = text;
  }
  return texts;
}

class LanguageJourney : public Journey {
 protected:
  void SetUp() override {
    windowSize = QSize(1600, 1000);
    Journey::SetUp();
    const std::string folder = scratch.Path() + "cat/";
    const auto english = ReadCatalogue(folder + "english.cat");
    const auto italian = ReadCatalogue(folder + "italiano.cat");
    // Words both languages share ("Album", "EXIF") are no leftovers, nor the languages' own names.
    std::set<QString> italianTexts{"English", "Italiano"};
    for (const auto& [key, text] : italian) italianTexts.insert(Plain(text));
    for (const auto& [key, text] : english) {
      const auto other = italian.find(key);
      if (text.size() > 1 && other != italian.end() && other->second != text && !italianTexts.count(Plain(text)))
        englishOnly.insert(Plain(text));
    }
    ASSERT_GT(englishOnly.size(), 500u);
  }

  // Every text a person can read now in the visible windows: captions, labels, buttons, list
  // entries, tabs, table heads and tree nodes, and the menu bar's menus down to their last item.
  std::vector<std::pair<QString, QString>> VisibleTexts() {
    std::vector<std::pair<QString, QString>> found;
    const auto add = [&](const QObject* where, const QString& text) {
      if (!text.trimmed().isEmpty()) found.emplace_back(Plain(text), where->objectName());
    };
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible()) continue;
      QList<QWidget*> widgets = top->findChildren<QWidget*>();
      widgets.prepend(top);
      for (QWidget* w : widgets) {
        if (!w->isVisible()) continue;
        if (w->isWindow()) add(w, w->windowTitle());
        const QVariant caption = w->property("Caption");
        if (caption.isValid()) add(w, caption.toString());
        if (auto* label = qobject_cast<QLabel*>(w)) add(w, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w)) add(w, button->text());
        if (auto* group = qobject_cast<QGroupBox*>(w)) add(w, group->title());
        if (auto* combo = qobject_cast<QComboBox*>(w))
          for (int i = 0; i < combo->count(); ++i) add(w, combo->itemText(i));
        if (auto* tabs = qobject_cast<QTabBar*>(w))
          for (int i = 0; i < tabs->count(); ++i) add(w->parentWidget() ? w->parentWidget() : w, tabs->tabText(i));
        if (auto* table = qobject_cast<QTableWidget*>(w))
          for (int i = 0; i < table->columnCount(); ++i)
            if (table->horizontalHeaderItem(i)) add(w, table->horizontalHeaderItem(i)->text());
        if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
          if (!tree->isHeaderHidden())
            for (int i = 0; i < tree->columnCount(); ++i) add(w, tree->headerItem()->text(i));
          for (QTreeWidgetItemIterator it(tree); *it; ++it) add(w, (*it)->text(0));
        }
      }
    }
    std::function<void(const QList<QAction*>&)> menus = [&](const QList<QAction*>& actions) {
      for (QAction* action : actions) {
        if (!action->isVisible() || action->isSeparator()) continue;
        add(action->menu() ? static_cast<QObject*>(action->menu()) : action, action->text());
        if (action->menu()) menus(action->menu()->actions());
      }
    };
    menus(window->menuBar()->actions());
    return found;
  }

  // The visible texts that are still the English catalogue's.
  QStringList EnglishLeft() {
    QStringList left;
    for (const auto& [text, where] : VisibleTexts())
      if (englishOnly.count(text)) left << where + ": " + text;
    left.removeDuplicates();
    return left;
  }

  std::set<QString> englishOnly;
};

constexpr const char* kWorkspaces[] = {"toolbutBrowser", "toolbutBatch",     "toolbutRetouch", "toolbutArt",
                                       "toolbutHelper",  "toolbutFusion",    "toolbutPhotoOzm", "toolbutColor",
                                       "toolbutFilterLab", "toolbutHelperLab", "toolbutPhotoAlbum", "toolbutExif",
                                       "toolbutPrinter"};

TEST_F(LanguageJourney, ItalianEverywhereAndBack) {
  // The album workspace asks for a new album: its dialog is read, then confirmed by its OK picture.
  QStringList left;
  bool italian = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* dialog = FindVisible("frmAlbumNew");
    if (!dialog || !dialog->windowHandle() || !dialog->windowHandle()->isExposed()) return;
    poll.stop();
    if (italian) {
      SaveShot("new-album");
      for (const QString& text : EnglishLeft()) left << "frmAlbumNew / " + text;
    }
    Click(dialog->findChild<QWidget*>("shapeOk"));
    poll.start();
  });
  poll.start(50);
  OpenPhoto(WritePhoto("lingua.jpg", 600, 400));
  for (const char* workspace : kWorkspaces)
    if (std::string(workspace) != "toolbutPrinter") ClickWidget(workspace);
  ClickWidget("toolbutRetouch");
  ASSERT_TRUE(ClickMenu("mnuOptions", "mnuLingue/Italiano"));
  ASSERT_TRUE(WaitFor([this] { return MenuItem("mnuFile", "mnuFileLoad") &&
                                      Plain(MenuItem("mnuFile", "mnuFileLoad")->text()) != "Open..."; }));
  italian = true;
  for (const char* workspace : kWorkspaces) {
    // The printer workspace opens through File > Print.
    if (std::string(workspace) == "toolbutPrinter") ClickMenu("mnuFile", "mnuFilePrint");
    else ClickWidget(workspace);
    Settle(50);
    SaveShot(workspace);
    for (const QString& text : EnglishLeft()) left << QString(workspace) + " / " + text;
  }
  left.removeDuplicates();
  EXPECT_TRUE(left.isEmpty()) << "still in English:\n" << left.join('\n').toStdString();

  ClickWidget("toolbutRetouch");
  ASSERT_TRUE(ClickMenu("mnuOptions", "mnuLingue/English"));
  EXPECT_NE(MenuItem("mnuFile", "mnuFileLoad"), nullptr);
  SaveShot("english");
}

}  // namespace
}  // namespace tvx::journey
