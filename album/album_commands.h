// The album's command classes; the engine's command table reaches them through the album hooks.
#pragma once

#include "engine/command_template.h"

// 272: a handle drag of the selected object: the frame is transformed, the mask and the image follow.
// p1: two int32, the pointer position x, y; p2: double angle in degrees (read and written); p3: int32
// handle (0..9, -1 ends a drag); p4: int32 keep-ratio flag; p5: int32, 1 keeps handle 8 from moving.
class CCommand_AlbumObject_Transform : public CCommandTemplate {
 public:
  CCommand_AlbumObject_Transform(int32_t id, CTavrixOzm* engine);
  CommandResult Execute(s_CommandParams* params) override;
};

// The album's command of an id, null for an id the album has no class for.
CCommandTemplate* MakeAlbumCommandOf(int32_t id, CTavrixOzm* engine);
