// Drops onto the album page, sent to imgMain as Qt drag events: acceptance, folder and desktop
// photos in both modes, library items, templates and album filters.
// First: the library header names a member like a Qt keyword macro.
#include "album/album_library.h"

#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>
#include <QUrl>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "album/photo_album.h"
#include "app/album_drop.h"
#include "app/app_fixture.h"
#include "app/browser/folder_trees.h"
#include "app/canvas_view.h"
#include "app/frames.h"
#include "engine/tavrix_ozm.h"
#include "formats/file_format.h"
#include "language/text_ids.h"
#include "surface/surface_data.h"
#include "tools/album_pack/pack_writer.h"

namespace tvx::test {
namespace {

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AlbumDropTest : public MainWindowTest {
 protected:
  // A 2000 x 1000 spread (two pages of 1000 x 1000) shown at zoom 1 from its corner.
  void SetUp() override {
    MainWindowTest::SetUp();
    int32_t v[7] = {1000, 1000, 0, 0, 0, 100, 2};
    window->ExecuteCommand(226, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
    ASSERT_EQ(gEngine->IsAlbumOpen(), 1);
    window->toolbutCategorieClick(window->WorkspaceButton(wsPhotoAlbum));
    window->mnuZoom100Click();
    gEngine->SetAlbumModified(0);
  }
  std::string Picture(const std::string& name, int w, int h, uint8_t alpha = 255) {
    CSurfaceData* s = new CSurfaceData(w, h, 4, 0);
    s->Fill(10, 20, 30, alpha);
    const std::string path = folder.Path() + name;
    CFileFormat format;
    format.Save(s, path.c_str());
    delete s;
    return path;
  }
  static QMimeData* ItemData(int32_t kind, const std::string& caption, int32_t filter = 0,
                             const std::string& path = "") {
    auto* data = new QMimeData;
    data->setData("application/x-tavrix-album-item", EncodeAlbumDragItem({kind, filter, caption, {}}));
    if (!path.empty()) data->setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    return data;
  }
  // The page point (x, y) on imgMain.
  QPoint ViewPoint(int x, int y) {
    const QPoint origin = window->ImagePoint(0, 0);
    return {x - origin.x(), y - origin.y()};
  }
  // Qt hands moves and drops only to the widget that took the drag's enter event.
  bool DragOver(QMimeData* data, int x, int y) {
    QDragEnterEvent enter(ViewPoint(x, y), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->imgMain, &enter);
    return enter.isAccepted();
  }
  void Drop(QMimeData* data, int x, int y) {
    DragOver(data, x, y);
    QDropEvent drop(ViewPoint(x, y), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->imgMain, &drop);
    delete data;
  }
  s_TavrixPhotoAlbumObject* Selected() { return gEngine->GetAlbumProject().selectedObject; }
  s_TavrixPhotoAlbumObject* Background() { return gEngine->GetAlbumProject().currentPage->background; }
  void NewObjectMode(bool on) {
    (on ? window->frameMainRight->toolbutAlbumBrowserNew : window->frameMainRight->toolbutAlbumBrowserChange)
        ->setChecked(true);
  }
};

// Only side-list items and single local files are taken, only in the album workspace, only over
// the page; nothing is dropped back onto the side list.
TEST_F(AlbumDropTest, AcceptanceByWorkspaceSourceAndPoint) {
  const std::string photo = Picture("a.png", 40, 30);
  std::unique_ptr<QMimeData> item(ItemData(100, "a.png"));
  EXPECT_TRUE(DragOver(item.get(), 500, 500));
  EXPECT_FALSE(DragOver(item.get(), 2500, 500));
  QMimeData desktop;
  desktop.setUrls({QUrl::fromLocalFile(QString::fromStdString(photo))});
  EXPECT_TRUE(DragOver(&desktop, 10, 10));
  QMimeData folderUrl;
  folderUrl.setUrls({QUrl::fromLocalFile(QString::fromStdString(folder.Path()))});
  EXPECT_FALSE(DragOver(&folderUrl, 10, 10));
  QMimeData text;
  text.setText("hello");
  EXPECT_FALSE(DragOver(&text, 10, 10));
  QListWidget* list = window->folderTrees->listviewPhotoAlbum;
  QDragEnterEvent back(QPoint(5, 5), Qt::CopyAction, item.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(list->viewport(), &back);
  EXPECT_FALSE(back.isAccepted());
  window->toolbutCategorieClick(window->WorkspaceButton(wsRetouch));
  EXPECT_FALSE(DragOver(item.get(), 500, 500));
}

// New-object mode: the photo's proportions on the frame's larger side, centred on the drop point;
// a landscape and a portrait photo. The album is marked.
TEST_F(AlbumDropTest, NewObjectTakesThePhotosProportionsAtTheDropPoint) {
  NewObjectMode(true);
  for (auto [w, h] : {std::pair{400, 300}, {300, 400}}) {
    const std::string photo = Picture("p" + std::to_string(w) + ".png", w, h);
    Drop(ItemData(100, "x", 0, photo), 600, 400);
    s_TavrixPhotoAlbumObject* object = Selected();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->image->link, photo);
    const int32_t side = std::max(object->frame->width, object->frame->height);
    EXPECT_EQ(w > h ? object->frame->height : object->frame->width, side * 3 / 4);
    EXPECT_EQ(object->frame->center.x, 600);
    EXPECT_EQ(object->frame->center.y, 400);
    EXPECT_EQ(object->image->center.x, 600);
    EXPECT_EQ(window->GetToolMode(), 707);
  }
  EXPECT_EQ(gEngine->IsAlbumModified(), 1u);
}

// Change mode: dropped on an object, its photo is replaced and its geometry kept; dropped beside
// every object, the page background's photo is replaced. A desktop file acts the same.
TEST_F(AlbumDropTest, ChangeModeReplacesThePhotoUnderThePoint) {
  NewObjectMode(true);
  Drop(ItemData(100, "x", 0, Picture("first.png", 40, 20)), 300, 300);
  s_TavrixPhotoAlbumObject* object = Selected();
  ASSERT_NE(object, nullptr);
  const int32_t w = object->frame->width, h = object->frame->height;
  NewObjectMode(false);
  const std::string second = Picture("second.png", 10, 30);
  Drop(ItemData(100, "x", 0, second), 300, 300);
  EXPECT_EQ(object->image->link, second);
  EXPECT_EQ(object->frame->width, w);
  EXPECT_EQ(object->frame->height, h);
  auto* desktop = new QMimeData;
  const std::string third = Picture("third.png", 8, 8);
  desktop->setUrls({QUrl::fromLocalFile(QString::fromStdString(third))});
  Drop(desktop, 1900, 900);
  EXPECT_EQ(Background()->image->link, third);
  EXPECT_EQ(object->image->link, second);
}

// A negative filter dropped on a photo sets the filter; the "no filter" entry takes it away again,
// also from a photo that was emptied (no pictures left to copy).
TEST_F(AlbumDropTest, FilterDropsSetAndRemoveTheFilter) {
  NewObjectMode(true);
  Drop(ItemData(100, "x", 0, Picture("f.png", 4, 4)), 300, 300);
  s_TavrixPhotoAlbumObject* object = Selected();
  ASSERT_NE(object, nullptr);
  ASSERT_NE(object->image->previewSurface, nullptr);
  Drop(ItemData(10, "Negative", 19), 300, 300);
  EXPECT_EQ(object->image->filter, 19);
  EXPECT_NE(object->image->filtri, nullptr);
  // Blue is 30 (the picture's B, G, R are 30, 20, 10).
  EXPECT_EQ(object->image->previewSurface->GetPixelPtr(0, 0)[0], 255 - 30);
  Drop(ItemData(10, "None", 0), 300, 300);
  EXPECT_EQ(object->image->filter, 0);
  EXPECT_EQ(object->image->filtri, nullptr);
  EXPECT_EQ(object->image->previewSurface->GetPixelPtr(0, 0)[0], 30);
  window->MenuItem("mnuPAElement_PhotoClear")->trigger();
  Drop(ItemData(10, "None", 0), 300, 300);
  EXPECT_EQ(object->image->previewSurface, nullptr);
}

// The side list's type may come from any program: a path that names a FIFO, an unknown kind or a
// filter the registry does not know is refused, and a FIFO is never opened, whichever way it comes.
TEST_F(AlbumDropTest, ForeignItemsAreRefusedAndAFifoIsNeverOpened) {
  const std::string fifo = folder.Path() + "pipe.jpg";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    int32_t kind, filter;
    const char* path;
    bool accepted;
  } cases[] = {
      {100, 0, "pipe.jpg", false}, {10, 9999, "", false}, {10, 32767, "", false}, {10, 65536 + 19, "", false},
      {7, 0, "", false},           {10, 19, "", true},    {10, -1, "", true},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QMimeData> data(ItemData(c.kind, "x", c.filter, *c.path ? folder.Path() + c.path : ""));
    EXPECT_EQ(DragOver(data.get(), 500, 500), c.accepted) << c.kind << " " << c.filter;
  }
  // Straight to the drop, in both photo modes: the FIFO counts as a photo that cannot be read.
  for (bool newObject : {true, false}) {
    NewObjectMode(newObject);
    AlbumDrop(*window, s_AlbumDragItem{100, 0, "pipe.jpg", fifo}, 500, 500);
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->image->link, "");
  }
  EXPECT_FALSE(AlbumDrop(*window, s_AlbumDragItem{10, 9999, "x", ""}, 500, 500));
}

// In the edit mode a click on another object selects it; a click on the selected one keeps it.
TEST_F(AlbumDropTest, AClickInTheEditModeSelectsTheObjectUnderIt) {
  NewObjectMode(true);
  Drop(ItemData(100, "x", 0, Picture("one.png", 40, 30)), 400, 500);
  s_TavrixPhotoAlbumObject* first = Selected();
  Drop(ItemData(100, "x", 0, Picture("two.png", 40, 30)), 1600, 500);
  s_TavrixPhotoAlbumObject* second = Selected();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first, second);
  ASSERT_EQ(window->GetToolMode(), 707);
  window->show();
  window->RefreshView(1, 0, 0);
  auto click = [&](int x, int y) {
    const QPoint at = ViewPoint(x, y);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, QPointF(at), window->imgMain->mapToGlobal(QPointF(at)), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(window->imgMain, &event);
    }
  };
  click(400, 500);
  EXPECT_EQ(Selected(), first);
  EXPECT_EQ(window->GetToolMode(), 707);
  click(1600, 500);
  EXPECT_EQ(Selected(), second);
  click(1600, 500);
  EXPECT_EQ(Selected(), second);
}

