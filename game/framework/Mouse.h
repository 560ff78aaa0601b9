#pragma once
// The game's touch table: the current touches (and, where the view follows one finger, the
// mouse) as up to six pointer slots, each with the physics ray cast from the camera through
// it once a frame. Screens and buttons ask whether a collider lies under a pointer; the
// primary slot is the main touch of the device (slot 0 on the device and the handhelds, the
// mouse's slot 5 elsewhere).
//
// Slots 0 to 4 serve finger identifiers 0 to 4; slot 5 serves the mouse and every finger
// identifier of 5 or more. The slots are made once with the table and reused.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Physics/Physics.h"

namespace Game
{
// One pointer slot.
struct SimpleTouch : brevix::Object
{
    // The touch last copied into the slot (touch slots only).
    OrmelEngine::Touch touch;
    // The nearest hit of this frame's ray; all zero (no collider) when the ray hit nothing.
    OrmelEngine::RaycastHit hit;
    // Every hit of this frame's ray.
    brevix::Array<OrmelEngine::RaycastHit>* hits;
    int32_t collisionCount;
    // The finger identifier last stored; 5 at creation. The mouse never changes it.
    int32_t touchID;
    // Screen pixels: where it went down, where it is, its move since the last frame, its
    // offset from where it went down, and where it was released.
    OrmelEngine::Vector2 beganPos;
    OrmelEngine::Vector2 currentPos;
    OrmelEngine::Vector2 deltaPos;
    OrmelEngine::Vector2 distPos;
    OrmelEngine::Vector2 endPos;
    float distPosMag;
    // The nearest collider under the pointer when it went down, while it moves, when released.
    OrmelEngine::Collider* beganColl;
    OrmelEngine::Collider* currentColl;
    OrmelEngine::Collider* endColl;
    // Filled from a touch this frame; false for the mouse.
    bool isTouch;
    OrmelEngine::TouchPhase state;

    void ctor();
    BREVIX_CLASS(SimpleTouch)
};

// The primary pointer's coarse state.
enum class States : int32_t
{
    normal = 0,
    startPress = 1,
    press = 2,
    endPress = 3
};

struct Mouse : brevix::Object
{
    static constexpr int32_t kSlots = 6;
    static constexpr int32_t kMouseSlot = 5;
    static constexpr int32_t kMaxTouches = 5;
    // How far the rays reach.
    static constexpr float kRayLength = 20.0f;

    brevix::Array<SimpleTouch*>* tHits;
    // The slots filled this frame, in the order filled.
    brevix::List<SimpleTouch*>* hits;
    // The primary slot.
    int32_t mainMouseIndex;
    // Follows the primary slot's phase: endPress is reached only through press and lasts one
    // update.
    States mouseState;

    // The layers the rays test: layer 10 alone until a scene sets them.
    static int32_t layer;
    // The camera the rays start from; the main camera while none is set or it is gone.
    static OrmelEngine::Camera* mouseCam;
    static Mouse* instance;

    void ctor();
    // Made on first use, for the whole process.
    static Mouse* get_Instance();
    // The primary slot, whatever its age.
    static SimpleTouch* get_GetTouch();
    static States get_State();
    // Of this frame's slots with the finger identifier, the last decides: Began startPress,
    // Moved or Stationary press, Ended or Canceled endPress; none normal.
    static States TouchState(int32_t id);
    // The first slot of this frame with a hit on the collider at any depth: its finger
    // identifier (-1 for none), the slot itself (null), whether there is one.
    static int32_t hasCollidedTouchID(OrmelEngine::Collider* collider);
    static SimpleTouch* hasCollidedTouch(OrmelEngine::Collider* collider);
    static bool hasCollided(OrmelEngine::Collider* collider);
    // The same for the slots whose nearest hit is on the collider.
    static int32_t hasCollidedFirstTouchID(OrmelEngine::Collider* collider);
    static SimpleTouch* hasCollidedFirstTouch(OrmelEngine::Collider* collider);
    static bool hasCollidedFirst(OrmelEngine::Collider* collider);
    // The hit of smallest distance, the earliest of equal ones; all zero for none.
    static OrmelEngine::RaycastHit getClosest(brevix::Array<OrmelEngine::RaycastHit>* hits);
    // Refreshes the table once a frame: without a camera the frame's list stays empty.
    void Update();
    BREVIX_CLASS(Mouse)

private:
    void UpdateState();
};
} // namespace Game

BREVIX_ENUM_DECL(Game::States)
