// The Filter Lab: a chain of three filters built by dragging the filter picture onto three slots,
// the first one the negative; previewed, applied, saved as a script, loaded again from the script
// list; a standard script of the list's sub-folder run on the photo.
#include <QComboBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <filesystem>
#include <utility>

#include "app/dialogs.h"
#include "journeys/journey.h"

namespace tvx::journey {
namespace {

class FilterLabJourney : public Journey {
 protected:
  void SetUp() override {
    windowSize = QSize(1600, 1000);
    Journey::SetUp();
  }
  QComboBox* List(const QString& name) { return qobject_cast<QComboBox*>(Find(name)); }
};

TEST_F(FilterLabJourney, ChainBuiltSavedAndLoadedAgain) {
  OpenPhoto(WritePhoto("lab.jpg", 600, 400));
  const QImage photo = GrabCanvas();
  const QRect shown = PhotoRect(photo);
  ClickWidget("toolbutFilterLab");
  QWidget* source = Find("imgCommandFiltri");
  for (int slot = 1; slot <= 3; ++slot)
    ASSERT_TRUE(DragAndDrop(source, {}, Find(QString("imgSlot%1").arg(slot)), {})) << slot;
  for (int slot = 1; slot <= 3; ++slot) ASSERT_NE(FindVisible(QString("cbFilterLab_Ozm%1").arg(slot)), nullptr) << slot;
  ASSERT_TRUE(ChooseInCombo(List("cbFilterLab_Ozm1"), "Negative"));
  // The next two: the list's fourth and sixth filters, as the person reads them.
  for (const auto& [slot, entry] : {std::pair{2, 3}, std::pair{3, 5}}) {
    QComboBox* list = List(QString("cbFilterLab_Ozm%1").arg(slot));
    ASSERT_TRUE(list && list->count() > entry);
    ASSERT_TRUE(ChooseInCombo(list, list->itemText(entry))) << slot;
  }
  SaveShot("chain");

  ClickWidget("butFilterLab_Preview");
  const QImage preview = GrabCanvas();
  EXPECT_GT(CountDiffering(photo, preview, shown, 40), shown.width() * shown.height() / 10) << "no preview";
  ClickWidget("butFilterLab_Apply");
  const QImage applied = GrabCanvas();
  EXPECT_GT(CountDiffering(photo, applied, shown, 40), shown.width() * shown.height() / 10);
  EXPECT_TRUE(MenuItemEnabled("mnuModify", "mnuModifyUndo"));

  // Save: the file dialog answers a name in the script folder, the script's own dialog is confirmed.
  const std::string script = scratch.Path() + "resource/filterlab/user/my_chain.script";
  files = {script};
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* dialog = FindVisible("frmFilterLabOption");
    if (!dialog || !dialog->windowHandle() || !dialog->windowHandle()->isExposed()) return;
    poll.stop();
    Click(frmFilterLabOption->editName);
    Key(Qt::Key_A, Qt::ControlModifier);
    Type("My chain");
    SaveShot("save");
    Click(frmFilterLabOption->butSave);
  });
  poll.start(20);
  ClickWidget("butFilterLab_Salva");
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(script); }));
  EXPECT_TRUE(asked.empty());

  // The script list offers it at once, beside the standard scripts of its sub-folder.
  ClickWidget("butFilterLab_Reset");
  ASSERT_TRUE(ChooseInCombo(List("cbFilterLabScript"), "My chain"));
  ClickWidget("butFilterLab_Load");
  ASSERT_NE(FindVisible("cbFilterLab_Ozm3"), nullptr);
  EXPECT_EQ(List("cbFilterLab_Ozm1")->currentText().toStdString(), "Negative");
  EXPECT_EQ(List("cbFilterLab_Ozm3")->currentIndex(), 5);
  SaveShot("loaded");

  ASSERT_TRUE(ChooseInCombo(List("cbFilterLabScript"), "Negative band"));
  ClickWidget("butFilterLab_Load");
  ClickWidget("butFilterLab_Preview");
  EXPECT_GT(CountDiffering(applied, GrabCanvas(), shown, 40), 1000) << "the standard script changed nothing";
  SaveShot("standard");
}

}  // namespace
}  // namespace tvx::journey