// The first spread's left half is the inside of the cover: the hint line says so over it only.
TEST_F(AlbumDropTest, TheHintExplainsTheInsideOfTheCover) {
  window->show();
  ASSERT_TRUE(gEngine->GetAlbum()->IsFirstPage(gEngine->GetAlbumProject().currentPage));
  const QString hint = QString::fromUtf8(window->GetLangText(LANG_PHOTOALBUM_HINT_INSIDECOVER));
  ASSERT_FALSE(hint.isEmpty());
  auto hover = [&](int x, int y) {
    const QPoint at = ViewPoint(x, y);
    QMouseEvent event(QEvent::MouseMove, QPointF(at), window->imgMain->mapToGlobal(QPointF(at)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->imgMain, &event);
    return window->lblCommento->text();
  };
  EXPECT_EQ(hover(300, 500), hint);
  EXPECT_NE(hover(1300, 500), hint);
  window->mnuPAPages_AddClick();  // another spread becomes current
  window->RefreshView(1, 0, 0);
  EXPECT_NE(hover(300, 500), hint);
}

class AlbumLibraryDropTest : public AlbumDropTest {
 protected:
  void SetUp() override {
    AlbumDropTest::SetUp();
    std::filesystem::create_directories(folder.Path() + "album");
    // A page template: the current spread with one object, saved as a template file.
    window->ExecuteCommand(256);
    const std::string templatePath = folder.Path() + "t.tmvp";
    ASSERT_EQ(gEngine->GetAlbum()->SavePageTemplate(templatePath.c_str()), 1);
    window->ExecuteCommand(257);
    tools::s_Pack pack;
    pack.libraryId = "DROPLIB1";
    const int32_t counts[6] = {0, 0, 1, 0, 1, 1};
    pack.header = tools::PackHeader("Drops", "DROPLIB1", "1.0", "me", "free", false, counts);
    pack.items.push_back({"\\frame\\001.png", FileBytes(Picture("fr.png", 20, 10, 128))});
    pack.items.push_back({"\\frame\\001_i.png", FileBytes(Picture("fri.png", 10, 5, 128))});
    pack.items.push_back({"\\template\\001.tmvp", FileBytes(templatePath)});
    pack.items.push_back({"\\templatecover\\001.tmvp", FileBytes(templatePath)});
    pack.items.push_back({"\\frame.jpg", FileBytes(Picture("strip.jpg", 64, 64))});
    pack.items.push_back({"\\template.jpg", FileBytes(Picture("strip.jpg", 128, 128))});
    pack.items.push_back({"\\template_cover.jpg", FileBytes(Picture("strip.jpg", 128, 128))});
    const std::string packPath = folder.Path() + "drops.dat";
    ASSERT_TRUE(tools::WritePack(pack, packPath));
    ASSERT_EQ(gEngine->GetAlbumLibrary()->InstallLibrary(packPath.c_str()), 1);
  }
};

// A frame dropped on the empty page goes into the background's frame container, from the preview
// copy, linked to the full item.
TEST_F(AlbumLibraryDropTest, FrameOnTheEmptyPageGoesToTheBackground) {
  Drop(ItemData(3, "001"), 500, 500);
  ASSERT_NE(Background()->frame->previewSurface, nullptr);
  EXPECT_EQ(Background()->frame->previewSurface->GetWidth(), 10);
  EXPECT_EQ(Background()->frame->link.rfind("lib:\\", 0), 0u);
  EXPECT_EQ(gEngine->IsAlbumModified(), 1u);
  // An item the library does not hold leaves the container alone.
  Drop(ItemData(4, "009"), 500, 500);
  EXPECT_EQ(Background()->mask->previewSurface != nullptr, false);
}

// A page template takes the current page's place and becomes current; a cover template on a page
// that is not the cover changes nothing.
TEST_F(AlbumLibraryDropTest, TemplatesReplaceTheCurrentPage) {
  CTavrix_PhotoAlbum* album = gEngine->GetAlbum();
  s_TavrixPhotoAlbumPage* before = gEngine->GetAlbumProject().currentPage;
  const int32_t pages = album->GetPageCount();
  Drop(ItemData(6, "001"), 500, 500);
  EXPECT_EQ(gEngine->GetAlbumProject().currentPage, before);
  EXPECT_EQ(album->GetPageCount(), pages);
  Drop(ItemData(5, "001"), 10, 10);
  s_TavrixPhotoAlbumPage* now = gEngine->GetAlbumProject().currentPage;
  EXPECT_NE(now, before);
  EXPECT_EQ(album->GetPageCount(), pages + 1);  // the former page stays, deleted, for undo
  EXPECT_EQ(*gEngine->GetAlbumProject().pages->GetAt(1), now);
  EXPECT_EQ(before->deleted, 1);
  EXPECT_EQ(now->objects->Count(), 1);
}

}  // namespace
}  // namespace tvx::test
