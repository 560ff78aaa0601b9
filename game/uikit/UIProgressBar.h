#pragma once
// UIProgressBar: a value from 0 to 1 shown by clipping or filling a foreground widget over a
// background, with an optional thumb placed at the value and an optional number of steps the
// shown value snaps to (the raw value keeps the exact position). A change of the shown value
// redraws the bar and runs its change list with the bar as `current`.
#include <cmath>

#include "game/uikit/EventDelegate.h"
#include "game/uikit/UIWidgetContainer.h"
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct Camera;
struct GameObject;
struct Transform;
} // namespace OrmelEngine

namespace Game
{
struct UIWidget;

enum class UIProgressBarFillDirection : int32_t
{
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3
};

struct UIProgressBar : UIWidgetContainer
{
    using FillDirection = UIProgressBarFillDirection;
    struct OnDragFinished : brevix::DelegateOf<void()>
    {
        BREVIX_CLASS(OnDragFinished)
    };

    static UIProgressBar* current;

    OnDragFinished* onDragFinished;
    OrmelEngine::Transform* thumb;
    UIWidget* mBG;
    UIWidget* mFG;
    float mValue;
    FillDirection mFill;
    OrmelEngine::Transform* mTrans;
    bool mIsDirty;
    OrmelEngine::Camera* mCam;
    float mOffset;
    int32_t numberOfSteps;
    EventDelegate::List* onChange;
    // The bar's game object, kept once asked for: a component never changes its object.
    OrmelEngine::GameObject* mGo;

    void ctor();

    OrmelEngine::Transform* get_cachedTransform();
    OrmelEngine::Camera* get_cachedCamera();
    UIWidget* get_foregroundWidget() { return mFG; }
    void set_foregroundWidget(UIWidget* value);
    UIWidget* get_backgroundWidget() { return mBG; }
    void set_backgroundWidget(UIWidget* value);
    FillDirection get_fillDirection() { return mFill; }
    void set_fillDirection(FillDirection value);
    // The shown value: the raw value snapped to the steps when there are two or more. Inline: a
    // bar's redraw and every value change read it.
    float get_value()
    {
        if (numberOfSteps > 1)
            return std::round(mValue * (float)(numberOfSteps - 1)) / (float)(numberOfSteps - 1);
        return mValue;
    }
    void set_value(float value);
    // Clamps, keeps and redraws a new value as set_value does, without its announcement; true
    // when the value read moved (which set_value then announces). For a writer that knows the
    // change list holds no handler but its own, which ignores the change.
    bool MoveValue(float value);
    float get_alpha();
    void set_alpha(float value);
    bool get_isHorizontal() { return mFill == FillDirection::LeftToRight || mFill == FillDirection::RightToLeft; }
    bool get_isInverted() { return mFill == FillDirection::RightToLeft || mFill == FillDirection::TopToBottom; }

    void Start();
    void Update();
    void OnValidate();
    float ScreenToValue(OrmelEngine::Vector2 screenPos);
    void SetThumbPosition(OrmelEngine::Vector3 worldPos);

    // Virtual slots (subclasses override them through the class).
    void Upgrade() {}
    void OnStart() {}
    float LocalToValue(OrmelEngine::Vector2 localPos);
    void ForceUpdate();

    void CallUpgrade();
    void CallOnStart();
    float CallLocalToValue(OrmelEngine::Vector2 localPos);
    void CallForceUpdate();
    BREVIX_CLASS(UIProgressBar)

protected:
    // The kit's active test (there, enabled, on an object active in the hierarchy), with the
    // game object from its cache: the bar asks it every time its value or size moves.
    bool IsActiveBar();
    // Runs onChange with the bar as current, unless an announcement is running already; current
    // is put back when a handler throws.
    void Announce();
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIProgressBarFillDirection)
