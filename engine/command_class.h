// A command class whose flags and name come from its line of the command table, and a short way to
// declare the many classes that only override Execute.
#pragma once

#include <cstdint>

#include "engine/command_template.h"

class CTableCommand : public CCommandTemplate {
 public:
  CTableCommand(int32_t id, CTavrixOzm* engine) : CCommandTemplate(id, engine) { SetFlagsOfTable(); }
};

#define TVX_COMMAND_CLASS(Name, Base)                          \
  class Name : public Base {                                   \
   public:                                                     \
    Name(int32_t id, CTavrixOzm* e) : Base(id, e) {}           \
    CommandResult Execute(s_CommandParams* params) override;   \
  };
