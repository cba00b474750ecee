// The full-size pictures of one page read ahead of its drawing: a few threads of their own read the
// containers' files in the order the drawing takes them, while the rows of the objects before are
// drawn. The paths are copied at the start; the readers touch no container. At most `window`
// pictures are read or being read and not yet taken, so a page full of large photos holds a bounded
// number of them at a time.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "surface/surface_data.h"

struct s_TavrixPhotoAlbumContainer;
class CFileFormat;

class CTavrix_PhotoAlbumPicturesAhead {
 public:
  // Reads one picture file with the reader thread's own file reader; null when there is none.
  using Reader = std::function<std::unique_ptr<CSurfaceData>(CFileFormat& format, const std::string& path)>;
  // A container and the path of its picture file.
  using Entry = std::pair<const s_TavrixPhotoAlbumContainer*, std::string>;

  CTavrix_PhotoAlbumPicturesAhead(std::vector<Entry> order, int threads, int window, Reader read);
  // Stops the readers (a read under way ends first) and frees every picture not taken.
  ~CTavrix_PhotoAlbumPicturesAhead();
  CTavrix_PhotoAlbumPicturesAhead(const CTavrix_PhotoAlbumPicturesAhead&) = delete;
  CTavrix_PhotoAlbumPicturesAhead& operator=(const CTavrix_PhotoAlbumPicturesAhead&) = delete;

  // When `container` is the next one in the order: waits for its picture, hands it over (null when
  // it could not be read) and answers true; rethrows what its read threw. Any other container, or
  // any when no reader thread could be started, answers false and leaves the order as it is: the
  // caller reads that one itself.
  bool Take(const s_TavrixPhotoAlbumContainer& container, std::unique_ptr<CSurfaceData>& picture);

 private:
  struct Slot {
    const s_TavrixPhotoAlbumContainer* container;
    std::string path;
    std::unique_ptr<CSurfaceData> picture;
    std::exception_ptr failure;
    bool done = false;
  };
  void ReadLoop();

  std::vector<Slot> slots_;
  const size_t window_;
  const Reader read_;
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t started_ = 0;  // slots handed to a reader
  size_t taken_ = 0;    // slots handed to the drawing
  bool stop_ = false;
  std::vector<std::thread> threads_;
};
