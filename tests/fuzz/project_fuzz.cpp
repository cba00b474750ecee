// Project files come from outside: the project reader must take any bytes, free what it does not
// keep and never trust a size it reads.
#include <cstdint>

#include "engine/paper.h"
#include "engine/project_file.h"
#include "engine/tavrix_ozm.h"
#include "engine/transform.h"
#include "fuzz/fuzz_folder.h"

namespace {

void FreeList(cList<s_TavrixSurface*>* list) {
  for (auto* e = list->GetHead(); e; e = e->next) delete e->item;
  list->Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ProgramFolder folder("project");
  static CTavrixOzm engine(s_TavrixFont{"Sans", 12, 0});
  static const CTavrixPhotoOzmLoadSaveProject keys(&engine);
  CTavrix_Paper paper;
  CTavrix_Transform transform;
  engine.CloseProject();
  s_TavrixPhotoOzmProject& project = engine.GetProject();
  project.paper = &paper;
  project.transform = &transform;
  CIOManagerMem in(const_cast<uint8_t*>(data), static_cast<int64_t>(size));
  CLoadProject(keys, engine, s_ProjectFileParts{true, true}).Load(in);
  project.paper = nullptr;
  project.transform = nullptr;
  FreeList(project.maskList);
  FreeList(project.eraserList);
  delete project.imageLayer;
  project.imageLayer = nullptr;
  return 0;
}
