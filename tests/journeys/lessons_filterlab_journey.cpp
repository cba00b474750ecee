// Lessons of the Filter Lab category, followed step by step in the real window: a ready-made script
// loaded and applied, a chain of one's own built by dragging its steps onto the strip.
#include <QComboBox>
#include <QWidget>
#include <filesystem>

#include "journeys/lesson_pictures.h"
#include "language/text_ids.h"

namespace tvx::journey {
namespace {

class FilterLabLessons : public LessonPictures {
 protected:
  FilterLabLessons() { windowSize = QSize(1440, 900); }

  // The right frame's control `name` (the editor below the canvas has controls of the same names).
  QWidget* Panel(const QString& name) {
    QWidget* found = Find("frameMainRight")->findChild<QWidget*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }
  // The editor's control `name`: the visible one outside the right frame.
  QWidget* Editor(const QString& name) {
    QWidget* frame = Find("frameMainRight");
    for (QWidget* w : window->findChildren<QWidget*>(name))
      if (w->isVisible() && !frame->isAncestorOf(w)) return w;
    ADD_FAILURE() << "the editor shows no " << name.toStdString();
    return nullptr;
  }
  // The entry showing `entry` chosen in a drop-down list.
  void ChooseEntry(QComboBox* box, const QString& entry) {
    ASSERT_NE(box, nullptr);
    const int index = box->findText(entry);
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    ASSERT_GE(index, 0) << entry.toStdString() << " not in " << items.join(", ").toStdString();
    LessonPictures::ChooseEntry(box, index);
  }
  // The photo opened and the Filter Lab workspace chosen.
  void OpenLab() {
    OpenPhoto(WritePhoto("lake.jpg", 1200, 800));
    retouchPhoto = GrabCanvas();
    ClickWidget("toolbutFilterLab");
    ASSERT_TRUE(WaitFor([this] { return FindVisible("imgSlot1") != nullptr; }));
    Settle(200);
  }
  // The visible drop-down list of the editor under the strip's box `slot` (1..7).
  QComboBox* ListUnder(int slot) {
    QWidget* box = Editor(QString("imgSlot%1").arg(slot));
    if (!box) return nullptr;
    const QRect column = OnScreen(box);
    for (QComboBox* list : window->findChildren<QComboBox*>()) {
      if (!list->isVisible()) continue;
      const QRect at = OnScreen(list);
      if (at.top() > column.bottom() && at.top() < column.bottom() + 40 && column.contains(QPoint(at.center().x(), column.center().y())))
        return list;
    }
    ADD_FAILURE() << "no list under box " << slot;
    return nullptr;
  }
  // A picture of the command bar (Filter, Mask, Blend) dragged onto the strip's box `slot`.
  void DropOnSlot(const QString& command, int slot) {
    QWidget* from = Editor(command);
    QWidget* to = Editor(QString("imgSlot%1").arg(slot));
    ASSERT_TRUE(from && to);
    ASSERT_TRUE(DragAndDrop(from, from->rect().center(), to, to->rect().center()));
    Settle(200);
  }
  QRect Strip() { return OnScreen(Editor("gbFilterLab")); }
  QRect Lab() { return OnScreen(window.get()).adjusted(0, 180, 0, 0); }

