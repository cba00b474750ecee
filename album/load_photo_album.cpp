/*
 * Reads a saved photo album, or one page template stored inside a library file, from keyed records
 * into the project's pages, objects and containers. The loaders nest as the records do: album,
 * pages, page, objects, containers. They share one record reader, and each consumes records until
 * its own end key, so the level above resumes right after it; running out of records first is a
 * failure passed upwards. A container's values are gathered first, and its picture is read and its
 * filter run at its end record. Decoded linked files pass through a small cache, and a picture
 * that can't be found or placed sets missingLinks without stopping the load.
 */
#include "album/load_photo_album.h"

#include <sys/stat.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "album/album_keys.h"
#include "album/album_library.h"
#include "album/photo_album.h"
#include "classi/loadsave/record_header.h"
#include "classi/loadsave/record_keys.h"
#include "classi/loadsave/record_reader.h"
#include "filters/filtri.h"
#include "formats/io_manager.h"
#include "platform/os/ui_hooks.h"
#include "surface/surface_data.h"

using namespace tvx::album;

namespace {

constexpr int32_t kDefaultDpi = 300;

// The first unrecognised record of a loop's call: its name and the record, then what the record
// before it left.
void Report(CRecordReader& r, bool& reported, const char* where) {
  // The flag belongs to the calling loop, so one call of a loader shows its pair of boxes once,
  // however many unknown records it meets.
  if (reported) return;
  reported = true;
  const std::string record(r.Record());
  tvx::os::Ui().MessageBox(where, record);
  tvx::os::Ui().MessageBox(r.Previous(), record);
}

// A text value: the rest without the one blank that follows the key.
std::string TextValue(CRecordReader& r) {
  // Only one blank goes, so further leading blanks belong to the value: two blanks and "Ann" give
  // " Ann".
  std::string_view rest = r.Rest();
  if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  return std::string(rest);
}

// R, G, B, A as written, into the colour's bytes; each value keeps its low byte.
void ReadColour(CRecordReader& r, s_FilterColor& c) {
  // The calls must stay in this order, since each takes the next number of the record. The cast
  // wraps instead of clamping: 256 becomes 0 and -1 becomes 255.
  c.R = static_cast<uint8_t>(r.ReadInt());
  c.G = static_cast<uint8_t>(r.ReadInt());
  c.B = static_cast<uint8_t>(r.ReadInt());
  c.A = static_cast<uint8_t>(r.ReadInt());
}

// A real that fits the float it goes into; anything else leaves the field alone.
void ReadFloat(CRecordReader& r, float& field) {
  const double v = r.ReadDouble();
  // The range is tested before the cast because converting a double outside float's range is
  // undefined; 1e39, for example, is finite but above FLT_MAX.
  if (std::isfinite(v) && std::fabs(v) <= FLT_MAX) field = static_cast<float>(v);
}

void ReadReal(CRecordReader& r, double& field) {
  const double v = r.ReadDouble();
  if (std::isfinite(v)) field = v;
}

// The two halves of a file time: each number as written (digits and minus signs, up to the next other
// character), kept to its low 32 bits.
void ReadFileTime(CRecordReader& r, s_AlbumFileTime& t) {
  const std::string_view rest = r.Rest();
  // Both halves start at 0, so a number absent from the record leaves its half 0.
  uint32_t halves[2] = {0, 0};
  size_t i = 0;
  for (uint32_t& half : halves) {
    while (i < rest.size() && !(rest[i] >= '0' && rest[i] <= '9') && rest[i] != '-') ++i;
    if (i == rest.size()) break;
    size_t end = i;
    while (end < rest.size() && ((rest[end] >= '0' && rest[end] <= '9') || rest[end] == '-')) ++end;
    // The run is copied because strtoll and strtoull need a terminating null, which a string_view
    // doesn't promise.
    const std::string run(rest.substr(i, end - i));
    // A half may be written signed or unsigned with the same result: "-1" and "4294967295" both
    // end as 0xFFFFFFFF once cut to 32 bits. A minus sign inside a run ends the number but not the
    // run, so "12-5" gives 12 and the "-5" is skipped.
    const uint64_t v = run[0] == '-' ? static_cast<uint64_t>(std::strtoll(run.c_str(), nullptr, 10))
                                     : std::strtoull(run.c_str(), nullptr, 10);
    half = static_cast<uint32_t>(v);
    i = end;
  }
  t.low = halves[0];
  t.high = halves[1];
}

// Replaces both surfaces with 32 x 32 tiles of the container's colour. The container owns them
// through raw pointers, so a pointer to either one taken earlier is invalid after this call.
void FillColourSurfaces(s_TavrixPhotoAlbumContainer& c) {
  delete c.previewSurface;
  delete c.workSurface;
  c.previewSurface = new CSurfaceData(32, 32, 4, 0);
  c.previewSurface->Fill(c.color.R, c.color.G, c.color.B, c.color.A);
  c.workSurface = new CSurfaceData(32, 32, 4, 0);
  c.workSurface->Fill(c.color.R, c.color.G, c.color.B, c.color.A);
}

bool IsRegularFile(const std::string& path) {
  // With an error code, status reports a missing or unreadable path as a result instead of
  // throwing, and the answer is then false.
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::status(path, ec));
}

}  // namespace

