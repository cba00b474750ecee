/*
 * Builds, reshapes and frees the records of a photo album and fills their containers with
 * pictures. A picture file passes through the replaceable reader, is copied into a preview and a
 * work surface, and is reduced to a mask first where the container holds one byte. Loading doesn't
 * touch the object's thumbnail, which follows a new preview only when UpdateThumbnail is called.
 * Coordinate sums are formed in 64 bits and saturated to int32 when stored.
 */
#include "engine/album_project.h"

#include <sys/stat.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <atomic>
#include <memory>
#include <mutex>

#include "filters/filtri.h"
#include "formats/file_format.h"
#include "platform/os/clock.h"
#include "platform/os/random.h"
#include "surface/surface_data.h"

namespace {

constexpr int kThumbnailSide = 48;
constexpr int kThumbnailBlankHeight = 36;
constexpr int kContainerPreviewBox = 256;
constexpr uint8_t kBilinear = 4;

}  // namespace

s_AlbumFileTime FileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
  constexpr int64_t kEpochDifference = 11644473600;  // seconds from 1601-01-01 to 1970-01-01
  // A tick is 100 ns, so a second counts ten million and nanoseconds are divided by 100. For 0
  // seconds the result is 116444736000000000, split into high 0x019DB1DE and low 0xD53E8000.
  const uint64_t ticks = static_cast<uint64_t>((seconds + kEpochDifference) * 10000000 + nanoseconds / 100);
  return {static_cast<uint32_t>(ticks & 0xFFFFFFFFu), static_cast<uint32_t>(ticks >> 32)};
}

// ---- container ----

s_TavrixPhotoAlbumContainer::s_TavrixPhotoAlbumContainer(int8_t containerType, int8_t containerDepth)
    : type(containerType), pointList(new cList<s_Point*>()), depth(containerDepth) {
  // The list holds addresses inside this very object, so a memberwise copy would point back into
  // the source container.
  for (s_Point& p : points) pointList->Add(&p);
}

s_TavrixPhotoAlbumContainer::~s_TavrixPhotoAlbumContainer() {
  FreePicture();
  pointList->Clear();
  delete pointList;
}

// Each pointer is nulled after its delete, so the resets and the destructor can run this on an
// already empty container.
void s_TavrixPhotoAlbumContainer::FreePicture() {
  delete previewSurface;
  previewSurface = nullptr;
  delete workSurface;
  workSurface = nullptr;
  delete filtri;
  filtri = nullptr;
}

void s_TavrixPhotoAlbumContainer::SetDimension(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  dimension[0] = left;
  dimension[1] = top;
  dimension[2] = right;
  dimension[3] = bottom;
  // Subtracting in 64 bits lets a rectangle from -2000000000 to 2000000000 saturate to a width of
  // 2147483647 instead of overflowing.
  width = SaturateInt32(int64_t(right) - left);
  height = SaturateInt32(int64_t(bottom) - top);
}

void s_TavrixPhotoAlbumContainer::ResetToRect(int32_t left, int32_t top, int32_t w, int32_t h) {
  const int64_t cx = int64_t(left) + HalfOf(w);
  const int64_t cy = int64_t(top) + HalfOf(h);
  center = {SaturateInt32(cx), SaturateInt32(cy)};
  SetDimension(left, top, SaturateInt32(int64_t(left) + w), SaturateInt32(int64_t(top) + h));
  angle = 0.0;
  scaleX = scaleY = 1.0;
  // Halves of the normalised size, so a negative w still gives ordered corners. An odd side loses
  // a pixel in the points: left 10 and w 5 give dimension 10 to 15, centre 12 and points at x 10
  // and 14.
  const int64_t hw = HalfOf(width), hh = HalfOf(height);
  const int64_t xs[4] = {cx - hw, cx + hw, cx + hw, cx - hw};
  const int64_t ys[4] = {cy - hh, cy - hh, cy + hh, cy + hh};
  static constexpr s_AlbumUV kUvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    points[i] = {SaturateInt32(xs[i]), SaturateInt32(ys[i])};
    uvs[i] = kUvs[i];
  }
}

void s_TavrixPhotoAlbumContainer::MoveCentre(int32_t x, int32_t y) {
  // The shift is measured before the centre is overwritten; taken afterwards it would be 0 and the
  // points would stay behind.
  const int64_t dx = int64_t(x) - center.x, dy = int64_t(y) - center.y;
  center = {x, y};
  for (s_Point& p : points) p = {SaturateInt32(p.x + dx), SaturateInt32(p.y + dy)};
}

