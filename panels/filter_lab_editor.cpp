// The Filter Lab editor on the main window: the choice tables, the strip of seven slots that shows
// the engine's chain, the drag and drop that edits it, each slot's step controls and the buttons.
#include "panels/filter_lab_editor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <cctype>
#include <memory>
#include <utility>

#include "app/dialogs.h"
#include "app/file_dialog.h"
#include "app/frames.h"
#include "app/interface_pictures.h"
#include "app/message_boxes.h"
#include "app/main_window.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "panels/album_filter_list.h"
#include "engine/filter_lab_records.h"
#include "engine/tavrix_ozm.h"
#include "filters/filtri.h"
#include "language/text_ids.h"
#include "platform/os/ui_hooks.h"
#include "platform/vcl/events.h"

namespace {

// Lets the user build a chain of filter, mask and composite steps that the engine holds. Seven
// slot pictures show the chain; drags onto them become engine commands, after which
// RebuildFilterLabSlots reads the chain back and lays out each step's controls. A change in a step
// control is written straight into the step record fetched by FilterLabStepOf, and a preview
// follows. BuildFilterLabEditor has to run first, then InitFilterLab; before that a rebuild does
// nothing. FilterLabControls ties the parts together, with slots, sources and step controls at
// fixed places.
constexpr int32_t kCmdPreview = 210;
constexpr int32_t kCmdApply = 211;
constexpr int32_t kCmdReset = 208;
constexpr int32_t kCmdSetInfo = 209;
constexpr int32_t kCmdAdd = 212;
constexpr int32_t kCmdInsert = 213;
constexpr int32_t kCmdMove = 214;
constexpr int32_t kCmdDelete = 215;
constexpr int32_t kCmdGetCommand = 216;
constexpr int32_t kCmdGetList = 217;
constexpr int32_t kCmdSave = 219;

constexpr int kSlotWidth = 64;
constexpr int kSlotHeight = 53;
constexpr int kArrowWidth = 39;
constexpr int kCloseSize = 32;
constexpr int kControlHeight = 22;
constexpr int kStripTop = 24;

// These are also the rows of the step controls in FilterLabControls, ten places apart, so they
// must match the order of the controls array in InitFilterLab.
enum : int { kListFilter = 0, kButtonOptions = 1, kCheckOriginal = 2, kListMask = 3, kListComposite = 4 };

// The table row is also the list row, and cbFilterLab_OzmChange uses it as an index into
// FilterLabFilters. The entry for no filter has to stay first, since a row above 0 is what enables
// the options button.
constexpr struct {
  FilterId id;
  int32_t nameId;
} kFilters[kFilterLabFilterCount] = {
    {0, LANG_FILTERNAME_NONE},        {27, LANG_FILTERNAME_GAMMA},        {28, LANG_FILTERNAME_BRIGHTNESSCONTRAST},
    {30, LANG_FILTERNAME_HUESATURATION}, {29, LANG_FILTERNAME_AUTOCONTRAST}, {19, LANG_FILTERNAME_NEGATIVE},
    {10, LANG_FILTERNAME_NIGHT},      {13, LANG_FILTERNAME_WATER},        {614, LANG_FILTERNAME_BLUR},
    {104, LANG_FILTERNAME_COMICS},    {107, LANG_FILTERNAME_CHINA},       {700, LANG_FILTERNAME_OLDPHOTO},
};

// Indexed by mask id, which is also the number of the icon file and the value stored in a step. A
// name put in the middle would shift the ids after it.
constexpr int32_t kMaskNames[kFilterLabMaskCount] = {
    LANG_FILTERLAB_SELECT_MASKNONE,           LANG_FILTERLAB_SELECT_MASKHELPERSELECT,
    LANG_FILTERLAB_SELECT_MASK_VERTICALWAVE,  LANG_FILTERLAB_SELECT_MASK_HORIZONTALWAVE,
    LANG_FILTERLAB_SELECT_MASK_RIGHTDIAGONAL, LANG_FILTERLAB_SELECT_MASK_LEFTDIAGONAL,
    LANG_FILTERLAB_SELECT_MASK_CENTER,        LANG_FILTERLAB_SELECT_MASK_CIRCLE,
    LANG_FILTERLAB_SELECT_MASK_CENTRALLINE,   LANG_FILTERLAB_SELECT_MASK_CENTRALWAVE,
};

// List row and engine mode part from the fourth row on: Additive stands in row 3 with mode 20. The
// mode goes into the step, and FindLabCompositePosition leads back to the row.
constexpr struct {
  int32_t nameId;
  int8_t mode;
} kComposites[kFilterLabCompositeCount] = {
    {LANG_FILTERLAB_SELECT_ENGINE_NONE, 0},      {LANG_FILTERLAB_SELECT_ENGINE_AVERAGE, 1},
    {LANG_FILTERLAB_SELECT_ENGINE_MULTIPLI, 2},  {LANG_FILTERLAB_SELECT_ENGINE_ADDITIVE, 20},
    {LANG_FILTERLAB_SELECT_ENGINE_SUBTRACTIVE, 21}, {LANG_FILTERLAB_SELECT_ENGINE_OVERLAY, 9},
    {LANG_FILTERLAB_SELECT_ENGINE_SOFTLIGHT, 11},
};

// The strip's pictures: a tile in the colour of a step kind with its letter, an empty slot, an arrow.
QPixmap StripPicture(int kind) {
  QPixmap picture(kSlotWidth, kSlotHeight);
  static const QColor colours[] = {QColor(0x5A, 0x5A, 0x5A), QColor(0x3A, 0x6E, 0xA5), QColor(0x3C, 0x8C, 0x50),
                                   QColor(0x8C, 0x50, 0x8C), QColor(0xB4, 0x78, 0x28)};
  static const char* const letters[] = {"", "F", "M", "C", "+"};
  // An unknown kind gets the grey tile without a letter.
  const int index = kind >= 0 && kind <= 4 ? kind : 0;
  picture.fill(colours[index]);
  QPainter painter(&picture);
  painter.setPen(QColor(0xD0, 0xD0, 0xD0));
  // A one pixel outline reaches one past the given size, so the size is reduced to keep the right
  // and bottom edges inside the picture.
  painter.drawRect(0, 0, kSlotWidth - 1, kSlotHeight - 1);
  QFont font = painter.font();
  font.setPixelSize(28);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(picture.rect(), Qt::AlignCenter, QString::fromLatin1(letters[index]));
  return picture;
}

QPixmap ArrowPicture() {
  QPixmap picture(kArrowWidth, kSlotHeight);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(QPen(QColor(0xD0, 0xD0, 0xD0), 2));
  // The shaft runs at y 26 from x 2 to 36, and the two strokes of the head start at x 31, five
  // above and five below.
  const int y = kSlotHeight / 2;
  painter.drawLine(2, y, kArrowWidth - 3, y);
  painter.drawLine(kArrowWidth - 8, y - 5, kArrowWidth - 3, y);
  painter.drawLine(kArrowWidth - 8, y + 5, kArrowWidth - 3, y);
  return picture;
}

// Calls back whenever the watched widget changes size.
class TResizeWatcher : public QObject {
 public:
  TResizeWatcher(QObject* parent, std::function<void()> onResize) : QObject(parent), onResize_(std::move(onResize)) {}
  // Returning false lets the event go on to the watched widget. Qt sets the new geometry before it
  // sends Resize, so the callback can already read the new size.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) onResize_();
    return false;
  }

