// The learning centre's side panel: the lesson pages (local files only), the step slider and the
// previous, next, home and close pictures.
#include <QUrl>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "app/interface_pictures.h"
#include "app/main_window.h"
#include "app/net/url_policy.h"
#include "app/outward/learning_centre.h"
#include "app/outward/web_view.h"
#include "controls/my_track_bar_mac.h"

// Fills the learning panel and turns clicks on it into page loads. The step slider holds the place
// in the lesson: previous and next move it by one, and tbLearningStepChange joins its position
// with frmLearning's current lesson folder to find the page to load. The panel has to be built
// first, because the handlers use the slider and the browser without testing them.
void TfrmMain::BuildLearningPanel() {
  if (!gbLearning) return;
  // No network client and a policy that allows nothing remote: lesson pages are local files.
  browserLearning = new CTextWebView(gbLearning, nullptr, CUrlPolicy(""), urlOpener_.get());
  browserLearning->setObjectName("browserLearning");
  tbLearningStep = new TMyTrackBarMac(gbLearning);
  tbLearningStep->setObjectName("tbLearningStep");
  tbLearningStep->SetFrequency(1);
  tbLearningStep->SetIsSliderCircle(true);
  tbLearningStep->SetIsOnlyInteger(true);
  tbLearningStep->resize(200, 40);
  tbLearningStep->OnChange = [this](QObject*) { tbLearningStepChange(); };
  tbLearningStep->setEnabled(false);
  tbLearningStep->hide();
  const std::pair<QLabel**, const char*> pictures[] = {{&imgPrev, "imgPrev"},
                                                       {&imgNext, "imgNext"},
                                                       {&imgHome, "imgHome"},
                                                       {&imgClose, "imgClose"}};
  const char* files[] = {"gfx/learning/prev.b_", "gfx/learning/next.b_", "gfx/learning/home.b_",
                         "gfx/learning/close.b_"};
  // Names and files are paired by index, so both arrays need the same order and length.
  for (size_t i = 0; i < std::size(pictures); ++i) {
    QLabel* picture = new QLabel(gbLearning);
    picture->setObjectName(pictures[i].second);
    picture->resize(64, 64);
    const QImage image = LoadInterfacePicture(files[i]);
    // A picture that fails to load leaves an empty label, but the member is still set.
    if (!image.isNull()) picture->setPixmap(QPixmap::fromImage(image));
    *pictures[i].first = picture;
  }
}

void TfrmMain::mnuHelp_LearningCenterClick() {
  ShowSidePanel(gbLearning);
  if (frmLearning && showModal) showModal(frmLearning);
}

void TfrmMain::imgPrevClick() {
  const double position = std::trunc(tbLearningStep->Position());
  // The fraction is dropped before the test: 3.7 counts as 3 and moves to 2, while a position at
  // Min stays.
  if (position == tbLearningStep->Min()) return;
  tbLearningStep->SetPosition(position - 1);
  tbLearningStepChange();
}

void TfrmMain::imgNextClick() {
  const double position = std::trunc(tbLearningStep->Position());
  if (position == tbLearningStep->Max()) return;
  tbLearningStep->SetPosition(position + 1);
  tbLearningStepChange();
}

void TfrmMain::tbLearningStepChange() {
  if (!frmLearning || frmLearning->CurrentLessonFolder().empty()) return;
  char page[16];
  // Step 7 gives "/007.html"; the leading slash joins it to the folder.
  std::snprintf(page, sizeof page, "/%03d.html", static_cast<int>(tbLearningStep->Position()));
  browserLearning->Navigate(QUrl::fromLocalFile(QString::fromStdString(frmLearning->CurrentLessonFolder() + page)));
}

void TfrmMain::imgHomeClick() { mnuHelp_LearningCenterClick(); }

void TfrmMain::imgCloseClick() {
  ShowSidePanel(nullptr);
  toolbutCategorieClick(WorkspaceButton(wsRetouch));
  RefreshView(0, 0, 0);
  // The 1 keeps the nodes and redraws their pictures, unless the list no longer matches the live
  // items.
  RefreshLeftPanel(1);
}
