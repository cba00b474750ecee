// Options > Preferences: the dialog over the engine's options record. Its controls are filled from the
// record each time it opens; OK writes them back and applies what takes effect at once (toolbar
// style, helper colour and opacity, worker count); Cancel writes nothing.
#pragma once

#include <QColor>
#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/vcl/colors.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TMyTrackBarMac;
struct s_TavrixOptions;

class TfrmOptions : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmOptions(QWidget* owner = nullptr);
  ~TfrmOptions() override;

  // Fills the controls from the engine's options and checks the album's render-engine menu item.
  void OptionsToControls();
  // Writes the controls back into the options, applies them and closes with the OK result.
  void butOkClick();
  // The processor check box: its list stays as it is.
  void cbCPUOptimizeClick() {}

  // The helper colour box: the colour of its selected entry; a colour outside the list becomes the
  // custom entry's colour.
  TColor HelperColor() const;
  void SetHelperColor(TColor colour);
  // The colour names in the language the Italian flag chooses.
  void ApplyColourNames(bool italian);

  // The colour chooser behind the custom entry (a colour dialog unless set); nothing: cancelled.
  std::function<std::optional<QColor>(const QColor& initial)> chooseColor;

  QTabWidget* pageOptions;
  QWidget *tabGenerale, *tabLoad, *tabSave, *tabGrid, *tabHelper, *tabPhotoAlbum, *tabInterface, *tabWindows,
      *tabWINE;
  QGroupBox *gbCore, *gbEngine, *gbGraphics, *gbLoadRAW, *gbSaveProject, *gbSaveJPG, *gbHelperColor,
      *gbPhotoAlbumJPG, *gbInterface, *gbWindow, *gbWINEUpdate;
  QCheckBox *cbCoreSlvOptimize, *cbCoreForce64bit, *cbCPUOptimize, *cbAccumulatore, *cbFastView, *cb3DHardware,
      *cbRawOptionBGR, *cbRawOptionInterpolation, *cbRawOptionPixelCorrect, *cbRawOptionCameraWB,
      *cbPhotoAlbumWarningQuality, *cbPhotoAlbumWarningLink, *cbFirstPageWhite, *cbLastPageWhite, *cbWindowWizard,
      *cbWindowForum, *cbWindowBanner, *cbWindowBannerInterno, *cbWINEUpdateSystem;
  QRadioButton *rbEngine32, *rbEngine128;
  QComboBox *cbCPUNumber, *cbRawOptionQuality, *cbProjectCompress, *cbHelperColor, *cbPhotoAlbumRenderEngine,
      *cbToolbarMain;
  QLabel *lblLoadRAWEngine, *lblProjectCompress, *lblHelper_Color, *lblHelper_Opacity, *lblToolbarMain;
  TMyTrackBarMac *tbSaveJPGQuality, *tbHelperColorOpacity, *tbPhotoAlbumJPGQuality;
  QPushButton *butOk, *butCancel;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildGeneralTab();
  void BuildFileTabs();
  void BuildHelperAndAlbumTabs();
  void BuildWindowTabs();
  void cbHelperColorActivated(int index);
  int helperColorIndex_ = 1;  // the entry chosen before the custom entry was picked
};

extern TfrmOptions* frmOptions;
