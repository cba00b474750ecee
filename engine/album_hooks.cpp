/*
 * Keeps one atomic pointer to the album's entry table and makes album commands through it, falling
 * back to CAlbumCommandAbsent when the table, its command entry or the command made for the id is
 * null.
 */
#include "engine/album_hooks.h"

#include <atomic>

#include "engine/command_template.h"

namespace {
std::atomic<const s_AlbumHooks*> registered{nullptr};

class CAlbumCommandAbsent : public CCommandTemplate {
 public:
  CAlbumCommandAbsent(int32_t id, CTavrixOzm* engine) : CCommandTemplate(id, engine) { SetFlagsOfTable(); }
};
}  // namespace

void RegisterAlbumHooks(const s_AlbumHooks* hooks) { registered.store(hooks); }
const s_AlbumHooks* GetAlbumHooks() { return registered.load(); }

CCommandTemplate* MakeAlbumCommand(int32_t id, CTavrixOzm* engine) {
  const s_AlbumHooks* hooks = GetAlbumHooks();
  if (hooks && hooks->command)
    if (CCommandTemplate* c = hooks->command(id, engine)) return c;
  return new CAlbumCommandAbsent(id, engine);
}
