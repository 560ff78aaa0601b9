/*
 * Moves the UI selection from one object to another on arrow keys, Tab and clicks. OnEnable and
 * OnDisable maintain a static list of stops; OnKey chooses a direction getter, which tries its
 * named neighbour first and then lets Get rank the list by position. Whatever object comes out is
 * handed to UICamera as the new selection. UIButtonKeys moves its old component links into the
 * base fields before it joins the list, so the same getters serve both types.
 */
#include "game/uikit/UIKeyNavigation.h"

#include <limits>

#include "game/GameScripts.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIWidget.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
namespace uikeynavigation_detail
{
bool IsSet(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

// Gives null for an inactive object as well as a missing one, so a getter whose named neighbour is
// hidden goes on to the search.
OrmelEngine::GameObject* Usable(OrmelEngine::GameObject* go)
{
    return IsSet(go) && VEXATools::GetActive(go) ? go : nullptr;
}
} // namespace uikeynavigation_detail

BetterList<UIKeyNavigation*>* UIKeyNavigation::list;

BetterList<UIKeyNavigation*>* UIKeyNavigation::GetList()
{
    // The static starts as null, and either an enabling stop or a search may come first, so
    // whoever needs the list creates it.
    if (list == nullptr)
        list = BetterList<UIKeyNavigation*>::Create();
    return list;
}

void UIKeyNavigation::OnEnable()
{
    GetList()->Add(this);
    if (!startsSelected)
        return;
    OrmelEngine::GameObject* selected = UICamera::get_selectedObject();
    // The selection is taken only when nothing active holds it, so a second stop with
    // startsSelected does not steal it from the first.
    if (!uikeynavigation_detail::IsSet(selected) || !VEXATools::GetActive(selected))
    {
        // Set before the selection, so that code run by the selection change already finds the
        // controller scheme.
        UICamera::currentScheme = UICameraControlScheme::Controller;
        UICamera::set_selectedObject(get_gameObject());
    }
}

void UIKeyNavigation::OnDisable()
{
    GetList()->Remove(this);
}

OrmelEngine::GameObject* UIKeyNavigation::GetLeft()
{
    // The named neighbour is tried before the constraint: a Vertical stop with an active onLeft
    // still moves left. The constraint closes the search only.
    if (OrmelEngine::GameObject* go = uikeynavigation_detail::Usable(onLeft))
        return go;
    if (constraint == Constraint::Vertical || constraint == Constraint::Explicit)
        return nullptr;
    return Get(OrmelEngine::Vector3{-1, 0, 0}, true);
}

OrmelEngine::GameObject* UIKeyNavigation::GetRight()
{
    if (OrmelEngine::GameObject* go = uikeynavigation_detail::Usable(onRight))
        return go;
    if (constraint == Constraint::Vertical || constraint == Constraint::Explicit)
        return nullptr;
    return Get(OrmelEngine::Vector3{1, 0, 0}, true);
}

OrmelEngine::GameObject* UIKeyNavigation::GetUp()
{
    if (OrmelEngine::GameObject* go = uikeynavigation_detail::Usable(onUp))
        return go;
    // Mirror of the left and right getters: here Horizontal closes the search, and the false
    // passed to Get makes sideways offset the costly one.
    if (constraint == Constraint::Horizontal || constraint == Constraint::Explicit)
        return nullptr;
    return Get(OrmelEngine::Vector3{0, 1, 0}, false);
}

OrmelEngine::GameObject* UIKeyNavigation::GetDown()
{
    if (OrmelEngine::GameObject* go = uikeynavigation_detail::Usable(onDown))
        return go;
    if (constraint == Constraint::Horizontal || constraint == Constraint::Explicit)
        return nullptr;
    return Get(OrmelEngine::Vector3{0, -1, 0}, false);
}

OrmelEngine::GameObject* UIKeyNavigation::Get(OrmelEngine::Vector3 myDir, bool horizontal)
{
    using OrmelEngine::Vector3;
    OrmelEngine::Transform* t = get_transform();
    // The direction is given in this object's own axes, while the centres below are in world
    // space, so on a rotated panel left still means the panel's left.
    myDir = t->TransformDirection(myDir);
    const Vector3 myCenter = GetCenter(get_gameObject());
    OrmelEngine::GameObject* best = nullptr;
    float min = std::numeric_limits<float>::max();
    BetterList<UIKeyNavigation*>* all = GetList();
    for (int32_t i = 0; i < all->size; ++i)
    {
        UIKeyNavigation* nav = (*all->buffer)[i];
        if (nav == this || !uikeynavigation_detail::IsSet(nav))
            continue;
        UIButton* btn = nav->GetComponent<UIButton>();
        // A stop whose button is disabled is passed over; a stop without a UIButton stays a
        // candidate.
        if (uikeynavigation_detail::IsSet(btn) && !btn->CallGetIsEnabled())
            continue;
        Vector3 dir = GetCenter(nav->get_gameObject()) - myCenter;
        // 0.707 is about the cosine of 45 degrees. Going right, an offset of (100, 50) gives 0.894
        // and stays in; (50, 100) gives 0.447 and is dropped.
        if (Vector3::Dot(myDir, dir.get_normalized()) < 0.707f)
            continue;
        // Back to local axes, so the doubling hits this object's own cross axis. Going right,
        // (100, 0) scores 10000, while (80, 40) becomes (80, 80) and scores 12800, so the straight
        // neighbour wins although the other is nearer.
        dir = t->InverseTransformDirection(dir);
        if (horizontal)
            dir.y *= 2.0f;
        else
            dir.x *= 2.0f;
        const float mag = dir.get_sqrMagnitude();
        // Only a larger distance is skipped; an equal one replaces the earlier find, which is what
        // makes the later stop win a tie.
        if (mag > min)
            continue;
        best = nav->get_gameObject();
        min = mag;
    }
    return best;
}

OrmelEngine::Vector3 UIKeyNavigation::GetCenter(OrmelEngine::GameObject* go)
{
    UIWidget* w = go->GetComponent<UIWidget>();
    if (uikeynavigation_detail::IsSet(w))
    {
        brevix::Array<OrmelEngine::Vector3>* corners = w->get_worldCorners();
        // Corners 0 and 2 lie opposite each other, so their midpoint is the visual centre wherever
        // the pivot sits: (0, 0) and (200, 100) give (100, 50). Without a widget the transform's
        // position has to do.
        return ((*corners)[0] + (*corners)[2]) * 0.5f;
    }
    return go->get_transform()->get_position();
}

void UIKeyNavigation::OnKey(OrmelEngine::KeyCode key)
{
    using OrmelEngine::KeyCode;
    if (!get_enabled() || !VEXATools::GetActive(get_gameObject()))
        return;
    OrmelEngine::GameObject* go = nullptr;
    switch (key)
    {
    case KeyCode::LeftArrow:
        go = GetLeft();
        break;
    case KeyCode::RightArrow:
        go = GetRight();
        break;
    case KeyCode::UpArrow:
        go = GetUp();
        break;
    case KeyCode::DownArrow:
        go = GetDown();
        break;
    case KeyCode::Tab:
        // Tab follows reading order, right and then down, and Shift reverses it to left and then
        // up. The two remaining directions are a fallback, so that Tab still finds a stop at the
        // end of a row or column.
        if (OrmelEngine::Input::GetKey(KeyCode::LeftShift) || OrmelEngine::Input::GetKey(KeyCode::RightShift))
        {
            go = GetLeft();
            if (go == nullptr)
                go = GetUp();
            if (go == nullptr)
                go = GetDown();
            if (go == nullptr)
                go = GetRight();
        }
        else
        {
            go = GetRight();
            if (go == nullptr)
                go = GetDown();
            if (go == nullptr)
                go = GetUp();
            if (go == nullptr)
                go = GetLeft();
        }
        break;
    default:
        break;
    }
    // With no target the selection stays where it is instead of being cleared.
    if (go != nullptr)
        UICamera::set_selectedObject(go);
}

void UIKeyNavigation::OnClick()
{
    // A click follows the named object only; there is no search by position.
    if (VEXATools::GetActive(this) && uikeynavigation_detail::Usable(onClick) != nullptr)
        UICamera::set_selectedObject(onClick);
}

void UIButtonKeys::OnEnable()
{
    // Must run first: the base call can select this object, and navigation from it reads the
    // fields that Upgrade fills.
    Upgrade();
    UIKeyNavigation::OnEnable();
}

void UIButtonKeys::Upgrade()
{
    auto fold = [this](OrmelEngine::GameObject*& now, UIButtonKeys*& old) {
        // A link moves only into an empty new field. Clearing the old one makes a second run do
        // nothing, so it can be repeated at each enabling; where both are set, the new field wins
        // and the old stays as it is.
        if (!uikeynavigation_detail::IsSet(now) && uikeynavigation_detail::IsSet(old))
        {
            now = old->get_gameObject();
            old = nullptr;
            VEXATools::SetDirty(this);
        }
    };
    fold(onClick, selectOnClick);
    fold(onLeft, selectOnLeft);
    fold(onRight, selectOnRight);
    fold(onUp, selectOnUp);
    fold(onDown, selectOnDown);
}

BREVIX_DEFINE_CLASS(UIKeyNavigation, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIKeyNavigation",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIKeyNavigation;
    d.AddStaticField("list", &Self::list, kFieldPublic);
    d.AddField("constraint", &Self::constraint, kFieldPublic);
    d.AddField("onUp", &Self::onUp, kFieldPublic);
    d.AddField("onDown", &Self::onDown, kFieldPublic);
    d.AddField("onLeft", &Self::onLeft, kFieldPublic);
    d.AddField("onRight", &Self::onRight, kFieldPublic);
    d.AddField("onClick", &Self::onClick, kFieldPublic);
    d.AddField("startsSelected", &Self::startsSelected, kFieldPublic);
    // Virtual, so that the OnEnable of UIButtonKeys takes the place of the base one when the
    // runtime calls it by name.
    constexpr uint32_t kSlot = kMethodFamily | kMethodVirtual;
    d.AddMethod<&Self::OnEnable>("OnEnable", kSlot);
    d.AddMethod<&Self::OnDisable>("OnDisable", kSlot);
    d.AddMethod<&Self::OnKey>("OnKey", kSlot, {"key"});
    d.AddMethod<&Self::OnClick>("OnClick", kSlot);
    d.AddMethod<&Self::GetLeft>("GetLeft", kMethodPublic);
    d.AddMethod<&Self::GetRight>("GetRight", kMethodPublic);
    d.AddMethod<&Self::GetUp>("GetUp", kMethodPublic);
    d.AddMethod<&Self::GetDown>("GetDown", kMethodPublic);
    d.AddMethod<&Self::Get>("Get", kMethodFamily, {"myDir", "horizontal"});
    d.AddMethod<&Self::GetCenter>("GetCenter", kMethodFamily | kMethodStatic, {"go"});
    d.AddAttribute(
        CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Interaction/Key Navigation"}, {}, {}, {}});
}

BREVIX_DEFINE_CLASS(UIButtonKeys, UIKeyNavigation, kGameImage, "", "UIButtonKeys", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIButtonKeys;
    d.AddField("selectOnClick", &Self::selectOnClick, kFieldPublic);
    d.AddField("selectOnUp", &Self::selectOnUp, kFieldPublic);
    d.AddField("selectOnDown", &Self::selectOnDown, kFieldPublic);
    d.AddField("selectOnLeft", &Self::selectOnLeft, kFieldPublic);
    d.AddField("selectOnRight", &Self::selectOnRight, kFieldPublic);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::Upgrade>("Upgrade", kMethodPublic);
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(),
                                   {"VEXA/Interaction/Button Keys (Legacy)"}, {}, {}, {}});
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::UIKeyNavigationConstraint, Game::kGameImage, "", "UIKeyNavigation+Constraint")
{
    BREVIX_ENUM_VALUE(Game::UIKeyNavigationConstraint, None);
    BREVIX_ENUM_VALUE(Game::UIKeyNavigationConstraint, Vertical);
    BREVIX_ENUM_VALUE(Game::UIKeyNavigationConstraint, Horizontal);
    BREVIX_ENUM_VALUE(Game::UIKeyNavigationConstraint, Explicit);
}
