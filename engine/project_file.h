// The photo-effects project file: CSaveProject writes the open project as records, CLoadProject reads
// them back into the engine's closed project. Each lives for one call of the load/save facade.
//
// Masks and eraser layers belong to their managers: a file written without a manager holds no block
// for it, and a block read while the manager is absent is read and dropped.
#pragma once

#include <cstdint>
#include <memory>

#include "classi/loadsave/record_image.h"
#include "classi/loadsave/record_keys.h"
#include "engine/project.h"

class CTavrixOzm;

// Which manager-owned blocks a save writes or a load keeps.
struct s_ProjectFileParts {
  bool erasers = false;
  bool masks = false;
};

class CSaveProject {
 public:
  CSaveProject(const CLoadSaveProject& keys, s_TavrixPhotoOzmProject& project, s_ProjectFileParts parts = {});

  // 1; 0 when the file cannot be created (a box names the path); 0x10004 when a write, the close,
  // the rename or an image encoding fails. A failed save keeps the old file.
  int32_t Save(const char* path, int32_t pngFlag, int32_t jpegFlag);

  // The writer steps; each writes its records to `w` (a failure stays in the writer).
  void WriteImage(CRecordWriter& w, int32_t rawId, const CSurfaceData& image);
  void WriteLayer(CRecordWriter& w, const s_TavrixLayer& layer);
  // The surface block without its "[SURFACE END]"; the image may be given apart from the record.
  void WriteSurface(CRecordWriter& w, const s_TavrixSurface& surface, const CSurfaceData* image);
  void WriteSurfaceList(CRecordWriter& w, cList<s_TavrixSurface*>& list);
  void WriteTransformPoints(CRecordWriter& w, CTavrix_Transform& transform);

 private:
  bool WriteAll(CRecordWriter& w);

  const CLoadSaveProject& keys;
  s_TavrixPhotoOzmProject& owner;
  s_ProjectFileParts parts;
  PayloadKind kind = PayloadKind::Raw;
};

class CLoadProject {
 public:
  CLoadProject(const CLoadSaveProject& keys, CTavrixOzm& engine, s_ProjectFileParts parts = {});

  // 1 when the file was read to its end record; 0 when it cannot be opened (a box names the path),
  // has another header, ends early, holds an image whose numbers cannot describe its bytes or an
  // image layer of another size than the project's; FMT_ERR_NOMEM (nothing read) when its images
  // together need more bytes than the machine's memory. Whatever was read before a failure stays in
  // the project.
  int32_t Load(const char* path);
  // The same from an open stream placed at the header.
  int32_t Load(CIOManager& in);

 private:
  // Reads the records once, keeping nothing and decoding nothing, and adds up the bytes that the image
  // payloads the reader would decode need (of a PNG or JPEG, its header's size at 4 bytes a pixel).
  // 1 when they fit in the machine's memory; FMT_ERR_NOMEM when they do not; 0 when an image layer's
  // size differs from the project's "[PROJECT DIM]" read before it.
  int32_t MeasurePayloads(CIOManager& in);
  // Result of reading a surface's records: the end record was read, the stream ended or was damaged.
  enum class SurfaceEnd { End, Failed };
  // Reads surface blocks up to "[SURFACE END]" into `list`, images of `bytesPerPixel` bytes.
  SurfaceEnd LoadListSurface(CRecordReader& r, cList<s_TavrixSurface*>* list, int bytesPerPixel);
  // Reads one surface block up to "[SURFACE END]" into `surface` (4-byte images).
  SurfaceEnd LoadSurface(CRecordReader& r, s_TavrixSurface& surface);
  // Applies a surface record to `surface` (null: nothing is applied and payloads are skipped).
  // False when the stream is damaged.
  bool ApplySurfaceRecord(CRecordReader& r, int32_t id, s_TavrixSurface* surface, int bytesPerPixel);
  // Reads or skips the payload of an image record whose key was matched. `out` is left empty when
  // skipping or when the image does not decode. False when the stream is damaged.
  static bool ReadImage(CRecordReader& r, PayloadKind kind, bool keep, int bytesPerPixel,
                        std::unique_ptr<CSurfaceData>& out);
  void ReportUnknown(CRecordReader& r, bool& reported, const char* where, const char* previousCaption);

  const CLoadSaveProject& keys;
  CTavrixOzm& engine;
  s_ProjectFileParts parts;
};
