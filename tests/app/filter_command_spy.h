// Commands 15, 16 and 17 replaced by a spy that records which filter each was asked for and the
// values of the option record it would work on (the image set's for 15 and 16, the view's for 17).
#pragma once

#include <vector>

#include "engine/command_manager.h"
#include "engine/command_template.h"
#include "engine/tavrix_ozm.h"
#include "filters/filtri.h"

namespace tvx::test {

struct s_SeenFilterCommand {
  int32_t command;
  int32_t filterId;
  s_FiltriValues values;
};

class FilterCommandSpy {
 public:
  // Installs the spy into the current engine.
  static void Install() {
    for (int32_t id : {15, 16, 17}) {
      gEngine->GetCommandManager()->Install(
          id, [](int32_t cid, CTavrixOzm* e) -> CCommandTemplate* { return new Command(cid, e); });
    }
  }
  static std::vector<s_SeenFilterCommand>& Seen() {
    static std::vector<s_SeenFilterCommand> seen;
    return seen;
  }
  static int Count(int32_t command) {
    int n = 0;
    for (const s_SeenFilterCommand& s : Seen()) n += s.command == command;
    return n;
  }

 private:
  class Command : public CCommandTemplate {
   public:
    Command(int32_t id, CTavrixOzm* engine) : CCommandTemplate(id, engine) {}
    CommandResult Execute(s_CommandParams* params) override {
      const int32_t filter = *static_cast<const int32_t*>(params->p1);
      const auto id = static_cast<FilterId>(filter);
      s_FiltriOption* option = GetId() == 17 ? gEngine->GetFilterParams(id) : gEngine->GetApplyFilterParams(id);
      Seen().push_back({GetId(), filter, option ? option->Values : s_FiltriValues()});
      static int32_t ok = 1;
      return &ok;
    }
  };
};

}  // namespace tvx::test
