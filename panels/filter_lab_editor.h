// The Filter Lab editor's pieces: the choice tables of the chain's steps, the pictures that are
// dragged onto the strip of seven slots, and the in-process drag data that names a dragged picture.
#pragma once

#include <QLabel>
#include <QPoint>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "filters/filter_values.h"

class QMimeData;
class TfrmFilterLabOption;

// One filter a chain step can run, with the filter's default values.
struct s_FilterLabFilter {
  FilterId filterId = 0;
  int32_t nameId = 0;
  std::string name;
  int32_t position = -1;  // in the step filter lists
  s_FiltriValues defaults{};
};

// One mask shape; only the shapes whose icon was read are offered.
struct s_FilterLabMask {
  int32_t available = 0;
  int32_t position = -1;  // in the mask lists
  int32_t maskId = 0;
  int32_t nameId = 0;
  std::string name;
  std::string iconFile;
  int32_t imageIndex = -1;  // in the mask icon list
};

struct s_FilterLabComposite {
  int32_t position = -1;  // in the composite lists
  int32_t nameId = 0;
  std::string name;
  int8_t mode = 0;
};

inline constexpr int kFilterLabSlots = 7;
inline constexpr int kFilterLabFilterCount = 12;
inline constexpr int kFilterLabMaskCount = 10;
inline constexpr int kFilterLabCompositeCount = 7;
// Places in the control table: slot pictures 0-6, sources 10 + kind, the five controls of slot s at
// 20 + 10 k + s for k = filter list, options button, original check box, mask list, composite list.
inline constexpr int kFilterLabSourcePlace = 10;
inline constexpr int kFilterLabStepControlPlace = 20;

// A picture of the strip: a slot or a source. Pressing and moving it starts a drag whose private
// data names the picture; a slot also takes drops.
class TFilterLabPicture : public QLabel {
 public:
  static const char* const kMimeType;
  explicit TFilterLabPicture(QWidget* parent = nullptr);

  // The name of the picture a drag's data carries; empty when the data is not a strip drag.
  static QString DraggedName(const QMimeData* data);
  // The data a drag of this picture carries.
  QMimeData* DragData() const;

  std::function<bool(TFilterLabPicture*, const QString& source)> OnDragOver;
  std::function<void(TFilterLabPicture*, const QString& source)> OnDragDrop;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QPoint pressPos_;
  bool pressed_ = false;
};

// The script-information dialog, shown modally by Save; tests replace it. Answers the modal result.
using TFilterLabInfoFunction = std::function<int(TfrmFilterLabOption& dialog)>;
TFilterLabInfoFunction SetFilterLabInfoFunction(TFilterLabInfoFunction function);
int RunFilterLabInfoDialog(TfrmFilterLabOption& dialog);

// True when the name ends in ".script", in any case.
bool IsScriptFileName(const std::string& path);
// A script path ends in ".script" (in any case) as it is saved.
std::string CompleteScriptName(const std::string& path);
