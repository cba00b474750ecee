// What a person sees of the windows, workspace by workspace: every picture the widgets show is a
// real picture (not empty, not one flat colour), the strips and tiles show theirs, and at the
// window's default size and at full HD every shown control can be reached: it lies inside its
// window, or inside the content of a scroll area, without being cut off by its parents. A
// screenshot of each workspace at 1280 x 800 is kept in bin/screenshots/ for people to look at.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/app_fixture.h"
#include "app/frames.h"
#include "app/outward/start_regions.h"
#include "app/outward/learning_centre.h"
#include "app/outward/start_windows.h"
#include "app/right_frame_scroll.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "engine/tavrix_ozm.h"
#include "panels/brush_panels.h"
#include "platform/vcl/events.h"

namespace tvx::test {
namespace {

namespace fs = std::filesystem;

std::string BuiltProgramFolder() { return QCoreApplication::applicationDirPath().toStdString() + "/"; }

// A picture with at least two colours (sampled on a grid fine enough for 16-pixel icons).
bool IsRealPicture(const QImage& image) {
  if (image.isNull() || image.width() < 2 || image.height() < 2) return false;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const QRgb first = rgb.pixel(0, 0);
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x)
      if (rgb.pixel(x, y) != first) return true;
  return false;
}

QImage ShownPicture(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->pixmap().toImage();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    if (button->icon().isNull()) return {};
    return button->icon().pixmap(button->iconSize()).toImage();
  }
  return {};
}

// What a person reads or handles: named widgets other than background pictures (a picture label
// may be wider than the bar it paints, which shows the part that fits).
bool IsControl(const QWidget* widget) {
  if (widget->objectName().isEmpty()) return false;
  const auto* label = qobject_cast<const QLabel*>(widget);
  return !label || label->pixmap().isNull() || label->width() <= 64;
}

// Whether any of the widget's parents up to (not including) `top` is hidden.
bool Shown(const QWidget* widget, const QWidget* top) { return widget->isVisibleTo(const_cast<QWidget*>(top)); }

class InterfaceLayoutTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    fs::copy(BuiltProgramFolder() + "gfx", folder.Path() + "gfx", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    MakeWindow();
    window->noticePauseMs = 0;
    window->showModal = [this](QDialog* form) {
      dialogsShown.push_back(form);
      return 2;
    };
    window->CreateStartWindows();
    window->resize(1280, 800);
    window->show();
    window->timerTimerTimer();  // through the splash
    QTest::qWait(20);
    int32_t width = 640, height = 480;
    ASSERT_NE(window->ExecuteCommand(3, &width, &height), nullptr);
    window->EnableDocumentMenus(true);
  }

  // The workspace of `button`, with the layouts it set off settled (the scroll bar of the right
  // frame widens its holder, which lays the row out again).
  void Enter(QToolButton* button) {
    window->toolbutCategorieClick(button);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  // Every widget shown in `top` that shows a picture must show a real one.
  void ExpectRealPictures(QWidget* top, const std::string& where) {
    for (QWidget* widget : top->findChildren<QWidget*>()) {
      if (!Shown(widget, top)) continue;
      const bool picture = qobject_cast<QLabel*>(widget) ? !static_cast<QLabel*>(widget)->pixmap().isNull()
                                                          : qobject_cast<QAbstractButton*>(widget) &&
                                                                !static_cast<QAbstractButton*>(widget)->icon().isNull();
      if (!picture) continue;
      EXPECT_TRUE(IsRealPicture(ShownPicture(widget))) << where << ": " << widget->objectName().toStdString();
    }
  }

  // The rectangle of every shown control (in window coordinates) must lie inside what its parents
  // let through: the window, or the content of the scroll area holding it.
  void ExpectReachable(const std::string& where) {
    QWidget* top = window.get();
    for (QWidget* widget : top->findChildren<QWidget*>()) {
      if (!Shown(widget, top) || widget->width() <= 0 || widget->height() <= 0) continue;
      if (qobject_cast<QMenu*>(widget) || widget->isWindow()) continue;
      QRect seen = QRect(widget->mapTo(top, QPoint(0, 0)), widget->size());
      bool inScrollContent = false;
      for (QWidget* parent = widget->parentWidget(); parent && parent != top; parent = parent->parentWidget()) {
        // Inside a list or a tree's own parts the list itself is what counts.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(parent)) {
          auto* scroll = qobject_cast<QScrollArea*>(area);
          if (!scroll || !scroll->widget() || !scroll->widget()->isAncestorOf(widget)) {
            if (!inScrollContent) seen = QRect();
            break;
          }
        }
        const QRect parentRect(parent->mapTo(top, QPoint(0, 0)), parent->size());
        if (auto* scroll = qobject_cast<QScrollArea*>(parent->parentWidget() ? parent->parentWidget()->parentWidget() : nullptr);
            scroll && scroll->widget() == parent) {
          // The content of a scroll area: what lies in it can be scrolled to.
          EXPECT_TRUE(parentRect.adjusted(-1, -1, 1, 1).contains(seen))
              << where << ": " << widget->objectName().toStdString() << " beyond the scrolled content of "
              << scroll->objectName().toStdString();
          inScrollContent = true;
          seen = QRect();
          break;
        }
        // A child wholly outside its parent is folded away (a closed panel's body); a background
        // picture across its parent's whole width (the top bar's) shows the part that fits.
        const bool background = seen.left() <= parentRect.left() && seen.right() >= parentRect.right();
        if (!parentRect.intersects(seen) || background) {
          seen = QRect();
          break;
        }
        if (!parentRect.adjusted(-1, -1, 1, 1).contains(seen) && IsControl(widget)) {
          ADD_FAILURE() << where << ": " << widget->objectName().toStdString() << " " << Text(seen) << " cut off by "
                        << parent->objectName().toStdString() << " " << Text(parentRect);
          seen = QRect();
          break;
        }
      }
      if (seen.isNull() || !IsControl(widget)) continue;
      EXPECT_TRUE(top->rect().adjusted(-1, -1, 1, 1).contains(seen))
          << where << ": " << widget->objectName().toStdString() << " " << Text(seen) << " outside the window";
    }
  }

  static std::string Text(const QRect& r) {
    return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height()) + ")";
  }

  std::vector<QDialog*> dialogsShown;
};

