// The few texts the forms carry that have no catalogue entry (table titles, fixed list entries,
// colour names): like the manuals and web pages, they come in an English and an Italian variant,
// chosen by the loaded catalogue's Italian flag.
#pragma once

#include <QString>

// The text for `english` in the language chosen by `italian`; a text without an Italian variant
// stays as it is.
QString FormText(const char* english, bool italian);
