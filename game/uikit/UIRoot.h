#pragma once
// UIRoot: the top of a UI hierarchy. It scales its transform to 2 / the active height, so that
// under an orthographic camera of size 1 the hierarchy is that many units (virtual pixels)
// tall, and answers how many virtual pixels one screen pixel is. The height is the screen's,
// clamped to a range (pixel-perfect), or a fixed design height.
//
// UIOrthoCamera keeps an orthographic camera's size at half its pixel height instead; a root
// disables one found on its object or below it.
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"

namespace Game
{
enum class UIRootScaling : int32_t
{
    PixelPerfect = 0,
    FixedSize = 1,
    FixedSizeOnMobiles = 2
};

struct UIRoot : OrmelEngine::BrevixBehaviour
{
    using Scaling = UIRootScaling;

    // Every enabled root, in order of enabling.
    static brevix::List<UIRoot*>* list;

    UIRootScaling scalingStyle;
    int32_t manualHeight;
    int32_t minimumHeight;
    int32_t maximumHeight;
    bool adjustByDPI;
    bool shrinkPortraitUI;
    OrmelEngine::Transform* mTrans;

    void ctor();
    int32_t get_activeHeight();
    float get_pixelSizeAdjustment();
    static float GetPixelSizeAdjustment(OrmelEngine::GameObject* go);
    float GetPixelSizeAdjustment(int32_t height);
    static void Broadcast(brevix::String* funcName);
    // A null parameter is reported and nothing is sent.
    static void Broadcast(brevix::String* funcName, brevix::Object* param);

    void Awake();
    void OnEnable();
    void OnDisable();
    void Start();
    void Update();
    BREVIX_CLASS(UIRoot)
};

struct UIOrthoCamera : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Camera* mCam;
    OrmelEngine::Transform* mTrans;

    void Start();
    void Update();
    BREVIX_CLASS(UIOrthoCamera)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIRootScaling)