// The zoom strip's icons, the top bar's areas, the help picture and the panels' buttons show their
// pictures; every picture shown anywhere, in every workspace, is a real one.
TEST_F(InterfaceLayoutTest, EveryShownPictureIsRealInEveryWorkspace) {
  for (const char* name : {"imgZoomFit", "imgZoom100", "imgZoomIn", "imgZoomOut", "imgPan"})
    EXPECT_TRUE(IsRealPicture(ShownPicture(window->frameMainRight->findChild<QLabel*>(name)))) << name;
  for (const char* name : {"toolbutModify_Flip", "toolbutModify_Mirror", "toolbutModify_Cut", "toolbutModify_Rotate",
                           "toolbutModify_Resize"})
    EXPECT_TRUE(IsRealPicture(ShownPicture(window->frameMainRight->findChild<QToolButton*>(name)))) << name;
  // Each hot area of both top-bar strips holds a drawn icon, lit and unlit.
  for (const char* strip : {"gfx/barra_s.bmp", "gfx/barra_a.bmp", "gfx/album_s.bmp", "gfx/album_a.bmp"}) {
    const QImage picture = window->InterfacePicture(strip);
    for (int i = 1; i <= 11; ++i) {
      QWidget* shape = window->frameMainTop->findChild<QWidget*>(QString("shape%1").arg(i));
      ASSERT_NE(shape, nullptr) << i;
      EXPECT_GT(picture.copy(shape->geometry()).convertToFormat(QImage::Format_Indexed8).colorCount(), 4)
          << strip << " shape" << i;
    }
  }
  ExpectRealPictures(window.get(), "start");
  for (QToolButton* button : window->workspaceButtons) {
    Enter(button);
    const std::string where = button->objectName().toStdString();
    ExpectRealPictures(window.get(), where);
    QLabel* help = window->findChild<QLabel*>("imgHelp");
    const auto tag = GetTag(button);
    if (tag == wsPhotoOzm || tag == wsColor || tag == wsFilterLab || tag == wsPhotoAlbum) {
      EXPECT_TRUE(help && help->isVisibleTo(window.get())) << where;
      EXPECT_TRUE(IsRealPicture(ShownPicture(help))) << where;
    }
  }
  // The album's tool buttons, the browser's two modes and the side list's close picture.
  for (const char* name : {"toolbutPhotoAlbumElement_All", "toolbutPhotoAlbumElement_Frame", "toolbutPhotoAlbumElement_Mask",
                           "toolbutPhotoAlbumElement_Photo", "toolbutAlbumObject_Add", "toolbutAlbumObject_Delete",
                           "toolbutAlbumObject_Cut", "toolbutAlbumObject_Copy", "toolbutAlbumObject_Paste",
                           "toolbutPhotoAlbumElement_Filter", "toolbutAlbumBrowserNew", "toolbutAlbumBrowserChange"}) {
    EXPECT_TRUE(IsRealPicture(ShownPicture(window->findChild<QToolButton*>(name)))) << name;
  }
  EXPECT_TRUE(IsRealPicture(ShownPicture(window->findChild<QLabel*>("imgAlbumClose"))));
  // The Filter Lab's filters show the catalogue's icons; the album's temperature icon, which no
  // catalogue entry draws, shows its filter and not the plain sample.
  ASSERT_GT(window->cbFilterLab_Ozm->count(), 1);
  for (int i = 0; i < window->cbFilterLab_Ozm->count(); ++i) {
    const QIcon icon = window->cbFilterLab_Ozm->itemIcon(i);
    EXPECT_TRUE(IsRealPicture(icon.pixmap(48, 48).toImage())) << window->cbFilterLab_Ozm->itemText(i).toStdString();
  }
  ASSERT_EQ(window->imglistFiltri.size(), 92u);
  EXPECT_NE(window->imglistFiltri[91], window->imglistFiltri[90]);
  // The filter catalogue's icons differ from one another: each shows its own filter.
  QSet<qint64> keys;
  for (const QImage& icon : window->imglistFiltri) keys.insert(icon.cacheKey() ^ qHashBits(icon.constBits(), icon.sizeInBytes()));
  EXPECT_GT(keys.size(), 60);
}

