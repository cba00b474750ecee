#include "platform/os/ui_hooks.h"

#include <atomic>

namespace tvx::os {

namespace {
UiHooks g_silent;
std::atomic<UiHooks*> g_hooks{&g_silent};
}  // namespace

UiHooks& Ui() { return *g_hooks.load(); }

UiHooks* SetUiHooks(UiHooks* hooks) {
  UiHooks* previous = g_hooks.exchange(hooks ? hooks : &g_silent);
  return previous == &g_silent ? nullptr : previous;
}

}  // namespace tvx::os
