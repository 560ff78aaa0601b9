// The cups carousel: the touch that drags the row of frames, the target item chosen at the
// release, the glide onto it on real time, and the frames laid out along the row's direction.
#include <algorithm>
#include <cmath>

#include "game/GameScripts.h"
#include "game/framework/Mouse.h"
#include "game/frontend/Swipe.h"
#include "game/frontend/SwipeDrag.h"
#include "game/frontend/UIManager.h"
#include "game/online/CupFrame.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
using OrmelEngine::Mathf;
using OrmelEngine::Transform;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;

// Moves a row of frames from a shared position that the control computes and the row reads.
// SwipeCup::Awake collects its children as items; SwipeCup::Start gives the control its item range
// and part width and only then calls the control's Setup, which depends on both. From then on
// currentValue is the whole-number target, smoothValue is the fractional place gliding towards it,
// and SwipeCup::Update turns smoothValue into item positions. BlockSwipe is one flag for every
// control, raised and lowered by the unlock pop-up.
bool SwipeCupControl::BlockSwipe = false;

namespace cup_carousel_detail
{
bool Live(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

// The unlock pop-up holds the carousel while it is open.
bool UnlockOpen()
{
    // A hub or pop-up that is missing counts as closed, so a row used on its own screen is never
    // held.
    IM* hub = IM::Manager;
    return Live(hub) && Live(hub->buyTournament) && hub->buyTournament->get_gameObject()->get_activeInHierarchy();
}

void Shift(brevix::Array<float>* values, float by)
{
    for (float& value : *brevix::NotNull(values))
        value += by;
}
} // namespace cup_carousel_detail

namespace ccd = cup_carousel_detail;

// ---- SwipeCupControl -------------------------------------------------------------------------

void SwipeCupControl::ctor()
{
    BrevixBehaviour::ctor();
    partFactor = 1.0f;
    smoothDragOffset = 0.2f;
    // The array gets its length here once; later code overwrites or shifts the values in place.
    prevSmoothValue = brevix::NewArray<float>(kHistory);
    maxSpeed = 20.0f;
    realSpeed = 1.0f;
    horizontal = true;
}

void SwipeCupControl::Awake()
{
    // The flag is static and outlives the objects, so a screen left while the pop-up was open
    // would otherwise come back with a row that does not move.
    BlockSwipe = false;
    started = false;
}

void SwipeCupControl::Setup()
{
    // partWidth must be set and not zero by now; SwipeCup::Start sees to both.
    partFactor = 1.0f / partWidth;
    // Taken before the saved cup replaces currentValue: the gap between the two is what the
    // control then glides across.
    smoothValue = static_cast<float>(currentValue);
    // The cups screen opens on the cup last raced and glides there from where the scene put it.
    if (brevix::Strings::Equals(get_gameObject()->get_name(), brevix::Intern(u"ModuleCups")))
        currentValue = CupsManager::swipePosition;
    matrix = OrmelEngine::Matrix4x4::get_identity();
    // The limits are derived from the incoming maxValue before it is tripled, so the order of
    // these lines matters. With 4 coming in, the row starts at 4, wraps between 4 and 8, and
    // maxValue ends as 12. The saved cup position is overridden here, and since smoothValue equals
    // the target there is no opening glide.
    if (infinite)
    {
        currentValue = maxValue;
        smoothValue = static_cast<float>(maxValue);
        iInitValue = maxValue;
        iMaxValue = 2 * maxValue;
        maxValue = 3 * maxValue;
    }
    // Listeners run while started is still false; code that tests the flag from such a handler
    // sees a control that is not ready.
    Raise(onSetupComplete);
    started = true;
}

// Puts the row on its target without a glide. The history is filled with one and the same value,
// so no difference is left in it that could read as movement.
void SwipeCupControl::resetSmoothValue()
{
    smoothValue = static_cast<float>(currentValue);
    realtimeStamp = OrmelEngine::Time::get_realtimeSinceStartup();
    FillArrayWithValue(prevSmoothValue, smoothValue);
}

// The same history as the front end's rows keep.
float SwipeCupControl::GetAvgValue(brevix::Array<float>* values)
{
    return SwipeControl::GetAvgValue(values);
}

void SwipeCupControl::FillArrayWithValue(brevix::Array<float>* values, float value)
{
    SwipeControl::FillArrayWithValue(values, value);
}

void SwipeCupControl::add_onSetupComplete(brevix::Action* value)
{
    Subscribe(onSetupComplete, value);
}

void SwipeCupControl::remove_onSetupComplete(brevix::Action* value)
{
    Unsubscribe(onSetupComplete, value);
}

void SwipeCupControl::Update()
{
    // While held, the step is skipped as a whole: neither touch nor glide advances and the row
    // keeps its place. The flag and the pop-up's own active state are tested separately, and
    // either one is enough.
    if (BlockSwipe || ccd::UnlockOpen())
        return;
    // The shared step gets two callbacks: whether the touch lies on this row's collider, where a
    // missing collider means no, and how to bring the target back into range.
    swipe_drag::Step(
        *this, realSpeed, [this] { return ccd::Live(mouseColl) && Mouse::hasCollided(mouseColl); },
        [this] {
            if (!infinite)
            {
                // Both ends are allowed: with five items the target stays within 0 to 4.
                currentValue = Mathf::Clamp(currentValue, 0, maxValue);
                return;
            }
            // Target, glide position and history move by the same amount, so the remaining glide
            // and the measured speed do not jump. With limits 4 and 8, a target of 8 and a
            // position of 7.6 become 4 and 3.6: still 0.4 to go.
            if (currentValue >= iMaxValue)
            {
                currentValue = iInitValue;
                smoothValue -= static_cast<float>(iInitValue);
                ccd::Shift(prevSmoothValue, -static_cast<float>(iInitValue));
            }
            else if (currentValue < iInitValue)
            {
                // The same in the other direction: with limits 4 and 8, a target of 3 and a
                // position of 3.4 become 7 and 7.4. Shifting the target alone would make the row
                // race across several items.
                currentValue = iMaxValue - 1;
                smoothValue += static_cast<float>(iInitValue);
                ccd::Shift(prevSmoothValue, static_cast<float>(iInitValue));
            }
        });
}

// ---- SwipeCup --------------------------------------------------------------------------------

void SwipeCup::ctor()
{
    BrevixBehaviour::ctor();
    objs = brevix::List<Transform*>::Create();
    // Empty rather than null: an Update before Start then finds no positions and moves nothing.
    positions = brevix::NewArray<Vector3>(0);
    swipeSmoothFactor = 1.0f;
    swipeSmoothObjects = 1.0f;
}

void SwipeCup::Awake()
{
    swipeCtrl = GetComponent<SwipeCupControl>();
    Transform* self = get_transform();
    // Item numbers are child order, so the order in the scene decides which frame a currentValue
    // means. The list is built here, before Start adds any copies under the same parent.
    objs->Clear();
    for (int32_t i = 0; i < self->get_childCount(); ++i)
        objs->Add(self->GetChild(i));
}

void SwipeCup::Start()
{
    SwipeCupControl* control = brevix::NotNull(swipeCtrl);
    const int32_t count = objs->get_Count();
    // The last index, not the count; Setup and the factors below build on that.
    control->maxValue = count - 1;
    const float screen =
        static_cast<float>(control->horizontal ? OrmelEngine::Screen::get_width() : OrmelEngine::Screen::get_height());
    // A row without a direction moves nothing; its control still follows the finger one item
    // per half screen.
    const float spacing = direction.get_magnitude();
    // A longer direction gives a smaller part: a screen of 1000 with a direction of length 4 gives
    // 500. The fallback to 1 keeps this division, and the one by partWidth in Setup, away from
    // zero.
    control->partWidth = 2.0f * screen / (spacing > 0.0f ? spacing : 1.0f);
    control->Setup();
    // A row of one item has no span to divide and stays on its start positions.
    swipeSmoothFactor = control->maxValue >= 1 ? 0.5f / static_cast<float>(control->maxValue) : 0.0f;
    swipeSmoothObjects = swipeSmoothFactor * static_cast<float>(count);
    if (control->infinite)
    {
        // Builds one run of copies for each side of the originals. With five items, indices 0 to 4
        // are copies, 5 to 9 the originals and 10 to 14 copies again.
        auto* before = brevix::List<Transform*>::Create();
        auto* after = brevix::List<Transform*>::Create();
        for (Transform* item : *objs)
            for (brevix::List<Transform*>* copies : {before, after})
            {
                auto* copy = static_cast<OrmelEngine::GameObject*>(OrmelEngine::Object::Instantiate(item->get_gameObject()));
                Transform* placed = copy->get_transform();
                placed->SetParent(get_transform());
                // The local pose is written after the parent is set, because local values only
                // mean the same as the original's under the same parent.
                placed->set_localPosition(item->get_localPosition());
                placed->set_localScale(item->get_localScale());
                placed->set_localRotation(item->get_localRotation());
                copies->Add(placed);
            }
        for (Transform* item : *objs)
            before->Add(item);
        for (Transform* copy : *after)
            before->Add(copy);
        objs = before;
    }
    // Recorded after the copies are in, so that index i means the same item in both lists, and
    // before the first Update, which overwrites the local positions.
    positions = brevix::NewArray<Vector3>(objs->get_Count());
    for (int32_t i = 0; i < objs->get_Count(); ++i)
        (*positions)[i] = objs->get_Item(i)->get_localPosition();
    // Lays the row out at once, so it does not show its scene positions first.
    Update();
    started = true;
}

void SwipeCup::Update()
{
    if (swipeCtrl == nullptr || positions == nullptr)
        return;
    const int32_t count = std::min(objs->get_Count(), positions->Count());
    const float shift = static_cast<float>(objs->get_Count()) * swipeCtrl->smoothValue * swipeSmoothFactor;
    // Each position is computed from the recorded start and not from the current place, so errors
    // do not add up over frames. An item destroyed meanwhile is skipped and its neighbours keep
    // their indices.
    for (int32_t i = 0; i < count; ++i)
        if (Transform* item = objs->get_Item(i); ccd::Live(item))
            item->set_localPosition((*positions)[i] + direction * (static_cast<float>(i) * swipeSmoothObjects - shift));
}

// Null until Start has finished, because before that the list may still be replaced and the target
// is not set up. Callers have to expect it.
Transform* SwipeCup::get_CurrentObj()
{
    if (!started)
        return nullptr;
    return objs->get_Item(brevix::NotNull(swipeCtrl)->currentValue);
}

int32_t SwipeCup::get_Current()
{
    return brevix::NotNull(swipeCtrl)->currentValue;
}

float SwipeCup::get_getSmooth()
{
    return brevix::NotNull(swipeCtrl)->smoothValue;
}

// Hands out the working list itself, so a caller's change shows in the row. In an infinite row
// Start puts a new list in its place, and a reference taken earlier no longer follows it.
brevix::List<Transform*>* SwipeCup::get_getObjs()
{
    return objs;
}

BREVIX_DEFINE_CLASS(SwipeCupControl, OrmelEngine::BrevixBehaviour, kGameImage, "", "SwipeCupControl",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = SwipeCupControl;
    d.AddField("clik", &Self::clik);
    d.AddField("smoothClick", &Self::smoothClick);
    d.AddField("infinite", &Self::infinite);
    d.AddField("iInitValue", &Self::iInitValue);
    d.AddField("iMaxValue", &Self::iMaxValue);
    d.AddField("partWidth", &Self::partWidth);
    d.AddField("partFactor", &Self::partFactor);
    d.AddField("startValue", &Self::startValue);
    d.AddField("currentValue", &Self::currentValue);
    d.AddField("maxValue", &Self::maxValue);
    d.AddField("mouseColl", &Self::mouseColl);
    d.AddField("matrix", &Self::matrix);
    d.AddField("touched", &Self::touched);
    d.AddField("mouseStartArea", &Self::mouseStartArea);
    d.AddField("smoothValue", &Self::smoothValue);
    d.AddField("smoothStartPos", &Self::smoothStartPos);
    d.AddField("smoothDragOffset", &Self::smoothDragOffset);
    d.AddField("lastSmoothValue", &Self::lastSmoothValue);
    // The history, time stamp and velocity are working state of the glide, so they are kept out of
    // the scene data, unlike the tuning values around them.
    d.AddField("prevSmoothValue", &Self::prevSmoothValue, kFieldPrivate | kFieldNotSerialized);
    d.AddField("realtimeStamp", &Self::realtimeStamp, kFieldPrivate | kFieldNotSerialized);
    d.AddField("xVelocity", &Self::xVelocity, kFieldPrivate | kFieldNotSerialized);
    d.AddField("maxSpeed", &Self::maxSpeed);
    d.AddField("realSpeed", &Self::realSpeed);
    d.AddField("pos", &Self::pos, kFieldPrivate | kFieldNotSerialized);
    d.AddField("tPos", &Self::tPos, kFieldPrivate | kFieldNotSerialized);
    d.AddField("horizontal", &Self::horizontal);
    d.AddField("started", &Self::started);
    d.AddField("onSetupComplete", &Self::onSetupComplete, kFieldPrivate | kFieldNotSerialized);
    d.AddStaticField("BlockSwipe", &Self::BlockSwipe);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Setup>("Setup");
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::GetAvgValue>("GetAvgValue", kMethodPublic, {"values"});
    d.AddMethod<&Self::FillArrayWithValue>("FillArrayWithValue", kMethodPublic, {"values", "value"});
    d.AddMethod<&Self::resetSmoothValue>("resetSmoothValue");
    d.AddMethod<&Self::add_onSetupComplete>("add_onSetupComplete", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::remove_onSetupComplete>("remove_onSetupComplete", kMethodPublic | kMethodSpecialName, {"value"});
}

BREVIX_DEFINE_CLASS(SwipeCup, OrmelEngine::BrevixBehaviour, kGameImage, "", "SwipeCup", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = SwipeCup;
    // Everything but direction is rebuilt by the constructor, Awake and Start, so direction is the
    // one setting a row brings with it.
    d.AddField("swipeCtrl", &Self::swipeCtrl, kFieldPrivate | kFieldNotSerialized);
    d.AddField("objs", &Self::objs, kFieldPrivate | kFieldNotSerialized);
    d.AddField("positions", &Self::positions, kFieldPrivate | kFieldNotSerialized);
    d.AddField("swipeSmoothFactor", &Self::swipeSmoothFactor, kFieldPrivate | kFieldNotSerialized);
    d.AddField("swipeSmoothObjects", &Self::swipeSmoothObjects, kFieldPrivate | kFieldNotSerialized);
    d.AddField("direction", &Self::direction);
    d.AddField("started", &Self::started, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_CurrentObj>("get_CurrentObj", kProperty);
    d.AddMethod<&Self::get_Current>("get_Current", kProperty);
    d.AddMethod<&Self::get_getSmooth>("get_getSmooth", kProperty);
    d.AddMethod<&Self::get_getObjs>("get_getObjs", kProperty);
}
} // namespace Game
