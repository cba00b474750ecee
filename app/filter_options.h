// Pieces of the filter options panel that other panels share: the colour swatch and the colour
// chooser behind every swatch (replaceable, so tests can script the user's choice).
#pragma once

#include <QGuiApplication>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/vcl/colors.h"
#include "platform/vcl/events.h"

// A flat rectangle painted in its brush colour; a mouse release reports it.
class TFilterSwatch : public QWidget {
  Q_OBJECT
 public:
  explicit TFilterSwatch(QWidget* parent = nullptr);
  TColor BrushColor() const { return brushColor_; }
  void SetBrushColor(TColor color);
  TNotifyEvent OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TColor brushColor_ = clWhite;
};

// The colour dialog: the chosen colour, or nothing when the user cancelled.
using TColorChooser = std::function<std::optional<TColor>(TColor initial, QWidget* owner)>;
// Installs a chooser (an empty one restores the dialog); returns the previous one.
TColorChooser SetColorChooserFunction(TColorChooser chooser);
std::optional<TColor> ChooseColor(TColor initial, QWidget* owner);

// The hourglass over the whole application while an object of it lives.
class TWaitCursor {
 public:
  TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};
