#pragma once
// The kit's small interaction behaviours, each reading its settings from its stored fields and
// driven by the engine's messages or the event camera's: followers that lag behind their parent
// or look at a target, pointer-driven pans, spins and window tilts, idle animations with random
// breaks, a widget colour chosen in a pop-up list, a shader level that follows the quality level,
// and loading a scene or opening a link on a click. The typewriter has a file of its own.
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct Animation;
struct AnimationClip;
struct Camera;
struct Rigidbody;
struct Transform;
} // namespace OrmelEngine

namespace Game
{
struct UIWidget;

// ---- Followers --------------------------------------------------------------------------------

struct LagPosition : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Vector3 speed;
    bool ignoreTimeScale;
    OrmelEngine::Transform* mTrans;
    OrmelEngine::Vector3 mRelative;
    OrmelEngine::Vector3 mAbsolute;

    void ctor();
    void OnEnable();
    void Update();
    BREVIX_CLASS(LagPosition)
};

struct LagRotation : OrmelEngine::BrevixBehaviour
{
    float speed;
    bool ignoreTimeScale;
    OrmelEngine::Transform* mTrans;
    OrmelEngine::Quaternion mRelative;
    OrmelEngine::Quaternion mAbsolute;

    void ctor();
    void OnEnable();
    void Update();
    BREVIX_CLASS(LagRotation)
};

struct LookAtTarget : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Transform* target;
    float speed;
    OrmelEngine::Transform* mTrans;

    void ctor();
    void Start();
    void LateUpdate();
    BREVIX_CLASS(LookAtTarget)
};

// ---- Pointer-driven motion --------------------------------------------------------------------

struct PanWithMouse : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Vector2 degrees;
    float range;
    OrmelEngine::Transform* mTrans;
    OrmelEngine::Quaternion mStart;
    OrmelEngine::Vector2 mRot;

    void ctor();
    void Start();
    void Update();
    BREVIX_CLASS(PanWithMouse)
};

struct SpinWithMouse : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Transform* target;
    float speed;
    OrmelEngine::Transform* mTrans;

    void ctor();
    void Start();
    void OnDrag(OrmelEngine::Vector2 delta);
    BREVIX_CLASS(SpinWithMouse)
};

struct WindowAutoYaw : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Camera* uiCamera;
    float yawAmount;
    OrmelEngine::Transform* mTrans;

    void ctor();
    void OnEnable();
    void OnDisable();
    void Update();
    BREVIX_CLASS(WindowAutoYaw)
};

struct WindowDragTilt : OrmelEngine::BrevixBehaviour
{
    float degrees;
    OrmelEngine::Transform* mTrans;
    OrmelEngine::Vector3 mLastPos;
    float mAngle;

    void ctor();
    void OnEnable();
    void Update();
    BREVIX_CLASS(WindowDragTilt)
};

// ---- Spinning and idle animations -------------------------------------------------------------

struct Spin : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Vector3 rotationsPerSecond;
    bool ignoreTimeScale;
    OrmelEngine::Rigidbody* mRb;
    OrmelEngine::Transform* mTrans;

    void ctor();
    void Start();
    void Update();
    void FixedUpdate();
    void ApplyDelta(float delta);
    BREVIX_CLASS(Spin)
};

struct PlayIdleAnimations : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Animation* mAnim;
    OrmelEngine::AnimationClip* mIdle;
    brevix::List<OrmelEngine::AnimationClip*>* mBreaks;
    float mNextBreak;
    int32_t mLastIndex;

    void ctor();
    void Start();
    void Update();
    BREVIX_CLASS(PlayIdleAnimations)
};

// ---- One-click actions ------------------------------------------------------------------------

struct LoadLevelOnClick : OrmelEngine::BrevixBehaviour
{
    brevix::String* levelName;

    void OnClick();
    BREVIX_CLASS(LoadLevelOnClick)
};

// Opens the link under the click in the object's label. Label text can come from the game's
// server, and in a children's game no outside text may start another program: only http and
// https links are opened, anything else is reported and dropped. A link leads out of the game,
// so where the game's parental gate is part of the program the link opens only once the gate
// has been passed.
struct OpenURLOnClick : OrmelEngine::BrevixBehaviour
{
    // The link waiting for the gate.
    brevix::String* pendingURL;

    void OnClick();
    // The gate's action: the waiting link opens.
    void OpenPendingURL();
    // Whether a link may be opened: an http or https address, the scheme in any case.
    static bool IsWebLink(brevix::String* url);
    // The class of the front end's parental gate, found by name on each click; a program that
    // has no such class opens no link.
    static inline const char* gateClassName = "UIParentalControl";
    BREVIX_CLASS(OpenURLOnClick)
};

struct SetColorOnSelection : OrmelEngine::BrevixBehaviour
{
    UIWidget* mWidget;

    void SetSpriteBySelection();
    BREVIX_CLASS(SetColorOnSelection)
};

struct ShaderQuality : OrmelEngine::BrevixBehaviour
{
    int32_t mCurrent;

    void ctor() { mCurrent = 600; }
    void Update();
    BREVIX_CLASS(ShaderQuality)
};
} // namespace Game
