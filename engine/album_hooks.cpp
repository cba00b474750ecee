#include "engine/album_hooks.h"

#include <atomic>

namespace {
std::atomic<const s_AlbumHooks*> registered{nullptr};
}

void RegisterAlbumHooks(const s_AlbumHooks* hooks) { registered.store(hooks); }
const s_AlbumHooks* GetAlbumHooks() { return registered.load(); }
