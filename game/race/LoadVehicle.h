#pragma once
// The opponents' karts assembled from their parts: a chassis and an exhaust at the body's
// mounting point and the four wheels on their pivots (game/garage/KartParts.h holds what every
// assembly shares). Each call replaces the part of its kind: the old one goes at the end of the
// frame. The chassis brings its own handlebar, which takes the place of the body's.
//
// `LoadCustomizations` dresses a kart body of a scene with the player's saved parts and the
// selected driver.
#include "game/garage/KartParts.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
struct LoadVehicle : OrmelEngine::BrevixBehaviour
{
    // The identifiers last passed to LoadCustom.
    static brevix::String* MyChasis;
    static brevix::String* MyEscape;
    static brevix::String* MyWheels;

    // The three parts, "CHS-001", "ESC-001" and "WHL-001" for empty or missing identifiers;
    // the chassis's lights on when `lights` is true.
    static void LoadCustom(OrmelEngine::Transform* body, brevix::String* chasis, brevix::String* escape,
                           brevix::String* wheels, bool lights);
    // A body without its "manubrio" handlebar keeps the new chassis's handlebar where it
    // came; a chassis without one raises System.NullReferenceException.
    static void Chasis(OrmelEngine::Transform* body, brevix::String* id, bool lights);
    static void Escape(OrmelEngine::Transform* body, brevix::String* id);
    static void Wheels(OrmelEngine::Transform* body, brevix::String* id);
    static bool AnalizePart(brevix::String* tag, CodePart code) { return KartParts::AnalizePart(tag, code); }
    // The game object of the first direct child whose name, up to its first "-", is the
    // prefix; none without one.
    static OrmelEngine::GameObject* FindThisPart(brevix::String* prefix, OrmelEngine::Transform* body);
    BREVIX_CLASS(LoadVehicle)
};

struct LoadCustomizations : OrmelEngine::BrevixBehaviour
{
    // The kart body to dress (scene).
    OrmelEngine::Transform* car;

    // The player's saved parts with the lights off, then the selected driver.
    void Start();
    BREVIX_CLASS(LoadCustomizations)
};
} // namespace Game
