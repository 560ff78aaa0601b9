#pragma once
// An animation event: the script function to call when playback passes a time of a clip,
// with its parameters. Clips keep their events in ascending order of time. The state whose
// playback fires the event is set only while its function runs, and is not stored.
//
// Stored as "AnimationEvent": "time", "functionName", "data", "objectReferenceParameter",
// "floatParameter", "intParameter", "messageOptions".
//
// Firing an event on the script behaviours of a game object belongs to the legacy
// animation above this library, which installs it here (SetAnimationEventFireFunction);
// without it, nothing is called.

#include <cstdint>
#include <string>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Transfer/SerializeTraits.h"

class AnimationState;
namespace Ormel
{
class Component;
}

struct AnimationEvent
{
    float time = 0.0f;
    std::string functionName;
    std::string data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    int32_t intParameter = 0;
    int32_t messageOptions = 0;
    AnimationState* stateSender = nullptr;

    static const char* GetTypeString() { return "AnimationEvent"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(functionName, "functionName");
        transfer.Transfer(data, "data");
        transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};

// Calls the event's function on the script behaviours of the component's game object, with
// the state (or none) as the event's sender; false when the game object is not active.
typedef bool (*AnimationEventFireFunction)(AnimationEvent& event, AnimationState* state, Ormel::Component& component);
void SetAnimationEventFireFunction(AnimationEventFireFunction function);
AnimationEventFireFunction GetAnimationEventFireFunction();
// Through the installed function; false when none is installed.
bool FireEvent(AnimationEvent& event, AnimationState* state, Ormel::Component& component);
