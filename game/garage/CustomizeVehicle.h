#pragma once
// The garage's assembly of the player's kart, as far as the race builds the player's kart
// with it: the saved chassis, exhaust and wheels fitted without the fitting animations. Each
// part fitted is saved as the player's current part of its kind ("MyChasis", "MyEscape",
// "MyWheels"); a saved chassis without a prefab falls back to "CHS-001". The carousel, the
// purchases and the animations come with the garage's screens.
#include "scriptapi/Core/Transform.h"

namespace Game
{
struct CustomizeVehicle : OrmelEngine::BrevixBehaviour
{
    // The saved parts on the kart root `Moto`, the chassis's lights on when `lights` is true;
    // then the assets nothing refers to any more are unloaded.
    static void LoadCustom(OrmelEngine::Transform* Moto, bool lights);
    static void Chasis(OrmelEngine::Transform* Parent, brevix::String* TypeChasis, bool lights);
    static void Escape(OrmelEngine::Transform* Parent, brevix::String* TypeEscape);
    static void Wheels(OrmelEngine::Transform* Parent, brevix::String* TypeWheel);
    // The saved identifiers, the default part's when none is saved.
    static brevix::String* get_MotoChasis();
    static brevix::String* get_MotoEscape();
    static brevix::String* get_MotoWheels();
    BREVIX_CLASS(CustomizeVehicle)
};
} // namespace Game
