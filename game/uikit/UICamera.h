#pragma once
// UICamera: the kit's input camera, as far as panels and rectangles ask it which camera draws a
// layer. Touches, ray casts and the messages it sends come with the kit's input.
#include "game/uikit/BetterList.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Camera.h"

namespace Game
{
enum class UICameraEventType : int32_t
{
    World_3D = 0,
    UI_3D = 1,
    World_2D = 2,
    UI_2D = 3
};

struct UICamera : OrmelEngine::BrevixBehaviour
{
    using EventType = UICameraEventType;

    // The enabled input cameras, in order of enabling.
    static BetterList<UICamera*>* list;

    UICameraEventType eventType;
    OrmelEngine::Camera* mCam;

    void ctor();
    OrmelEngine::Camera* get_cachedCamera();
    // The first input camera of the list whose camera draws the layer, or none.
    static UICamera* FindCameraForLayer(int32_t layer);
    void OnEnable();
    void OnDisable();
    BREVIX_CLASS(UICamera)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UICameraEventType)
