#pragma once
// Small components that scenes carry: a camera forced to a fixed aspect and objects that keep
// their proportions under it, a scrolling texture, a test scene's pitch control and the follow
// camera with the test scene's presets. Rates per frame are not scaled by the frame's time.
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Camera.h"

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

// The test scene's choices: the camera preset ("Back" or "Up", none at first) and the floor.
struct TestLevelInst : OrmelEngine::BrevixBehaviour
{
    static brevix::String* TypeCamera;
    static bool IsPist;
    BREVIX_CLASS(TestLevelInst)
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
