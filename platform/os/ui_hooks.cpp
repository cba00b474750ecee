#include "platform/os/ui_hooks.h"

#include <atomic>
#include <iterator>
#include <thread>

namespace tvx::os {

namespace {
UiHooks g_silent;
std::atomic<UiHooks*> g_hooks{&g_silent};
// The thread that installed the hooks; every other thread (a reader on a worker) stays silent.
std::atomic<std::thread::id> g_hooksThread{};

UiHooks& SilentForThisThread() {
  thread_local UiHooks silent;
  return silent;
}
}  // namespace

// The classic desktop scheme, by system colour index, as 0x00BBGGRR.
constexpr uint32_t kClassicSystemColors[31] = {
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
    0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0x6A240A, 0xC8D0D4};

uint32_t UiHooks::SystemColor(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kClassicSystemColors))) return 0;
  return kClassicSystemColors[index];
}

UiHooks& Ui() {
  UiHooks* hooks = g_hooks.load();
  if (hooks != &g_silent && std::this_thread::get_id() != g_hooksThread.load()) return SilentForThisThread();
  return *hooks;
}

UiHooks* SetUiHooks(UiHooks* hooks) {
  g_hooksThread.store(std::this_thread::get_id());
  UiHooks* previous = g_hooks.exchange(hooks ? hooks : &g_silent);
  return previous == &g_silent ? nullptr : previous;
}

QuietMessageBoxes::QuietMessageBoxes() : previous_(SetUiHooks(this)) { outer_ = previous_ ? previous_ : &g_silent; }

// The hooks in force before come back.
QuietMessageBoxes::~QuietMessageBoxes() { SetUiHooks(previous_); }

}  // namespace tvx::os
