// The start window shown while the program comes up: four labels that change every 800 ms for
// 10.5 seconds, with the rest of the program's input held back meanwhile.
#pragma once

#include <QDialog>
#include <QLabel>
#include <functional>

class CLanguage;

// Milliseconds of a monotonic clock, injectable for tests.
using TSplashClock = std::function<long long()>;

class TfrmSplash : public QDialog {
  Q_OBJECT
 public:
  static constexpr long long kDurationMs = 10500;
  static constexpr long long kStepMs = 800;
  static constexpr int kCreditSteps = 12;  // steps 0..11 name a role and its credit

  explicit TfrmSplash(QWidget* parent = nullptr);
  ~TfrmSplash() override;

  // Runs the steps until kDurationMs have passed on `clock`, polling it every `pollMs` from a timer
  // inside a local event loop that repaints windows and holds back user input. `language` gives
  // the texts (null: none). Returns the number of steps run.
  int RunSteps(const TSplashClock& clock, int pollMs, const CLanguage* language);
  // Shows step i on the labels.
  void ShowStep(int i, const CLanguage* language);

  QLabel* imgSplash;
  QLabel* lblCheckUpdate;
  QLabel* lblLoading;
  QLabel* lblJob;
  QLabel* lblAuthor;
};

// The real clock: milliseconds since an arbitrary start.
long long SplashClockNow();
