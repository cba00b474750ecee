/*
 * Turns an album, or a single page of it, into a run of keyed records. Both public saves pass
 * SaveFileSafely a callback that sets up a CRecordWriter, writes a header tag and the album key,
 * then the content, then the end mark. Content goes down by levels: pages call objects, objects
 * call containers, and each of these levels is bracketed by its own begin and end keys. The order
 * of the calls is the order of the records in the file. No step checks its own result; the
 * callback reports the writer's Ok() once, at the end.
 */
#include "album/save_photo_album.h"

#include <cstring>

#include "album/album_keys.h"
#include "classi/loadsave/record_header.h"
#include "classi/loadsave/record_writer.h"
#include "classi/loadsave/text_field.h"

namespace {

constexpr size_t kRecordLimit = 8192;
constexpr const char* kSaveBox = "CSavePhotoAlbum::Save";

using namespace tvx::album;

constexpr const char* kInt = " %d ";

}  // namespace

// The limit counts bytes, not characters. With a 10-byte key, room is 8192 - 10 - 2 = 8180, so a
// text of 8180 bytes goes out whole and one of 8181 is cut first.
void CSavePhotoAlbum::WriteText(CRecordWriter& w, int32_t id, const std::string& text) const {
  const char* key = keys.GetKeyText(id);
  // An id without key text counts as length 0, since strlen must not get a null. The subtraction
  // below is unsigned, hence its comparison: a key of 8190 bytes or more gives room 0 instead of
  // wrapping round to a huge number.
  const size_t keyLength = key ? std::strlen(key) : 0;
  // Key, blank, text and the NUL within the record limit.
  const size_t room = kRecordLimit > keyLength + 2 ? kRecordLimit - keyLength - 2 : 0;
  const std::string_view value(text.c_str());  // a NUL would end the record anyway
  if (value.size() <= room) {
    w.WriteText(id, value);
    return;
  }
  w.WriteText(id, tvx::loadsave::CutUtf8(value, room));
}

int CSavePhotoAlbum::Save(const char* path) {
  return SaveFileSafely(
      path,
      [&](CIOManager& out) {
        CRecordWriter w(out, keys);
        w.WriteHeader(s_RecordFileHeader::kTagPhotoAlbum);
        w.WriteKey(kAlbum);
        WriteProject(w);
        WriteCover(w);
        WritePages(w);
        w.WriteEnd();
        return w.Ok();
      },
      kSaveBox);
}

// Same frame as Save under another tag, but without project, cover or page list keys: the page
// stands directly under the album key. A null page still produces a file, with just the header,
// the album key and the end mark.
int CSavePhotoAlbum::SavePageTemplate(const char* path, const s_TavrixPhotoAlbumPage* page) {
  return SaveFileSafely(
      path,
      [&](CIOManager& out) {
        CRecordWriter w(out, keys);
        w.WriteHeader(s_RecordFileHeader::kTagPageTemplate);
        w.WriteKey(kAlbum);
        if (page) WritePage(w, *page);
        w.WriteEnd();
        return w.Ok();
      },
      kSaveBox);
}

void CSavePhotoAlbum::WriteProject(CRecordWriter& w) const {
  w.WriteKey(kProjectBegin);
  w.WriteRecord(kProjectUnit, kInt, {int32_t(project.unit)});
  w.WriteRecord(kProjectWidth, kInt, {project.width});
  w.WriteRecord(kProjectHeight, kInt, {project.height});
  w.WriteRecord(kProjectBleed, kInt, {project.bleed});
  w.WriteRecord(kProjectSafety, kInt, {project.safety});
  w.WriteRecord(kProjectGum, kInt, {project.gum});
  w.WriteRecord(kProjectDpi, kInt, {project.dpi});
  w.WriteRecord(kProjectNumberPages, kInt, {project.numberPages});
  w.WriteKey(kAlbumEnd);
}

void CSavePhotoAlbum::WriteCover(CRecordWriter& w) const {
  const s_TavrixPhotoAlbumProjectCover& c = project.cover;
  w.WriteKey(kCoverBegin);
  w.WriteRecord(kCoverUnit, kInt, {int32_t(c.unit)});
  w.WriteRecord(kCoverWidth, kInt, {c.width});
  w.WriteRecord(kCoverHeight, kInt, {c.height});
  w.WriteRecord(kCoverEdgeWidth, kInt, {c.edgeWidth});
  w.WriteRecord(kCoverEdgeHeight, kInt, {c.edgeHeight});
  w.WriteRecord(kCoverSpine, kInt, {c.spine});
  w.WriteRecord(kCoverFoldWidth, kInt, {c.foldWidth});
  w.WriteRecord(kCoverFoldHeight, kInt, {c.foldHeight});
  w.WriteKey(kCoverEnd);
}

// A missing or empty list leaves no trace, not even an empty pair of keys. List order becomes page
// order, and each entry must hold a page, as it is dereferenced unchecked.
void CSavePhotoAlbum::WritePages(CRecordWriter& w) const {
  if (!project.pages || !project.pages->GetHead()) return;
  w.WriteKey(kPagesBegin);
  for (auto* e = project.pages->GetHead(); e; e = e->next) WritePage(w, *e->item);
  w.WriteKey(kPagesEnd);
}

