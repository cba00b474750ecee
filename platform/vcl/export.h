// Marks what the controls library `Quenmora` shows to the program: the window layer, the control
// classes, their setters and the unit entries. Everything else of the library stays hidden.
#pragma once

#define QUENMORA_API __attribute__((visibility("default")))
