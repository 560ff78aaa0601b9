#pragma once
// The karts of a circuit scene made ready for the race once the gameplay manager has given each
// its driver record: the speed values from the record, the body (the kart's child "BasicMoto")
// dressed with its parts, and the driver seated. The player's kart takes the player's saved
// parts and selected character ("Pimbrook" in the scene "Tutorial"); the others take their
// record's. Karts of a night race have their lights on: a cup race's record, the tournament's
// circuit, or for a circuit no tournament lists the night list, says whether it is one.
#include "scriptapi/Animation/Animation.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
struct LoadCars : OrmelEngine::BrevixBehaviour
{
    // Every kart of GM.cars in slot order. A kart without a "BasicMoto" child raises
    // System.NullReferenceException.
    void Setup();
    // The driver of that name seated on the body (RaceCharracterSelection.SeatCharracter).
    OrmelEngine::Animation* LoadCharracter(OrmelEngine::Transform* Moto, brevix::String* name);
    BREVIX_CLASS(LoadCars)
};
} // namespace Game