CLoadPhotoAlbum::CLoadPhotoAlbum(const CLoadSaveProject& k, s_TavrixPhotoAlbumProject* p, CTavrix_PhotoAlbumLibrary* l)
    : keys(k), project(p), library(l) {}

CLoadPhotoAlbum::~CLoadPhotoAlbum() = default;

int CLoadPhotoAlbum::Load(const char* path) {
  CIOManagerFile in;
  if (!path || !in.Open(path, "rb")) {
    tvx::os::Ui().MessageBox("CLoadPhotoAlbum::Load", path ? path : "");
    return 0;
  }
  return Load(in);
}

// Returns 1 only on reaching the end key; a wrong header, an incomplete page list or a stream that
// stops early gives 0. Values go straight into the project as they are read, so after a 0 it may
// be partly filled.
int CLoadPhotoAlbum::Load(CIOManager& in) {
  if (!project || !s_RecordFileHeader(s_RecordFileHeader::kTagPhotoAlbum).ReadAndCompare(in, s_RecordFileHeader::kCompareTagged))
    return 0;
  CRecordReader r(in, &keys);
  bool reported = false;
  s_TavrixPhotoAlbumProjectCover& cover = project->cover;
  while (r.ReadRecord() > 0) {
    const int32_t id = r.MatchKey();
    switch (id) {
      case kProjectUnit: project->unit = static_cast<int8_t>(r.ReadInt()); break;
      case kProjectWidth: project->width = r.ReadInt(); break;
      case kProjectHeight: project->height = r.ReadInt(); break;
      case kProjectBleed: project->bleed = r.ReadInt(); break;
      case kProjectSafety: project->safety = r.ReadInt(); break;
      case kProjectGum: project->gum = r.ReadInt(); break;
      case kProjectDpi: {
        const int32_t dpi = r.ReadInt();
        // A resolution outside 1 to 65535 is replaced, not clamped: both 0 and 70000 become 300.
        project->dpi = dpi >= 1 && dpi <= 65535 ? dpi : kDefaultDpi;
        break;
      }
      case kProjectNumberPages: project->numberPages = r.ReadInt(); break;
      case kCoverUnit: cover.unit = static_cast<int8_t>(r.ReadInt()); break;
      case kCoverWidth: cover.width = r.ReadInt(); break;
      case kCoverHeight: cover.height = r.ReadInt(); break;
      case kCoverEdgeWidth: cover.edgeWidth = r.ReadInt(); break;
      case kCoverEdgeHeight: cover.edgeHeight = r.ReadInt(); break;
      case kCoverSpine: cover.spine = r.ReadInt(); break;
      case kCoverFoldWidth: cover.foldWidth = r.ReadInt(); break;
      case kCoverFoldHeight: cover.foldHeight = r.ReadInt(); break;
      case kPagesBegin:
        if (!LoadPages(r)) return 0;
        break;
      case CLoadSaveProject::kKeyEnd: return 1;
      case -1: Report(r, reported, "CLoadPhotoAlbum::Load"); break;
      // A known key that doesn't belong at this level is skipped silently; only -1, a name not
      // matched, is reported.
      default: break;
    }
  }
  return 0;
}