 private:
  std::function<void()> onResize_;
};

// A static inside the function is created on the first call, so it can be used at any point of the
// program's start.
TFilterLabInfoFunction& InfoFunction() {
  static TFilterLabInfoFunction function;
  return function;
}

}  // namespace

// --- pictures and drags ----------------------------------------------------------------------------

const char* const TFilterLabPicture::kMimeType = "application/x-tavrix-filterlab-picture";

// Drops are off here, so a picture is at first something to drag from; BuildFilterLabEditor turns
// them on for the slots.
TFilterLabPicture::TFilterLabPicture(QWidget* parent) : QLabel(parent) {
  setScaledContents(true);
  setAcceptDrops(false);
}

// Gives an empty name for null data or a drag that carries another format. imgSlotDragOver refuses
// an empty name, so such drags are not taken.
QString TFilterLabPicture::DraggedName(const QMimeData* data) {
  if (!data || !data->hasFormat(QString::fromLatin1(kMimeType))) return QString();
  return QString::fromUtf8(data->data(QString::fromLatin1(kMimeType)));
}

// The object name is all that travels, so the drop side works by comparing names and these must
// stay unique. The caller takes over the result; mouseMoveEvent gives it to the QDrag.
QMimeData* TFilterLabPicture::DragData() const {
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kMimeType), objectName().toUtf8());
  return data;
}

// Notes the press without starting a drag, so that a plain click stays a click.
void TFilterLabPicture::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  pressPos_ = event->position().toPoint();
  QLabel::mousePressEvent(event);
}

