/*
 * Declares a stop of directional navigation and its legacy subclass, whose links name components
 * instead of objects. Stops find each other through one shared static list, while the four
 * direction fields override that search and the constraint narrows it.
 */
#pragma once
// UIKeyNavigation and its older form UIButtonKeys: see UIKeyBinding.h for what they do.
#include <cstdint>

#include "game/uikit/BetterList.h"
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/KeyCode.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Vector3.h"

namespace Game
{
// Names the axis the search may use: Vertical leaves up and down, Horizontal leaves left and
// right, and Explicit leaves the named neighbours alone.
enum class UIKeyNavigationConstraint : int32_t
{
    None = 0,
    Vertical = 1,
    Horizontal = 2,
    Explicit = 3
};

struct UIKeyNavigation : OrmelEngine::BrevixBehaviour
{
    using Constraint = UIKeyNavigationConstraint;

    // Every enabled stop, in the order they were enabled.
    static BetterList<UIKeyNavigation*>* list;

    Constraint constraint;
    OrmelEngine::GameObject* onUp;
    OrmelEngine::GameObject* onDown;
    OrmelEngine::GameObject* onLeft;
    OrmelEngine::GameObject* onRight;
    OrmelEngine::GameObject* onClick;
    bool startsSelected;

    // Use this instead of reading list directly, which is null until the first call.
    static BetterList<UIKeyNavigation*>* GetList();
    void OnEnable();
    void OnDisable();
    void OnKey(OrmelEngine::KeyCode key);
    void OnClick();
    OrmelEngine::GameObject* GetLeft();
    OrmelEngine::GameObject* GetRight();
    OrmelEngine::GameObject* GetUp();
    OrmelEngine::GameObject* GetDown();
    OrmelEngine::GameObject* Get(OrmelEngine::Vector3 myDir, bool horizontal);
    static OrmelEngine::Vector3 GetCenter(OrmelEngine::GameObject* go);
    BREVIX_CLASS(UIKeyNavigation)
};

struct UIButtonKeys : UIKeyNavigation
{
    // Upgrade empties these links as it copies each one into the matching base field.
    UIButtonKeys* selectOnClick;
    UIButtonKeys* selectOnUp;
    UIButtonKeys* selectOnDown;
    UIButtonKeys* selectOnLeft;
    UIButtonKeys* selectOnRight;

    void OnEnable();
    void Upgrade();
    BREVIX_CLASS(UIButtonKeys)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIKeyNavigationConstraint)
