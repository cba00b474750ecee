// The album writer: album project files (.tmva) and page-template files (.tmvp) in the record-file
// layout. Pictures are never embedded: a container stores its link.
#pragma once

#include <cstdint>
#include <string>

#include "engine/album_project.h"

class CLoadSaveProject;
class CRecordWriter;

class CSavePhotoAlbum {
 public:
  CSavePhotoAlbum(const CLoadSaveProject& keys, const s_TavrixPhotoAlbumProject& project)
      : keys(keys), project(project) {}

  // Both write through a temporary file and a rename: 1 when saved, 0 (after the message box) when
  // the file cannot be created, 0x10004 when a write, the close or the rename fails; the old file
  // stays as it was on failure.
  int Save(const char* path);
  int SavePageTemplate(const char* path, const s_TavrixPhotoAlbumPage* page);

  void WriteProject(CRecordWriter& w) const;
  void WriteCover(CRecordWriter& w) const;
  void WritePages(CRecordWriter& w) const;
  void WritePage(CRecordWriter& w, const s_TavrixPhotoAlbumPage& page) const;
  void WriteObjects(CRecordWriter& w, const s_TavrixPhotoAlbumPage& page) const;
  void WriteObject(CRecordWriter& w, const s_TavrixPhotoAlbumObject& object, bool background) const;
  void WriteContainer(CRecordWriter& w, const s_TavrixPhotoAlbumContainer& container) const;

 private:
  // A text record, cut between characters when the record would pass the readers' 8192 bytes.
  void WriteText(CRecordWriter& w, int32_t id, const std::string& text) const;

  const CLoadSaveProject& keys;
  const s_TavrixPhotoAlbumProject& project;
};
