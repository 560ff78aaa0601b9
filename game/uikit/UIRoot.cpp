/*
 * Sizes each root's transform so that its active height in virtual pixels spans two units of the
 * parent space, and keeps the enabled roots in one shared list for broadcasts. Awake fetches the
 * transform that Update needs, OnEnable and OnDisable join and leave the list, and Update rescales
 * when the active height has changed. The pixel size adjustment draws on the same height settings
 * but is computed separately. UIOrthoCamera takes the other way, fitting the camera to the pixels,
 * so Start switches it off when it finds one.
 */
#include "game/uikit/UIRoot.h"

#include <cmath>
#include <limits>

#include "game/GameScripts.h"
#include "game/uikit/VEXAMath.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
// Null until the first call of Roots, so code here goes through that function instead of reading
// the field.
brevix::List<UIRoot*>* UIRoot::list;

namespace
{
brevix::List<UIRoot*>* Roots()
{
    if (UIRoot::list == nullptr)
        UIRoot::list = brevix::List<UIRoot*>::Create();
    return UIRoot::list;
}

// Picks between manualHeight and the clamped screen height for both height methods. The two fixed
// styles are treated alike, and under them the minimum and maximum play no part.
bool FixedHeight(UIRootScaling style)
{
    return style == UIRootScaling::FixedSize || style == UIRootScaling::FixedSizeOnMobiles;
}
} // namespace

// The fixed styles start from a height of 720, the pixel-perfect clamp from the range 320 to 1536.
void UIRoot::ctor()
{
    BrevixBehaviour::ctor();
    manualHeight = 720;
    minimumHeight = 320;
    maximumHeight = 1536;
}

// Works out the virtual height in order: clamp, portrait correction, rounding, then the DPI
// adjustment. A fixed style returns before all of these, so shrinkPortraitUI and adjustByDPI have
// no effect on it.
int32_t UIRoot::get_activeHeight()
{
    if (FixedHeight(scalingStyle))
        return manualHeight;
    const OrmelEngine::Vector2 screen = VEXATools::get_screenSize();
    const float aspect = screen.x / screen.y;
    // The width follows the clamped height only to keep the portrait test below consistent. A 400
    // by 240 screen with a minimum of 320 becomes about 533 by 320.
    float h = screen.y, w = screen.x;
    if (screen.y < static_cast<float>(minimumHeight))
    {
        h = static_cast<float>(minimumHeight);
        w = aspect * h;
    }
    else if (screen.y > static_cast<float>(maximumHeight))
    {
        h = static_cast<float>(maximumHeight);
        w = aspect * h;
    }
    // Dividing by an aspect below 1 raises the height, which makes everything under the root
    // smaller. A 720 by 1280 screen has aspect 0.5625, so 1280 becomes about 2276. This comes
    // after the clamp, so the result may exceed maximumHeight.
    if (shrinkPortraitUI && h > w)
        h /= aspect;
    const int32_t height = OrmelEngine::Mathf::RoundToInt(h);
    return adjustByDPI ? VEXAMath::AdjustByDPI(static_cast<float>(height)) : height;
}

float UIRoot::get_pixelSizeAdjustment()
{
    return GetPixelSizeAdjustment(OrmelEngine::Mathf::RoundToInt(VEXATools::get_screenSize().y));
}

// Answers 1, meaning one virtual pixel per screen pixel, when no root is found for the object.
float UIRoot::GetPixelSizeAdjustment(OrmelEngine::GameObject* go)
{
    UIRoot* root = VEXATools::FindInParents<UIRoot>(go);
    return root != nullptr ? root->get_pixelSizeAdjustment() : 1.0f;
}

// Virtual pixels per screen pixel at the given screen height. With manualHeight 720 a 1440 pixel
// screen gives 0.5. In the pixel-perfect style with the default range, 240 gives 320 / 240, about
// 1.33, 2048 gives 1536 / 2048 = 0.75, and a height within the range gives 1.
float UIRoot::GetPixelSizeAdjustment(int32_t height)
{
    // Keeps the divisor at 2 or more, so a zero or negative height cannot divide by zero.
    height = height < 2 ? 2 : height;
    const float h = static_cast<float>(height);
    if (FixedHeight(scalingStyle))
        return static_cast<float>(manualHeight) / h;
    if (height < minimumHeight)
        return static_cast<float>(minimumHeight) / h;
    if (height > maximumHeight)
        return static_cast<float>(maximumHeight) / h;
    return 1.0f;
}

