#pragma once
// The garage's assembly of the player's kart from three parts: a chassis, a set of wheels and an
// exhaust, each fitted at once or with its fitting animation (the rest of the kart shakes while
// the new part grows into place). Every part fitted is stored through the user record as the
// player's current part of its kind. The race builds the player's kart with LoadCustom; the
// garage's screens fit one part at a time and capture and restore the kart's layout around
// quick changes.
//
// A part's prefab is loaded before the part it replaces is destroyed, and an identifier without
// a prefab falls back to the kind's default ("CHS-001", "WHL-001", "ESC-001"), which is saved
// in its place: a kart never loses a part to a bad identifier.
#include "scriptapi/Core/Transform.h"

namespace Game
{
struct CustomizeVehicle : OrmelEngine::BrevixBehaviour
{
    // The identifiers the garage's confirmation step last stored; read by the part carousel.
    static brevix::String* MyWheels;
    static brevix::String* MyChasis;
    static brevix::String* MyEscape;
    // GetPartsOriginalPos's capture: the local position of each child of the kart root, then
    // the root's own.
    static brevix::Array<OrmelEngine::Vector3>* PartsStartPosition;

    // The saved parts on the kart root `Moto` without animation, the chassis's lights on when
    // `lights` is true; then the assets nothing refers to any more are unloaded.
    static void LoadCustom(OrmelEngine::Transform* Moto, bool lights);
    // Fits the part of that identifier in place of the fitted one of its kind and stores it as
    // the current part.
    static void Chasis(OrmelEngine::Transform* Parent, brevix::String* TypeChasis, bool _Animation, bool lights);
    static void Wheels(OrmelEngine::Transform* Parent, brevix::String* TypeWheel, bool _Animation);
    static void Escape(OrmelEngine::Transform* Parent, brevix::String* TypeEscape, bool _Animation);
    static void GetPartsOriginalPos(OrmelEngine::Transform* Parent);
    // Stops the tweens of the captured children and of the root and puts them back where they
    // were captured; children the root no longer has are skipped.
    static void SetPartsOriginalPos(OrmelEngine::Transform* Parent);
    BREVIX_CLASS(CustomizeVehicle)
};
} // namespace Game
