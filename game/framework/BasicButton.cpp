/*
 * Turns the touch found on each collider into a press state, one step per frame. Start completes
 * the collider list; Update then announces the change left over from the frame before, gives way
 * to `block`, and runs the state machine over the list. Changes are only recorded in state,
 * oldState and stateChange and reach onStateChange an update later, while onClick is raised at
 * once. oldTouch carries the pressing pointer between frames and decides what leaving the button
 * means.
 */
#include "game/framework/BasicButton.h"

#include "game/GameScripts.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
using OrmelEngine::TouchPhase;

void BasicButton::ctor()
{
    BrevixBehaviour::ctor();
    addOwnCollider = true;
    // Start and Update both raise on a null list, so one exists even when no collider is assigned.
    colliders = brevix::List<OrmelEngine::Collider*>::Create();
}

void BasicButton::Start()
{
    OrmelEngine::Collider* own = GetComponent<OrmelEngine::Collider>();
    if (addOwnCollider && OrmelEngine::Object::op_Implicit(own))
        brevix::NotNull(colliders)->Insert(0, own);
}

// Two calls in one update leave one announcement, of the last state, with oldState holding the
// state in between.
void BasicButton::ChangeTo(ButtonClickStates next)
{
    stateChange = true;
    oldState = state;
    state = next;
}

void BasicButton::Update()
{
    click = false;
    // A release in update 1 sets EndPress; update 2 announces it and, finding no touch, moves to
    // Normal, which update 3 announces.
    if (stateChange)
    {
        Raise(onStateChange, state);
        stateChange = false;
    }
    if (block)
    {
        // Without this test a blocked button would announce Normal every frame.
        if (state != ButtonClickStates::Normal)
            ChangeTo(ButtonClickStates::Normal);
        return;
    }
    brevix::List<OrmelEngine::Collider*>* areas = brevix::NotNull(colliders);
    for (int32_t i = 0; i < areas->get_Count(); ++i)
    {
        SimpleTouch* touch = Mouse::hasCollidedFirstTouch(areas->get_Item(i));
        if (touch == nullptr)
        {
            // A press lifted off the button never reaches the Ended case below, so the slot's own
            // state is checked here as well. With no press held, leaving leads to Normal instead
            // of RoolOff.
            bool held = oldTouch != nullptr && oldTouch->state != TouchPhase::Ended;
            if (held)
            {
                if (state == ButtonClickStates::StartPress || state == ButtonClickStates::RollOver ||
                    state == ButtonClickStates::Press)
                    ChangeTo(ButtonClickStates::RoolOff);
            }
            else if (state != ButtonClickStates::Normal)
                ChangeTo(ButtonClickStates::Normal);
            continue;
        }
        switch (touch->state)
        {
        case TouchPhase::Began:
            ChangeTo(ButtonClickStates::StartPress);
            oldTouch = touch;
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            oldState = state;
            if (state == ButtonClickStates::StartPress)
            {
                state = ButtonClickStates::Press;
                stateChange = true;
            }
            else if (state != ButtonClickStates::Press)
            {
                // A pressing finger that slid off and came back also lands here: RoolOff becomes
                // RollOver, not Press.
                state = ButtonClickStates::RollOver;
                stateChange = true;
            }
            break;
        case TouchPhase::Ended:
            if (state == ButtonClickStates::RollOver || state == ButtonClickStates::Press)
            {
                // Taken before the handlers run, so the end state matches the press that was
                // released.
                ButtonClickStates from = state;
                // A drag of 29 pixels clicks; one of 30 does not, yet it still ends the press.
                if (touch->distPosMag < kDragPixels)
                {
                    Raise(onClick);
                    click = true;
                }
                // The handlers may have moved the state on; the announcement starts from there.
                stateChange = true;
                oldState = state;
                state = from == ButtonClickStates::RollOver ? ButtonClickStates::EndPressRollOver
                                                             : ButtonClickStates::EndPress;
            }
            oldTouch = nullptr;
            break;
        default:
            break;
        }
    }
}

void BasicButton::OnDisable()
{
    // Update clears this flag only while it runs, so a click made just before disabling would
    // otherwise stay set.
    click = false;
}

BREVIX_DEFINE_CLASS(BasicButton, OrmelEngine::BrevixBehaviour, kGameImage, "", "BasicButton", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = BasicButton;
    d.AddField("addOwnCollider", &Self::addOwnCollider);
    d.AddField("click", &Self::click, kFieldPublic | kFieldNotSerialized);
    d.AddField("colliders", &Self::colliders);
    d.AddField("block", &Self::block);
    d.AddField("state", &Self::state, kFieldPublic | kFieldNotSerialized);
    d.AddField("oldState", &Self::oldState, kFieldPublic | kFieldNotSerialized);
    d.AddField("stateChange", &Self::stateChange, kFieldPublic | kFieldNotSerialized);
    d.AddField("oldTouch", &Self::oldTouch, kFieldPublic | kFieldNotSerialized);
    d.AddField("onClick", &Self::onClick);
    d.AddField("onStateChange", &Self::onStateChange);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodPrivate);
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::ButtonClickStates, Game::kGameImage, "", "ButtonClickStates")
{
    BREVIX_ENUM_VALUE(Game::ButtonClickStates, Normal);
    BREVIX_ENUM_VALUE(Game::ButtonClickStates, StartPress);
    BREVIX_ENUM_VALUE(Game::ButtonClickStates, RollOver);
    BREVIX_ENUM_VALUE(Game::ButtonClickStates, RoolOff);
    BREVIX_ENUM_VALUE(Game::ButtonClickStates, Press);
    BREVIX_ENUM_VALUE(Game::ButtonClickStates, EndPress);
    BREVIX_ENUM_VALUE(Game::ButtonClickStates, EndPressRollOver);
}