int CLoadPhotoAlbum::LoadPageTemplateFromLib(const char* path, int64_t offset, int64_t size,
                                             s_TavrixPhotoAlbumPage** page) {
  if (page) *page = nullptr;
  CIOManagerFile in;
  if (!path || !IsRegularFile(path) || !in.Open(path, "rb")) {
    tvx::os::Ui().MessageBox("CLoadPhotoAlbum::LoadPageTemplateFromLib", path ? path : "");
    return 0;
  }
  // The template is read only inside its item.
  if (offset < 0 || size < 0 || offset > in.Size() - size || !in.Seek(offset, 0)) return 0;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (size > 0 && in.Read(bytes.data(), 1, bytes.size()) != bytes.size()) return 0;
  CIOManagerMem item(bytes.data(), size);
  return LoadPageTemplateFromLib(item, page);
}

int CLoadPhotoAlbum::LoadPageTemplateFromLib(CIOManager& in, s_TavrixPhotoAlbumPage** page) {
  if (page) *page = nullptr;
  if (!project ||
      !s_RecordFileHeader(s_RecordFileHeader::kTagPageTemplate).ReadAndCompare(in, s_RecordFileHeader::kCompareTemplate))
    return 0;
  CRecordReader r(in, &keys);
  bool reported = false;
  // Pages finished by this call. The project's list already holds them, so they are remembered
  // here to be taken out again if the template turns out to be incomplete.
  std::vector<s_TavrixPhotoAlbumPage*> appended;
  while (r.ReadRecord() > 0) {
    switch (r.MatchKey()) {
      case kPageBegin: {
        std::unique_ptr<s_TavrixPhotoAlbumPage> spread(MakeAlbumPage(*project));
        s_TavrixPhotoAlbumPage* added = nullptr;
        // This break leaves only the switch and lands on the break after it, which ends the loop
        // and leads to the removal below. The other cases use continue to go on reading.
        if (!LoadPage(r, spread, &added)) break;
        appended.push_back(added);
        // With several pages in one template, the caller gets the last.
        if (page) *page = added;
        continue;
      }
      case CLoadSaveProject::kKeyEnd: return 1;
      case -1: Report(r, reported, "CLoadPhotoAlbum::Load"); continue;
      default: continue;
    }
    break;
  }
  // A template that ends early adds nothing to the album.
  if (page) *page = nullptr;
  for (s_TavrixPhotoAlbumPage* added : appended) {
    // The cover pointer is cleared before the page is deleted, or it would be left pointing at
    // freed memory.
    if (project->cover.page == added) project->cover.page = nullptr;
    if (auto* e = project->pages->Find(added).element) {
      project->pages->Unlink(e);
      delete e;
    }
    delete added;
  }
  return 0;
}

bool CLoadPhotoAlbum::LoadPages(CRecordReader& r) {
  bool reported = false;
  while (r.ReadRecord() > 0) {
    switch (r.MatchKey()) {
      case kPageBegin: {
        std::unique_ptr<s_TavrixPhotoAlbumPage> spread(MakeAlbumPage(*project));
        // On success LoadPage has released the spread into the project's list; on failure the
        // unique_ptr still owns it and frees it on return.
        if (!LoadPage(r, spread, nullptr)) return false;
        break;
      }
      case kPagesEnd: return true;
      case -1: Report(r, reported, "CLoadPhotoAlbum::LoadPages"); break;
      default: break;
    }
  }
  return false;
}

