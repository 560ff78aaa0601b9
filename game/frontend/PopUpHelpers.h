#pragma once
// Two small companions of the main UI's pop-ups: a click sound on any kit button
// (UIGenericButtonSound, played through the shared interface source) and the flag a screen's
// back gesture reads (UIReturn).
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct UIGenericButtonSound : OrmelEngine::BrevixBehaviour
{
    brevix::String* SoundName;

    void ctor();
    void Start();
    void Play(OrmelEngine::GameObject* go);
    void OnDestroy();
    BREVIX_CLASS(UIGenericButtonSound)
};

struct UIReturn : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::GameObject* loader;
    OrmelEngine::GameObject* blokcker1;
    bool EnableReturn;

    void ctor();
    void OnEnableReturn();
    BREVIX_CLASS(UIReturn)
};
} // namespace Game
