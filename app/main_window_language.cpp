// Switching the language: every caption, hint, list entry and table key of the windows written
// again from the catalogue, and the two language menus.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTranslator>
#include <cstring>

#include "app/frames.h"
#include "app/language_table.h"
#include "app/main_window.h"
#include "engine/tavrix_ozm.h"
#include "language/default_language.h"
#include "language/language.h"
#include "platform/vcl/events.h"

namespace {

// The about box's role labels and the credit each one gets after its role text.
constexpr const char* kCreditLabels[] = {"lblProject",   "lblDevelop", "lblSolvenar", "lblTavrixTech",
                                         "lblEngine",    "lblDocs",    "lblInterface", "lblFilters",
                                         "lblWeb",       "lblCustomControl", "lblTutorial", "lblTesting"};
constexpr const char* kCredit = " Tavrix Photo Ozm team, Tavrix Software";

bool IsBelowFilterMenu(QObject* object) {
  if (object->objectName() == "mnuFilterFusion" || object->objectName() == "mnuFilterScontorno") return false;
  for (QObject* up = object->parent(); up; up = up->parent()) {
    if (up->objectName() == "mnuFilter") return true;
  }
  return false;
}

QString TextOf(QObject* object) {
  if (auto* label = qobject_cast<QLabel*>(object)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(object)) return button->text();
  return QString();
}

void SetContent(QObject* field, const QString& text) {
  if (auto* line = qobject_cast<QLineEdit*>(field)) line->setText(text);
  if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) memo->setPlainText(text);
  if (auto* memo = qobject_cast<QTextEdit*>(field)) memo->setPlainText(text);
}

}  // namespace

QObject* TfrmMain::TextTarget(const char* form, const char* object) const {
  QWidget* owner = nullptr;
  const QString formName = QString::fromLatin1(form);
  if (formName == "frmMain") {
    owner = const_cast<TfrmMain*>(this);
  } else if (formName == "frameMainRight") {
    owner = frameMainRight;
  } else if (formName == "frameMainTop") {
    owner = frameMainTop;
  } else if (formName == "frameMainLeft") {
    owner = frameMainLeft;
  } else {
    owner = findChild<QWidget*>(formName);
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!owner && window->objectName() == formName) owner = window;
    }
  }
  if (!owner) return nullptr;
  if (formName == QLatin1String(object)) return owner;
  return owner->findChild<QObject*>(QString::fromLatin1(object));
}

