// The thumbnails of a folder's image files, made by our readers on worker threads and added to a
// list view one by one as they arrive. A fill returns at once; a new fill or StopFill ends the one
// running: what it made stays, and results that come later are dropped.
#pragma once

#include <QImage>
#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CFileFormat;
class CSurfaceData;
class QListWidget;
class TImageList;

// Reads one picture fitted into a box of width x height; a format result code (FMT_OK when `out`
// holds a new surface). Runs on a worker, with that worker's own reader.
using TThumbLoader =
    std::function<int(CFileFormat& reader, CSurfaceData*& out, const std::string& path, int width, int height)>;

class CThumbnailSystem : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxFilters = 15;
  // Longest filter text kept; longer ones are dropped.
  static constexpr size_t kMaxFilterLength = 1000;
  // Item data of the list: the image list index under Qt::UserRole, the file name as stored on
  // disk (a QByteArray; the caption is only its display form) under this role.
  static constexpr int kFileNameRole = Qt::UserRole + 1;

  // The image list takes the thumbnail size (128 x 128 at first).
  CThumbnailSystem(TImageList* imageList, QListWidget* listView);
  // Ends the fill and waits for the workers, each at most one picture away.
  ~CThumbnailSystem() override;

  // Lists the image files of `folder` (ending in '/') in caption order and starts the workers. A
  // folder that cannot be read leaves the list as it was; otherwise the list and the image list are
  // emptied first.
  void FillThumbnails(const std::string& folder);
  // Ends the running fill (Esc): the thumbnails made so far stay.
  void StopFill();
  // True while workers of the current fill are running or their thumbnails are still on the way.
  bool IsFilling() const { return activeWorkers_ > 0; }
  // The folder the list shows (empty before the first fill).
  const std::string& Folder() const { return folder_; }

  // The thumbnail of a file of the current folder, made on the calling thread: the picture fitted
  // into the thumbnail box and centred on the background colour. A null image when the file is not
  // a regular file (or a link to one) or cannot be read.
  QImage ExtractThumbnail(const std::string& name);

  // Lower-cased extension texts; a name qualifies when it contains one of them anywhere. Texts past
  // the fifteenth and texts longer than kMaxFilterLength are ignored; none lets every file qualify.
  void SetFilters(const std::vector<std::string>& filters);
  const std::vector<std::string>& Filters() const { return filters_; }
  // Sets the box and the image list's size (which empties it).
  void SetThumbSize(int width, int height);
  int ThumbWidth() const { return width_; }
  int ThumbHeight() const { return height_; }
  // 0x00BBGGRR.
  void SetBackground(uint32_t color) { background_ = color; }
  uint32_t Background() const { return background_; }
  // Workers of a fill (1 to 8).
  void SetWorkerCount(int count);
  int WorkerCount() const { return workerCount_; }
  // The reader of the thumbnails (LoadImageFitted by default); tests give their own.
  void SetLoader(TThumbLoader loader);

  // Whether `name` passes the filters (compared lower-cased).
  bool PassesFilters(const std::string& name) const;
  // A fitted picture placed centred on a box of width x height of `background` (0x00BBGGRR) when
  // its size differs; an opaque 32-bit image.
  static QImage CenterOnBackground(const QImage& picture, int width, int height, uint32_t background);

 private:
  struct TFillJob;
  void RunWorker(const std::shared_ptr<TFillJob>& job);
  void Deliver(uint64_t generation, const std::string& name, const QImage& thumbnail);
  void WorkerEnded(uint64_t generation);
  void ReapFinishedWorkers(bool all);

  TImageList* imageList_;
  QListWidget* listView_;
  std::vector<std::string> filters_;
  int width_ = 128;
  int height_ = 128;
  uint32_t background_ = 0xFFFFFF;
  int workerCount_ = 1;
  TThumbLoader loader_;
  std::string folder_;
  std::unique_ptr<CFileFormat> reader_;  // for ExtractThumbnail on the calling thread

  uint64_t generation_ = 0;  // results of other fills are dropped
  int activeWorkers_ = 0;
  std::shared_ptr<TFillJob> job_;
  struct TWorker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::vector<TWorker> workers_;
};
