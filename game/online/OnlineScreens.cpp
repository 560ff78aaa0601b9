/*
 * Gives two statics their storage and start values: selection unlocked, no level name.
 */
#include "game/online/OnlineScreens.h"

#include "game/GameScripts.h"

namespace Game
{
bool Frame::cantSelect = false;
brevix::String* SelectLevelScript::LevelName = nullptr;
} // namespace Game
