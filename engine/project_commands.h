// Commands that make and save the photo project and change its view flags and measure unit. Each
// reads its arguments through the parameter record's pointers and calls one engine operation; a
// status comes back in the class's own result cell.
#pragma once

#include <cstdint>

#include "engine/command_template.h"

// p1 -> path text, or null; p2 -> s_PixelBlock used when p1 is null. Cell: 1 or the load's code.
class CCommand_NewProject : public CCommandTemplate {
 public:
  CCommand_NewProject(int32_t id, CTavrixOzm* engine);
  CommandResult Execute(s_CommandParams* params) override;
};

// p1 -> int32 width; p2 -> int32 height; opaque white. Cell: 1, or 0x20000 for a refused size.
class CCommand_NewProjectBlank : public CCommandTemplate {
 public:
  CCommand_NewProjectBlank(int32_t id, CTavrixOzm* engine);
  CommandResult Execute(s_CommandParams* params) override;
};

// p1 -> path text. Cell: the project loader's result (1 = loaded).
class CCommand_LoadPrj : public CCommandTemplate {
 public:
  CCommand_LoadPrj(int32_t id, CTavrixOzm* engine);
  CommandResult Execute(s_CommandParams* params) override;
};

// p1 -> path text. Cell: 1, 0 without image, or the writer's failure code.
class CCommand_SavePrj : public CCommandTemplate {
 public:
  CCommand_SavePrj(int32_t id, CTavrixOzm* engine);
  CommandResult Execute(s_CommandParams* params) override;
};

// p1 -> path text. Cell: 1, 0 without image, or the format result code.
class CCommand_SaveImage : public CCommandTemplate {
 public:
  CCommand_SaveImage(int32_t id, CTavrixOzm* engine);
  CommandResult Execute(s_CommandParams* params) override;
};

// p1 -> uint16 view flags. Null.
class CCommand_SetViewProjectFlags : public CCommandTemplate {
 public:
  CCommand_SetViewProjectFlags(int32_t id, CTavrixOzm* engine);
  CommandResult Execute(s_CommandParams* params) override;
};

// Cell: the view flags in its low 16 bits.
class CCommand_GetViewProjectFlags : public CCommandTemplate {
 public:
  CCommand_GetViewProjectFlags(int32_t id, CTavrixOzm* engine);
  CommandResult Execute(s_CommandParams* params) override;
};

// p1 -> uint8 unit (0 inch, 1 cm, 2 mm, 3 pixel). Null.
class CCommand_UnitChange : public CCommandTemplate {
 public:
  CCommand_UnitChange(int32_t id, CTavrixOzm* engine);
  CommandResult Execute(s_CommandParams* params) override;
};
