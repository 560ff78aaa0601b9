#pragma once
// Whether a cup race's circuit is raced at night, as both ways into a cup race set it: one of the
// cups' night circuits, compared ordinally. The list is the cups' class data, made on first use.
#include "game/online/Tournaments.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"

namespace Game
{
inline bool IsNightCircuit(brevix::String* circuit)
{
    brevix::RunClassInit(CupsManager::StaticClass());
    if (brevix::Array<brevix::String*>* nights = CupsManager::CircuitsNight)
        for (brevix::String* night : *nights)
            if (brevix::Strings::Equals(night, circuit))
                return true;
    return false;
}
} // namespace Game