void TFilterLabPicture::mouseMoveEvent(QMouseEvent* event) {
  QLabel::mouseMoveEvent(event);
  if (!pressed_ || !(event->buttons() & Qt::LeftButton)) return;
  // Small movements below the system's drag distance, measured as x plus y, do not count as a
  // drag.
  if ((event->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance()) return;
  // Cleared before exec, which runs an event loop of its own and may keep the release from
  // arriving here; the same press must not start a second drag.
  pressed_ = false;
  auto* drag = new QDrag(this);
  drag->setMimeData(DragData());
  // Half the size of a 64 x 53 tile.
  if (!pixmap().isNull()) drag->setPixmap(pixmap().scaled(32, 26));
  drag->exec(Qt::MoveAction | Qt::CopyAction);
}

void TFilterLabPicture::dragEnterEvent(QDragEnterEvent* event) {
  if (OnDragOver && OnDragOver(this, DraggedName(event->mimeData()))) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void TFilterLabPicture::dragMoveEvent(QDragMoveEvent* event) {
  // Asked again on each move, with the same test as on entering, so the cursor keeps showing
  // whether a drop would be taken.
  if (OnDragOver && OnDragOver(this, DraggedName(event->mimeData()))) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void TFilterLabPicture::dropEvent(QDropEvent* event) {
  const QString source = DraggedName(event->mimeData());
  // The same test as while hovering, so OnDragDrop is not called for a source that the slot
  // refuses.
  if (!OnDragOver || !OnDragOver(this, source)) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  if (OnDragDrop) OnDragDrop(this, source);
}

// Hands back the function it replaces, so the caller can restore it afterwards.
TFilterLabInfoFunction SetFilterLabInfoFunction(TFilterLabInfoFunction function) {
  TFilterLabInfoFunction previous = std::move(InfoFunction());
  InfoFunction() = std::move(function);
  return previous;
}

// The replacement receives the dialog, may fill its fields, and its result stands in for exec():
// mrCancel stops the save.
int RunFilterLabInfoDialog(TfrmFilterLabOption& dialog) {
  if (InfoFunction()) return InfoFunction()(dialog);
  return dialog.exec();
}

// Compares the last seven characters without regard to case: "wave.SCRIPT" passes,
// "wave.script.txt" does not, and a path shorter than the suffix fails before any indexing.
bool IsScriptFileName(const std::string& path) {
  static const char suffix[] = ".script";
  const size_t n = sizeof(suffix) - 1;
  if (path.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    // tolower is undefined for negative values, which the bytes of a UTF-8 name can have as plain
    // char, hence the cast.
    if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != suffix[i]) return false;
  }
  return true;
}

// "wave" becomes "wave.script"; a name that already ends so, in whatever case, is returned as it
// is.
std::string CompleteScriptName(const std::string& path) { return IsScriptFileName(path) ? path : path + ".script"; }

// --- the main window's part ------------------------------------------------------------------------

void TfrmMain::BuildFilterLabEditor() {
  // The editor is the side panel's Filter Lab box, laid out again whenever the panel changes size.
  gbFilterLab = new TMyGroupBox(panelLearning);
  gbFilterLab->setObjectName("gbFilterLab");
  panelLearning->layout()->addWidget(gbFilterLab);
  // Tall enough for the strip, a filter step's three controls under it and the sources below them.
  gbFilterLab->setMinimumHeight(kStripTop + kSlotHeight + 2 + 3 * (kControlHeight + 2) + 4 + kSlotHeight + 24);
  gbFilterLab->hide();
  // The box is the watcher's parent, so the watcher is deleted with it.
  gbFilterLab->installEventFilter(new TResizeWatcher(gbFilterLab, [this] { FilterLabPanelResize(); }));
  auto picture = [this](const char* name, int kind) {
    auto* p = new TFilterLabPicture(gbFilterLab);
    p->setObjectName(name);
    p->setPixmap(StripPicture(kind));
    p->resize(kSlotWidth, kSlotHeight);
    // On a source the Tag stays the step kind that imgSlotDragDrop sends to the engine; on a slot
    // RebuildFilterLabSlots rewrites it.
    SetTag(p, kind);
    return p;
  };
  for (int i = 0; i < kFilterLabSlots; ++i) {
    TFilterLabPicture* slot = picture(QString("imgSlot%1").arg(i + 1).toLatin1().constData(), 0);
    slot->setAcceptDrops(true);
    slot->OnDragOver = [this](TFilterLabPicture* target, const QString& source) {
      return imgSlotDragOver(target, source);
    };
    slot->OnDragDrop = [this](TFilterLabPicture* target, const QString& source) { imgSlotDragDrop(target, source); };
    imgSlot[static_cast<size_t>(i)] = slot;
    // Arrows stand between slots, so the last slot has none.
    if (i + 1 < kFilterLabSlots) {
      auto* arrow = new QLabel(gbFilterLab);
      arrow->setObjectName(QString("imgFreccia%1").arg(i + 1));
      arrow->setPixmap(ArrowPicture());
      arrow->resize(kArrowWidth, kSlotHeight);
      imgFreccia[static_cast<size_t>(i)] = arrow;
    }
  }
  imgSlotOff = picture("imgSlotOff", 0);
  imgCommandFiltri = picture("imgCommandFiltri", kFilterLabFilter);
  imgCommandMask = picture("imgCommandMask", kFilterLabMask);
  imgCommandComposite = picture("imgCommandComposite", kFilterLabComposite);
  auto caption = [this](const char* name) {
    auto* label = new QLabel(gbFilterLab);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->resize(kSlotWidth + 8, 16);
    return label;
  };
  lblCommandFiltri = caption("lblCommandFiltri");
  lblCommandMask = caption("lblCommandMask");
  lblCommandComposite = caption("lblCommandComposite");
  lblSlotOff = caption("lblSlotOff");
  imgFilterLabClose = new QLabel(gbFilterLab);
  imgFilterLabClose->setObjectName("imgFilterLabClose");
  imgFilterLabClose->resize(kCloseSize, kCloseSize);

  auto button = [this](const char* name, void (TfrmMain::*handler)()) {
    auto* b = new TMyButton(gbFilterLab);
    b->setObjectName(name);
    b->resize(90, 26);
    b->OnClick = [this, handler](QObject*) { (this->*handler)(); };
    return b;
  };
  butFilterLab_Preview = button("butFilterLab_Preview", &TfrmMain::butFilterLab_PreviewClick);
  butFilterLab_Apply = button("butFilterLab_Apply", &TfrmMain::butFilterLab_ApplyClick);
  butFilterLab_Salva = button("butFilterLab_Salva", &TfrmMain::butFilterLab_SalvaClick);
  butFilterLab_Reset = button("butFilterLab_Reset", &TfrmMain::butFilterLab_ResetClick);

  cbFilterLab_Ozm = new QComboBox(gbFilterLab);
  cbFilterLab_Ozm->setObjectName("cbFilterLab_Ozm");
  butFilterLab_Option = new QPushButton(gbFilterLab);
  butFilterLab_Option->setObjectName("butFilterLab_Option");
  cbFilterLab_Original = new QCheckBox(gbFilterLab);
  cbFilterLab_Original->setObjectName("cbFilterLab_Original");
  cbFilterLab_Mask = new QComboBox(gbFilterLab);
  cbFilterLab_Mask->setObjectName("cbFilterLab_Mask");
  cbFilterLab_Composite = new QComboBox(gbFilterLab);
  cbFilterLab_Composite->setObjectName("cbFilterLab_Composite");
  // Hidden patterns: InitFilterLab copies their items and texts into one set of controls per slot.
  for (QWidget* prototype : std::initializer_list<QWidget*>{cbFilterLab_Ozm, butFilterLab_Option, cbFilterLab_Original,
                                                            cbFilterLab_Mask, cbFilterLab_Composite}) {
    prototype->resize(kSlotWidth, kControlHeight);
    prototype->hide();
  }
  FilterLabPanelResize();
}

// The filter's icon from the catalogue's icons (the album's list names the plain picture for no
// filter); none when neither has one.
static QIcon FilterLabIcon(const TframeMainRight& frame, int32_t filterId) {
  // The catalogue comes first. Its negative answer lets the album's list be searched, where the
  // second column is the filter id and the third the icon index. An index outside the icon list
  // gives an empty icon.
  int32_t index = frame.FilterCatalogue.IconIndexOf(filterId);
  for (const auto& entry : kAlbumFilterEntries)
    if (index < 0 && entry[1] == filterId) index = entry[2];
  const std::vector<QIcon>& icons = frame.imglistFiltri;
  return index >= 0 && static_cast<size_t>(index) < icons.size() ? icons[static_cast<size_t>(index)] : QIcon();
}

void TfrmMain::InitFilterLab() {
  // A second run would create another full set of controls per slot. The flag also opens
  // RebuildFilterLabSlots and the list part of ApplyFilterLabEditorTexts.
  if (filterLabInitialised_) return;
  filterLabInitialised_ = true;
  {
    CFiltri registry;
    cbFilterLab_Ozm->clear();
    for (int i = 0; i < kFilterLabFilterCount; ++i) {
      s_FilterLabFilter& choice = FilterLabFilters[static_cast<size_t>(i)];
      choice.filterId = kFilters[i].id;
      choice.nameId = kFilters[i].nameId;
      choice.name = GetLangText(static_cast<int16_t>(choice.nameId));
      cbFilterLab_Ozm->addItem(FilterLabIcon(*frameMainRight, choice.filterId), QString::fromUtf8(choice.name.c_str()));
      choice.position = cbFilterLab_Ozm->count() - 1;
      // A filter that the registry does not know keeps the default values its entry already has.
      if (const s_FiltriOption* option = registry.SelectFilter32(choice.filterId)) choice.defaults = option->Values;
    }
    cbFilterLab_Ozm->setCurrentIndex(0);
  }

  imglistFilterLabMask.clear();
  for (int id = 0; id < kFilterLabMaskCount; ++id) {
    s_FilterLabMask& mask = FilterLabMasks[static_cast<size_t>(id)];
    mask = s_FilterLabMask{};
    mask.maskId = id;
    mask.nameId = kMaskNames[id];
    mask.name = GetLangText(static_cast<int16_t>(mask.nameId));
    char icon[16];
    // The id is padded to three digits: mask 7 looks for 007.jpg.
    std::snprintf(icon, sizeof(icon), "%03d.jpg", id);
    mask.iconFile = icon;
    const QImage picture = LoadInterfacePicture("resource/selection/icon/" + mask.iconFile);
    // A mask without a picture stays out of the list, so rows and ids can part: with 003.jpg
    // missing, mask 4 stands in row 3. That is why position and imageIndex are stored apart from
    // maskId.
    if (picture.isNull()) continue;
    imglistFilterLabMask.push_back(QIcon(QPixmap::fromImage(picture)));
    mask.imageIndex = static_cast<int32_t>(imglistFilterLabMask.size()) - 1;
    mask.available = 1;
  }
  cbFilterLab_Mask->clear();
  for (s_FilterLabMask& mask : FilterLabMasks) {
    if (!mask.available) continue;
    cbFilterLab_Mask->addItem(imglistFilterLabMask[static_cast<size_t>(mask.imageIndex)],
                              QString::fromUtf8(mask.name.c_str()));
    mask.position = cbFilterLab_Mask->count() - 1;
  }
  cbFilterLab_Mask->setCurrentIndex(0);

  cbFilterLab_Composite->clear();
  for (int i = 0; i < kFilterLabCompositeCount; ++i) {
    s_FilterLabComposite& composite = FilterLabComposites[static_cast<size_t>(i)];
    composite.nameId = kComposites[i].nameId;
    composite.name = GetLangText(static_cast<int16_t>(composite.nameId));
    composite.mode = kComposites[i].mode;
    cbFilterLab_Composite->addItem(QString::fromUtf8(composite.name.c_str()));
    composite.position = cbFilterLab_Composite->count() - 1;
  }
  cbFilterLab_Composite->setCurrentIndex(0);

  // The slots come first, then the sources by step kind with the off picture at kind 0, so
  // RebuildFilterLabSlots can find a tile from a step's type.
  for (int i = 0; i < kFilterLabSlots; ++i) FilterLabControls[static_cast<size_t>(i)] = imgSlot[static_cast<size_t>(i)];
  FilterLabControls[kFilterLabSourcePlace + 0] = imgSlotOff;
  FilterLabControls[kFilterLabSourcePlace + kFilterLabFilter] = imgCommandFiltri;
  FilterLabControls[kFilterLabSourcePlace + kFilterLabMask] = imgCommandMask;
  FilterLabControls[kFilterLabSourcePlace + kFilterLabComposite] = imgCommandComposite;

  // Copies the rows in order, so a position recorded for the prototype holds in each slot's list
  // as well.
  auto copyList = [this](QComboBox* prototype, int slot) {
    auto* list = new QComboBox(prototype->parentWidget());
    list->setObjectName(prototype->objectName() + QString::number(slot + 1));
    for (int i = 0; i < prototype->count(); ++i) list->addItem(prototype->itemIcon(i), prototype->itemText(i));
    list->setCurrentIndex(prototype->currentIndex());
    return list;
  };
  for (int slot = 0; slot < kFilterLabSlots; ++slot) {
    QComboBox* filters = copyList(cbFilterLab_Ozm, slot);
    // activated reports a choice by the user and not setCurrentIndex. With currentIndexChanged, a
    // rebuild that sets the lists would write back into the steps and start previews. clicked on
    // the check box serves the same end.
    connect(filters, &QComboBox::activated, this, [this, filters] { cbFilterLab_OzmChange(filters); });
    auto* options = new QPushButton(butFilterLab_Option->text(), gbFilterLab);
    options->setObjectName(QString("butFilterLab_Option%1").arg(slot + 1));
    connect(options, &QPushButton::clicked, this, [this, options] { butFilterLab_OptionClick(options); });
    auto* original = new QCheckBox(cbFilterLab_Original->text(), gbFilterLab);
    original->setObjectName(QString("cbFilterLab_Original%1").arg(slot + 1));
    connect(original, &QCheckBox::clicked, this, [this, original] { cbFilterLab_OriginalClick(original); });
    QComboBox* masks = copyList(cbFilterLab_Mask, slot);
    connect(masks, &QComboBox::activated, this, [this, masks] { cbFilterLab_MaskChange(masks); });
    QComboBox* composites = copyList(cbFilterLab_Composite, slot);
    connect(composites, &QComboBox::activated, this, [this, composites] { cbFilterLab_CompositeClick(composites); });
    const std::array<QWidget*, 5> controls = {filters, options, original, masks, composites};
    for (size_t k = 0; k < controls.size(); ++k) {
      QWidget* control = controls[k];
      // The zero-based slot number, from which FilterLabStepOf finds the step in the chain.
      SetTag(control, slot);
      // A provisional place; RebuildFilterLabSlots moves a control under its slot before showing
      // it.
      control->setGeometry(50 + 100 * slot, 50, kSlotWidth, kControlHeight);
      control->hide();
      // The mask list (row 3) of slot 2, for example, lies 32 places after the first step control.
      FilterLabControls[static_cast<size_t>(kFilterLabStepControlPlace + 10 * static_cast<int>(k) + slot)] = control;
    }
  }
  FilterLabPanelResize();
  frameMainRight->LoadFilterLabScripts();
}

namespace {

// The place may be empty until InitFilterLab has run, so callers that can come earlier test the
// result.
QWidget* StepControl(const std::array<QWidget*, 70>& controls, int kind, int slot) {
  return controls[static_cast<size_t>(kFilterLabStepControlPlace + 10 * kind + slot)];
}

}  // namespace

// Makes the strip match the engine's chain. All step controls are hidden first, then the chain is
// walked from its head and fills the slots from the left. Steps past the last slot are not shown,
// and a null chain empties the strip. Call it after each command that changes the number or order
// of steps.
void TfrmMain::RebuildFilterLabSlots() {
  if (!filterLabInitialised_) return;
  for (int place = kFilterLabStepControlPlace; place < 70; ++place) {
    if (QWidget* control = FilterLabControls[static_cast<size_t>(place)]) control->hide();
  }
  auto* chain = static_cast<cFilterLabChain*>(ExecuteCommand(kCmdGetList));
  int slot = 0;
  for (auto* e = chain ? chain->GetHead() : nullptr; e && slot < kFilterLabSlots; e = e->next, ++slot) {
    cFilterLabCommandTemplate* step = e->item;
    TFilterLabPicture* picture = imgSlot[static_cast<size_t>(slot)];
    const int kind = step->type;
    auto* source = static_cast<QLabel*>(kind >= 0 && kind <= 4 ? FilterLabControls[kFilterLabSourcePlace + kind]
                                                                : nullptr);
    picture->setPixmap(source ? source->pixmap() : imgSlotOff->pixmap());
    // A Tag of 0 marks an empty slot; imgSlotDragDrop reads it to choose between insert and
    // append. A step kind without a source picture is shown and marked as empty too.
    SetTag(picture, source ? kind : 0);
    const int left = picture->x();
    // With the slot at 24 and 53 high the first control stands at 79. A filter step stacks two
    // more below it, each 24 further down: options at 103, the original box at 127.
    const int below = picture->y() + picture->height() + 2;
    if (kind == kFilterLabFilter) {
      const auto* filter = static_cast<const cFilterLabCommandFilter*>(step);
      auto* list = static_cast<QComboBox*>(StepControl(FilterLabControls, kListFilter, slot));
      list->move(left, below);
      // A filter that the lab does not offer gives -1, which leaves the list without a selection.
      list->setCurrentIndex(FindLabFilterPosition(filter->filter));
      list->show();
      QWidget* options = StepControl(FilterLabControls, kButtonOptions, slot);
      options->move(left, list->y() + list->height() + 2);
      options->show();
      // Row 0 is no filter and -1 an unknown one; neither gets options.
      options->setEnabled(list->currentIndex() > 0);
      auto* original = static_cast<QCheckBox*>(StepControl(FilterLabControls, kCheckOriginal, slot));
      original->move(left, options->y() + options->height() + 2);
      original->setChecked(filter->original != 0);
      original->show();
    } else if (kind == kFilterLabMask) {
      auto* list = static_cast<QComboBox*>(StepControl(FilterLabControls, kListMask, slot));
      list->move(left, below);
      list->show();
      list->setCurrentIndex(FindLabMaskPosition(static_cast<const cFilterLabCommandMask*>(step)->combination));
    } else if (kind == kFilterLabComposite) {
      auto* list = static_cast<QComboBox*>(StepControl(FilterLabControls, kListComposite, slot));
      list->move(left, below);
      list->show();
      list->setCurrentIndex(FindLabCompositePosition(static_cast<const cFilterLabCommandComposite*>(step)->mode));
    }
  }
  // Goes on from where the chain ended: after three steps, slots 3 to 6 (counted from 0) are
  // emptied.
  for (; slot < kFilterLabSlots; ++slot) {
    imgSlot[static_cast<size_t>(slot)]->setPixmap(imgSlotOff->pixmap());
    SetTag(imgSlot[static_cast<size_t>(slot)], 0);
  }
}

void TfrmMain::SetFilterLabControlWidth(int32_t width) {
  for (int place = kFilterLabStepControlPlace; place < 70; ++place) {
    if (QWidget* control = FilterLabControls[static_cast<size_t>(place)]) control->resize(width, control->height());
  }
}

// Moves x alone. The height of a control depends on the kind of its step and was set by
// RebuildFilterLabSlots.
void TfrmMain::AlignFilterLabControls() {
  for (int slot = 0; slot < kFilterLabSlots; ++slot) {
    for (int kind = 0; kind < 5; ++kind) {
      if (QWidget* control = StepControl(FilterLabControls, kind, slot)) {
        control->move(imgSlot[static_cast<size_t>(slot)]->x(), control->y());
      }
    }
  }
}

// Slot width c = (W - close width - 6 arrows) div 8; the strip starts at c div 2; the buttons sit
// right-aligned at the bottom, Reset above Save.
void TfrmMain::FilterLabPanelResize() {
  // Nothing to lay out before BuildFilterLabEditor has made the box.
  if (!gbFilterLab) return;
  const int w = gbFilterLab->width();
  const int h = gbFilterLab->height();
  // At a width of 800 this is (800 - 32 - 234) / 8 = 66, so the strip runs from 33 to 729 and the
  // close picture stands at 764. Eight parts for seven slots leave one for the margins. A box too
  // narrow for the arrows would give a negative width, hence the 0.
  const int c = std::max(0, (w - imgFilterLabClose->width() - (kFilterLabSlots - 1) * imgFreccia[0]->width()) / 8);
  int left = c / 2;
  const int top = kStripTop;
  for (int i = 0; i < kFilterLabSlots; ++i) {
    TFilterLabPicture* slot = imgSlot[static_cast<size_t>(i)];
    slot->setGeometry(left, top, c, kSlotHeight);
    left += c;
    if (i + 1 < kFilterLabSlots) {
      QLabel* arrow = imgFreccia[static_cast<size_t>(i)];
      arrow->move(left, top);
      left += arrow->width();
    }
  }
  for (QWidget* prototype : std::initializer_list<QWidget*>{cbFilterLab_Ozm, butFilterLab_Option, cbFilterLab_Original,
                                                            cbFilterLab_Mask, cbFilterLab_Composite}) {
    prototype->resize(c, prototype->height());
  }
  // In a box 232 high with buttons 26 high the bottom row stands at 198 and Reset at 164.
  const int buttonTop = h - butFilterLab_Salva->height() - 8;
  butFilterLab_Salva->move(w - butFilterLab_Salva->width() - 4, buttonTop);
  butFilterLab_Apply->move(butFilterLab_Salva->x() - butFilterLab_Apply->width() - 4, buttonTop);
  butFilterLab_Preview->move(butFilterLab_Apply->x() - butFilterLab_Preview->width() - 4, buttonTop);
  butFilterLab_Reset->move(butFilterLab_Salva->x(), buttonTop - 8 - butFilterLab_Reset->height());
  imgFilterLabClose->move(w - imgFilterLabClose->width() - 4, 8);
  // The sources stand below the strip, left of the buttons.
  int sourceLeft = 4;
  const std::pair<QLabel*, QLabel*> sources[] = {{imgCommandFiltri, lblCommandFiltri},
                                                 {imgCommandMask, lblCommandMask},
                                                 {imgCommandComposite, lblCommandComposite},
                                                 {imgSlotOff, lblSlotOff}};
  for (const auto& [source, label] : sources) {
    // Places tile and caption so that the caption ends level with the bottom row of buttons: with
    // a caption 16 high, 198 - 53 + 26 - 16 = 155, and the caption runs from 208 to 224.
    source->move(sourceLeft, buttonTop - kSlotHeight + butFilterLab_Salva->height() - label->height());
    // A caption is 8 wider than its tile, so it starts 4 to the left to stay centred under it.
    label->move(sourceLeft - 4, source->y() + source->height());
    sourceLeft += kSlotWidth + 8;
  }
  // The step controls follow the new slot width and positions here; before InitFilterLab there are
  // none and both calls find nothing to move.
  SetFilterLabControlWidth(c);
  AlignFilterLabControls();
}

// Leads from a step's filter id to its list row. Entries without a row are passed over, and -1
// means the lab has no such filter; setCurrentIndex takes that as no selection.
int32_t TfrmMain::FindLabFilterPosition(int32_t filterId) const {
  for (const s_FilterLabFilter& choice : FilterLabFilters) {
    if (choice.position >= 0 && choice.filterId == filterId) return choice.position;
  }
  return -1;
}

int32_t TfrmMain::FindLabCompositePosition(int32_t mode) const {
  for (const s_FilterLabComposite& choice : FilterLabComposites) {
    if (choice.position >= 0 && choice.mode == mode) return choice.position;
  }
  return -1;
}

// Tests available first, because a mask that was left out of the list has no valid row.
int32_t TfrmMain::FindLabMaskPosition(int32_t maskId) const {
  for (const s_FilterLabMask& choice : FilterLabMasks) {
    if (choice.available && choice.maskId == maskId) return choice.position;
  }
  return -1;
}

// Counts from 1, as the engine's positions do: "imgSlot3" gives 3. Names of sources give -1,
// "imgSlotOff" included, which is how a drop tells a slot from a source.
int32_t TfrmMain::SlotNumberOfName(const QString& name) {
  for (int i = 1; i <= kFilterLabSlots; ++i) {
    if (name == QString("imgSlot%1").arg(i)) return i;
  }
  return -1;
}

// Meant for step controls, whose Tag is the slot counted from 0; the engine counts from 1, so Tag
// 2 asks for position 3. A slot picture must not be passed, since its Tag is a step kind. The
// result is the step itself, so writing to it changes the chain; callers check for null and for
// the kind before casting.
void* TfrmMain::FilterLabStepOf(QObject* sender) {
  if (!sender) return nullptr;
  int32_t position = static_cast<int32_t>(GetTag(sender)) + 1;
  return ExecuteCommand(kCmdGetCommand, &position);
}

void TfrmMain::cbFilterLab_OzmChange(QObject* sender) {
  auto* list = dynamic_cast<QComboBox*>(sender);
  if (!list) return;
  // Closed before the step changes, because the options were opened for the step's earlier filter.
  frameMainRight->HideLabFilterOptions();
  auto* step = static_cast<cFilterLabCommandTemplate*>(FilterLabStepOf(sender));
  const int index = list->currentIndex();
  if (step && step->type == kFilterLabFilter && index >= 0 && index < kFilterLabFilterCount) {
    auto* filter = static_cast<cFilterLabCommandFilter*>(step);
    const s_FilterLabFilter& choice = FilterLabFilters[static_cast<size_t>(index)];
    filter->filter = choice.filterId;
    QWidget* options = StepControl(FilterLabControls, kButtonOptions, static_cast<int>(GetTag(sender)));
    // No filter leaves the step's old values in place and just disables the options button.
    if (choice.filterId < 1) {
      if (options) options->setEnabled(false);
    } else {
      if (options) options->setEnabled(true);
      // Choosing a filter puts its defaults in place of the step's values, even when the same
      // filter is chosen again.
      filter->values = choice.defaults;
    }
  }
  butFilterLab_PreviewClick();
}

void TfrmMain::cbFilterLab_MaskChange(QObject* sender) {
  auto* list = dynamic_cast<QComboBox*>(sender);
  auto* step = static_cast<cFilterLabCommandTemplate*>(FilterLabStepOf(sender));
  if (list && step && step->type == kFilterLabMask) {
    // Searched by row, since rows and mask ids differ as soon as a mask without a picture was left
    // out.
    for (const s_FilterLabMask& mask : FilterLabMasks) {
      if (mask.available && mask.position == list->currentIndex()) {
        static_cast<cFilterLabCommandMask*>(step)->combination = static_cast<int8_t>(mask.maskId);
      }
    }
  }
  butFilterLab_PreviewClick();
}

void TfrmMain::cbFilterLab_CompositeClick(QObject* sender) {
  auto* list = dynamic_cast<QComboBox*>(sender);
  auto* step = static_cast<cFilterLabCommandTemplate*>(FilterLabStepOf(sender));
  const int index = list ? list->currentIndex() : -1;
  // The row can serve as index here because each composite entry was added to the list in table
  // order. A row of -1 changes nothing.
  if (step && step->type == kFilterLabComposite && index >= 0 && index < kFilterLabCompositeCount) {
    static_cast<cFilterLabCommandComposite*>(step)->mode = FilterLabComposites[static_cast<size_t>(index)].mode;
  }
  butFilterLab_PreviewClick();
}

void TfrmMain::cbFilterLab_OriginalClick(QObject* sender) {
  auto* box = dynamic_cast<QCheckBox*>(sender);
  auto* step = static_cast<cFilterLabCommandTemplate*>(FilterLabStepOf(sender));
  if (box && step && step->type == kFilterLabFilter) {
    // Written into the step first, since the rebuild below sets the box again from the step.
    static_cast<cFilterLabCommandFilter*>(step)->original = box->isChecked() ? 1 : 0;
  }
  RebuildFilterLabSlots();
  butFilterLab_PreviewClick();
}

void TfrmMain::butFilterLab_OptionClick(QObject* sender) {
  auto* step = static_cast<cFilterLabCommandTemplate*>(FilterLabStepOf(sender));
  if (step && step->type == kFilterLabFilter) {
    // The options box receives the step itself, not a slot number. The handlers that change the
    // filter, delete a step or reset the chain therefore close it first.
    frameMainRight->ShowLabFilterOptions(static_cast<cFilterLabCommandFilter*>(step));
  }
  frameMainRight->ShowLabOptionsPanel();
  SetToolMode(0, 0);
}

// The handlers that edit steps end up here, after their change is in the chain; the command runs
// before the view is refreshed so that the refresh can show its result.
void TfrmMain::butFilterLab_PreviewClick() {
  ExecuteCommand(kCmdPreview);
  RefreshView(0, 1, 0);
}

void TfrmMain::butFilterLab_ApplyClick() {
  ExecuteCommand(kCmdApply);
  butFilterLab_PreviewClick();
  // Read back after the command, so the strip shows the chain as the engine holds it now.
  RebuildFilterLabSlots();
}

void TfrmMain::butFilterLab_ResetClick() {
  // Before the reset, as the box may still be working on a step of the old chain.
  frameMainRight->HideLabFilterOptions();
  ExecuteCommand(kCmdReset);
  butFilterLab_PreviewClick();
  RebuildFilterLabSlots();
}

void TfrmMain::butFilterLab_SalvaClick() {
  // Leaves without a dialog when the engine has no image.
  if (!gEngine || !gEngine->HasImage()) return;
  static const TFileFilterList filters = {{"All files supported ( *.script )", "*.script"}};
  CFileDialog dialog;
  int filterIndex = 1;
  const char* chosen = dialog.SaveFile(this, "", "", kFileDialogFlags, filters, &filterIndex);
  if (!chosen) return;
  // Completed before the info dialog runs, which also copies the name out of the file dialog's
  // buffer.
  const std::string path = CompleteScriptName(chosen);
  // Owns the dialog when the shared one does not exist. It lives to the end of the method, because
  // the fields are read after the dialog has closed.
  std::unique_ptr<TfrmFilterLabOption> own;
  TfrmFilterLabOption* info = frmFilterLabOption;
  if (!info) {
    own = std::make_unique<TfrmFilterLabOption>(this);
    info = own.get();
  }
  // Cancelling here gives up the save before anything has been sent to the engine.
  if (RunFilterLabInfoDialog(*info) == mrCancel) return;
  // Named arrays, because the command below takes bare pointers into them; a temporary would be
  // gone before the call.
  const QByteArray name = info->editName->text().toUtf8();
  const QByteArray author = info->editAuthor->text().toUtf8();
  const QByteArray note = info->memoNote->toPlainText().toUtf8();
  ExecuteCommand(kCmdSetInfo, const_cast<char*>(name.constData()), const_cast<char*>(author.constData()),
                 const_cast<char*>(note.constData()));
  // A file that cannot be written is reported once, by the window's own box.
  int32_t status = 0;
  bool saved = false;
  {
    tvx::os::QuietMessageBoxes quiet;
    // Success needs all three: the command ran, its result could be copied, and that result is 1.
    // If either of the first two fails, the status handed to the error box is whatever it holds by
    // then, 0 from the start.
    saved = ExecuteCommand(kCmdSave, const_cast<char*>(path.c_str())) && CopyCommandResult(&status, 4) && status == 1;
  }
  if (!saved) {
    ShowCommandError(status, "commandSavePrj");
    return;
  }
  // A script saved into the script folders is offered by the list at once.
  frameMainRight->LoadFilterLabScripts();
}

// Answers both the hover and the drop. A slot refuses itself, which would be a move without
// effect, and any name that is neither a slot nor one of the four source pictures.
bool TfrmMain::imgSlotDragOver(TFilterLabPicture* slot, const QString& source) {
  if (!slot || source.isEmpty() || source == slot->objectName()) return false;
  return SlotNumberOfName(source) > 0 || source == "imgCommandFiltri" || source == "imgCommandMask" ||
         source == "imgCommandComposite" || source == "imgSlotOff";
}

// Drops of a source insert before a held slot or append on an empty one; the off picture deletes
// the step; a slot dropped on another slot moves its step there.
void TfrmMain::imgSlotDragDrop(TFilterLabPicture* slot, const QString& source) {
  if (!imgSlotDragOver(slot, source)) return;
  int32_t k = SlotNumberOfName(slot->objectName());
  // The target has to be a numbered slot, as its number is the position given to the engine.
  if (k < 1) return;
  const int32_t from = SlotNumberOfName(source);
  if (from > 0) {
    // The command takes the address of a changeable value, and from is constant.
    int32_t i = from;
    ExecuteCommand(kCmdMove, &i, &k);
    RebuildFilterLabSlots();
    return;
  }
  if (source == "imgSlotOff") {
    // Closed before the delete, since the box may hold a pointer to the step that is about to go.
    frameMainRight->HideLabFilterOptions();
    ExecuteCommand(kCmdDelete, &k);
  } else {
    // Finds the dragged picture by its name among the box's direct children; its Tag is the step
    // kind to create.
    QWidget* picture = gbFilterLab->findChild<QWidget*>(source, Qt::FindDirectChildrenOnly);
    uint8_t kind = static_cast<uint8_t>(picture ? GetTag(picture) : 0);
    // A held slot has a Tag other than 0 and the new step goes in at its position. An empty slot
    // appends, whichever one was hit: with two steps in the chain, a drop on slot 6 puts the step
    // in slot 3.
    if (GetTag(slot) != 0) {
      ExecuteCommand(kCmdInsert, &kind, &k);
    } else {
      ExecuteCommand(kCmdAdd, &kind);
    }
  }
  RebuildFilterLabSlots();
  butFilterLab_PreviewClick();
}

// Can be called at any stage and again after a change of language. Without the box it does
// nothing, and the list names wait until InitFilterLab has built the lists.
void TfrmMain::ApplyFilterLabEditorTexts() {
  if (!gbFilterLab) return;
  auto text = [this](int id) { return QString::fromUtf8(GetLangText(static_cast<int16_t>(id))); };
  gbFilterLab->SetCaption(text(LANG_FILTERLAB_CAPTION));
  butFilterLab_Preview->SetCaption(text(LANG_FILTERLAB_PREVIEW));
  butFilterLab_Apply->SetCaption(text(LANG_FILTERLAB_APPLY));
  butFilterLab_Salva->SetCaption(text(LANG_FILTERLAB_SAVE));
  butFilterLab_Reset->SetCaption(text(LANG_FILTERLAB_RESET));
  lblCommandFiltri->setText(text(LANG_FILTERLAB_COMMAND_FILTER));
  lblCommandMask->setText(text(LANG_FILTERLAB_COMMAND_MASK));
  lblCommandComposite->setText(text(LANG_FILTERLAB_COMMAND_COMPOSITEENGINE));
  lblSlotOff->setText(text(LANG_FILTERLAB_COMMAND_CLEAR));
  // The step lists: the prototypes and every slot's copy, entry by entry.
  if (filterLabInitialised_) {
    // The stored names are renewed first, because rename below takes its texts from these entries.
    for (s_FilterLabFilter& choice : FilterLabFilters) choice.name = GetLangText(static_cast<int16_t>(choice.nameId));
    for (s_FilterLabMask& mask : FilterLabMasks) mask.name = GetLangText(static_cast<int16_t>(mask.nameId));
    for (s_FilterLabComposite& choice : FilterLabComposites) {
      choice.name = GetLangText(static_cast<int16_t>(choice.nameId));
    }
    // Changes texts in place by stored row, so rows, icons and the current selection stay.
    // Clearing and refilling the lists would lose each slot's choice.
    auto rename = [this](QComboBox* list, int kind) {
      if (!list) return;
      if (kind == kListFilter) {
        for (const s_FilterLabFilter& c : FilterLabFilters) list->setItemText(c.position, QString::fromUtf8(c.name.c_str()));
      } else if (kind == kListMask) {
        for (const s_FilterLabMask& m : FilterLabMasks) {
          // A mask without a picture has no row in the list to rename.
          if (m.available) list->setItemText(m.position, QString::fromUtf8(m.name.c_str()));
        }
      } else {
        for (const s_FilterLabComposite& c : FilterLabComposites) {
          list->setItemText(c.position, QString::fromUtf8(c.name.c_str()));
        }
      }
    };
    const std::pair<QComboBox*, int> prototypes[] = {
        {cbFilterLab_Ozm, kListFilter}, {cbFilterLab_Mask, kListMask}, {cbFilterLab_Composite, kListComposite}};
    for (const auto& [prototype, kind] : prototypes) {
      rename(prototype, kind);
      for (int slot = 0; slot < kFilterLabSlots; ++slot) {
        rename(static_cast<QComboBox*>(StepControl(FilterLabControls, kind, slot)), kind);
      }
    }
  }
  // Set even before InitFilterLab has run, since that copies the texts of these two prototypes
  // into the controls of each slot.
  butFilterLab_Option->setText(text(LANG_FILTERLAB_SELECT_OPTIONS));
  cbFilterLab_Original->setText(text(LANG_FILTERLAB_SELECT_ORIGINALIMAGE));
  for (int slot = 0; slot < kFilterLabSlots; ++slot) {
    // Before InitFilterLab the place is empty and the slot is skipped.
    if (auto* options = static_cast<QPushButton*>(StepControl(FilterLabControls, kButtonOptions, slot))) {
      options->setText(butFilterLab_Option->text());
    }
    if (auto* original = static_cast<QCheckBox*>(StepControl(FilterLabControls, kCheckOriginal, slot))) {
      original->setText(cbFilterLab_Original->text());
    }
  }
}
