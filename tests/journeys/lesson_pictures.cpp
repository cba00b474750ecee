/*
 * Sets the language a lesson runs in, then turns what is on the screen into small PNG files.
 * BeforeStart writes the options file, and Text gives captions as the person sees them. Every
 * picture ends in the LessonPicture overload that takes screen pixels; the widget overload and
 * MenuPicture only work out the rectangle. WhenModal must be called before the click that opens a
 * dialog, as that click does not return until the dialog closes.
 */
#include "journeys/lesson_pictures.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "classi/loadsave/record_writer.h"
#include "engine/main_configuration.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"

namespace tvx::journey {

// Any value but exactly "it", unset included, means English, so the result can serve as a folder
// name.
std::string LessonPictures::Language() {
  const QString chosen = qEnvironmentVariable("TVX_LESSON_LANGUAGE");
  return chosen == "it" ? "it" : "en";
}

void LessonPictures::BeforeStart() {
  // The options file as the program keeps it, naming the lesson's language.
  s_TavrixOptions options;
  std::strncpy(options.language, Language().c_str(), sizeof options.language - 1);
  CMain_Configuration configuration;
  ASSERT_EQ(configuration.SaveOptions(&options), kSaveOk) << "the options file could not be written";
}

// "&&" is a literal ampersand, so it is parked as \x01 while the single marks go: "Cut && &Paste"
// becomes "Cut & Paste". Without an engine or a language the result is empty.
QString LessonPictures::Text(int id) const {
  const CLanguage* language = gEngine ? gEngine->GetLanguage() : nullptr;
  QString text = language ? QString::fromUtf8(language->GetText(id)) : QString();
  text.replace("&&", "\x01");
  text.remove('&');
  text.replace("\x01", "&");
  return text;
}

QRect LessonPictures::OnScreen(const QWidget* widget, QRect area) {
  if (area.isEmpty()) area = widget->rect();
  return QRect(widget->mapToGlobal(area.topLeft()), area.size());
}

void LessonPictures::LessonPicture(const char* lesson, int step, QWidget* widget, QRect area) {
  ASSERT_NE(widget, nullptr);
  LessonPicture(lesson, step, OnScreen(widget, area));
}

// With no folder set it returns before Settle, so a journey must do its own waiting and not count
// on this call for a pause.
void LessonPictures::LessonPicture(const char* lesson, int step, QRect area) {
  const QString folder = qEnvironmentVariable("TVX_LESSON_PICTURES");
  if (folder.isEmpty()) return;
  Settle(100);
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  // The whole screen is grabbed, not one widget, so popups and dialogs lying over the window are
  // in the picture.
  QImage shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
  area = area.intersected(shot.rect());
  ASSERT_FALSE(area.isEmpty()) << "lesson " << lesson << " step " << step << ": nothing on the screen to picture";
  QImage picture = shot.copy(area);
  // Only shrinks: 1000 x 750 becomes 800 x 600, 1600 x 1000 becomes 800 x 500, and 600 x 450
  // stays.
  if (picture.width() > 800 || picture.height() > 600)
    picture = picture.scaled(800, 600, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  const std::string target = folder.toStdString() + "/" + Language() + "/";
  std::filesystem::create_directories(target);
  char name[32];
  std::snprintf(name, sizeof name, "%s-%02d.png", lesson, step);
  // Full colour where it stays small; a photo's grain is made smaller first, and a picture still too
  // large is kept in 256 colours.
  constexpr qsizetype kMostBytes = 90 * 1024;
  QByteArray bytes;
  // Each round encodes afresh and cuts the width by a fifth: 800, 640, 512, where it stops
  // whatever the size, so text stays legible.
  for (;;) {
    bytes.clear();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG", 9);
    if (bytes.size() <= kMostBytes || picture.width() <= 520) break;
    picture = picture.scaledToWidth(picture.width() * 4 / 5, Qt::SmoothTransformation);
  }
  // Reached only at 520 pixels or narrower; the result is not measured again.
  if (bytes.size() > kMostBytes) {
    bytes.clear();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither).save(&buffer, "PNG", 9);
  }
  QFile file(QString::fromStdString(target + name));
  EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << target << name;
}

void LessonPictures::WhenModal(std::function<void(QWidget*)> steps, int timeoutMs) {
  // The window owns the timer: a journey that ends first takes it along.
  auto* timer = new QTimer(window.get());
  // Shared because the lambda outlives this call.
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [this, timer, clock, timeoutMs, steps = std::move(steps)] {
    QWidget* dialog = QApplication::activeModalWidget();
    const bool shown = dialog && dialog->isVisible();
    if (!shown && clock->elapsed() < timeoutMs) return;
    // Stopped before the steps run: they process events, and another tick would start them a
    // second time.
    timer->stop();
    // Deferred because the running lambda, with the steps it holds, belongs to this timer's
    // connection.
    timer->deleteLater();
    if (!shown) {
      ADD_FAILURE() << "no dialog opened";
      return;
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    Settle(50);
    steps(dialog);
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the dialog " << dialog->objectName().toStdString() << " was left open";
      if (auto* box = qobject_cast<QDialog*>(dialog)) box->reject();
    }
  });
  timer->start();
}

void LessonPictures::ChooseEntry(QComboBox* box, int index) {
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(ChooseInCombo(box, index)) << index;
}

// Walks `item` one part per level, widening the area by each submenu that opens.
void LessonPictures::MenuPicture(const char* lesson, int step, const QString& menu, const QString& item) {
  QMenu* popup = OpenMenu(menu);
  ASSERT_NE(popup, nullptr);
  QMenuBar* bar = window->menuBar();
  QRect area = OnScreen(popup);
  for (QAction* entry : bar->actions())
    if (entry->menu() == popup) area |= OnScreen(bar, bar->actionGeometry(entry));
  QMenu* current = popup;
  const QStringList parts = item.split('/');
  for (int i = 0; current && i < parts.size(); ++i) {
    QAction* action = nullptr;
    // A submenu's entry may be known by its own name or by its menu's, so both are compared.
    for (QAction* a : current->actions())
      if (a->isVisible() && !a->isSeparator() &&
          (a->objectName() == parts[i] || (a->menu() && a->menu()->objectName() == parts[i])))
        action = a;
    if (!action) {
      ADD_FAILURE() << "the menu " << menu.toStdString() << " shows no item " << parts[i].toStdString();
      break;
    }
    // Pointing at the entry highlights it and, if it has a submenu, opens that without a click.
    Move(current, current->actionGeometry(action).center());
    Settle(50);
    QMenu* sub = action->menu();
    if (!sub) break;
    if (!WaitFor([sub] { return sub->isVisible(); }, 3000)) {
      ADD_FAILURE() << parts[i].toStdString() << " opened no submenu";
      break;
    }
    area |= OnScreen(sub);
    current = sub;
  }
  // Failures in the walk break out rather than return, so the menus are still closed below and
  // cannot block the next step.
  LessonPicture(lesson, step, area.adjusted(-4, -4, 4, 4));
  CloseMenus();
}

}  // namespace tvx::journey
