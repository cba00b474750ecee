// On a real display (app_smoke_album runs this under a virtual X server): a two-page album made from
// the album menu, three photos dropped onto its spreads, exported as PDF from the menu; poppler's
// pdfinfo reads the pages and their size back.
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "album/photo_album.h"
#include "app/album_drop.h"
#include "app/app_fixture.h"
#include "app/canvas_view.h"
#include "app/dialogs.h"
#include "app/frames.h"
#include "engine/tavrix_ozm.h"
#include "support/command_output.h"

namespace tvx::test {
namespace {

// Drives the real window from an empty album to finished PDF files through menu items and
// synthetic drag events, then checks the files from outside. The order matters: the dialog hook
// must be set before the New item fires, the album must exist before anything is dropped, and the
// export path must be scripted before the export item fires. Positions are given as fractions of
// the page and turned into canvas points, so the window size does not matter.
TEST_F(MainWindowTest, AlbumSmokeBuildsTwoPagesAndExportsAPdf) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a display (run by app_smoke_album)";
  ASSERT_NE(CommandOutput("command -v pdfinfo"), "") << "pdfinfo (poppler-utils) is missing";
  std::vector<std::string> photos;
  for (int i = 0; i < 3; ++i) {
    QImage picture(300 + 100 * i, 200, QImage::Format_RGB32);
    picture.fill(qRgb(60 * i, 120, 200 - 50 * i));
    photos.push_back(folder.Path() + "photo" + std::to_string(i) + ".png");
    ASSERT_TRUE(picture.save(QString::fromStdString(photos.back())));
  }
  window->show();
  window->timerTimerTimer();  // through the splash
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  window->toolbutCategorieClick(window->WorkspaceButton(wsPhotoAlbum));
  // Returning 1 accepts the dialog; the fixture's own hook returns 0, which cancels it.
  window->runAlbumNewDialog = [](TfrmAlbumNew& d) {
    d.pageWidth = 200;
    d.pageHeight = 100;
    d.bleed = 3;
    d.safety = 5;
    d.quality = 0;
    d.pages = 2;
    return 1;
  };
  window->MenuItem("mnuPAFile_New")->trigger();
  ASSERT_EQ(gEngine->IsAlbumOpen(), 1);
  window->mnuZoomFitClick();
  QTest::qWait(50);

  // Two photos on the first spread, one on the second, each dropped from the desktop in new-object mode.
  const s_TavrixPhotoAlbumProject& project = gEngine->GetAlbumProject();
  auto drop = [&](const std::string& path, double fx, double fy) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    const QPoint origin = window->ImagePoint(0, 0);
    const double zoom = window->GetZoom();
    // Page fraction to canvas point: with a width of 1000, zoom 0.5 and a canvas origin at image x
    // 100, the fraction 0.25 gives 125 - 50 = 75.
    const QPoint at(static_cast<int>(fx * project.width * zoom) - static_cast<int>(origin.x() * zoom),
                    static_cast<int>(fy * project.height * zoom) - static_cast<int>(origin.y() * zoom));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->imgMain, &enter);
    QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->imgMain, &event);
    QTest::qWait(20);
  };
  window->frameMainRight->toolbutAlbumBrowserNew->setChecked(true);
  drop(photos[0], 0.25, 0.5);
  drop(photos[1], 0.75, 0.5);
  EXPECT_EQ(project.currentPage->objects->Count(), 2);
  CTavrix_PhotoAlbum* album = gEngine->GetAlbum();
  ASSERT_EQ(album->GetPageCount(), 3);  // two spreads and the cover
  // The first call's result is dropped; the second spread comes from the call after it, so the
  // order must stay.
  album->GetPage(1, 0);
  s_TavrixPhotoAlbumPage* second = album->GetPage(0, 0);
  ASSERT_NE(second, nullptr);
  // The second spread has to become the current page first, or the third photo would land on the
  // first.
  window->ExecuteCommand(249, second);
  window->RefreshView(1, 0, 0);
  drop(photos[2], 0.5, 0.5);
  EXPECT_EQ(second->objects->Count(), 1);
  QTest::qWait(100);

  files = {folder.Path() + "album"};
  window->MenuItem("mnuPAFile_RenderPDF")->trigger();
  EXPECT_TRUE(asked.empty());
  const std::string pdf = folder.Path() + "album.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
  std::istringstream lines(info);
  int pages = 0;
  double w = 0, h = 0;
  // A line that does not match leaves the variables alone, so a missing field shows up as 0 in the
  // checks below.
  for (std::string line; std::getline(lines, line);) {
    std::sscanf(line.c_str(), "Pages: %d", &pages);
    std::sscanf(line.c_str(), "Page size: %lf x %lf", &w, &h);
  }
  // The album counts three pages, but the cover goes to its own file.
  EXPECT_EQ(pages, 2) << info;
  // Pixels become points at 72 per inch: 1000 pixels at 200 dpi are 360 points.
  EXPECT_NEAR(w, project.width * 72.0 / project.dpi, 0.01) << info;
  EXPECT_NEAR(h, project.height * 72.0 / project.dpi, 0.01) << info;
  const std::string cover = CommandOutput("pdfinfo '" + folder.Path() + "album_cover.pdf'");
  EXPECT_NE(cover.find("Pages:           1"), std::string::npos) << cover;
}

}  // namespace
}  // namespace tvx::test
