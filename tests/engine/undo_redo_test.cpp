// The command history: which command is asked to undo or redo itself at every step, the depth limit,
// Clear, and that stepping all the way back and forth lands on the newest pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/command_template.h"
#include "engine/surface.h"
#include "engine/tavrix_undo_redo.h"
#include "engine_fixtures.h"
#include "surface/surface_undo_redo.h"

namespace {

// Writes every call (and its own deletion) into a shared log.
class RecordingCommand : public CCommandTemplate {
 public:
  RecordingCommand(std::string tag, std::vector<std::string>* log)
      : CCommandTemplate(1, nullptr), tag_(std::move(tag)), log_(log) {
    SetFlags(1, 1);
    SetName("RecordingCommand");
  }
  ~RecordingCommand() override { log_->push_back("delete " + tag_); }
  void Undo() override { log_->push_back("undo " + tag_); }
  void Redo() override { log_->push_back("redo " + tag_); }

 private:
  std::string tag_;
  std::vector<std::string>* log_;
};

struct Step {
  char op;  // 'p' push (the next letter), 'u' undo, 'r' redo, 'c' clear
  std::vector<std::string> calls;
  int position;
  int count;
};

TEST(CommandHistory, StepsCallTheRightCommand) {
  const std::vector<Step> steps = {
      {'u', {}, 0, 0},                 // an empty history calls nothing
      {'r', {}, 0, 0},
      {'p', {}, 1, 1},                 // A
      {'p', {}, 2, 2},                 // B
      {'r', {}, 2, 2},                 // nothing to redo after a push
      {'u', {"undo B"}, 1, 2},
      {'u', {"undo A"}, 0, 2},
      {'u', {}, 0, 2},                 // at the beginning nothing is called
      {'r', {"redo A"}, 1, 2},         // the first command is redone too
      {'r', {"redo B"}, 2, 2},
      {'r', {}, 2, 2},
      {'u', {"undo B"}, 1, 2},
      {'p', {"delete B"}, 2, 2},       // C replaces the undone B
      {'u', {"undo C"}, 1, 2},
      {'u', {"undo A"}, 0, 2},
      {'p', {"delete C", "delete A"}, 1, 1},  // D: every undone command goes, the first one too
      {'c', {"delete D"}, 0, 0},
      {'u', {}, 0, 0},
      {'p', {}, 1, 1},                 // E starts a new history
  };
  std::vector<std::string> log;
  CTavrixUndoRedo history(30);
  char next = 'A';
  for (size_t i = 0; i < steps.size(); ++i) {
    log.clear();
    switch (steps[i].op) {
      case 'p': history.Push(new RecordingCommand(std::string(1, next++), &log)); break;
      case 'u': history.Undo(); break;
      case 'r': history.Redo(); break;
      case 'c': history.Clear(); break;
    }
    EXPECT_EQ(log, steps[i].calls) << "step " << i;
    EXPECT_EQ(history.Position(), steps[i].position) << "step " << i;
    EXPECT_EQ(history.Count(), steps[i].count) << "step " << i;
    EXPECT_EQ(history.IsAtBegin(), steps[i].count > 0 && steps[i].position == 0) << "step " << i;
    EXPECT_EQ(history.IsAtEnd(), steps[i].count > 0 && steps[i].position == steps[i].count) << "step " << i;
  }
  log.clear();
}

TEST(CommandHistory, KeepsThirtyAndDeletesEachCommandOnce) {
  std::vector<std::string> log;
  {
    CTavrixUndoRedo history(30);
    for (int i = 0; i < 31; ++i) history.Push(new RecordingCommand(std::to_string(i), &log));
    EXPECT_EQ(log, std::vector<std::string>{"delete 0"});
    EXPECT_EQ(history.Count(), 30);
    for (int i = 0; i < 40; ++i) history.Undo();
    EXPECT_EQ(log.size(), 31u);
    EXPECT_EQ(log.back(), "undo 1");
    log.clear();
  }
  // The destructor deletes the 30 that were left, each once.
  ASSERT_EQ(log.size(), 30u);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(log[i], "delete " + std::to_string(30 - i));
}

// A command that turns the layer's pixels at Execute and steps the layer's pixel history in Undo and
// Redo, as the pixel commands do.
class FlipCommand : public CCommandTemplate {
 public:
  explicit FlipCommand(CSurface* surface) : CCommandTemplate(40, nullptr), surface_(surface) { SetFlags(1, 1); }
  void Run(bool mirror) { mirror ? surface_->Mirror() : surface_->Flip(); }
  void Undo() override { surface_->GetHistory()->Undo(); }
  void Redo() override { surface_->GetHistory()->Redo(); }

 private:
  CSurface* surface_;
};

TEST(CommandHistory, UndoAllThenRedoAllReachesTheNewestPixels) {
  CSurface layer(4);
  *layer.NewHistory() = tvx::test::PatternBuffer(6, 5);
  CTavrixUndoRedo history(30);
  for (bool mirror : {false, true, false}) {
    auto* c = new FlipCommand(&layer);
    c->Run(mirror);
    history.Push(c);
  }
  CSurfaceData* newest = layer.GetData();
  CSurfaceData* first = layer.GetHistory()->GetStates().GetHead()->item->surface;
  for (int i = 0; i < 3; ++i) history.Undo();
  EXPECT_EQ(layer.GetData(), first);
  for (int i = 0; i < 3; ++i) history.Redo();
  EXPECT_EQ(layer.GetData(), newest);
}

}  // namespace