// The rectangle is rebuilt about center, the points about their own mean. With centre 12, width 5
// and points at x 10 and 14, a factor of 1.5 gives width 7, a rectangle from 9 to 16 and points at
// 9 and 15.
void s_TavrixPhotoAlbumContainer::Scale(double factor) {
  const int32_t w = TruncToInt32(width * factor);
  const int32_t h = TruncToInt32(height * factor);
  int64_t sx = 0, sy = 0;
  for (const s_Point& p : points) {
    sx += p.x;
    sy += p.y;
  }
  const int64_t mx = sx / 4, my = sy / 4;
  const int64_t left = center.x - HalfOf(w), top = center.y - HalfOf(h);
  SetDimension(SaturateInt32(left), SaturateInt32(top), SaturateInt32(left + w), SaturateInt32(top + h));
  for (s_Point& p : points) {
    const int64_t x = mx + TruncToInt32(double(p.x - mx) * factor);
    const int64_t y = my + TruncToInt32(double(p.y - my) * factor);
    p = {SaturateInt32(x), SaturateInt32(y)};
  }
  // scaleX and scaleY stay: the points already carry the factor, so the shown size
  // (width x scaleX by height x scaleY) keeps agreeing with them.
}

// ---- object ----

s_TavrixPhotoAlbumObject::s_TavrixPhotoAlbumObject(const std::string& objectName)
    : name(objectName), id(MakeObjectId()) {
  frame = new s_TavrixPhotoAlbumContainer(1, 4);
  mask = new s_TavrixPhotoAlbumContainer(2, 1);
  image = new s_TavrixPhotoAlbumContainer(3, 4);
  extra = new s_TavrixPhotoAlbumContainer(4, 1);
  // id and parentId start out equal, both the object's id plus a four-letter suffix; extra is
  // given neither.
  frame->id = frame->parentId = id + "FRAM";
  mask->id = mask->parentId = id + "MASK";
  image->id = image->parentId = id + "IMAG";
  thumbnail = new CSurfaceData(kThumbnailSide, kThumbnailSide, 4);
  UpdateThumbnail();
}

s_TavrixPhotoAlbumObject::~s_TavrixPhotoAlbumObject() {
  delete extra;
  delete frame;
  delete mask;
  delete image;
  delete thumbnail;
}

s_TavrixPhotoAlbumContainer* s_TavrixPhotoAlbumObject::Container(int containerType) const {
  switch (containerType) {
    case 1: return frame;
    case 2: return mask;
    case 3: return image;
    case 4: return extra;
    default: return nullptr;
  }
}

// The old thumbnail is freed first, so a pointer to it taken earlier is invalid after this call.
void s_TavrixPhotoAlbumObject::UpdateThumbnail() {
  delete thumbnail;
  thumbnail = nullptr;
  const CSurfaceData* source = image ? image->previewSurface : nullptr;
  if (!source || source->GetWidth() < 1 || source->GetHeight() < 1) {
    thumbnail = new CSurfaceData(kThumbnailSide, kThumbnailBlankHeight, 4);
    return;
  }
  const int64_t W = source->GetWidth(), H = source->GetHeight();
  // A very long picture still gets a side of one pixel.
  int bw = kThumbnailSide, bh = kThumbnailSide;
  // 256 x 128 gives 48 x 24; 1000 x 10 would give a height of 0 and is raised to 1. Pictures
  // smaller than 48 are enlarged.
  if (W > H)
    bh = static_cast<int>(std::max<int64_t>(1, H * kThumbnailSide / W));
  else
    bw = static_cast<int>(std::max<int64_t>(1, W * kThumbnailSide / H));
  thumbnail = new CSurfaceData(bw, bh, 4);
  // 16.16 steps; a side of one pixel reads column or row 0.
  const int64_t stepX = bw > 1 ? (W << 16) / (bw - 1) : 0;
  const int64_t stepY = bh > 1 ? (H << 16) / (bh - 1) : 0;
  const int bpp = source->GetBytesPerPixel();
  for (int r = 0; r < bh; ++r) {
    // The step divides by the side minus one, so the last index can land on the source size
    // itself: with H 47 and bh 48 the step is exactly one row, and row 47 is cut back to 46.
    const int64_t sy = std::min<int64_t>((r * stepY) >> 16, H - 1);
    uint8_t* out = thumbnail->GetRowPtr(r);
    for (int c = 0; c < bw; ++c) {
      const int64_t sx = std::min<int64_t>((c * stepX) >> 16, W - 1);
      const uint8_t* in = bpp == 4 ? source->GetPixelPtr(static_cast<int>(sx), static_cast<int>(sy))
                                    : source->GetPixelPtr8(static_cast<int>(sx), static_cast<int>(sy));
      if (bpp == 4) {
        for (int k = 0; k < 4; ++k) out[c * 4 + k] = in[k];
      } else {
        for (int k = 0; k < 4; ++k) out[c * 4 + k] = in[0];
      }
    }
  }
}

// ---- page and project ----

s_TavrixPhotoAlbumPage::s_TavrixPhotoAlbumPage() : objects(new cList<s_TavrixPhotoAlbumObject*>()) {}

