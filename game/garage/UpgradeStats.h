#pragma once
// The garage's services that the race reads: the player's upgrade levels of speed,
// acceleration and turbo with the increment of each level, and the selected character.
//
// The levels and the character are saved values. Until the game's encrypted saved values
// exist they are read through the engine's preferences; a level outside 1 to 16 (a damaged
// or edited value) is held inside that range, so that no kart gets factors the garage never
// sells.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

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
    // The saved "SelectedChar", "Pimbrook" when none is saved.
    static brevix::String* get_CharracterName();
    BREVIX_CLASS(RaceCharracterSelection)
};
} // namespace Game
