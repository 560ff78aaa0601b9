#pragma once
// What every kart assembly shares, the garage's and the race's: the part codes, recognising a
// fitted part by its tag, removing the fitted parts of a kind, making a part at a mounting
// point, the four wheels on their pivots (the left ones mirrored), and the chassis's lights.
//
// A kart body is a transform whose direct children include the mounting point "pivot_master",
// the wheel pivots "pivot_rueda_DI", "pivot_rueda_DR", "pivot_rueda_TI" and "pivot_rueda_TD",
// and the fitted chassis and exhaust; the fitted wheels sit under their pivots. Part
// prefabs are resources: "Moto/Parts/Chasis/<id>", "Moto/Parts/Escape/<id>" and
// "Moto/Parts/Wheels/<id>_FR" and "_BK".
#include <cstdint>

#include "scriptapi/Core/Transform.h"

namespace Game
{
// The part codes, named as the tags of fitted parts begin.
enum class CodePart : int32_t
{
    WHL = 0,
    CHS = 1,
    ESC = 2
};

struct KartParts : brevix::Object
{
    // The tag's text before its first "-" (the whole tag without one) is the code's name; a
    // null tag has no code.
    static bool AnalizePart(brevix::String* tag, CodePart code);
    // Destroys, at the end of the frame, every direct child of `parent` whose tag has the code.
    static void DestroyParts(OrmelEngine::Transform* parent, CodePart code);
    // A new instance of the prefab at the resource path, at the transform's world position and
    // rotation. A path without a prefab raises System.ArgumentException "The prefab you want to
    // instantiate is null.".
    static OrmelEngine::GameObject* InstantiateAt(brevix::String* path, OrmelEngine::Transform* at);
    // Every pivot of the body loses its fitted wheels; the four wheel pivots get the wheels of
    // that id, each at its pivot, its prefab's local scale kept, mirrored on the left.
    static void FitWheels(OrmelEngine::Transform* body, brevix::String* id);
    // The same, animated: each new wheel starts at no size and springs to its scale in 0.35 s.
    static void FitWheels(OrmelEngine::Transform* body, brevix::String* id, bool animated);
    // Direct children of the chassis named exactly "light_vehicle" are active exactly when
    // `lights` is true.
    static void SetLights(OrmelEngine::Transform* chassis, bool lights);
    BREVIX_CLASS(KartParts)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::CodePart)