// The background must not be listed in objects as well, or it would be deleted twice.
s_TavrixPhotoAlbumPage::~s_TavrixPhotoAlbumPage() {
  delete previewSurface;
  delete previewBitmap;
  delete background;
  for (auto* e = objects->GetHead(); e; e = e->next) delete e->item;
  objects->Clear();
  delete objects;
}

s_TavrixPhotoAlbumProject::s_TavrixPhotoAlbumProject() : pages(new cList<s_TavrixPhotoAlbumPage*>()) {}

s_TavrixPhotoAlbumProject::~s_TavrixPhotoAlbumProject() {
  for (auto* e = pages->GetHead(); e; e = e->next) delete e->item;
  pages->Clear();
  delete pages;
}

// ---- ids and pictures ----

std::string MakeObjectId() {
  static std::mutex lock;
  static tvx::os::RandomStream stream(static_cast<uint32_t>(tvx::os::NowSeconds()));
  static std::string last;
  // Guards stream and last, which all callers share.
  std::lock_guard<std::mutex> guard(lock);
  const long long t = tvx::os::NowSeconds();
  std::string id;
  do {
    char text[64];
    // Groups are padded with spaces, not zeros: 255 prints as two spaces and ff. The modulus keeps
    // the first three groups within four digits.
    std::snprintf(text, sizeof text, "%4x%4x%4x%4x", static_cast<unsigned>(stream.Next() % 65535),
                  static_cast<unsigned>(t % 65535), static_cast<unsigned>(stream.Next() % 65535),
                  static_cast<unsigned>(t / 65535));
    id = text;
  } while (id == last);
  last = id;
  return id;
}

void ReduceToMask(CSurfaceData& picture, const char* name) {
  if (picture.GetBytesPerPixel() != 4) return;
  // The format dispatcher picks a reader by the name too.
  if (CFileFormat::FormatFromName(name) == FORMAT_PNG)
    picture.ConvertDepthFromAlpha(1);
  else
    picture.ConvertDepth(1);
}

namespace {

int ReadFitted(CSurfaceData*& out, const char* path) {
  return CFileFormat().LoadImageFitted(out, path, kContainerPreviewBox, kContainerPreviewBox, kBilinear);
}

// Never null: the setter turns null into ReadFitted, so ReadContainerPicture calls it unchecked.
std::atomic<ContainerPictureReader> g_pictureReader{&ReadFitted};

}  // namespace

ContainerPictureReader SetContainerPictureReader(ContainerPictureReader reader) {
  return g_pictureReader.exchange(reader ? reader : &ReadFitted);
}

int ReadContainerPicture(CSurfaceData*& out, const char* path) { return g_pictureReader.load()(out, path); }

// Leaves timeFile alone, which LoadContainerImage falls back on when stat fails.
void ResetContainerPicture(s_TavrixPhotoAlbumContainer* container) {
  container->FreePicture();
  container->filter = 0;
  container->invert = 0;
  container->linked = 0;
  container->link.clear();
  container->linkNew = 1;
}

int PlaceContainerImage(s_TavrixPhotoAlbumContainer* container, const char* path, const CSurfaceData& fitted,
                        const s_AlbumFileTime& time) {
  // This clears link and frees both surfaces, so path must not point into the container's own link
  // and fitted must not be one of its surfaces.
  ResetContainerPicture(container);
  // The container takes the surfaces only after both copies are complete; if the second fails, the
  // first is freed here.
  std::unique_ptr<CSurfaceData> preview, work;
  try {
    preview = std::make_unique<CSurfaceData>(fitted.GetWidth(), fitted.GetHeight(), fitted.GetBytesPerPixel());
    preview->CopyPixels(fitted);
    if (container->depth == 1) ReduceToMask(*preview, path);
    work = std::make_unique<CSurfaceData>(preview->GetWidth(), preview->GetHeight(), preview->GetBytesPerPixel());
    work->CopyPixels(*preview);
  } catch (int) {
    return kSurfaceNoMemory;
  }
  container->previewSurface = preview.release();
  container->workSurface = work.release();
  container->link = path;
  container->linked = 1;
  container->timeFile = time;
  return kSurfaceOk;
}

int LoadContainerImage(s_TavrixPhotoAlbumContainer* container, const char* path) {
  ResetContainerPicture(container);
  CSurfaceData* loaded = nullptr;
  const int result = ReadContainerPicture(loaded, path);
  // Frees what the reader produced on every return, also when it reports a failure but still set a
  // surface.
  std::unique_ptr<CSurfaceData> owned(loaded);
  // Success without a surface is returned as 0, so the caller doesn't take an empty container for
  // a loaded one.
  if (result != kSurfaceOk || !loaded) return result == kSurfaceOk ? 0 : result;
  // The file's time when it can be read; otherwise the container keeps the time it had.
  s_AlbumFileTime time = container->timeFile;
  struct stat info;
  if (stat(path, &info) == 0) time = FileTimeFromUnix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
  return PlaceContainerImage(container, path, *loaded, time);
}
