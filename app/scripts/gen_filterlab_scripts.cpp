// Writes the Filter Lab's standard scripts into <program folder>/resource/filterlab/standard/ with the
// engine's own script writer, so they read back exactly as a user's saved chain does.
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/filter_lab.h"
#include "engine/filter_lab_records.h"
#include "engine/tavrix_ozm.h"
#include "filters/filtri.h"

namespace {

// The meaning of `value` follows `type`, and `original` is read for filter steps alone; mask and
// composite steps leave it at 0.
struct s_Step {
  int type;
  int value;  // filter id, mask shape or composite mode
  int original = 0;
};

// `file` is joined to the output folder, while `name` and `note` go into the script itself through
// SetInfo. `steps` doesn't own its elements: copying an s_Script copies a view of the same array,
// which lives as long as the table entry it was written in.
struct s_Script {
  const char* file;
  const char* name;
  const char* note;
  std::initializer_list<s_Step> steps;
};

// Steps are added to the chain in the order written here. A third number in a step sets
// `original`: {kFilterLabFilter, 614, 1} gives filter 614 with original 1, the others keep 0.
const s_Script kScripts[] = {
    {"soft_night.script", "Soft night",
     "A night tone that fades out towards the edges: the night filter, blended through a circle.",
     {{kFilterLabFilter, 0}, {kFilterLabFilter, 10}, {kFilterLabMask, 7}, {kFilterLabComposite, 1}}},
    {"old_photo_glow.script", "Old photo glow",
     "An old photograph with a soft light over it, strongest in the centre.",
     {{kFilterLabFilter, 700}, {kFilterLabMask, 6}, {kFilterLabComposite, 11}}},
    {"blur_overlay.script", "Dreamy overlay",
     "A blurred copy of the original laid over the picture in overlay mode.",
     {{kFilterLabFilter, 0}, {kFilterLabFilter, 614, 1}, {kFilterLabComposite, 9}}},
    {"negative_band.script", "Negative band",
     "A negative band through the middle of the picture, soft at its sides.",
     {{kFilterLabFilter, 0}, {kFilterLabFilter, 19}, {kFilterLabMask, 8}, {kFilterLabComposite, 0}}},
};

// The step's filter with that filter's default values, as the editor makes it.
void SetFilter(cFilterLabCommandFilter& step, FilterId id, int original) {
  // The id is set even when SelectFilter32 finds no option for it; the step then keeps the values
  // it was created with.
  step.filter = id;
  step.original = original;
  if (const s_FiltriOption* option = step.filters->SelectFilter32(id)) step.values = option->Values;
}

}  // namespace

// Exit codes: 2 for a wrong argument count, 1 for a folder or script that can't be written, 0 when
// all scripts are saved.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/resource/filterlab/standard/";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::filesystem::create_directories(std::string(argv[1]) + "/resource/filterlab/user/", error);
  if (error) {
    std::fprintf(stderr, "cannot make %s\n", folder.c_str());
    return 1;
  }
  CTavrixOzm engine(s_TavrixFont{"Sans", 12, 0});
  CTavrix_FilterLab* lab = engine.GetFilterLab();
  for (const s_Script& script : kScripts) {
    // One lab serves all the scripts, so it is reset before each; otherwise the steps of the
    // previous script would lead the next chain.
    lab->Reset();
    for (const s_Step& step : script.steps) {
      // Read before AddCommand, because positions count from 1: with two commands in the list, the
      // new one is fetched at 3.
      const int32_t position = static_cast<int32_t>(lab->GetCommandList()->Count()) + 1;
      lab->AddCommand(step.type);
      cFilterLabCommandTemplate* command = lab->GetCommand(position);
      if (!command) continue;
      if (step.type == kFilterLabFilter) {
        // These casts are unchecked. They rely on AddCommand having been given the same step.type,
        // so a new step type needs its own branch with the matching command class.
        SetFilter(*static_cast<cFilterLabCommandFilter*>(command), static_cast<FilterId>(step.value), step.original);
      } else if (step.type == kFilterLabMask) {
        // Mask shapes and composite modes are narrowed to int8_t, so table values for them must
        // not exceed 127; filter ids such as 700 take the branch above.
        static_cast<cFilterLabCommandMask*>(command)->combination = static_cast<int8_t>(step.value);
      } else if (step.type == kFilterLabComposite) {
        static_cast<cFilterLabCommandComposite*>(command)->mode = static_cast<int8_t>(step.value);
      }
    }
    lab->SetInfo(script.name, "Tavrix", script.note);
    const std::string path = folder + script.file;
    // Save reports success as 1. The first failure ends the run, leaving the scripts already
    // written in place.
    if (lab->Save(path.c_str()) != 1) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