void CSavePhotoAlbum::WritePage(CRecordWriter& w, const s_TavrixPhotoAlbumPage& page) const {
  w.WriteKey(kPageBegin);
  // Deleted pages are written too and differ only in this flag; the same goes for deleted objects.
  w.WriteRecord(kPageDeleted, kInt, {page.deleted});
  WriteText(w, kPageName, page.name);
  // The cover is recognised by address, not by content: a copy of the cover page counts as an
  // ordinary page.
  w.WriteRecord(kPageIsCover, kInt, {&page == project.cover.page ? 0 : 1});
  w.WriteKey(kPageObjectsBegin);
  WriteObjects(w, page);
  w.WriteKey(kPageObjectsEnd);
  w.WriteKey(kPageEnd);
}

// The background comes first and is the one object that gets the background key. The object list
// may be empty but must exist.
void CSavePhotoAlbum::WriteObjects(CRecordWriter& w, const s_TavrixPhotoAlbumPage& page) const {
  if (page.background) WriteObject(w, *page.background, true);
  for (auto* e = page.objects->GetHead(); e; e = e->next) WriteObject(w, *e->item, false);
}

void CSavePhotoAlbum::WriteObject(CRecordWriter& w, const s_TavrixPhotoAlbumObject& o, bool background) const {
  w.WriteKey(kObjectBegin);
  if (background) w.WriteKey(kObjectBackground);
  w.WriteRecord(kObjectVisible, kInt, {o.visible});
  w.WriteRecord(kObjectDeleted, kInt, {o.deleted});
  WriteText(w, kObjectName, o.name);
  WriteText(w, kObjectId, o.id);
  w.WriteRecord(kObjectType, kInt, {int32_t(o.type)});
  w.WriteRecord(kObjectColor, " %d %d %d %d ", {int32_t(o.color.R), int32_t(o.color.G), int32_t(o.color.B),
                                                 int32_t(o.color.A)});
  w.WriteRecord(kObjectFilter, kInt, {int32_t(o.filter)});
  w.WriteKey(kContainersBegin);
  // The order is fixed, extra first and image last, and null containers are skipped: an object
  // with just a frame and an image gets two blocks, frame before image. Each block carries its own
  // type record.
  for (const s_TavrixPhotoAlbumContainer* c : {o.extra, o.frame, o.mask, o.image})
    if (c) WriteContainer(w, *c);
  w.WriteKey(kContainersEnd);
  w.WriteKey(kObjectEnd);
}

void CSavePhotoAlbum::WriteContainer(CRecordWriter& w, const s_TavrixPhotoAlbumContainer& c) const {
  w.WriteKey(kContainerBegin);
  w.WriteRecord(kContainerType, kInt, {int32_t(c.type)});
  WriteText(w, kContainerId, c.id);
  WriteText(w, kContainerParentId, c.parentId);
  w.WriteRecord(kContainerCountId, kInt, {c.countId});
  w.WriteRecord(kContainerCenter, " %d %d ", {c.center.x, c.center.y});
  w.WriteRecord(kContainerDimension, " %d %d %d %d ",
                {c.dimension[0], c.dimension[1], c.dimension[2], c.dimension[3]});
  // By printf rules the eight decimals always outgrow the minimum width of 6, so 0.5 becomes
  // 0.50000000 and no padding appears.
  w.WriteRecord(kContainerAngle, " %6.8f ", {c.angle});
  w.WriteRecord(kContainerSize, " %6.8f %6.8f ", {c.scaleX, c.scaleY});
  // The four points are flattened as x, y pairs in array order; the UVs below follow the same
  // scheme, so index n means the same place in both records.
  const s_Point* p = c.points;
  w.WriteRecord(kContainerPoints, " %d %d %d %d %d %d %d %d ",
                {p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y});
  const s_AlbumUV* u = c.uvs;
  w.WriteRecord(kContainerUvs, " %6.8f %6.8f %6.8f %6.8f %6.8f %6.8f %6.8f %6.8f ",
                {double(u[0].u), double(u[0].v), double(u[1].u), double(u[1].v), double(u[2].u), double(u[2].v),
                 double(u[3].u), double(u[3].v)});
  w.WriteRecord(kContainerColor, " %d %d %d %d ",
                {int32_t(c.color.R), int32_t(c.color.G), int32_t(c.color.B), int32_t(c.color.A)});
  w.WriteRecord(kContainerOpacity, kInt, {c.opacity});
  WriteText(w, kContainerLink, c.link);
  w.WriteRecord(kContainerLinked, kInt, {c.linked});
  w.WriteRecord(kContainerLinkNew, kInt, {c.linkNew});
  // Unsigned halves: the writer's formats are signed, so this record is built here.
  w.WriteText(kContainerTimeFile, std::to_string(c.timeFile.low) + " " + std::to_string(c.timeFile.high) + " ");
  // The filter's values, channel mask and colours follow even when no filter is set, so the set of
  // records in a container block does not vary.
  w.WriteRecord(kContainerFilter, kInt, {int32_t(c.filter)});
  const s_FiltriValues& v = c.filterValues;
  w.WriteRecord(kContainerFilterReg, " %d %d %d %d %d %d %d %d",
                {v.Value[0], v.Value[1], v.Value[2], v.Value[3], v.Value[4], v.Value[5], v.Value[6], v.Value[7]});
  w.WriteRecord(kContainerFilterChannel, kInt, {v.ChannelMask});
  // Three records share one key, and the leading index tells them apart: entry 1 with R 255, G 0,
  // B 0, A 255 is written as 1 255 0 0 255.
  for (int i = 0; i < 3; ++i)
    w.WriteRecord(kContainerFilterColor, " %d %d %d %d %d",
                  {int32_t(i), int32_t(v.Color[i].R), int32_t(v.Color[i].G), int32_t(v.Color[i].B),
                   int32_t(v.Color[i].A)});
  w.WriteRecord(kContainerInvert, kInt, {c.invert});
  w.WriteKey(kContainerEnd);
}
