#pragma once
// The display-name picker as the levels that show it lay it out, and the game's own words.
#include <string>

#include "tools/databuilder/FrontEndKit.h"

namespace Game
{
struct ToonUserName;
}

namespace databuilder::namepickerparts
{
// The game's own words, in the display-name service's format: what the folder's "DisplayNames"
// holds for when the service fails.
std::string DisplayNamesText();

// The picker's pop-up "Name PopUp" under the parent, stored closed: a dark blue panel with the
// title "Choose your name", three word columns, each an orange "UP" button over its word and a
// "DOWN" button under it, and a green "OK" button that confirms. Its buttons send their methods
// by name to the picker (the kit's Message). At scale 1 the panel
// is 420 by 250 UI pixels; every position, size and font size is scaled by `scale`. The panel
// stands at `depth`, its texts and buttons above it. Null, with the kit marked failed, when a
// part cannot be made.
Game::ToonUserName* PlaceNamePicker(frontendkit::Kit& kit, Ormel::GameObject* parent, float scale, int depth);
} // namespace databuilder::namepickerparts
