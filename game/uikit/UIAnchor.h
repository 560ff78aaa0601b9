#pragma once
// Legacy anchoring. UIAnchor moves its game object to a side, a corner or the centre of a
// reference rectangle (a container's widget, panel or content, else its camera's screen), with
// an offset relative to the rectangle and one in pixels. It runs every frame, or once at start
// and again whenever the screen's size changes when it runs only once. Independent of the
// anchor points of UIRect.
#include <cstdint>

#include "game/uikit/UIRoot.h"
#include "game/uikit/UIWidget.h"
#include "scriptapi/Animation/Animation.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Math/Rect.h"

namespace Game
{
enum class UIAnchorSide : int32_t
{
    BottomLeft = 0,
    Left = 1,
    TopLeft = 2,
    Top = 3,
    TopRight = 4,
    Right = 5,
    BottomRight = 6,
    Bottom = 7,
    Center = 8
};

// The rectangle legacy anchors and stretchers follow: the container's widget bounds, its panel
// (the screen in the root's units without clipping, else its clip region), the bounds of its
// widgets, else the camera's pixel rectangle (the camera case). False with neither container
// nor camera. Bounds are taken relative to relativeParent (the container itself without one).
struct LegacyReference
{
    static bool Find(OrmelEngine::GameObject* container, OrmelEngine::Camera* uiCamera, UIRoot* root,
                     OrmelEngine::Transform* relativeParent, OrmelEngine::Rect& rect, bool& cameraCase);
    // The start both share: an old widget container becomes the container, the nearest root
    // above is found, and without a camera the layer's camera is taken.
    static void Start(OrmelEngine::GameObject* self, OrmelEngine::GameObject*& container, UIWidget*& widgetContainer,
                      OrmelEngine::Camera*& uiCamera, UIRoot*& root);
    // The target's "ScreenSizeChanged" joins (or leaves) the input camera's resize callables.
    static void ListenToResizes(OrmelEngine::BrevixBehaviour* target, bool listen);
    // After a placement: one that runs only once is disabled in play.
    static void Placed(OrmelEngine::BrevixBehaviour* target, bool runOnlyOnce);
};

struct UIAnchor : OrmelEngine::BrevixBehaviour
{
    using Side = UIAnchorSide;

    OrmelEngine::Camera* uiCamera;
    OrmelEngine::GameObject* container;
    UIAnchorSide side;
    bool runOnlyOnce;
    OrmelEngine::Vector2 relativeOffset;
    OrmelEngine::Vector2 pixelOffset;
    UIWidget* widgetContainer;
    OrmelEngine::Transform* mTrans;
    OrmelEngine::Animation* mAnim;
    OrmelEngine::Rect mRect;
    UIRoot* mRoot;
    bool mStarted;

    void ctor();
    void Awake();
    void OnDestroy();
    void Start();
    void Update();
    // Run once more for a run-once anchor that has started, disabled as it may be.
    void ScreenSizeChanged();
    BREVIX_CLASS(UIAnchor)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIAnchorSide)