// Each brush panel's tip strip draws one tip in the middle of each of the panel's click cells, and
// no more: the art panel five, the others seven.
TEST_F(InterfaceLayoutTest, TipStripsDrawATipInEachClickCell) {
  using tvx::panels::TipCell;
  const std::pair<const char*, int> strips[] = {{"photo", 7}, {"art", 5}, {"helper", 7}, {"scontorno", 7}};
  for (const auto& [panel, count] : strips) {
    for (const char* state : {"_s.bmp", "_a.bmp"}) {
      const std::string file = std::string("gfx/brush/") + panel + state;
      const QImage strip = window->InterfacePicture(file);
      ASSERT_FALSE(strip.isNull()) << file;
      const int y = TipCell(0, count).center().y();
      int tips = 0;
      bool inTip = false;
      for (int x = 0; x < strip.width(); ++x) {
        const bool bright = qGray(strip.pixel(x, y)) > 200;
        tips += bright && !inTip;
        inTip = bright;
      }
      EXPECT_EQ(tips, count) << file;
      for (int i = 0; i < count; ++i) EXPECT_GT(qGray(strip.pixel(TipCell(i, count).center())), 200) << file << " " << i;
    }
  }
}

// The wizard's six tiles and the notice's buttons carry a picture and, from the catalogue, a caption.
TEST_F(InterfaceLayoutTest, StartTilesShowAPictureAndTheirCaption) {
  // The notice of the start is gone: the start windows anew, with their texts.
  for (QWidget* form : std::initializer_list<QWidget*>{frmWizard, frmInfo, frmCompleteInstallation, frmLearning}) delete form;
  window->CreateStartWindows();
  window->ApplyLanguage();
  ASSERT_NE(frmWizard, nullptr);
  for (const tvx::start::s_Region& r : tvx::start::kWizardRegions) {
    if (r.tag == TfrmWizard::kCloseTag) continue;
    const tvx::start::s_TileLayout t = tvx::start::TileLayout(r);
    const QRect picture(r.left + t.pictureLeft, r.top + t.pictureTop, t.pictureSide, t.pictureSide);
    for (const QImage& image : {frmWizard->Normal(), frmWizard->Highlighted()})
      EXPECT_TRUE(IsRealPicture(image.copy(picture))) << r.name;
    QWidget* shape = frmWizard->Slot(r.tag);
    ASSERT_NE(shape, nullptr);
    EXPECT_FALSE(shape->statusTip().isEmpty()) << r.name;
    // The caption is written on the tile, beside or under the picture.
    const QImage drawn = shape->grab().toImage();
    const QRect caption(t.captionLeft, t.captionTop, t.captionWidth, t.captionHeight);
    int white = 0;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
      for (int x = caption.left(); x <= caption.right(); ++x) white += qGray(drawn.pixel(x, y)) > 200;
    EXPECT_GT(white, 30) << r.name;
  }
  ASSERT_NE(frmNewVersion, nullptr);
  const QImage notice = frmNewVersion->imgENG->pixmap().toImage();
  for (const tvx::start::s_Region& r : tvx::start::kNoticeRegions) {
    if (r.tag == 2) continue;
    EXPECT_TRUE(IsRealPicture(notice.copy(QRect(r.left, r.top, r.width, r.height).adjusted(3, 3, -3, -3)))) << r.name;
  }
  EXPECT_EQ(frmNewVersion->shapeFaceBook()->statusTip().toStdString(), "Facebook");
  EXPECT_EQ(frmNewVersion->shapeNewsLetter()->statusTip().toStdString(), "Newsletter");
  // For people to look at, beside the workspaces' screenshots.
  const std::string shots = BuiltProgramFolder() + "screenshots/";
  fs::create_directories(shots);
  frmWizard->FormShow();
  frmWizard->grab().save(QString::fromStdString(shots + "frmWizard.png"));
  frmNewVersion->grab().save(QString::fromStdString(shots + "frmNewVersion.png"));
}

