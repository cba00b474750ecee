/*
 * Converts a project to a sequence of keyed records and back. Saving picks one image encoding for
 * the whole file and lets WriteAll emit the records in a fixed order. Loading checks the header,
 * walks the records once to add up the memory their images need, seeks back and then applies them
 * to the engine's project. That second pass depends on the order: a name must precede the records
 * of its layer or listed surface, and the transform's image must precede its corner points. Layers
 * and surfaces share their placement code through ids counted from the name record.
 */
#include "engine/project_file.h"

#include <cmath>

#include "classi/loadsave/record_header.h"
#include "classi/loadsave/record_reader.h"
#include "classi/loadsave/record_writer.h"
#include "engine/paper.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "engine/transform.h"
#include "formats/format_codes.h"
#include "platform/os/system_info.h"
#include "platform/os/ui_hooks.h"
#include "surface/surface_data.h"

namespace {

// The spacing of these ids is used in arithmetic. Placement records must follow kLayerName and
// kSurfaceName in the same order, and the RAW, PNG and JPG ids must be consecutive, or records
// would be written and applied under the wrong id.
enum : int32_t {
  kThumb = 1, kDim = 10, kBleed = 20, kDpi = 30, kUnit = 50, kPaper = 60, kPaperRaw = 61, kPaperRatio = 62,
  kPaperOpacity = 63, kHelperColour = 70, kHelperOpacity = 71, kHelperStart = 72, kLayer = 100, kLayerName = 101,
  kLayerDpi = 102, kLayerPosition = 103, kLayerOpacity = 104, kLayerSize = 105, kLayerCenter = 106,
  kLayerAngle = 107, kLayerVisible = 108, kLayerLock = 109, kLayerComposite = 110, kLayerReserved = 111,
  kLayerRaw = 112, kLayerPng = 113, kLayerJpg = 114, kLayerEnd = 115, kSurfaceName = 200, kSurfaceDpi = 201,
  kSurfacePosition = 202, kSurfaceOpacity = 203, kSurfaceSize = 204, kSurfaceCenter = 205, kSurfaceAngle = 206,
  kSurfaceVisible = 207, kSurfaceLock = 208, kSurfaceComposite = 209, kSurfaceRaw = 211, kSurfacePng = 212,
  kSurfaceJpg = 213, kSurfaceEnd = 214, kEraser = 250, kEraserEnd = 251, kHelper = 300, kHelperEnd = 301,
  kTransform = 400, kTransformPoints = 401, kTransformEnd = 405,
};

constexpr int32_t kDefaultDpi = 300;
constexpr int32_t kLastComposite = 28;

// Image record ids come in threes: RAW, PNG, JPG.
int32_t ImageId(int32_t rawId, PayloadKind kind) {
  // For example, kLayerRaw (112) with Jpg gives 114, which is kLayerJpg.
  return rawId + (kind == PayloadKind::Png ? 1 : kind == PayloadKind::Jpg ? 2 : 0);
}

// The kind of the image record `offset` places behind its RAW record.
PayloadKind KindOf(int32_t offset) {
  // The reverse of ImageId. Callers check the id's range first, since an offset other than 0 or 1
  // counts as JPG.
  return offset == 0 ? PayloadKind::Raw : offset == 1 ? PayloadKind::Png : PayloadKind::Jpg;
}

int32_t Dpi(int32_t value) { return value < 1 ? kDefaultDpi : value; }
// The range is tested before narrowing to a byte; otherwise 257 would turn into mode 1 instead of
// falling back to 0.
uint8_t Composite(int32_t value) { return value < 0 || value > kLastComposite ? 0 : static_cast<uint8_t>(value); }

// Layer and surface blocks share their records in one order behind their name record: resolution,
// position, opacity, scales, rotation centre, angle, visible, lock, composite mode.
enum : int32_t { kDpiOffset = 1, kPositionOffset, kOpacityOffset, kSizeOffset, kCenterOffset, kAngleOffset,
                 // The last offset is 9, which gives 101 + 9 = 110 for a layer and 200 + 9 = 209
                 // for a surface, the two composite ids.
                 kVisibleOffset, kLockOffset, kCompositeOffset };

// The records of a block from its name to its composite mode (the lock is not written).
void WritePlacement(CRecordWriter& w, int32_t nameId, const s_TavrixPlacement& p, uint8_t composite) {
  w.WriteText(nameId, p.name);
  w.WriteRecord(nameId + kDpiOffset, " %d ", {p.resolution});
  w.WriteRecord(nameId + kPositionOffset, " %d %d ", {p.positionX, p.positionY});
  w.WriteRecord(nameId + kOpacityOffset, " %d ", {p.opacity});
  // Scales and the angle are stored with eight decimals, so a value such as 1/3 comes back as
  // 0.33333333.
  w.WriteRecord(nameId + kSizeOffset, " %6.8f %6.8f ", {p.sizeX, p.sizeY});
  w.WriteRecord(nameId + kCenterOffset, " %d %d ", {p.rotateCenterX, p.rotateCenterY});
  w.WriteRecord(nameId + kAngleOffset, " %6.8f ", {p.rotateAngle});
  w.WriteRecord(nameId + kVisibleOffset, " %d ", {p.visible});
  w.WriteRecord(nameId + kCompositeOffset, " %d ", {int32_t(composite)});
}

// Applies the record `offset` places behind the block's name record.
void ReadPlacement(CRecordReader& r, int32_t offset, s_TavrixPlacement& p, uint8_t& composite) {
  // Offsets without a case, negative ones included, change nothing, so a caller may pass the
  // difference for an id that is not a placement record.
  switch (offset) {
    case kDpiOffset: p.resolution = Dpi(r.ReadInt()); break;
    case kPositionOffset:
      // The numbers are read in separate statements because each read takes the next number of the
      // record.
      p.positionX = r.ReadInt();
      p.positionY = r.ReadInt();
      break;
    case kOpacityOffset: p.opacity = r.ReadInt(); break;
    case kSizeOffset:
      p.sizeX = r.ReadDouble();
      p.sizeY = r.ReadDouble();
      break;
    case kCenterOffset:
      p.rotateCenterX = r.ReadInt();
      p.rotateCenterY = r.ReadInt();
      break;
    case kAngleOffset: p.rotateAngle = r.ReadDouble(); break;
    case kVisibleOffset: p.visible = r.ReadInt(); break;
    // A lock record is still honoured when a file has one, although WritePlacement does not
    // produce it.
    case kLockOffset: p.lock = r.ReadInt(); break;
    case kCompositeOffset: composite = Composite(r.ReadInt()); break;
    default: break;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Writing

CSaveProject::CSaveProject(const CLoadSaveProject& keys, s_TavrixPhotoOzmProject& project, s_ProjectFileParts parts)
    : keys(keys), owner(project), parts(parts) {}

int32_t CSaveProject::Save(const char* path, int32_t pngFlag, int32_t jpegFlag) {
  // Only the value 1 selects an encoding, and PNG wins when both flags are 1.
  kind = pngFlag == 1 ? PayloadKind::Png : jpegFlag == 1 ? PayloadKind::Jpg : PayloadKind::Raw;
  return SaveFileSafely(
      path,
      [&](CIOManager& out) {
        CRecordWriter w(out, keys);
        return WriteAll(w);
      },
      "CSaveProject::Save");
}

bool CSaveProject::WriteAll(CRecordWriter& w) {
  w.WriteHeader(nullptr);
  // The thumbnail is stored raw whatever encoding was chosen, and the loader skips it as raw.
  if (owner.thumbnail) WriteImagePayload(w, kThumb, *owner.thumbnail, PayloadKind::Raw);
  w.WriteRecord(kDim, " %d %d ", {owner.width, owner.height});
  w.WriteRecord(kBleed, " %d ", {owner.bleed});
  w.WriteRecord(kDpi, " %d ", {owner.resolution});
  w.WriteRecord(kUnit, " %d ", {int32_t(owner.measureUnit)});
  // Without a loaded texture the ratio and opacity are left out too, so loading such a file leaves
  // the paper's own values untouched.
  if (CTavrix_Paper* paper = owner.paper; paper && paper->IsLoaded() && paper->HasTexture()) {
    w.WriteRecord(kPaper, " %d ", {int32_t(1)});
    w.WriteKey(kPaperRaw);
    // The placement comes from the paper's surface record, but the pixels come from its texture.
    WriteSurface(w, paper->GetSurfaceRecord(), paper->GetTexture());
    // WriteSurface does not close its block. Without this key LoadSurface would go on consuming
    // the records that follow.
    w.WriteKey(kSurfaceEnd);
    w.WriteRecord(kPaperRatio, " %6.8f ", {double(paper->GetRatio())});
    w.WriteRecord(kPaperOpacity, " %d ", {paper->GetOpacity()});
  }
  const uint8_t* c = owner.helperColour;  // B, G, R, A
  // Memory holds B, G, R, A but the file holds R, G, B, A: bytes 10, 20, 30, 255 are written as
  // "30 20 10 255".
  w.WriteRecord(kHelperColour, " %d %d %d %d ", {int32_t(c[2]), int32_t(c[1]), int32_t(c[0]), int32_t(c[3])});
  // The helper alpha (the mask tint's strength) is the project's own, not the colour's alpha byte.
  w.WriteRecord(kHelperOpacity, " %d ", {owner.helperAlpha});
  // The default alpha of 128 gives 127 here. The loader stores both numbers as read and does not
  // recompute one from the other.
  w.WriteRecord(kHelperStart, " %d ", {255 - owner.helperAlpha});
  w.WriteKey(kLayer);
  // The project must have an image layer at this point, as the pointer is dereferenced without a
  // test.
  WriteLayer(w, *owner.imageLayer);
  w.WriteKey(kLayerEnd);
  if (parts.erasers) {
    w.WriteKey(kEraser);
    WriteSurfaceList(w, *owner.eraserList);
    w.WriteKey(kEraserEnd);
  }
  if (parts.masks) {
    w.WriteKey(kHelper);
    WriteSurfaceList(w, *owner.maskList);
    w.WriteKey(kHelperEnd);
  }
  if (CTavrix_Transform* transform = owner.transform; transform && transform->HasImage()) {
    w.WriteKey(kTransform);
    WriteSurface(w, transform->GetSurfaceRecord(), transform->GetImage());
    w.WriteKey(kSurfaceEnd);
    // The points come after the surface's end key, because LoadSurface would ignore them as an
    // unrelated id if they stood inside the block.
    WriteTransformPoints(w, *transform);
    w.WriteKey(kTransformEnd);
  }
  // The loader reports success only on reaching this end record, so a file cut short is
  // recognised.
  w.WriteEnd();
  // Failures accumulate in the writer, which is why the steps above are not checked one by one.
  return w.Ok();
}

void CSaveProject::WriteImage(CRecordWriter& w, int32_t rawId, const CSurfaceData& image) {
  // The id and the payload use the same kind, since the loader chooses its decoder from the id
  // alone.
  WriteImagePayload(w, ImageId(rawId, kind), image, kind);
}

void CSaveProject::WriteLayer(CRecordWriter& w, const s_TavrixLayer& layer) {
  WritePlacement(w, kLayerName, layer, layer.composite);
  w.WriteRecord(kLayerReserved, " %d ", {layer.reserved});
  // A layer without pixel data is written with its placement but no image record.
  if (const CSurfaceData* image = layer.imageSurface ? layer.imageSurface->GetData() : nullptr)
    WriteImage(w, kLayerRaw, *image);
}

void CSaveProject::WriteSurface(CRecordWriter& w, const s_TavrixSurface& s, const CSurfaceData* image) {
  WritePlacement(w, kSurfaceName, s, s.composite);
  if (image) WriteImage(w, kSurfaceRaw, *image);
}

void CSaveProject::WriteSurfaceList(CRecordWriter& w, cList<s_TavrixSurface*>& list) {
  // Surfaces follow each other without a separator; the name record that opens the next one marks
  // the boundary for LoadListSurface.
  for (auto* e = list.GetHead(); e; e = e->next)
    if (e->item) WriteSurface(w, *e->item, e->item->image);
  // One end key closes the whole list. It is written for an empty list too, so the loader can
  // leave the block.
  w.WriteKey(kSurfaceEnd);
}

void CSaveProject::WriteTransformPoints(CRecordWriter& w, CTavrix_Transform& transform) {
  const s_TavrixPoint* p = transform.GetPoints();
  w.WriteRecord(kTransformPoints, " %d %d %d %d %d %d %d %d ",
                {p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y});
}

// ---------------------------------------------------------------------------------------------------
// Reading

CLoadProject::CLoadProject(const CLoadSaveProject& keys, CTavrixOzm& engine, s_ProjectFileParts parts)
    : keys(keys), engine(engine), parts(parts) {}

int32_t CLoadProject::Load(const char* path) {
  CIOManagerFile in;
  if (!path || !in.Open(path, "rb")) {
    tvx::os::Ui().MessageBox("CLoadProject::Load", path ? path : "");
    return 0;
  }
  return Load(in);
}

void CLoadProject::ReportUnknown(CRecordReader& r, bool& reported, const char* where, const char* previousCaption) {
  // The flag belongs to the calling loop, so a file full of unknown records brings up one report
  // per loop rather than one per record.
  if (reported) return;
  reported = true;
  const std::string record(r.Record());
  tvx::os::Ui().MessageBox(where, record);
  tvx::os::Ui().MessageBox(r.Previous(), previousCaption ? previousCaption : record);
}

bool CLoadProject::ReadImage(CRecordReader& r, PayloadKind kind, bool keep, int bytesPerPixel,
                             std::unique_ptr<CSurfaceData>& out) {
  // Clearing first lets a caller tell from an empty `out` that no image was produced, even though
  // the call returned true.
  out.reset();
  // The three numbers precede the payload and have to be taken in this order, since the byte count
  // says how far to read or skip.
  const int32_t width = r.ReadInt(), height = r.ReadInt(), n = r.ReadInt();
  if (!keep) return r.SkipPayload(n);
  // Only damage ends the load. An image that merely cannot be decoded leaves the stream usable, so
  // the following records are still read.
  return ReadImagePayload(r, kind, width, height, n, bytesPerPixel, out) != kPayloadDamaged;
}

bool CLoadProject::ApplySurfaceRecord(CRecordReader& r, int32_t id, s_TavrixSurface* s, int bytesPerPixel) {
  // Images are handled before the null test below, because their payload has to be consumed even
  // when no surface wants it. Id 212 gives offset 1, a PNG.
  if (id >= kSurfaceRaw && id <= kSurfaceJpg) {
    const PayloadKind kind = KindOf(id - kSurfaceRaw);
    std::unique_ptr<CSurfaceData> image;
    if (!ReadImage(r, kind, s != nullptr, bytesPerPixel, image)) return false;
    if (s) {
      // A second image record in the same block replaces the first. If it could not be decoded,
      // the surface ends up without an image.
      delete s->image;
      s->image = image.release();
    }
    return true;
  }
  // The remaining records carry no payload, so ignoring them leaves the stream at the right place.
  if (!s) return true;
  if (id == kSurfaceName) s->name = std::string(r.TrimLeadingSpaces());
  else ReadPlacement(r, id - kSurfaceName, *s, s->composite);
  return true;
}

CLoadProject::SurfaceEnd CLoadProject::LoadListSurface(CRecordReader& r, cList<s_TavrixSurface*>* list,
                                                       int bytesPerPixel) {
  bool reported = false;
  std::unique_ptr<s_TavrixSurface> current;  // the surface being read, until it joins the list
  // Finishes the surface read so far. It runs at the next name, at the end key and after a
  // failure, and does nothing when no surface is open.
  auto settle = [&] {
    if (current && list) list->Add(current.release());
    current.reset();  // without a list the block is dropped
  };
  bool any = false;
  while (r.ReadRecord() > 0) {
    const int32_t id = r.MatchKey();
    if (id == kSurfaceEnd) {
      settle();
      return SurfaceEnd::End;
    }
    // A name closes the surface before it and opens a new one, then falls through to
    // ApplySurfaceRecord, which stores the name itself.
    if (id == kSurfaceName) {
      settle();
      current = std::make_unique<s_TavrixSurface>();
      any = true;
    } else if (id < 0) {
      ReportUnknown(r, reported, "CLoadProject::LoadListSurface", "Before Command ");
      continue;
    }
    // Until the first name there is no surface to fill, so null is passed and image payloads are
    // skipped.
    if (!ApplySurfaceRecord(r, id, any ? current.get() : nullptr, bytesPerPixel)) break;
  }
  settle();  // what was read stays, as the rest of a part-read project does
  return SurfaceEnd::Failed;
}

// Unlike the list reader, this fills a surface the caller already made, so records count even
// without a name. On failure the surface keeps what was applied so far.
CLoadProject::SurfaceEnd CLoadProject::LoadSurface(CRecordReader& r, s_TavrixSurface& surface) {
  bool reported = false;
  while (r.ReadRecord() > 0) {
    const int32_t id = r.MatchKey();
    if (id == kSurfaceEnd) return SurfaceEnd::End;
    if (id < 0) {
      ReportUnknown(r, reported, "CLoadProject::LoadSurface", "Before Command ");
      continue;
    }
    if (!ApplySurfaceRecord(r, id, &surface, 4)) break;
  }
  return SurfaceEnd::Failed;
}

// A dry run of Load: its state flags must mirror which payloads the real pass decodes and which it
// skips, or the total would not match the memory used. A change to the block handling in Load
// needs the same change here.
int32_t CLoadProject::MeasurePayloads(CIOManager& in) {
  const uint64_t machine = tvx::os::PhysicalMemoryBytes();
  // When the system reports 0 bytes of memory, the size is taken as unknown and the budget becomes
  // the largest possible number.
  const uint64_t budget = machine > 0 ? machine : UINT64_MAX;
  uint64_t total = 0;
  bool haveDim = false;
  int64_t dimWidth = 0, dimHeight = 0;
  // The reader's own states: a surface block or list up to its "[SURFACE END]", whether a layer or
  // a surface of the block was named (before that, payloads are skipped unread).
  bool inBlock = false, layerNamed = false, surfaceNamed = false;
  CRecordReader r(in, &keys);
  while (r.ReadRecord() > 0) {
    const int32_t id = r.MatchKey();
    bool counted = false, tied = false;
    PayloadKind kind = PayloadKind::Raw;
    // Inside a block, only the end key, names and images matter; other records are passed over.
    if (inBlock) {
      if (id == kSurfaceEnd) inBlock = false;
      if (id == kSurfaceName) surfaceNamed = true;
      if (id < kSurfaceRaw || id > kSurfaceJpg) continue;
      kind = KindOf(id - kSurfaceRaw);
      // Images before the first name of a list are skipped by LoadListSurface and therefore cost
      // nothing.
      counted = surfaceNamed;
    } else {
      if (id == CLoadSaveProject::kKeyEnd) break;
      if (id == kDim) {
        dimWidth = r.ReadInt();
        dimHeight = r.ReadInt();
        haveDim = true;
        continue;
      }
      if (id == kLayerName) layerNamed = true;
      // Load hands the layer over at this key, so an image after it is skipped until another layer
      // is named.
      if (id == kLayerEnd) layerNamed = false;
      if (id == kPaperRaw || id == kEraser || id == kHelper || id == kTransform) {
        inBlock = true;
        // Lists start unnamed, while the paper and transform blocks are read by LoadSurface, which
        // accepts an image straight away.
        surfaceNamed = id == kPaperRaw || id == kTransform;  // an overlay's one surface needs no name
        continue;
      }
      if (id != kThumb && (id < kLayerRaw || id > kLayerJpg)) continue;
      if (id != kThumb) kind = KindOf(id - kLayerRaw);
      // The thumbnail gets past the filter above so that its payload is stepped over, but it is
      // not counted because Load never decodes it.
      counted = id != kThumb && layerNamed;
      tied = counted && haveDim;  // the image layer has the project's size
    }
    const int32_t width = r.ReadInt(), height = r.ReadInt(), n = r.ReadInt();
    int64_t w = width, h = height;
    uint64_t bytes = 0;
    // A raw payload counts with its stored byte count, so skipping it is enough. An uncounted PNG
    // or JPG is skipped in the same way.
    if (!counted || kind == PayloadKind::Raw) {
      if (!r.SkipPayload(n)) break;  // the reading stops here too
      bytes = counted ? static_cast<uint64_t>(n) : 0;
    } else {
      // The header gives the size; nothing is decoded.
      std::unique_ptr<CSurfaceData> none;
      // The callback receives the size from the image header and returns false to stop before
      // decoding. The expected outcome is therefore kPayloadRefused, with `w` and `h` now holding
      // the real size.
      const int read = ReadImagePayload(r, kind, width, height, n, 4, none, [&](int64_t iw, int64_t ih) {
        w = iw;
        h = ih;
        return false;
      });
      if (read == kPayloadDamaged) break;
      if (read != kPayloadRefused) continue;  // does not decode: nothing is allocated for it
      // A 1000 x 500 PNG counts as 2,000,000 bytes, however small its payload is. Mask images are
      // also counted at 4 bytes a pixel, although they are loaded with 1.
      bytes = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4;
    }
    // Returning here refuses the file before the project has been changed.
    if (tied && (w != dimWidth || h != dimHeight)) return 0;
    total += bytes;
    // The sum is tested after each image, so the pass stops at the one that exceeds the budget.
    if (total > budget) return FMT_ERR_NOMEM;
  }
  // Damage or a missing end record also arrives here with 1; the second pass meets the same spot
  // and reports the failure.
  return 1;
}

int32_t CLoadProject::Load(CIOManager& in) {
  if (!s_RecordFileHeader().ReadAndCompare(in, s_RecordFileHeader::kCompareProject)) return 0;
  // The whole file is measured before anything is decoded: what its images need must fit in the
  // machine's memory together, as a small file can declare images of any size.
  const int64_t start = in.Tell();
  const int32_t measured = MeasurePayloads(in);
  if (measured != 1) return measured;
  // Measuring consumed the stream. The position was taken after the header, so reading resumes at
  // the first record.
  if (!in.Seek(start, 0)) return 0;
  // Records are applied directly to the engine's project, so a failure further on does not undo
  // the earlier ones.
  s_TavrixPhotoOzmProject& project = engine.GetProject();
  CRecordReader r(in, &keys);
  std::unique_ptr<s_TavrixLayer> current;  // the layer being read, until "[LAYER END]" keeps it
  bool reported = false;
  while (true) {
    // The stream ended before the end record, which counts as failure even if the records so far
    // were applied.
    if (r.ReadRecord() == 0) return 0;
    const int32_t id = r.MatchKey();
    switch (id) {
      case kThumb: {
        std::unique_ptr<CSurfaceData> none;
        if (!ReadImage(r, PayloadKind::Raw, false, 4, none)) return 0;
        break;
      }
      case kDim:
        project.width = r.ReadInt();
        project.height = r.ReadInt();
        break;
      case kBleed: project.bleed = r.ReadInt(); break;
      case kDpi: project.resolution = Dpi(r.ReadInt()); break;
      case kUnit: {
        const int32_t unit = r.ReadInt();
        // A unit outside 0 to 3 becomes pixel; a stored 7, for instance, loads as 3.
        project.measureUnit = unit < kUnitInch || unit > kUnitPixel ? uint8_t(kUnitPixel) : static_cast<uint8_t>(unit);
        break;
      }
      case kPaperRaw: {
        s_TavrixSurface record;
        if (LoadSurface(r, record) != SurfaceEnd::End) return 0;
        if (project.paper && record.image) {
          project.paper->SetTexture(record.image);
          // The paper now holds the image. Clearing the field keeps the local record's destructor
          // from deleting it.
          record.image = nullptr;
          project.paper->SetLoaded(1);
        }
        break;
      }
      case kPaperRatio: {
        const float ratio = static_cast<float>(r.ReadDouble());
        // The test follows the narrowing to float, so a ratio too large for a float is caught as
        // well. Zero, negative and non-finite ratios become 1.
        if (project.paper) project.paper->SetRatio(std::isfinite(ratio) && ratio > 0 ? ratio : 1.0f);
        break;
      }
      case kPaperOpacity: {
        const int32_t opacity = r.ReadInt();
        // Opacity is limited to 0 to 100, so a stored 150 loads as 100.
        if (project.paper) project.paper->SetOpacity(opacity < 0 ? 0 : opacity > 100 ? 100 : opacity);
        break;
      }
      case kHelperColour: {
        uint8_t* c = project.helperColour;  // B, G, R, A
        c[2] = static_cast<uint8_t>(r.ReadInt());
        c[1] = static_cast<uint8_t>(r.ReadInt());
        c[0] = static_cast<uint8_t>(r.ReadInt());
        c[3] = static_cast<uint8_t>(r.ReadInt());
        break;
      }
      case kHelperOpacity: project.helperAlpha = r.ReadInt(); break;
      case kHelperStart: project.helperAlphaComplement = r.ReadInt(); break;
      case kLayerName:
        // Assigning a new layer frees one that was begun but never reached its end key.
        current = std::make_unique<s_TavrixLayer>(4);
        current->name = std::string(r.TrimLeadingSpaces());
        break;
      case kLayerRaw:
      case kLayerPng:
      case kLayerJpg: {
        const PayloadKind kind = KindOf(id - kLayerRaw);
        std::unique_ptr<CSurfaceData> image;
        if (!ReadImage(r, kind, current != nullptr, 4, image)) return 0;
        if (current && image) {
          // `image` still owns the pixels and frees them when this case ends, so LoadData must not
          // keep the pointer it is given.
          CSurfaceData* data = image.get();
          current->imageSurface->LoadData(&data);
        }
        break;
      }
      case kLayerEnd:
        if (current) {
          // The old layer is replaced only once the new one is complete, so a file that breaks off
          // inside the layer block leaves the previous layer in place.
          delete project.imageLayer;
          // Releasing empties `current`, so later layer records are ignored until another name
          // opens a layer.
          project.imageLayer = current.release();
        }
        break;
      case kEraser:
        // With a null list the block is still read up to its end key, which leaves the stream at
        // the next record.
        if (LoadListSurface(r, parts.erasers ? project.eraserList : nullptr, 4) != SurfaceEnd::End) return 0;
        break;
      case kHelper:
        // Masks are loaded with 1 byte per pixel, where the eraser layers above use 4.
        if (LoadListSurface(r, parts.masks ? project.maskList : nullptr, 1) != SurfaceEnd::End) return 0;
        break;
      case kTransform: {
        s_TavrixSurface record;
        if (LoadSurface(r, record) != SurfaceEnd::End) return 0;
        // Without a transform object or a decoded image the block is dropped, and the record's
        // destructor frees what it holds.
        if (project.transform && record.image) project.transform->SetFromSurfaceRecord(record);
        break;
      }
      case kTransformPoints: {
        s_TavrixPoint p[4];
        for (auto& point : p) {
          point.x = r.ReadInt();
          point.y = r.ReadInt();
        }
        // Points apply only to a transform that already has its image, so this record is without
        // effect if the surface block did not deliver one.
        if (project.transform && project.transform->HasImage()) project.transform->SetPoints(p);
        break;
      }
      case CLoadSaveProject::kKeyEnd: return 1;
      // An unknown key is reported once and the load goes on with the next record.
      case -1: ReportUnknown(r, reported, "CLoadProject::Load", nullptr); break;
      case kLayerReserved:
        if (current) current->reserved = r.ReadInt();
        break;
      default:
        // Ids 102 to 110 are the layer's placement records; 104 - 101 = 3, for example, selects
        // the opacity. Other known keys, such as kPaper and kTransformEnd, need no action and end
        // up here too.
        if (current && id >= kLayerDpi && id <= kLayerComposite)
          ReadPlacement(r, id - kLayerName, *current, current->composite);
        break;
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// The facade's project entries

int32_t CTavrixPhotoOzmLoadSaveProject::SaveProject(const char* path, int32_t pngFlag, int32_t jpegFlag,
                                                    const s_ProjectFileParts& parts) {
  // Without an owning engine there is no project to write, and the file is not touched.
  if (!Owner()) return 0;
  return CSaveProject(*this, Owner()->GetProject(), parts).Save(path, pngFlag, jpegFlag);
}

int32_t CTavrixPhotoOzmLoadSaveProject::LoadProject(const char* path, const s_ProjectFileParts& parts) {
  if (!Owner()) return 0;
  // The loader is a temporary that lasts until Load returns, so the references it holds to this
  // object and the engine stay valid throughout.
  return CLoadProject(*this, *Owner(), parts).Load(path);
}
