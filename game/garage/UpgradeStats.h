#pragma once
// The garage's services that the race reads: the player's upgrade levels of speed,
// acceleration and turbo with the increment of each level, and the selected character with the
// seating of a driver on a kart.
//
// The levels and the character are saved values. Until the game's encrypted saved values
// exist they are read through the engine's preferences; a level outside 1 to 16 (a damaged
// or edited value) is held inside that range, so that no kart gets factors the garage never
// sells.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Animation/Animation.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
struct UpgradeStats : brevix::Object
{
    // The increments per level; never written.
    inline static float speedAdd = 0.05f;
    inline static float accAdd = 0.25f;
    inline static float turboAdd = 0.25f;
    static constexpr int32_t kMinLevel = 1;
    static constexpr int32_t kMaxLevel = 16;

    // Read from "Speed", "Acceleration" and "Turbo" on each read; 1 when none is saved.
    static int32_t get_statSpeed();
    static int32_t get_statAcc();
    static int32_t get_statTurbo();
    BREVIX_CLASS(UpgradeStats)
};

struct RaceCharracterSelection : brevix::Object
{
    // The selected driver: the cloud's "SelectedChar" while the cloud store synchronised and
    // holds it, else the saved one; a character counts only while its ownership flag is 1, and
    // "Pimbrook" drives otherwise (also when nothing is saved, owned or not).
    static brevix::String* get_CharracterName();
    // Saved under "SelectedChar", then mirrored to a synchronised cloud.
    static void set_CharracterName(brevix::String* value);
    // The key in a carousel or grid entry's name: the text after its first "_".
    static void SaveCharracter(OrmelEngine::GameObject* entry);
    // The player's driver on the kart root: the prefab of `charName` (the selected driver's for a
    // null or empty name) seated as SeatCharracter seats it, its holder named after the selected
    // key. Null, with nothing added, when no driver is selected, the prefab is missing (the
    // instantiate error is logged) or is no game object.
    static OrmelEngine::Animation* LoadCharracter(OrmelEngine::Transform* Moto, brevix::String* charName);
    // The driver prefab "Charracters/<name>_Gameplay" made and put in a holder
    // "Charracter_<name>" under `Moto`: the holder stands where the prefab's "MasterPivot" stood,
    // then takes the place of the seat "pivot_master", half the scale and the angles
    // (270, 90, 0). The driver's legacy animation; none when the resource is not a game object.
    // A missing resource raises System.ArgumentException "The thing you want to instantiate is
    // null." (the race's opponents are all known drivers).
    static OrmelEngine::Animation* SeatCharracter(OrmelEngine::Transform* Moto, brevix::String* name);
    BREVIX_CLASS(RaceCharracterSelection)
};
} // namespace Game
