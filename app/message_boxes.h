// Modal message boxes of the windows. Every question goes through AskUser, so that tests can
// answer them from a script.
#pragma once

#include <functional>
#include <string>

enum TMsgDlgButtons : int { mbOK = 0, mbYesNo = 1, mbYesNoCancel = 2 };
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

using TAskFunction = std::function<int(const std::string& text, const std::string& caption, int buttons)>;

// Shows a modal box and returns the answer (an TModalResult).
int AskUser(const std::string& text, const std::string& caption, int buttons);
// Replaces the box with `ask` (null restores the real box); returns the previous function.
TAskFunction SetAskFunction(TAskFunction ask);