void UIRoot::Broadcast(brevix::String* funcName)
{
    // Counted once: a root that a receiver adds waits for the next broadcast, and one that a
    // receiver removes shortens the walk without skipping past the end.
    brevix::List<UIRoot*>* roots = Roots();
    for (int32_t i = 0, count = roots->get_Count(); i < count && i < roots->get_Count(); ++i)
        if (UIRoot* root = roots->get_Item(i); OrmelEngine::Object::op_Implicit(root))
            root->BroadcastMessage(funcName, OrmelEngine::SendMessageOptions::DontRequireReceiver);
}

// Unlike the overload without a parameter, this one reads the count again at each step, so a root
// added by a receiver during the walk is reached in the same broadcast.
void UIRoot::Broadcast(brevix::String* funcName, brevix::Object* param)
{
    if (param == nullptr)
    {
        OrmelEngine::Debug::LogError(
            brevix::Intern(u"SendMessage is bugged when you try to pass 'null' in the parameter field. It behaves as "
                           u"if no parameter was specified."));
        return;
    }
    brevix::List<UIRoot*>* roots = Roots();
    for (int32_t i = 0; i < roots->get_Count(); ++i)
        if (UIRoot* root = roots->get_Item(i); OrmelEngine::Object::op_Implicit(root))
            root->BroadcastMessage(funcName, param, OrmelEngine::SendMessageOptions::DontRequireReceiver);
}

// Update does nothing until this has run, because it returns early without mTrans.
void UIRoot::Awake()
{
    mTrans = get_transform();
}

void UIRoot::OnEnable()
{
    Roots()->Add(this);
}

void UIRoot::OnDisable()
{
    Roots()->Remove(this);
}

// Settles the conflict with an orthographic camera once. If there is none, the scale is set at
// once instead of waiting for the first Update.
void UIRoot::Start()
{
    UIOrthoCamera* oc = get_gameObject()->GetComponentInChildren<UIOrthoCamera>();
    if (oc != nullptr)
    {
        OrmelEngine::Debug::LogWarning(
            brevix::Intern(u"UIRoot should not be active at the same time as UIOrthoCamera. Disabling UIOrthoCamera."),
            oc);
        // Size 1 is half the visible height, so the camera shows two units, which matches the 2 /
        // height scale set by Update.
        if (OrmelEngine::Camera* cam = oc->get_gameObject()->GetComponent<OrmelEngine::Camera>(); cam != nullptr)
            cam->set_orthographicSize(1.0f);
        oc->set_enabled(false);
    }
    else
        Update();
}

void UIRoot::Update()
{
    if (!OrmelEngine::Object::op_Implicit(mTrans))
        return;
    const float h = static_cast<float>(get_activeHeight());
    // A height of zero or less would give an infinite or negative scale, so the old scale stays.
    if (h <= 0.0f)
        return;
    // For an active height of 720 this is 2 / 720, about 0.00278, on all three axes.
    const float s = 2.0f / h;
    const OrmelEngine::Vector3 ls = mTrans->get_localScale();
    // The smallest positive float. Neighbouring floats near 0.00278 lie much further apart than
    // this, so the test below amounts to equality and its purpose is to avoid writing an unchanged
    // scale.
    constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
    if (std::fabs(ls.x - s) <= kEpsilon && std::fabs(ls.y - s) <= kEpsilon && std::fabs(ls.z - s) <= kEpsilon)
        return;
    mTrans->set_localScale(OrmelEngine::Vector3{s, s, s});
}

// The camera is used without a null check here and in Update; the RequireComponent attribute below
// states that dependency.
void UIOrthoCamera::Start()
{
    mCam = get_gameObject()->GetComponent<OrmelEngine::Camera>();
    mTrans = get_transform();
    mCam->set_orthographic(true);
}

