// The new-image dialog: nine canvas sizes as tiles on a picture. A tile lights while the pointer is
// on it; a click chooses its size.
#pragma once

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <array>
#include <cstdint>

class CLanguage;

class TfrmNuovo : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmNuovo(QWidget* owner = nullptr);
  ~TfrmNuovo() override;

  // Reloads the normal and lit pictures and the preset sizes.
  void LoadPresets();
  // The tiles' hints in the current language.
  void ApplyLanguage(const CLanguage* language);

  // The pointer entered a region (a tile or the close region), or is over the picture outside them.
  void shapeMouseMove(QWidget* shape);
  void imgNewMouseMove();
  // A click on a tile chooses its size (result 1); on the close region it cancels (result 2).
  void shapeMouseUp(QWidget* shape);
  void shape_closeMouseUp();

  int32_t ChosenWidth() const { return chosenWidth_; }
  int32_t ChosenHeight() const { return chosenHeight_; }
  int HighlightedTag() const { return highlighted_; }
  // The picture as it is shown now.
  const QImage& Shown() const { return shown_; }

  QLabel* imgNew;
  QLabel* lblToolTip;
  std::array<QWidget*, 11> shapes{};  // by Tag: 0-8 the tiles, 10 the close region, 9 empty

  struct s_Preset {
    int32_t width, height;
  };
  static constexpr std::array<s_Preset, 9> kPresets = {{{3648, 2736}, {4614, 3460}, {5164, 3874},
                                                         {1748, 2480}, {2480, 3508}, {3508, 4960},
                                                         {2480, 1748}, {3508, 2480}, {4960, 3508}}};

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Copies the region of `shape` from `source` onto the shown picture.
  void CopyRegion(const QWidget* shape, const QImage& source);
  void ShowPicture();

  QImage normal_, lit_, shown_;
  int highlighted_ = -1;
  std::array<s_Preset, 9> presets_{};
  int32_t chosenWidth_ = 0, chosenHeight_ = 0;
};

extern TfrmNuovo* frmNuovo;
