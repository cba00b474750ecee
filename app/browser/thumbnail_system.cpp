#include "app/browser/thumbnail_system.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <QListWidget>
#include <QPainter>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "formats/file_format.h"
#include "platform/os/system_info.h"
#include "platform/vcl/image_list.h"
#include "surface/surface_data.h"

namespace fs = std::filesystem;

namespace {

constexpr uint8_t kFittedResize = 2;
constexpr int kMaxWorkers = 8;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

int DefaultLoader(CFileFormat& reader, CSurfaceData*& out, const std::string& path, int width, int height) {
  return reader.LoadThumbnail(out, path.c_str(), width, height, kFittedResize);
}

// Only a regular file (or a link to one) is read: a FIFO or a device with an image name would block
// the reader, and a folder is no picture.
bool IsRegularFile(const std::string& path) {
  std::error_code error;
  return fs::status(path, error).type() == fs::file_type::regular;
}

// An opaque copy of a surface of 1 (grey), 3 or 4 bytes a pixel (B, G, R[, A]); null otherwise.
QImage ToImage(const CSurfaceData& surface) {
  const int width = surface.GetWidth(), height = surface.GetHeight();
  const int depth = surface.GetBytesPerPixel();
  if (width <= 0 || height <= 0 || (depth != 1 && depth != 3 && depth != 4)) return {};
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (int y = 0; y < height; ++y) {
    const uint8_t* source = surface.GetRowPtr(y);
    auto* target = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < width; ++x, source += depth) {
      const uint32_t b = source[0];
      const uint32_t g = depth == 1 ? b : source[1];
      const uint32_t r = depth == 1 ? b : source[2];
      target[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
  }
  return image;
}

QImage MakeThumbnail(const TThumbLoader& loader, CFileFormat& reader, const std::string& path, int width,
                     int height, uint32_t background) {
  if (!IsRegularFile(path)) return {};
  CSurfaceData* surface = nullptr;
  int result = FMT_ERR_DECODE;
  try {
    result = loader(reader, surface, path, width, height);
  } catch (...) {
    result = FMT_ERR_DECODE;
  }
  std::unique_ptr<CSurfaceData> owned(surface);
  if (result != FMT_OK || !owned) return {};
  const QImage picture = ToImage(*owned);
  if (picture.isNull()) return {};
  return CThumbnailSystem::CenterOnBackground(picture, width, height, background);
}

}  // namespace

// What the workers of one fill share. They never touch the CThumbnailSystem itself: results go to
// the user-interface thread as queued calls.
struct CThumbnailSystem::TFillJob {
  std::string folder;
  std::vector<std::string> names;  // caption order
  int width = 0, height = 0;
  uint32_t background = 0;
  TThumbLoader loader;
  uint64_t generation = 0;
  std::atomic<size_t> next{0};
  std::atomic<bool> stop{false};
  // Kernel thread ids of the workers still running, so that a stopped fill can yield the processors
  // to the next one while its workers finish the picture they are reading.
  std::mutex threadsMutex;
  std::vector<pid_t> threads;

  void Stop() {
    stop = true;
    std::lock_guard lock(threadsMutex);
    for (pid_t thread : threads) setpriority(PRIO_PROCESS, static_cast<id_t>(thread), 19);
  }
};

CThumbnailSystem::CThumbnailSystem(TImageList* imageList, QListWidget* listView)
    : imageList_(imageList),
      listView_(listView),
      workerCount_(std::clamp(tvx::os::ProcessorCount(), 1, kMaxWorkers)),
      loader_(DefaultLoader),
      reader_(std::make_unique<CFileFormat>()) {
  if (imageList_) imageList_->SetSize(width_, height_);
  if (listView_) {
    // Every cell has the thumbnail's size, so adding one does not measure every other again, and
    // a long list is laid out in steps between which the window answers.
    listView_->setUniformItemSizes(true);
    listView_->setLayoutMode(QListView::Batched);
    listView_->setBatchSize(64);
    listView_->setIconSize(QSize(width_, height_));
  }
}

CThumbnailSystem::~CThumbnailSystem() {
  if (job_) job_->Stop();
  ReapFinishedWorkers(true);
}

void CThumbnailSystem::SetFilters(const std::vector<std::string>& filters) {
  filters_.clear();
  for (const std::string& filter : filters) {
    if (static_cast<int>(filters_.size()) == kMaxFilters) break;
    if (filter.size() > kMaxFilterLength) continue;  // no extension is that long
    filters_.push_back(Lower(filter));
  }
}

bool CThumbnailSystem::PassesFilters(const std::string& name) const {
  if (filters_.empty()) return true;
  const std::string lower = Lower(name);
  return std::any_of(filters_.begin(), filters_.end(),
                     [&](const std::string& filter) { return lower.find(filter) != std::string::npos; });
}

void CThumbnailSystem::SetThumbSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  if (imageList_) imageList_->SetSize(width_, height_);
  if (listView_) listView_->setIconSize(QSize(width_, height_));
}

