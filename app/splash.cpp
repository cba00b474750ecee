#include "app/splash.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVBoxLayout>

#include "app/interface_pictures.h"
#include "app/main_window.h"
#include "language/language.h"

namespace {

// The credit line of each role, steps 0..11.
constexpr const char* kCredits[TfrmSplash::kCreditSteps] = {
    "Tavrix Photo Ozm team", "Tavrix Photo Ozm team", "Tavrix Photo Ozm team", "Tavrix Photo Ozm team",
    "Tavrix Photo Ozm team", "Tavrix Photo Ozm team", "Tavrix Photo Ozm team", "Tavrix Photo Ozm team",
    "Tavrix Photo Ozm team", "Tavrix Photo Ozm team", "Tavrix Photo Ozm team", "Tavrix Photo Ozm team"};

QString Text(const CLanguage* language, int id) {
  return language ? QString::fromUtf8(language->GetText(id)) : QString();
}

}  // namespace

long long SplashClockNow() {
  static QElapsedTimer timer;
  if (!timer.isValid()) timer.start();
  return timer.elapsed();
}

TfrmSplash::TfrmSplash(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("frmSplash");
  setWindowModality(Qt::ApplicationModal);
  setFixedSize(800, 600);
  // The artwork fills the window; the labels lie over its lower part.
  imgSplash = new QLabel(this);
  imgSplash->setObjectName("imgSplash");
  imgSplash->setGeometry(0, 0, 800, 600);
  const QImage picture = LoadInterfacePicture("gfx/splash/start.j_");
  if (!picture.isNull()) imgSplash->setPixmap(QPixmap::fromImage(picture));
  auto* column = new QVBoxLayout(this);
  lblCheckUpdate = new QLabel(this);
  lblCheckUpdate->setObjectName("lblCheckUpdate");
  lblLoading = new QLabel(this);
  lblJob = new QLabel(this);
  lblAuthor = new QLabel(this);
  column->addStretch(1);
  for (QLabel* label : {lblCheckUpdate, lblLoading, lblJob, lblAuthor}) column->addWidget(label);
  lblCheckUpdate->setVisible(false);
}

TfrmSplash::~TfrmSplash() {
  if (frmSplash == this) frmSplash = nullptr;
}

void TfrmSplash::ShowStep(int i, const CLanguage* language) {
  lblCheckUpdate->setText(lblCheckUpdate->text() + ".");
  const bool credited = i < kCreditSteps;
  lblLoading->setText(Text(language, credited ? LANG_SPLASH_BRUSHES + i : LANG_SPLASH_END));
  lblJob->setText(credited ? Text(language, LANG_INFO_PROJECT + i) : QString());
  lblAuthor->setText(credited ? QString::fromUtf8(kCredits[i]) : QString());
  for (QLabel* label : {lblCheckUpdate, lblLoading, lblJob, lblAuthor}) label->repaint();
}

// A step runs when the elapsed time reaches the next step time; the next step time is then the
// elapsed time rounded down to a multiple of kStepMs, plus kStepMs, so a late poll never runs two
// steps at once.
int TfrmSplash::RunSteps(const TSplashClock& clock, int pollMs, const CLanguage* language) {
  const long long start = clock();
  long long next = 0;
  int steps = 0;
  bool done = false;
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(pollMs);
  auto tick = [&] {
    const long long elapsed = clock() - start;
    if (elapsed >= kDurationMs) {
      done = true;
      poll.stop();
      loop.quit();
      return;
    }
    if (elapsed >= next) {
      ShowStep(steps++, language);
      next = elapsed / kStepMs * kStepMs + kStepMs;
    }
  };
  QObject::connect(&poll, &QTimer::timeout, &loop, tick);
  tick();
  if (!done) {
    poll.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  return steps;
}
