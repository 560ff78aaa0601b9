#pragma once
// Animation events on script behaviours. The clips and the legacy animation states fire an
// event through the function installed with SetAnimationEventFireFunction; this library
// installs the one below, which calls the event's script function.

#include "Runtime/Animation/AnimationEvent.h"

// Calls the event's function on every script behaviour of the component's game object that
// has a method of that name, in component order, with the argument its one parameter asks
// for. While a function runs, the state is the event's sender and objects cannot be
// destroyed immediately; an enumerator it returns runs as a coroutine of its behaviour.
// False when the game object is not active in the hierarchy.
bool FireAnimationEventOnBehaviours(AnimationEvent& event, AnimationState* state, Ormel::Component& component);
