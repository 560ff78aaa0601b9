#pragma once
// The pick-ups laid out again on every new lap of the player: item segments, stretches of
// track with a grid of 4 lines by 16 slots that the scene's `SegmentManager` empties and
// refills with a coin or a power-up layout, and one diamond a lap at a random marked spot.
//
// A layout is a prefab with an `ItenSegmentDefinition`; its children sit on a unit grid (1
// between lines and between slots, centred on the prefab) and are stretched onto the segment's
// own slots, which are centred on the segment, `distX` across and `distZ` along it, bent into
// parabolas by `curve` (sideways) and `curveY` (up).
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
// One slot of a layout grid: its nominal place in the definition, the child that sits there
// (or none), its line and its slot.
struct Pair : brevix::Object
{
    OrmelEngine::Vector3 p;
    OrmelEngine::Transform* t;
    int32_t l;
    int32_t s;

    void ctor(OrmelEngine::Vector3 p, OrmelEngine::Transform* t, int32_t l, int32_t s);
    BREVIX_CLASS(Pair)
};

struct ItenSegmentDefinition : OrmelEngine::BrevixBehaviour
{
    // [line, slot], built on first use.
    brevix::Array2D<Pair*>* grid;
    // Stored with the prefab; nothing reads it.
    bool rotate;

    void ctor();
    // Each direct child goes to the slot nearest its local position (the first scanned of
    // equals, lines outer); a later child in the same slot replaces the earlier.
    void CalculatePoints();
    BREVIX_CLASS(ItenSegmentDefinition)
};

struct ItenSegment : OrmelEngine::BrevixBehaviour
{
    static constexpr int32_t LINES = 4;
    static constexpr int32_t SEGMENTS = 16;

    // [line, slot]: the local position of every slot.
    brevix::Array2D<OrmelEngine::Vector3>* grid;
    brevix::List<OrmelEngine::GameObject*>* objs;
    brevix::List<OrmelEngine::Transform*>* rotate;
    float distX;
    float distZ;
    float curve;
    float curveY;
    // The main-path sample nearest the segment, set when the manager orders the segments.
    int32_t closestPoint;

    void ctor();
    void Awake();
    void CalculatePoints();
    // Places a copy of every filled slot of the layout, turned 90 degrees about the vertical
    // from the segment's heading.
    void SetSegment(OrmelEngine::GameObject* seg);
    void Clear();
    void Update();
    BREVIX_CLASS(ItenSegment)
};

struct SegmentManager : OrmelEngine::BrevixBehaviour
{
    brevix::Array<OrmelEngine::GameObject*>* segmentCoins;
    brevix::Array<OrmelEngine::GameObject*>* segmentPower;
    // The scene's segments in lap order.
    brevix::Array<ItenSegment*>* seg;
    // Filled by the segments as they wake, emptied once the manager has ordered them.
    static brevix::List<ItenSegment*>* segments;

    static void AddSegment(ItenSegment* seg);
    void Awake();
    void Start();
    void OnDestroy();
    // Every segment emptied and refilled: coins with a chance that falls along a run of coin
    // segments (50, 50, 30, 10, then 0 %), a power-up layout (none in cups) never right after
    // another, or nothing.
    void NewLap();
    BREVIX_CLASS(SegmentManager)
};

// One diamond a lap at a random child of this object; the previous lap's goes, collected or
// not.
struct SecondaryCoinPlacement : OrmelEngine::BrevixBehaviour
{
    static constexpr int32_t DIAMONDS_PER_LAP_CONST = 1;

    brevix::List<OrmelEngine::GameObject*>* diamonds;
    int32_t diamondsPerLap;

    void ctor();
    void Start();
    void Configure();
    BREVIX_CLASS(SecondaryCoinPlacement)
};
} // namespace Game