// At the default size and at full HD, in every workspace, every shown control can be reached.
struct s_WindowSize {
  int width, height;
};
class InterfaceLayoutSizeTest : public InterfaceLayoutTest, public ::testing::WithParamInterface<s_WindowSize> {};

TEST_P(InterfaceLayoutSizeTest, EveryControlIsReachableInEveryWorkspace) {
  const s_WindowSize size = GetParam();
  window->resize(size.width, size.height);
  QCoreApplication::processEvents();
  const std::string shots = BuiltProgramFolder() + "screenshots/";
  fs::create_directories(shots);
  for (QToolButton* button : window->workspaceButtons) {
    Enter(button);
    const std::string where = button->objectName().toStdString() + " at " + std::to_string(size.width);
    ExpectReachable(where);
    if (size.width == 1280) window->grab().save(QString::fromStdString(shots + button->objectName().toStdString() + ".png"));
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, InterfaceLayoutSizeTest, ::testing::Values(s_WindowSize{1280, 800}, s_WindowSize{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

// A filter chosen from the art panel opens its options under the panel's caption: the options and
// their Apply buttons can be reached at 1280 x 800, and the Art Pro panel's caption stays in view.
TEST_F(InterfaceLayoutTest, ArtFilterOptionsFitAndLeaveTheNextCaptionFree) {
  window->resize(1280, 800);
  Enter(window->WorkspaceButton(wsArt));
  TframeMainRight* frame = window->frameMainRight;
  frame->OpenClick(frame->Panel("gbFiltriArt"));
  QCoreApplication::processEvents();
  QToolButton* filter = frame->toolbarFiltriArt->findChild<QToolButton*>();
  ASSERT_NE(filter, nullptr);
  QTest::mouseClick(filter, Qt::LeftButton);
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  ASSERT_TRUE(frame->gbFiltriOptions->isVisible());
  const QRect options = frame->gbFiltriOptions->geometry();
  const TMyGroupBox* pro = frame->Panel("gbFiltriArtPRO");
  EXPECT_FALSE(options.intersects(QRect(pro->x(), pro->y(), pro->width(), pro->CaptionHeight())))
      << Text(options) << " over " << Text(pro->geometry());
  for (QWidget* apply : {static_cast<QWidget*>(frame->butFilterAll), static_cast<QWidget*>(frame->butFilterBrush)}) {
    EXPECT_TRUE(frame->gbFiltriOptions->rect().contains(apply->geometry())) << apply->objectName().toStdString();
    EXPECT_LE(apply->mapTo(frame, QPoint(0, apply->height())).y(), frame->height());
  }
  ExpectReachable("art filter options");
}

// The right frame's scroll holder: the frame is as tall as its lowest shown panel.
TEST_F(InterfaceLayoutTest, RightFrameGrowsToItsLowestPanelAndScrolls) {
  window->resize(1280, 800);
  for (QToolButton* button : window->workspaceButtons) {
    Enter(button);
    const int bottom = TRightFrameScroll::ContentBottom(window->frameMainRight);
    EXPECT_GE(window->frameMainRight->height(), bottom) << button->objectName().toStdString();
  }
}

}  // namespace
}  // namespace tvx::test
