#pragma once
// Scene tools of the circuits: placers that scatter copies of one prefab on every new lap of
// the player near some of their children, dropped onto the ground (layer 9), and rotators that
// spin an object only while a camera sees it.
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
// `count` distinct direct children of the parent, drawn uniformly one after another.
brevix::List<OrmelEngine::Transform*>* ChooseChildren(OrmelEngine::Transform* parent, int32_t count);

// Each lap `counter` copies, never two at one spot; a copy lands within a disc around its spot
// whose radius is the length of the spot's local scale, 0.15 above the ground found within 4
// below, or at the spot's height without ground.
struct RandomObjectPlacer : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::GameObject* item;
    brevix::List<OrmelEngine::GameObject*>* itens;
    int32_t itensPerLap;
    // Copies a lap: itensPerLap, at most the number of children.
    int32_t counter;

    void ctor();
    void Awake();
    void OnDestroy();
    void OnNewLap();
    BREVIX_CLASS(RandomObjectPlacer)
};

// The same placer, one copy a lap unless the scene says otherwise.
struct RandomObjectPlacerNr : RandomObjectPlacer
{
    void ctor();
    BREVIX_CLASS(RandomObjectPlacerNr)
};

// Turns by `speed` degrees a second about the world axes (SimpleRotate) or its own
// (SimpleRotateSelf), only between becoming visible and becoming invisible: it starts switched
// off.
template <class Self, OrmelEngine::Space Axes>
struct Rotator : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Vector3 speed;
    OrmelEngine::Transform* thisTransform;

    void ctor()
    {
        BrevixBehaviour::ctor();
        speed = OrmelEngine::Vector3{0.0f, 1.0f, 0.0f};
    }
    void Start()
    {
        thisTransform = get_transform();
        set_enabled(false);
    }
    void Update();
    void OnBecameVisible() { set_enabled(true); }
    void OnBecameInvisible() { set_enabled(false); }
};

struct SimpleRotate : Rotator<SimpleRotate, OrmelEngine::Space::World>
{
    BREVIX_CLASS(SimpleRotate)
};

struct SimpleRotateSelf : Rotator<SimpleRotateSelf, OrmelEngine::Space::Self>
{
    BREVIX_CLASS(SimpleRotateSelf)
};
} // namespace Game