// Qt's translation of its own texts for the catalogue's language code ("qtbase_it" for "it"), from
// where the Qt build keeps them; a language Qt does not know leaves its English texts.
void TfrmMain::LoadQtTranslation(const std::string& code) {
  if (qtTranslator_) {
    QCoreApplication::removeTranslator(qtTranslator_);
    delete qtTranslator_;
    qtTranslator_ = nullptr;
  }
  if (code.empty() || code == "en") return;
  auto* translator = new QTranslator(this);
  if (translator->load(QString::fromStdString("qtbase_" + code), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(translator)) {
    qtTranslator_ = translator;
  } else {
    delete translator;
  }
}

void TfrmMain::SetLanguage(const char* code) {
  CLanguage* language = gEngine ? gEngine->GetLanguage() : nullptr;
  if (!language) return;
  // A code no catalogue carries (a removed catalogue, a hand-edited options file) would leave every
  // text the error text at start: the user's language, else the first listed one, is taken.
  std::string chosen = code ? code : "";
  if (language->IsNewLanguageId(chosen) == 1) {
    if (language->IsNewLanguageId(DefaultLanguageCode()) == 0) {
      chosen = DefaultLanguageCode();
    } else if (language->GetLanguageCount() > 0) {
      chosen = language->GetLanguageId(0);
    }
  }
  language->SelectLanguageById(chosen.c_str());
  char* stored = gEngine->GetOptions()->language;
  std::strncpy(stored, chosen.c_str(), sizeof(gEngine->GetOptions()->language) - 1);
  stored[sizeof(gEngine->GetOptions()->language) - 1] = '\0';
  LoadQtTranslation(chosen);
  ApplyLanguage();
  // The picture notices show the picture of the current language.
  const bool italian = language->IsItalian() == 1;
  for (const char* form : {"frmCompleteInstallation", "frmNewVersion"}) {
    if (auto* other = qobject_cast<QWidget*>(TextTarget(form, italian ? "imgENG" : "imgITA"))) other->lower();
  }
}

void TfrmMain::ApplyLanguage() {
  // Texts that windows register themselves first; the table then writes every row in its order.
  ApplyLanguageTexts();
  const std::span<const s_TextRow> rows = LanguageTextRows();
  auto text = [this](int16_t id) { return QString::fromUtf8(GetLangText(id)); };
  auto writeStep = [&](int step) {
    for (const s_TextRow& row : rows) {
      if (row.step != step) continue;
      QObject* target = TextTarget(row.form, row.object);
      WriteTextTo(target, row.kind, row.index, text(row.id));
      // The Filters menu finds a filter by the caption id its item carries.
      if (step == 1 && target && IsBelowFilterMenu(target)) {
        SetTag(target, row.id);
        if (auto* menu = qobject_cast<QMenu*>(target)) SetTag(menu->menuAction(), row.id);
      }
    }
  };
  // The top bar's hints and the left tabs are the album's while the album workspace is shown.
  const int32_t album = IsWorkspaceDown(wsPhotoAlbum) ? 1 : 0;
  for (int step = 1; step <= 18; ++step) {
    if (step == 3) {
      ApplyTopFrameHints(album);
      continue;
    }
    if (step == 5) {
      ApplyLeftFrameTabs(album);
      continue;
    }
    if (step == 14) {
      if (auto* list = qobject_cast<QComboBox*>(TextTarget("frmMain", "cbFilterLab_Ozm")); list && list->count() > 0) {
        list->setCurrentIndex(0);
      }
    }
    writeStep(step);
    if (step == 12) {
      for (const char* name : kCreditLabels) {
        QObject* label = TextTarget("frmInfo", name);
        if (label) WriteTextTo(label, kCaption, 0, TextOf(label) + kCredit);
      }
    }
    if (step == 14) {
      if (auto* list = qobject_cast<QComboBox*>(TextTarget("frmMain", "cbFilterLab_Composite")); list && list->count() > 0) {
        list->setCurrentIndex(0);
      }
    }
    if (step == 15) {
      const std::pair<const char*, const char*> fields[] = {
          {"editName", "lblName"}, {"editAuthor", "lblAuthor"}, {"memoNote", "lblNote"}};
      for (const auto& [field, label] : fields) {
        QObject* from = TextTarget("frmFilterLabOption", label);
        if (from) SetContent(TextTarget("frmFilterLabOption", field), TextOf(from));
      }
    }
  }
  if (QAction* benchmark = MenuItem("mnuHelp_Benchmark")) benchmark->setVisible(false);
}

void TfrmMain::ApplyTopFrameHints(int32_t album) {
  for (const s_TextRow& row : TopFrameHintRows(album)) {
    WriteTextTo(TextTarget(row.form, row.object), row.kind, row.index, QString::fromUtf8(GetLangText(row.id)));
  }
}

void TfrmMain::ApplyLeftFrameTabs(int32_t album) {
  for (const s_TextRow& row : LeftFrameTabRows(album)) {
    WriteTextTo(TextTarget(row.form, row.object), row.kind, row.index, QString::fromUtf8(GetLangText(row.id)));
  }
}

void TfrmMain::BuildLanguageMenus(const std::vector<std::string>& names) {
  QMenu* menus[] = {mnuLingue, frameMainTop->findChild<QMenu*>("popmenuLingue")};
  for (QMenu* menu : menus) {
    if (!menu) continue;
    menu->clear();
    for (size_t i = 0; i < names.size(); ++i) {
      QAction* item = menu->addAction(QString::fromStdString(names[i]));
      SetTag(item, static_cast<int>(i));
      connect(item, &QAction::triggered, this, [this, item] { LanguageItemClick(item); });
    }
  }
}

void TfrmMain::LanguageItemClick(QAction* item) {
  if (!item || !gEngine) return;
  const char* code = gEngine->GetLanguage()->GetLanguageId(static_cast<int>(GetTag(item)));
  if (code) SetLanguage(code);
}
