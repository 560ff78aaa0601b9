#pragma once
// Small components that scenes carry: a camera forced to a fixed aspect and objects that keep
// their proportions under it, an object anchored at a screen point, scrolling textures, the
// follow camera with the test scene's presets, and the development test scenes' scripts (the
// floor and camera chooser, pitch and engine-sound tests). Rates per frame are not scaled by
// the frame's time.
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Math/Rect.h"

namespace Game
{
// At start the camera's aspect is 0.75 on a screen taller than wide, else 1.5.
struct Aspect : OrmelEngine::BrevixBehaviour
{
    void Start();
    BREVIX_CLASS(Aspect)
};

// At start the local x scale is multiplied by 0.75 / r on a screen taller than wide, else by
// 1.5 / r, r being the screen's width over its height.
struct AspectInverse : OrmelEngine::BrevixBehaviour
{
    void Start();
    BREVIX_CLASS(AspectInverse)
};

// Every frame the camera's aspect is `aspect`.
struct CamAspectSet : OrmelEngine::BrevixBehaviour
{
    float aspect;
    void ctor();
    void Update();
    BREVIX_CLASS(CamAspectSet)
};

// Every frame a turn of -`rotation` degrees about the object's own z axis.
struct SpinZ : OrmelEngine::BrevixBehaviour
{
    float rotation;
    void Update();
    BREVIX_CLASS(SpinZ)
};

// Every frame a turn by `speed` degrees about the object's own axes.
struct Rotate_boat : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Vector3 speed;
    void Update();
    BREVIX_CLASS(Rotate_boat)
};

// Every frame the object takes the world rotation of `cam`'s transform.
struct lookatcamera : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Camera* cam;
    void Update();
    BREVIX_CLASS(lookatcamera)
};

// The material's main texture offset stepped by 0.025 on both axes every 0.1 s of game time,
// back to 0 past 1.
struct water_offset : OrmelEngine::BrevixBehaviour
{
    static constexpr float kSpeed = 0.025f;
    float off;
    float tim;
    void Start();
    void Update();
    BREVIX_CLASS(water_offset)
};

// The material's main texture offset stepped by `speed` every 0.1 s of game time after a first
// wait of `tim`, back to 0 past 1: along y (Start_offset) or x (Start_offset1).
struct Start_offset : OrmelEngine::BrevixBehaviour
{
    static constexpr float kStep = 0.1f;
    float off;
    float speed;
    float tim;
    void Start();
    void Update();
    BREVIX_CLASS(Start_offset)
};

struct Start_offset1 : OrmelEngine::BrevixBehaviour
{
    float off;
    float speed;
    float tim;
    void Start();
    void Update();
    BREVIX_CLASS(Start_offset1)
};

// The up arrow raises the audio source's pitch by the frame's time, the down arrow lowers it;
// kept within 0.5 to 4.
struct TestAudio : OrmelEngine::BrevixBehaviour
{
    float pitch;
    void ctor();
    void Update();
    BREVIX_CLASS(TestAudio)
};

// The test scenes' chooser. Outside "TestScene" its GUI offers the floor ("Pist" or "Plane"),
// then the camera preset ("Back Camera" or "Up Camera"), which loads "TestScene"; there it
// activates the chosen floor when it wakes.
struct TestLevelInst : OrmelEngine::BrevixBehaviour
{
    static constexpr float kButtonWidth = 120.0f;
    static constexpr float kButtonHeight = 30.0f;
    OrmelEngine::GameObject* Floor;
    OrmelEngine::GameObject* Pist;
    bool SelectCamera;
    // The camera preset ("Back" or "Up", none at first) and the floor, kept across the load.
    static brevix::String* TypeCamera;
    static bool IsPist;

    void Awake();
    void OnGUI();
    // The two buttons' rectangles on the current screen.
    static OrmelEngine::Rect FirstButton();
    static OrmelEngine::Rect SecondButton();
    BREVIX_CLASS(TestLevelInst)
};

// Places its object at a screen point one unit in front of `ScreenCam` when it wakes: x is the
// screen's width over `WIDTH_DIVISION` or `screenPosition`.x, y likewise.
struct LiquidDesign : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Camera* ScreenCam;
    bool DivisionScreenWidth;
    bool DivisionScreenHeight;
    OrmelEngine::Rect screenPosition;
    float WIDTH_DIVISION;
    float HEIGHT_DIVISION;
    OrmelEngine::Vector3 elementPosition;
    void Awake();
    BREVIX_CLASS(LiquidDesign)
};

// Starts the localisation manager.
struct LanguagesTest : OrmelEngine::BrevixBehaviour
{
    void Start();
    BREVIX_CLASS(LanguagesTest)
};

// Logs the game time every frame while the primary touch is held on its object's collider. Its
// arc of `itens` markers is drawn in the scene view only.
struct SwipeArc : OrmelEngine::BrevixBehaviour
{
    float separationY;
    float separationX;
    int32_t itens;
    float angle;
    float min;
    float normal;
    void ctor();
    void Update();
    void OnDrawGizmos();
    BREVIX_CLASS(SwipeArc)
};

// The kart's engine sounds driven by a speed set by hand: the slide fades out as `pos` passes
// 0.2 to 0.4, the motor rises in volume up to 1.4 and in pitch from 0.4.
struct TestAudioCar : OrmelEngine::BrevixBehaviour
{
    float pos;
    OrmelEngine::AudioSource* motor;
    OrmelEngine::AudioSource* desc;
    OrmelEngine::AudioSource* acc;
    OrmelEngine::AudioSource* dacc;
    float maxSpeed;
    void Awake();
    brevix::Enumerator Start();
    void Update();
    // b + c times the quadratic ease in and out of t over d.
    float QuadEaseInOut(float t, float b, float c, float d);
    // The ease over the first half of d, then back down; the second half is taken from t - 0.5,
    // which is the half only for d = 1.
    float CosEase(float t, float b, float c, float d);
    BREVIX_CLASS(TestAudioCar)
};

// In the scene view, marks on which side of its object `other` lies.
struct TestDirection : OrmelEngine::BrevixBehaviour
{
    enum class Side : int32_t
    {
        left = 0,
        right = 1,
        back = 2,
        front = 3
    };
    OrmelEngine::Transform* other;
    Side side;
    // The side of `other`, by the larger of the x and z parts of its direction in the object's
    // own space.
    Side Classify();
    void OnDrawGizmos();
    BREVIX_CLASS(TestDirection)
};

// A camera that follows its target from behind, turning along the shorter arc and rising
// linearly, each damped by the frame's time; the test scene's presets set its distance and
// height when it wakes.
struct SmoothFollow : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Transform* target;
    float distance;
    float height;
    float heightDamping;
    float rotationDamping;
    void ctor();
    void Awake();
    void LateUpdate();
    BREVIX_CLASS(SmoothFollow)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::TestDirection::Side)
