// A list of pictures of one fixed size, shown by item views through their index. Setting a new size
// empties it, as every picture in it has the old size.
#pragma once

#include <QImage>
#include <QPixmap>
#include <vector>

class TImageList {
 public:
  explicit TImageList(int width = 16, int height = 16) : width_(width), height_(height) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
    Clear();
  }
  // The picture is scaled to the list's size when it differs; returns its index.
  int Add(const QImage& image) {
    pictures_.push_back(image.size() == QSize(width_, height_)
                            ? QPixmap::fromImage(image)
                            : QPixmap::fromImage(image.scaled(width_, height_)));
    return static_cast<int>(pictures_.size()) - 1;
  }
  void Clear() { pictures_.clear(); }
  int Count() const { return static_cast<int>(pictures_.size()); }
  // An empty picture for an index outside the list.
  QPixmap Picture(int index) const {
    return index >= 0 && index < Count() ? pictures_[static_cast<size_t>(index)] : QPixmap();
  }

 private:
  int width_;
  int height_;
  std::vector<QPixmap> pictures_;
};