void CThumbnailSystem::SetWorkerCount(int count) { workerCount_ = std::clamp(count, 1, kMaxWorkers); }

void CThumbnailSystem::SetLoader(TThumbLoader loader) { loader_ = loader ? std::move(loader) : DefaultLoader; }

QImage CThumbnailSystem::CenterOnBackground(const QImage& picture, int width, int height, uint32_t background) {
  QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
  if (opaque.width() == width && opaque.height() == height) return opaque;
  const QColor fill(background & 0xFF, (background >> 8) & 0xFF, (background >> 16) & 0xFF);
  QImage box(width, height, QImage::Format_RGB32);
  box.fill(fill);
  QPainter painter(&box);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage((width - opaque.width()) / 2, (height - opaque.height()) / 2, opaque);
  return box;
}

QImage CThumbnailSystem::ExtractThumbnail(const std::string& name) {
  return MakeThumbnail(loader_, *reader_, folder_ + name, width_, height_, background_);
}

void CThumbnailSystem::StopFill() {
  if (job_) job_->Stop();
  job_.reset();
  ++generation_;
  activeWorkers_ = 0;
}

void CThumbnailSystem::FillThumbnails(const std::string& folder) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return;  // the list stays as it was
  StopFill();
  ReapFinishedWorkers(false);
  folder_ = folder;
  if (listView_) listView_->clear();
  if (imageList_) imageList_->Clear();

  std::vector<std::pair<QString, std::string>> files;  // caption, name as stored
  for (; entries != fs::directory_iterator(); entries.increment(error)) {
    if (error) break;
    const std::string name = entries->path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden
    if (!PassesFilters(name)) continue;
    if (!IsRegularFile(folder + name)) continue;
    files.emplace_back(QFile::decodeName(QByteArray::fromStdString(name)), name);
  }
  // The order the list view shows, so the first thumbnails made are the first ones seen.
  std::sort(files.begin(), files.end());

  auto job = std::make_shared<TFillJob>();
  job->folder = folder;
  for (const auto& file : files) job->names.push_back(file.second);
  job->width = width_;
  job->height = height_;
  job->background = background_;
  job->loader = loader_;
  job->generation = generation_;
  job_ = job;
  const int count = std::min<int>(workerCount_, static_cast<int>(job->names.size()));
  for (int i = 0; i < count; ++i) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    try {
      workers_.push_back({std::thread([this, job, done] {
                            RunWorker(job);
                            *done = true;
                          }),
                          done});
    } catch (const std::exception&) {
      break;  // no more threads: the ones running share the files
    }
    ++activeWorkers_;
  }
}

void CThumbnailSystem::RunWorker(const std::shared_ptr<TFillJob>& job) {
  const auto self = static_cast<pid_t>(syscall(SYS_gettid));
  {
    std::lock_guard lock(job->threadsMutex);
    job->threads.push_back(self);
  }
  CFileFormat reader;
  while (!job->stop) {
    const size_t index = job->next++;
    if (index >= job->names.size()) break;
    const std::string& name = job->names[index];
    QImage thumbnail = MakeThumbnail(job->loader, reader, job->folder + name, job->width, job->height,
                                     job->background);
    if (job->stop) break;
    if (thumbnail.isNull()) continue;  // no picture: not listed
    const uint64_t generation = job->generation;
    QMetaObject::invokeMethod(
        this, [this, generation, name, thumbnail = std::move(thumbnail)] { Deliver(generation, name, thumbnail); },
        Qt::QueuedConnection);
  }
  {
    // Off the list before the thread ends, so its id is never used for another thread.
    std::lock_guard lock(job->threadsMutex);
    std::erase(job->threads, self);
  }
  const uint64_t generation = job->generation;
  QMetaObject::invokeMethod(this, [this, generation] { WorkerEnded(generation); }, Qt::QueuedConnection);
}

void CThumbnailSystem::Deliver(uint64_t generation, const std::string& name, const QImage& thumbnail) {
  if (generation != generation_ || !listView_) return;
  int index = -1;
  QIcon icon;
  if (imageList_) {
    index = imageList_->Add(thumbnail);
    icon = QIcon(imageList_->Picture(index));
  } else {
    icon = QIcon(QPixmap::fromImage(thumbnail));
  }
  auto* item = new QListWidgetItem(icon, QFile::decodeName(QByteArray::fromStdString(name)));
  item->setData(Qt::UserRole, index);
  item->setData(kFileNameRole, QByteArray::fromStdString(name));
  listView_->addItem(item);
}

void CThumbnailSystem::WorkerEnded(uint64_t generation) {
  if (generation == generation_ && activeWorkers_ > 0) --activeWorkers_;
}

// Joins the workers that have ended (all of them, waiting, when `all`).
void CThumbnailSystem::ReapFinishedWorkers(bool all) {
  std::vector<TWorker> running;
  for (TWorker& worker : workers_) {
    if (all || *worker.done) {
      worker.thread.join();
    } else {
      running.push_back(std::move(worker));
    }
  }
  workers_ = std::move(running);
}