// Takes the viewport's share of the screen height in pixels, halves it and multiplies by the
// object's world scale. A full viewport on a 1080 pixel screen at scale 1 gives 540, so one unit
// covers one pixel. The camera is written to only when the size really differs.
void UIOrthoCamera::Update()
{
    const OrmelEngine::Rect rect = mCam->get_rect();
    const float h = static_cast<float>(OrmelEngine::Screen::get_height());
    const float size = (rect.get_yMax() * h - rect.get_yMin() * h) * 0.5f * mTrans->get_lossyScale().y;
    if (!OrmelEngine::Mathf::Approximately(mCam->get_orthographicSize(), size))
        mCam->set_orthographicSize(size);
}

// Registers the class with the script runtime. The edit mode attribute lets the scaling run
// outside play as well, and mTrans is left out of the saved data because Awake fetches it again.
BREVIX_DEFINE_CLASS(UIRoot, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIRoot", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/UI/Root"}, {}, {}, {}});
    d.AddStaticField("list", &UIRoot::list, kFieldPublic);
    d.AddField("scalingStyle", &UIRoot::scalingStyle);
    d.AddField("manualHeight", &UIRoot::manualHeight);
    d.AddField("minimumHeight", &UIRoot::minimumHeight);
    d.AddField("maximumHeight", &UIRoot::maximumHeight);
    d.AddField("adjustByDPI", &UIRoot::adjustByDPI);
    d.AddField("shrinkPortraitUI", &UIRoot::shrinkPortraitUI);
    d.AddField("mTrans", &UIRoot::mTrans, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&UIRoot::ctor>();
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&UIRoot::get_activeHeight>("get_activeHeight", kProperty);
    d.AddMethod<&UIRoot::get_pixelSizeAdjustment>("get_pixelSizeAdjustment", kProperty);
    // The casts choose between overloads that share one name: the static form takes an object, the
    // instance form a height.
    d.AddMethod<static_cast<float (*)(OrmelEngine::GameObject*)>(&UIRoot::GetPixelSizeAdjustment)>(
        "GetPixelSizeAdjustment", kMethodPublic | kMethodStatic, {"go"});
    d.AddMethod<static_cast<float (UIRoot::*)(int32_t)>(&UIRoot::GetPixelSizeAdjustment)>(
        "GetPixelSizeAdjustment", kMethodPublic, {"height"});
    d.AddMethod<static_cast<void (*)(brevix::String*)>(&UIRoot::Broadcast)>("Broadcast", kMethodPublic | kMethodStatic,
                                                                            {"funcName"});
    d.AddMethod<static_cast<void (*)(brevix::String*, brevix::Object*)>(&UIRoot::Broadcast)>(
        "Broadcast", kMethodPublic | kMethodStatic, {"funcName", "param"});
    d.AddMethod<&UIRoot::Awake>("Awake", kMethodFamily);
    d.AddMethod<&UIRoot::OnEnable>("OnEnable", kMethodFamily);
    d.AddMethod<&UIRoot::OnDisable>("OnDisable", kMethodFamily);
    d.AddMethod<&UIRoot::Start>("Start", kMethodFamily);
    d.AddMethod<&UIRoot::Update>("Update", kMethodPublic);
}

BREVIX_DEFINE_CLASS(UIOrthoCamera, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIOrthoCamera", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    d.AddAttribute(
        CustomAttribute{OrmelEngine::RequireComponent::StaticClass(), {}, {}, {OrmelEngine::Camera::StaticClass()}});
    d.AddAttribute(
        CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/UI/Orthographic Camera"}, {}, {}, {}});
    d.AddField("mCam", &UIOrthoCamera::mCam, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mTrans", &UIOrthoCamera::mTrans, kFieldPrivate | kFieldNotSerialized);
    d.AddMethod<&UIOrthoCamera::Start>("Start", kMethodPrivate);
    d.AddMethod<&UIOrthoCamera::Update>("Update", kMethodPrivate);
}
} // namespace Game

// The plus sign marks Scaling as nested in UIRoot, as in reflection type names.
BREVIX_DEFINE_ENUM(Game::UIRootScaling, Game::kGameImage, "", "UIRoot+Scaling")
{
    BREVIX_ENUM_VALUE(Game::UIRootScaling, PixelPerfect);
    BREVIX_ENUM_VALUE(Game::UIRootScaling, FixedSize);
    BREVIX_ENUM_VALUE(Game::UIRootScaling, FixedSizeOnMobiles);
}