  QImage retouchPhoto;  // the photo as the Retouch workspace showed it when opened
};

}  // namespace

// Filter Lab basics: the workspace, a ready-made script chosen and loaded into the strip, Preview and
// Apply change the photo, Undo brings it back.
TEST_F(FilterLabLessons, Lesson043) {
  OpenLab();
  LessonPicture("043", 1, Lab());
  const QImage photo = GrabCanvas();
  QWidget* strip = Editor("gbFilterLab");
  ASSERT_NE(strip, nullptr);
  const QImage emptyStrip = Grab(strip);

  ChooseEntry(qobject_cast<QComboBox*>(Panel("cbFilterLabScript")), "Soft night");
  Click(Panel("butFilterLab_Load"));
  // The script's steps fill the strip's slots.
  EXPECT_TRUE(WaitFor([&] { return CountDiffering(emptyStrip, Grab(strip), emptyStrip.rect(), 30) > 500; }));
  LessonPicture("043", 2, Lab());

  Click(Editor("butFilterLab_Preview"));
  EXPECT_TRUE(WaitFor([&] { return CountDiffering(photo, GrabCanvas(), photo.rect(), 30) > photo.width() * photo.height() / 4; }, 20000))
      << "the preview shows no change";
  Click(Editor("butFilterLab_Apply"));
  Settle(500);
  EXPECT_GT(CountDiffering(photo, GrabCanvas(), photo.rect(), 30), photo.width() * photo.height() / 4);
  LessonPicture("043", 3, Lab());
  // Undone, the photo is back as it was (seen in the Retouch workspace, where no lab preview is drawn).
  ASSERT_TRUE(ClickMenu("mnuModify", "mnuModifyUndo"));
  ClickWidget("toolbutRetouch");
  EXPECT_TRUE(WaitFor([&] {
    return CountDiffering(retouchPhoto, GrabCanvas(), retouchPhoto.rect(), 30) < retouchPhoto.width() * retouchPhoto.height() / 100;
  }, 10000));
}

// Your first script: the Filter picture dragged onto the strip's first box, a filter chosen in the list
// under it, Preview, Apply, and Save Script with the script's name; the file is written.
TEST_F(FilterLabLessons, Lesson044) {
  OpenLab();
  const QImage photo = GrabCanvas();
  DropOnSlot("imgCommandFiltri", 1);
  QComboBox* filters = ListUnder(1);
  ASSERT_NE(filters, nullptr);
  LessonPicture("044", 1, Strip());

  ChooseEntry(filters, Italian() ? "Notte" : "Night");
  Click(Editor("butFilterLab_Preview"));
  EXPECT_TRUE(WaitFor([&] { return CountDiffering(photo, GrabCanvas(), photo.rect(), 30) > photo.width() * photo.height() / 4; }, 20000))
      << "the preview shows no change";
  LessonPicture("044", 2, Lab());

  const std::string script = scratch.Path() + "photos/my-night";
  files = {script};
  WhenModal([&](QWidget* dialog) {
    // The boxes hold their field's name: selected whole and typed over.
    Click(dialog->findChild<QWidget*>("editName"));
    Key(Qt::Key_A, Qt::ControlModifier);
    Type("My night");
    Click(dialog->findChild<QWidget*>("editAuthor"));
    Key(Qt::Key_A, Qt::ControlModifier);
    Type("Ann");
    Settle(50);
    LessonPicture("044", 3, dialog);
    Click(dialog->findChild<QWidget*>("butSave"));
  });
  Click(Editor("butFilterLab_Salva"));
  EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(script + ".script"); })) << script;
}

// Advanced Filter Lab: the photo and the night filter as two filter steps, a circle mask between them
// and a blend step; the mask keeps the night look from part of the photo, the blend mode changes it.
TEST_F(FilterLabLessons, Lesson045) {
  OpenLab();
  const QImage photo = GrabCanvas();
  DropOnSlot("imgCommandFiltri", 1);
  DropOnSlot("imgCommandFiltri", 2);
  ChooseEntry(ListUnder(2), Text(LANG_FILTERNAME_NIGHT));
  Click(Editor("butFilterLab_Preview"));
  ASSERT_TRUE(WaitFor([&] { return CountDiffering(photo, GrabCanvas(), photo.rect(), 30) > photo.width() * photo.height() / 4; }, 20000));
  Settle(200);
  const QImage night = GrabCanvas();
  LessonPicture("045", 1, Strip());

  DropOnSlot("imgCommandMask", 3);
  ChooseEntry(ListUnder(3), Text(LANG_FILTERLAB_SELECT_MASK_CIRCLE));
  DropOnSlot("imgCommandComposite", 4);
  Click(Editor("butFilterLab_Preview"));
  EXPECT_TRUE(WaitFor([&] { return CountDiffering(night, GrabCanvas(), night.rect(), 30) > night.width() * night.height() / 10; }, 20000))
      << "the mask changed nothing";
  Settle(200);
  const QImage masked = GrabCanvas();
  LessonPicture("045", 2, Strip());

  ChooseEntry(ListUnder(4), Text(LANG_FILTERLAB_SELECT_ENGINE_SOFTLIGHT));
  Click(Editor("butFilterLab_Preview"));
  EXPECT_TRUE(WaitFor([&] { return CountDiffering(masked, GrabCanvas(), masked.rect(), 30) > masked.width() * masked.height() / 20; }, 20000))
      << "the blend mode changed nothing";
  LessonPicture("045", 3, OnScreen(Canvas()) | Strip());
}

}  // namespace tvx::journey
