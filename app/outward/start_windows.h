// The start and information windows: the start wizard, the about box, the new-version notice and
// the offer of the complete installation. Each is a frameless picture with invisible regions laid
// over it (app/outward/start_regions.h); a missing picture leaves that picture empty.
#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <array>
#include <cstdint>
#include <string>

class IUrlOpener;
class COnlineSettings;

// A clickable region: invisible (clear brush), with an outline only when it is given a pen.
class TRegionShape : public QWidget {
 public:
  TRegionShape(QWidget* parent, const char* name, int tag, int left, int top, int width, int height);
  void SetPen(const QColor& colour);  // an invalid colour: no outline
  QColor Pen() const { return pen_; }
  // The region writes its hint (the catalogue's text) in `area` as the tile's caption.
  void SetCaptionArea(const QRect& area);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor pen_;
  QRect captionArea_;
};

// The keys of the maker's pages in the online settings (cfg/online.cfg).
namespace tvx::pages {
inline constexpr const char* kSite = "SITE";
inline constexpr const char* kFacebook = "FACEBOOK";
inline constexpr const char* kTwitter = "TWITTER";
inline constexpr const char* kYouTube = "YOUTUBE";
inline constexpr const char* kForum = "FORUM";
inline constexpr const char* kShop = "SHOP";
inline constexpr const char* kBuy = "BUY";
inline constexpr const char* kCompleteInstallation = "COMPLETE INSTALLATION";
// The newsletter subscription page on the shop site.
inline constexpr const char* kNewsLetterPath =
    "index.php?option=com_acymailing&ctrl=sub&task=display&formid=56&tmpl=component";
}  // namespace tvx::pages

// Opens an address taken from the settings or the program folder; false (nothing opened) when it
// is empty or there is no opener.
bool OpenMakerPage(IUrlOpener* opener, const std::string& address);

class TfrmWizard : public QDialog {
 public:
  static constexpr int kCloseTag = 10;
  static constexpr int kCompletePackTag = 100;

  explicit TfrmWizard(QWidget* owner);

  // The highlight step for a region (X, Y: the pointer in the region, -1 from the blink timer).
  void shapeMouseMove(QWidget* shape, int X, int Y);
  // The pointer over the background: the hot region goes back to normal (not while blinking).
  void imgWizardMouseMove(int X, int Y);
  void imgCompletePackMouseMove();
  // A release on a region: the form's Tag and the modal result of the table.
  void shapeMouseUp(QWidget* shape);
  void imgCompletePackMouseUp();
  void timerAnimTimer();
  void FormShow();

  int HotTag() const { return static_cast<int>(slots_[12]); }
  int32_t ResultTag() const;
  const QImage& Shown() const { return shown_; }
  const QImage& Normal() const { return normal_; }
  const QImage& Highlighted() const { return lit_; }
  QWidget* Slot(int tag) const { return tag >= 0 && tag < 12 ? shapes_[static_cast<size_t>(tag)] : nullptr; }

  QLabel* imgWizard;
  QLabel* imgCompletePack;
  QLabel* lblToolTip;
  QTimer* timerAnim;
  QWidget* shapeLezioni = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CopyRegion(const QWidget* shape, const QImage& source);
  void ShowPicture();

  QImage normal_, lit_, packNormal_, packLit_, shown_;
  std::array<QWidget*, 12> shapes_{};
  std::array<intptr_t, 13> slots_{};  // the twelve regions' Tags (-1 unused), then the hot Tag
  bool blink_ = false;
};

class TfrmInfo : public QDialog {
 public:
  TfrmInfo(QWidget* owner, IUrlOpener* opener, std::string site);

  void lblSitoMouseEnter();
  void lblSitoMouseLeave();
  void lblSitoClick();
  void shapeCloseMouseUp();
  // Which picture shows: the album workspace's or the photo editor's.
  void ShowPicture(bool album);

  QLabel* imgInfo;
  QLabel* imgPAInfo;
  QLabel* lblVersion;
  QLabel* lblSito;
  QWidget* shapeClose;
  std::array<QLabel*, 12> roleLabels{};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetSiteLook(int points, const char* colour);
  IUrlOpener* opener_;
  std::string site_;
};

// The picture of each language (the one of the other language lies behind it).
class TLanguagePictureForm : public QDialog {
 public:
  TLanguagePictureForm(QWidget* owner, const char* name, int width, int height);
  QLabel* imgENG;
  QLabel* imgITA;
  // The picture of the language shown now.
  QLabel* ShownPicture() const;
};

class TfrmNewVersion : public TLanguagePictureForm {
 public:
  TfrmNewVersion(QWidget* owner, IUrlOpener* opener, const COnlineSettings& settings);

  // The pointer over a region (or over a picture: null); the outlines follow it.
  void shapeMouseMove(QWidget* shape);
  void shapeMouseUp(QWidget* shape);

  std::array<TRegionShape*, 4> shapes{};  // Facebook, newsletter, close, buy
  TRegionShape* shapeFaceBook() const { return shapes[0]; }
  TRegionShape* shapeNewsLetter() const { return shapes[1]; }
  TRegionShape* shapeClose() const { return shapes[2]; }
  TRegionShape* shapeBuy() const { return shapes[3]; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  IUrlOpener* opener_;
  const COnlineSettings& settings_;
};

class TfrmCompleteInstallation : public TLanguagePictureForm {
 public:
  TfrmCompleteInstallation(QWidget* owner, IUrlOpener* opener, const COnlineSettings& settings);

  void shapeCloseMouseUp();
  void shapeInstallMouseUp();

  TRegionShape* shapeClose;
  TRegionShape* shapeInstall;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  IUrlOpener* opener_;
  const COnlineSettings& settings_;
};

extern TfrmWizard* frmWizard;
extern TfrmInfo* frmInfo;
extern TfrmNewVersion* frmNewVersion;
extern TfrmCompleteInstallation* frmCompleteInstallation;
