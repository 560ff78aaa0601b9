#pragma once
// The game's first scene: the network's logo movie full screen on black, then the logos scene
// "LogosScene" through the loading scene, when the scene's time limit runs out or at the first
// release of the pointer once the movie was asked for (the movie itself ends at a touch).
#include "scriptapi/Core/Object.h"

namespace Game
{
struct IntroVideo : OrmelEngine::BrevixBehaviour
{
    // Seconds before the logos scene loads by itself; the scene sets it.
    float MaxWait;
    // A release of the pointer skips to the logos; false until Start has run.
    bool canPass;

    void ctor() { BrevixBehaviour::ctor(); }
    void Start();
    void Update();
    // Also the method that Start schedules.
    void Logos();
    BREVIX_CLASS(IntroVideo)
};
} // namespace Game
