// The plain dialogs the other windows fill, show modally and read back: the new-album dialog, the
// Filter Lab script options and the batch report.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <cstdint>
#include <string>

class CLanguage;

// The leading integer of `text` as the C library's atol reads it (spaces, a sign, digits; 0 when
// there is none), held at the int32 range instead of overflowing.
int32_t AtolSaturating(const std::string& text);

class TfrmAlbumNew : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmAlbumNew(QWidget* owner = nullptr);
  ~TfrmAlbumNew() override;
  void ApplyLanguage(const CLanguage* language);

  // The controls into the results (every edit change and OK).
  void editChange();
  void shapeOkMouseDown();
  void shapeCloseMouseDown();

  // The results, lengths in whole millimetres.
  int32_t pageWidth = 0, pageHeight = 0, bleed = 0, safety = 0, glue = 0, quality = 0, pages = 0;

  QLabel* imgAlbumNew;
  QLabel *lblWidth, *lblHeight, *lblQuality, *lblAbbondance, *lblSafety, *lblNumberPages;
  QLineEdit *editWidth, *editHeight, *editAbbondance, *editSafety, *editNumberPages;
  QComboBox* cbQuality;
  QSpinBox* updownNumberPages;
  QWidget* shapeOk;
  QWidget* shapeClose;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

class TfrmFilterLabOption : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmFilterLabOption(QWidget* owner = nullptr);
  ~TfrmFilterLabOption() override;
  void ApplyLanguage(const CLanguage* language);

  QGroupBox* gbFilterLabOption;
  QLabel *lblName, *lblAuthor, *lblNote, *lblCompile;
  QLineEdit *editName, *editAuthor;
  QPlainTextEdit* memoNote;
  QCheckBox *cbOptimize128bit, *cbOptimizeMultiCore;
  QComboBox* cbCompile;
  QPushButton *butSave, *butCancel;
};

class TfrmReport : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmReport(QWidget* owner = nullptr);
  ~TfrmReport() override;

  QPlainTextEdit* memoReport;
};

extern TfrmAlbumNew* frmAlbumNew;
extern TfrmFilterLabOption* frmFilterLabOption;
extern TfrmReport* frmReport;