bool CLoadPhotoAlbum::LoadPage(CRecordReader& r, std::unique_ptr<s_TavrixPhotoAlbumPage>& page,
                               s_TavrixPhotoAlbumPage** appended) {
  bool reported = false;
  while (r.ReadRecord() > 0) {
    switch (r.MatchKey()) {
      case kPageDeleted: page->deleted = r.ReadInt(); break;
      case kPageName: page->name = TextValue(r); break;
      case kPageIsCover:
        // The value 0 marks the cover; any other value changes nothing. The pointer is set while
        // the page is still incomplete, which is why each failing exit below has to clear it.
        if (r.ReadInt() == 0) project->cover.page = page.get();
        break;
      case kPageObjectsBegin:
        if (!LoadObjects(r, *page)) {
          if (project->cover.page == page.get()) project->cover.page = nullptr;
          return false;
        }
        break;
      case kPageEnd:
        // The address is handed out before release(), which leaves the unique_ptr null.
        if (appended) *appended = page.get();
        project->pages->Add(page.release());
        return true;
      case -1: Report(r, reported, "CLoadPhotoAlbum::LoadPages"); break;
      default: break;
    }
  }
  // The spread was never completed: it goes, and the cover does not point at it.
  if (project->cover.page == page.get()) project->cover.page = nullptr;
  return false;
}

bool CLoadPhotoAlbum::LoadObjects(CRecordReader& r, s_TavrixPhotoAlbumPage& page) {
  bool reported = false;
  std::unique_ptr<s_TavrixPhotoAlbumObject> made;  // an object read, until its end record appends it
  // Where values go: the object held by made, the page's own background, or null between objects.
  // It never owns what it points at.
  s_TavrixPhotoAlbumObject* current = nullptr;
  while (r.ReadRecord() > 0) {
    const int32_t id = r.MatchKey();
    switch (id) {
      case kObjectBegin:
        made = std::make_unique<s_TavrixPhotoAlbumObject>("OBJECTS");
        current = made.get();
        continue;
      case kObjectBackground:
        // Turning to the background discards an object whose end record never came.
        made.reset();
        current = page.background;
        continue;
      case kPageObjectsEnd: return true;
      case -1: Report(r, reported, "CLoadPhotoAlbum::LoadObjects"); continue;
      default: break;
    }
    if (id == kContainersBegin) {
      // Called even with no current object, so that the container records are consumed and can't
      // be taken for object values.
      if (!LoadContainer(r, current)) return false;
      if (current) current->UpdateThumbnail();
      continue;
    }
    if (id == kObjectEnd) {
      // For the background made is null, so nothing is appended; the page has it already.
      if (made) page.objects->Add(made.release());
      current = nullptr;
      continue;
    }
    if (!current) continue;  // values with no object to take them
    switch (id) {
      case kObjectVisible: current->visible = r.ReadInt(); break;
      case kObjectDeleted: current->deleted = r.ReadInt(); break;
      case kObjectName: current->name = TextValue(r); break;
      case kObjectId: current->id = TextValue(r); break;
      case kObjectType: current->type = static_cast<int8_t>(r.ReadInt()); break;
      case kObjectColor: ReadColour(r, current->color); break;
      case kObjectFilter: current->filter = static_cast<FilterId>(r.ReadInt()); break;
      default: break;
    }
  }
  return false;
}

