#pragma once
// The front end's rows of 3D items that one finger drags sideways, and what they are built
// from: SwipeControl turns the primary touch of the touch table into a continuous position
// along a row (a rubber-band edge 0.12 item wide, tap-to-advance, flick-to-next and a damped
// glide in unscaled real time onto a whole item); Swipe lays the children of its object out by
// that position, turns the centred one toward the camera and reports a newly centred
// tournament to its parent; SwipeZoomHorizontal lays out, fades and enlarges a row of its own;
// ScrollBox is a vertical drag list with inertia and bounce; SliderIndex the row of page dots;
// DetectTouchMovement the two-finger pinch and turn.
#include <cstdint>

#include "game/framework/Mouse.h"
#include "game/online/Tournaments.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Math/Matrix4x4.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
struct SwipeControl : OrmelEngine::BrevixBehaviour
{
    // How far past either end a drag may pull the row, in items.
    static constexpr float kEdge = 0.12f;
    // A release that travelled less is a tap.
    static constexpr float kTapPixels = 20.0f;
    static constexpr float kSmoothTime = 0.3f;
    static constexpr int32_t kHistory = 5;

    // Either makes a tap advance to the next item.
    bool clik;
    bool smoothClick;
    // Pixels per item, and items per pixel (1 / partWidth).
    float partWidth;
    float partFactor;
    int32_t startValue;
    // The item the row settles on, 0 to maxValue.
    int32_t currentValue;
    int32_t maxValue;
    // The press must begin on it.
    OrmelEngine::Collider* mouseColl;
    // Touch points pass through its inverse.
    OrmelEngine::Matrix4x4 matrix;
    // A drag moved the row this frame; the current press began on mouseColl.
    bool touched;
    bool mouseStartArea;
    // The row's continuous position in items, 0 with the first item centred.
    float smoothValue;
    float smoothStartPos;
    // How far past the settled item a release must project to change it.
    float smoothDragOffset;
    // The last five smoothValues, newest first.
    brevix::Array<float>* prevSmoothValue;
    // Unscaled real time of the last update.
    float realtimeStamp;
    float xVelocity;
    // Items per second.
    float maxSpeed;
    OrmelEngine::Vector3 pos;
    OrmelEngine::Vector2 tPos;
    // The screen axis that drives the row.
    bool horizontal;
    // Set by Setup.
    bool started;
    brevix::Action* onSetupComplete;

    void ctor();
    void Awake();
    // Callers set partWidth and maxValue first.
    void Setup();
    void resetSmoothValue();
    void Update();
    static float GetAvgValue(brevix::Array<float>* values);
    static void FillArrayWithValue(brevix::Array<float>* values, float value);
    BREVIX_CLASS(SwipeControl)
};

struct Swipe : OrmelEngine::BrevixBehaviour
{
    SwipeControl* swipeCtrl;
    // The direct children in hierarchy order and their local positions at start.
    brevix::Array<OrmelEngine::Transform*>* objs;
    brevix::Array<OrmelEngine::Vector3>* positions;
    float swipeSmoothFactor;
    float swipeSmoothObjects;
    // The offset between neighbouring items, local units.
    OrmelEngine::Vector3 direction;
    // Each item's resting orientation and the one it turns to (Euler degrees).
    brevix::Array<OrmelEngine::Vector3>* AllMyLooks;
    brevix::Array<OrmelEngine::Vector3>* NewMyLooks;
    // Turning the centred item and reporting the centred tournament.
    bool ColliderDetection;
    OrmelEngine::Camera* cam;
    TournamentMode* tournament;
    TournamentDesc* lastTournamentSelected;

    // While set no row moves its items; every row's Awake clears it.
    static bool BlockSwipe;

    void ctor();
    void Awake();
    void OnEnable();
    void Start();
    void Update();
    BREVIX_CLASS(Swipe)
};

struct SwipeZoomHorizontal : OrmelEngine::BrevixBehaviour
{
    SwipeControl* swipeCtrl;
    OrmelEngine::Transform* fatherObj;
    brevix::List<OrmelEngine::Transform*>* objs;
    brevix::List<OrmelEngine::Vector3>* scales;
    brevix::List<OrmelEngine::Vector3>* positions;
    float xDist;
    float dist;
    float maxViewDist;
    float startFadeDist;
    float swipeSmoothFactor;
    float ajusteX;
    float ajusteY;
    float ajusteZ;
    float zoomXAdjust;
    // The item getters answer only once set.
    bool started;
    // Freezes the layout.
    bool stop;

    void ctor();
    void Awake();
    void Reset();
    void Clear();
    void Update();
    int32_t get_Current();
    void set_Current(int32_t value);
    // The item at the control's currentValue, and at currentValue + offset; none before
    // started or off the row. The control may settle one past the last item (its maxValue is
    // the item count): that position answers the last item.
    OrmelEngine::Transform* get_getCurrent();
    OrmelEngine::Transform* getInSuper(int32_t offset);
    float get_getSmooth();
    brevix::List<OrmelEngine::Transform*>* get_getObjs();
    BREVIX_CLASS(SwipeZoomHorizontal)

private:
    OrmelEngine::Transform* ItemAt(int32_t index);
};

struct ScrollBox : OrmelEngine::BrevixBehaviour
{
    // How much of the vertical speed a bounce sends back.
    static constexpr float kBounce = -0.25f;
    static constexpr float kSettle = 5.0f;

    bool moveX;
    bool moveY;
    OrmelEngine::Camera* cam;
    OrmelEngine::Transform* list;
    OrmelEngine::Collider* box;
    bool drag;
    OrmelEngine::Vector3 offset;
    float limitX;
    float limitY;
    bool setup;
    OrmelEngine::Vector2 delta;
    // Milliseconds of the tick counter.
    int32_t lastTimeFrame;
    float deltaTime;

    void AddItem(OrmelEngine::Transform* item);
    void Setup(float limitX, float limitY);
    void Update();
    // Milliseconds of unscaled real time: the tick counter the list steps by.
    static int32_t TickCount();
    BREVIX_CLASS(ScrollBox)

private:
    OrmelEngine::Vector3 TouchInWorld();
};

struct SliderIndex : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Sprite* current;
    OrmelEngine::Sprite* normal;
    OrmelEngine::SpriteRenderer* currentSprite;

    // The dot of that index, clamped to the dots there are.
    void SetSelected(int32_t index);
    BREVIX_CLASS(SliderIndex)
};

struct DetectTouchMovement : brevix::Object
{
    static constexpr float pinchTurnRatio = 1.5707963f;
    static constexpr float minTurnAngle = 0.0f;
    static constexpr float pinchRatio = 1.0f;
    static constexpr float minPinchDistance = 0.0f;

    static float turnAngleDelta;
    static float turnAngle;
    static float pinchDistanceDelta;
    static float pinchDistance;

    // Once a frame: the measures of exactly two touches of which one moved, else zeros.
    static void Calculate();
    // Degrees counter-clockwise from +x of the vector from pos1 to pos2, in [0, 360).
    static float Angle(OrmelEngine::Vector2 pos1, OrmelEngine::Vector2 pos2);
    BREVIX_CLASS(DetectTouchMovement)
};
} // namespace Game
