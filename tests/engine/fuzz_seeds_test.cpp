// The seeds of the project and options fuzz targets are files our own writers make: the test checks
// the files in the source tree, and with TVX_WRITE_SEEDS=1 in the environment writes them instead.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/main_configuration.h"
#include "engine/paper.h"
#include "engine/project_file.h"
#include "engine/transform.h"
#include "engine_fixtures.h"
#include "loadsave/loadsave_support.h"

namespace tvx::test {
namespace {

// Builds a small project and a set of options, saves them with the engine's own writers and
// compares the bytes with the seed files in the source tree. The project is saved once for each
// image kind, and every result goes through Seed, which in write mode stores the bytes before
// reading them back, so the comparison then checks the write itself.
class EngineFuzzSeeds : public EngineTest {
 protected:
  void Seed(const std::string& target, const std::string& name, const std::string& made) {
    const std::string dir = std::string(TVX_SOURCE_DIR) + "/tests/fuzz/seeds/" + target;
    if (std::getenv("TVX_WRITE_SEEDS")) {
      std::filesystem::create_directories(dir);
      WriteFile(dir + "/" + name, made);
    }
    EXPECT_EQ(ReadFile(dir + "/" + name), made) << target << "/" << name;
  }
};

TEST_F(EngineFuzzSeeds, MatchWhatTheWritersMake) {
  OpenPattern(3, 2);
  CTavrix_Paper paper;
  CTavrix_Transform transform;
  s_TavrixPhotoOzmProject& p = engine->GetProject();
  p.paper = &paper;
  p.transform = &transform;
  paper.SetTexture(PatternBuffer(2, 2));
  paper.SetLoaded(1);
  transform.SetImage(PatternBuffer(1, 2));
  auto* mask = new s_TavrixSurface();
  mask->name = "Mask [1]";
  mask->image = PatternBuffer(2, 3, 1);
  p.maskList->Add(mask);
  const char* kinds[] = {"raw", "png", "jpg"};
  for (int k = 0; k < 3; ++k) {
    const std::string path = folder.Path() + "s.tmvz";
    // The two flags choose the kind: k = 0 sets neither (raw), 1 the first (png), 2 the second
    // (jpg). The saves share one path, so each file is read before the next overwrites it.
    ASSERT_EQ(CSaveProject(Keys(), p, {true, true}).Save(path.c_str(), k == 1, k == 2), 1);
    Seed("project", std::string("overlays_") + kinds[k], ReadFile(path));
  }
  // Both objects live on this test's stack, so the project must drop its pointers before they go.
  p.paper = nullptr;
  p.transform = nullptr;
  delete mask;
  p.maskList->Clear();

  ::mkdir((folder.Path() + "cfg").c_str(), 0755);
  s_TavrixOptions o;
  std::strcpy(o.browserFolder, "/photos/[2024]");
  ASSERT_EQ(CMain_Configuration().SaveOptions(&o), 1);
  Seed("options", "defaults", ReadFile(folder.Path() + CMain_Configuration::kOptionsFile));
}

}  // namespace
}  // namespace tvx::test