bool CLoadPhotoAlbum::LoadContainer(CRecordReader& r, s_TavrixPhotoAlbumObject* object) {
  bool reported = false;
  s_TavrixPhotoAlbumContainer* c = nullptr;
  // The stored filter and inversion are also kept outside the container, because reloading its
  // picture can reset them there; the end record hands these copies to RestoreFilter.
  FilterId filter = 0;
  int32_t invert = 0;
  while (r.ReadRecord() > 0) {
    const int32_t id = r.MatchKey();
    switch (id) {
      case kContainerBegin:
        c = nullptr;
        filter = 0;
        invert = 0;
        continue;
      case kContainerType: {
        const int type = static_cast<uint8_t>(r.ReadInt());
        // The type record selects the container that takes the values after it, so values written
        // before it are skipped. With no object, everything up to the end of the containers is
        // read and dropped.
        c = object ? object->Container(type) : nullptr;
        continue;
      }
      case kContainersEnd: return true;
      case -1: Report(r, reported, "CLoadPhotoAlbum::LoadContainer"); continue;
      default: break;
    }
    if (!c) continue;  // values with no container to take them
    switch (id) {
      case kContainerId: c->id = TextValue(r); break;
      case kContainerParentId: c->parentId = TextValue(r); break;
      case kContainerLink: c->link = TextValue(r); break;
      case kContainerCountId: c->countId = r.ReadInt(); break;
      case kContainerOpacity: c->opacity = r.ReadInt(); break;
      case kContainerLinked: c->linked = r.ReadInt(); break;
      case kContainerLinkNew: c->linkNew = r.ReadInt(); break;
      case kContainerInvert:
        invert = r.ReadInt();
        c->invert = invert;
        break;
      case kContainerFilter:
        filter = static_cast<FilterId>(r.ReadInt());
        c->filter = filter;
        break;
      case kContainerCenter:
        c->center.x = r.ReadInt();
        c->center.y = r.ReadInt();
        break;
      case kContainerDimension: {
        // Separate initialisers fix the reading order as left, top, right, bottom; as arguments of
        // one call the reads would have no guaranteed order.
        const int32_t left = r.ReadInt(), top = r.ReadInt();
        int32_t right = r.ReadInt(), bottom = r.ReadInt();
        if (right == 0) right = 1;
        if (bottom == 0) bottom = 1;
        c->SetDimension(left, top, right, bottom);
        break;
      }
      case kContainerAngle: ReadReal(r, c->angle); break;
      case kContainerSize:
        ReadReal(r, c->scaleX);
        ReadReal(r, c->scaleY);
        break;
      case kContainerUvs:
        for (s_AlbumUV& uv : c->uvs) {
          ReadFloat(r, uv.u);
          ReadFloat(r, uv.v);
        }
        break;
      case kContainerPoints:
        for (s_Point& p : c->points) {
          p.x = r.ReadInt();
          p.y = r.ReadInt();
        }
        break;
      case kContainerColor:
        ReadColour(r, c->color);
        // The tiles are built at once because a library link that isn't found returns from
        // ReloadPicture before any are made there.
        FillColourSurfaces(*c);
        break;
      case kContainerTimeFile: ReadFileTime(r, c->timeFile); break;
      case kContainerFilterReg:
        for (int32_t& v : c->filterValues.Value) v = r.ReadInt();
        break;
      case kContainerFilterChannel: c->filterValues.ChannelMask = r.ReadInt(); break;
      case kContainerFilterColor: {
        const int32_t i = r.ReadInt();
        s_FilterColor colour = c->filterValues.Color[0];
        ReadColour(r, colour);
        // The index is checked only after the colour has been read; one outside 0 to 7 drops the
        // colour.
        if (i >= 0 && i < 8) c->filterValues.Color[i] = colour;
        break;
      }
      case kContainerEnd:
        // The picture waits for the end record because it depends on the link, colour and file
        // time, which may come in any order. The filter must follow, since it runs on the surfaces
        // that the reload makes.
        ReloadPicture(*c);
        RestoreFilter(*c, filter, invert);
        break;
      default: break;
    }
  }
  return false;
}

