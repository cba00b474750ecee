/*
 * Reads window pictures from below the program folder, picks the bitmap or JPEG reader by the
 * name's ending, and turns the decoded surface into a 32-bit QImage; a failed load ends as a null
 * image, which the required variant turns into an exception.
 */
#include "app/interface_pictures.h"

#include <cstring>
#include <stdexcept>

#include "formats/bmp.h"
#include "formats/format_codes.h"
#include "formats/jpg.h"
#include "platform/os/program_folder.h"
#include "surface/surface_data.h"

namespace {

bool EndsWith(const std::string& text, const char* tail) {
  const size_t n = std::strlen(tail);
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// A grey picture becomes grey BGRA; colour pictures are already B, G, R, A.
QImage ToQImage(const CSurfaceData& surface) {
  const int width = surface.GetWidth(), height = surface.GetHeight();
  const int depth = surface.GetBytesPerPixel();
  if (width <= 0 || height <= 0 || (depth != 1 && depth != 4)) return {};
  QImage image(width, height, QImage::Format_ARGB32);
  if (image.isNull()) return {};
  // The early returns all come before this call, so each MapPixels is paired with its UnmapPixels.
  surface.MapPixels();
  for (int y = 0; y < height; ++y) {
    const uint8_t* source = surface.GetRowPtr(y);
    auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // The fourth source byte is ignored and alpha is set to 255, so colour pictures come out
      // opaque.
      target[x] = depth == 4 ? qRgba(source[4 * x + 2], source[4 * x + 1], source[4 * x], 255)
                             : qRgb(source[x], source[x], source[x]);
    }
  }
  surface.UnmapPixels();
  return image;
}

}  // namespace

QImage LoadRequiredInterfacePicture(const std::string& relativePath) {
  QImage image = LoadInterfacePicture(relativePath);
  if (image.isNull()) {
    throw std::runtime_error("Cannot open file \"" + tvx::os::ProgramFolder() + relativePath + "\".");
  }
  return image;
}

QImage LoadInterfacePicture(const std::string& relativePath) {
  const std::string path = tvx::os::ProgramFolder() + relativePath;
  CSurfaceData* surface = nullptr;
  int result = 0;
  // Endings are matched with case. A name with another ending reaches no reader, so surface stays
  // null and the result is a null image.
  if (EndsWith(relativePath, ".b_") || EndsWith(relativePath, ".bmp")) {
    result = CFormat_BMP().Load(surface, path.c_str());
  } else if (EndsWith(relativePath, ".j_") || EndsWith(relativePath, ".jpg")) {
    result = CFormat_JPG().Load(surface, path.c_str());
  }
  QImage image;
  if (result == FMT_OK && surface) image = ToQImage(*surface);
  // The surface is freed here whatever the reader returned; deleting null does nothing.
  delete surface;
  return image;
}
