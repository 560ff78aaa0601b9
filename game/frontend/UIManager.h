#pragma once
// Where the front end opens when a race is left: the screen the main UI scene "MainUI" shows
// first (`UIManager.UIZone`) and the place the 3D hub "InteractiveInterface" starts at
// (`IM.startsIn`). The race writes one of them before it goes through the loading scene; the
// scenes that read them come with the front end's own work.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace Game
{
enum class Zone : int32_t
{
    Main = 0,
    SelectMode = 1,
    Vehicle = 2,
    Stats = 3,
    Character = 4,
    Tournament = 5,
    Store = 6,
    Settings = 7
};

enum class StartPoint : int32_t
{
    Menu = 0,
    Configure = 1,
    SwipeTournaments = 2,
    Tournament = 3,
    Cups = 4
};

struct UIManager : brevix::Object
{
    static Zone UIZone;
    BREVIX_CLASS(UIManager)
};

struct IM : brevix::Object
{
    static StartPoint startsIn;
    BREVIX_CLASS(IM)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::Zone)
BREVIX_ENUM_DECL(Game::StartPoint)
