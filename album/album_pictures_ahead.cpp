/*
 * Works through one fixed list of slots from both ends of a queue: ReadLoop claims the slot at
 * started_, Take consumes the one at taken_. A single mutex guards the counters and results, and
 * changed_ wakes both sides, so every change either side waits for ends in notify_all. The file
 * reading itself runs outside the lock.
 */
#include "album/album_pictures_ahead.h"

#include <algorithm>
#include <system_error>

#include "formats/file_format.h"

CTavrix_PhotoAlbumPicturesAhead::CTavrix_PhotoAlbumPicturesAhead(std::vector<Entry> order, int threads, int window,
                                                                 Reader read)
    : window_(static_cast<size_t>(std::max(window, 1))), read_(std::move(read)) {
  slots_.reserve(order.size());
  // Filled before the first thread starts and not resized afterwards, so a Slot reference stays
  // valid while the lock is released.
  for (Entry& e : order) slots_.push_back(Slot{e.first, std::move(e.second), nullptr, nullptr, false});
  const size_t count = std::min(slots_.size(), static_cast<size_t>(std::max(threads, 1)));
  threads_.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    try {
      threads_.emplace_back([this] { ReadLoop(); });
    } catch (const std::system_error&) {
      break;  // the readers that did start share the pictures
    }
  }
}

CTavrix_PhotoAlbumPicturesAhead::~CTavrix_PhotoAlbumPicturesAhead() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void CTavrix_PhotoAlbumPicturesAhead::ReadLoop() {
  CFileFormat format;
  std::unique_lock lock(mutex_);
  for (;;) {
    // With a window of 4 and taken_ at 2, slots 2 to 5 may be claimed; slot 6 waits until taken_
    // is 3.
    changed_.wait(lock, [&] { return stop_ || (started_ < slots_.size() && started_ - taken_ < window_); });
    if (stop_) return;
    Slot& slot = slots_[started_++];
    lock.unlock();
    std::unique_ptr<CSurfaceData> picture;
    std::exception_ptr failure;
    try {
      picture = read_(format, slot.path);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    slot.picture = std::move(picture);
    slot.failure = failure;
    slot.done = true;
    changed_.notify_all();
  }
}

bool CTavrix_PhotoAlbumPicturesAhead::Take(const s_TavrixPhotoAlbumContainer& container,
                                           std::unique_ptr<CSurfaceData>& picture) {
  std::unique_lock lock(mutex_);
  if (threads_.empty() || taken_ >= slots_.size() || slots_[taken_].container != &container) return false;
  Slot& slot = slots_[taken_];
  // This slot gets claimed: with all earlier ones taken, the window of at least 1 has room for it.
  changed_.wait(lock, [&] { return slot.done; });
  ++taken_;
  picture = std::move(slot.picture);
  const std::exception_ptr failure = slot.failure;
  lock.unlock();
  changed_.notify_all();  // the window moved on
  if (failure) std::rethrow_exception(failure);
  return true;
}
