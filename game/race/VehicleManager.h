#pragma once
// The driver records of a race: the player's, from the selected character and the garage's
// upgrade levels, and four opponents, either the named players of the running cup or
// characters drawn from the part and character catalogue, with random parts and speed factors
// inside the tournament's difficulty range. The records, the catalogue and the tournament go
// into the race state.
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct VehicleProperties : brevix::Object
{
    // The catalogue name without "_Gameplay".
    brevix::String* character;
    brevix::String* chasis;
    brevix::String* escape;
    brevix::String* wheels;
    float speed;
    float acceleration;
    float turboSpeed;
    float turboAcceleration;
    float turboTime;
    // The starting order; the largest int until placed.
    int32_t position;
    int32_t points;
    int32_t lastRacePos;
    float health;
    float time;

    void ctor();
    static VehicleProperties* Create(brevix::String* character, int32_t position, brevix::String* chasis,
                                     brevix::String* escape, brevix::String* wheels, float speed, float acceleration,
                                     float turboTime);
    BREVIX_CLASS(VehicleProperties)
};

struct VehicleManager : brevix::Object
{
    // The catalogue has been read in this process.
    static bool started;

    // Reads the catalogue once per process: chassis, exhaust and wheel ids, each section
    // closed by a line ".", then character prefab names. Empty lines are passed over, a
    // trailing carriage return is no part of a line. A missing file raises
    // System.NullReferenceException.
    static void Start(OrmelEngine::TextAsset* file);
    // The player's record, then the opponents, then the field stored in the race state.
    static void CreateNewTourment();
    static void CreateNewTourment(VehicleProperties* mainPlayer);
    static void CreateNewTourment(VehicleProperties* mainPlayer, brevix::List<VehicleProperties*>* competitors);
    BREVIX_CLASS(VehicleManager)
};
} // namespace Game
