/*
 * Installs itself, restoring the hooks it displaced, and scripts one Esc answer by counting pump
 * calls.
 */
#include "support/recording_ui.h"

namespace tvx::test {

RecordingUi::RecordingUi(bool withBar) : withBar_(withBar) { previous_ = tvx::os::SetUiHooks(this); }

RecordingUi::~RecordingUi() { tvx::os::SetUiHooks(previous_); }

int RecordingUi::PumpMessages() {
  ++pumps;
  return escAtPump > 0 && pumps == escAtPump ? 1 : 0;
}

}  // namespace tvx::test
