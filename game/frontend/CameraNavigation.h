#pragma once
// The hub camera's module, as far as the garage's carousels read it: which module of the 3D hub
// the camera shows. The hub's camera controller, its moves between modules and its start-up
// come with the hub's own work; until then scenes and tests set the module themselves.
#include <cstdint>

#include "scriptapi/Core/Object.h"

namespace Game
{
enum class Module : int32_t
{
    Home = 1,
    Mult = 2,
    Custom = 3,
    Char = 4,
    Circ = 5
};

struct CameraNavigation : OrmelEngine::BrevixBehaviour
{
    Module CameraPoint;
    BREVIX_CLASS(CameraNavigation)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::Module)