void CLoadPhotoAlbum::ReloadPicture(s_TavrixPhotoAlbumContainer& c) {
  if (CTavrix_PhotoAlbumLibrary::IsLibLink(c.link)) {
    s_TOCItem* item = library ? library->FindItemByLink(c.link) : nullptr;
    if (!item) {
      // The container keeps its colour surfaces and its link, so a later save keeps the link.
      missingLinks = 1;
      return;
    }
    s_TavrixPhotoAlbumContainer* slot = &c;
    if (!library->LoadContainerFromItem(item, &slot)) missingLinks = 1;
    return;
  }
  FillColourSurfaces(c);
  // A container without a link is complete with its colour tiles and doesn't count as missing.
  if (c.link.empty()) return;
  // A picture that cannot be loaded keeps its link (so the next save still names it) and the colour
  // surfaces; it counts as missing.
  const std::string link = c.link;
  const s_AlbumFileTime time = c.timeFile;
  struct stat info;
  if (::stat(link.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    // Size and modification time are part of the key, so a file changed during the load is read
    // again instead of being taken from the cache.
    const PictureKey key{link, int64_t(info.st_size), int64_t(info.st_mtim.tv_sec), int64_t(info.st_mtim.tv_nsec)};
    if (const CSurfaceData* picture = LinkedPicture(key)) {
      const s_AlbumFileTime written = FileTimeFromUnix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
      if (PlaceContainerImage(&c, link.c_str(), *picture, written) == kSurfaceOk) return;
    }
  }
  // Reached when the file is absent or not a regular file, can't be read as a picture, or can't be
  // placed. The reset may clear the link and time, so the copies taken above are put back.
  ResetContainerPicture(&c);
  c.link = link;
  c.linked = 0;
  c.timeFile = time;
  if (!c.previewSurface) FillColourSurfaces(c);
  missingLinks = 1;
}

// In bytes: 67,108,864, or 16,777,216 pixels at 4 bytes each.
int64_t CLoadPhotoAlbum::PictureBudget = int64_t(64) << 20;

// A least recently used cache: the list runs from newest to oldest use and the map finds its
// entries. The cache owns the returned picture, which a later call may evict, so use it before
// asking for another; null means the file couldn't be read.
const CSurfaceData* CLoadPhotoAlbum::LinkedPicture(const PictureKey& key) {
  if (auto found = pictures_.find(key); found != pictures_.end()) {
    // Splicing moves the node without copying it, so the iterator stored in the map stays valid.
    kept_.splice(kept_.begin(), kept_, found->second);
    return found->second->picture.get();
  }
  CSurfaceData* read = nullptr;
  const int result = ReadContainerPicture(read, std::get<0>(key).c_str());
  std::unique_ptr<CSurfaceData> picture(read);
  // A failed read is kept too, as a null picture of 0 bytes, so other containers linking the same
  // unchanged file don't try to decode it again.
  if (result != kSurfaceOk) picture.reset();
  const int64_t bytes = picture ? picture->GetPixelCount() * picture->GetBytesPerPixel() : 0;
  kept_.push_front({key, std::move(picture), bytes});
  pictures_[key] = kept_.begin();
  keptBytes_ += bytes;
  // The picture just read stays, whatever its size: the caller is about to use it.
  while (keptBytes_ > PictureBudget && kept_.size() > 1) {
    // The size and the map entry go first, because both are looked up through the list node that
    // pop_back destroys. With 40 MiB kept and 30 MiB added, the 70 MiB exceed the budget of 64 and
    // the older picture goes.
    keptBytes_ -= kept_.back().bytes;
    pictures_.erase(kept_.back().key);
    kept_.pop_back();
  }
  return kept_.front().picture.get();
}

void CLoadPhotoAlbum::RestoreFilter(s_TavrixPhotoAlbumContainer& c, FilterId filter, int32_t invert) {
  // The reload resets what a newly placed picture has; the stored filter and inversion come back.
  c.invert = invert;
  c.filter = filter;
  // With no filter stored, the preview stays as the reload left it.
  if (filter == 0 || !c.workSurface || !c.previewSurface) return;
  if (!c.filtri) c.filtri = new CFiltri();
  s_FiltriOption* option = c.filtri->SelectFilter32(filter);
  if (!option || c.workSurface->GetBytesPerPixel() != 4) {
    // A filter this program does not have is dropped.
    c.filter = 0;
    delete c.filtri;
    c.filtri = nullptr;
    return;
  }
  // The stored values within the filter's sliders, run from the working copy into the preview as
  // choosing the filter does.
  s_FiltriValues values = c.filterValues;
  for (cFilterControl* control = option->Head; control; control = control->Next) {
    if (control->Kind != kControlSlider) continue;
    const auto* slider = static_cast<s_FiltroSlider*>(control);
    // Slots from 8 up are skipped, as this code treats the values as eight. The value is clamped
    // to the slider: from 0 to 100, 150 becomes 100 and -5 becomes 0. The lower bound is applied
    // last, so a slider with Min 10 and Max 5 gives 10.
    if (slider->Type == 0 && slider->Slot < 8)
      values.Value[slider->Slot] =
          std::max(std::min(values.Value[slider->Slot], std::max(slider->Min, slider->Max)), slider->Min);
  }
  option->Values = values;
  c.filtri->Apply(filter, &c.workSurface, &c.previewSurface, &option->Values, 0);
  // The values are copied back after the run, so the container holds those the filter was given,
  // clamped, and not the raw ones from the record.
  c.filterValues = option->Values;
}
