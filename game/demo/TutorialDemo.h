#pragma once
// The guided race demo's script, in the race bundle's scene "Tutorial". When it wakes it stands
// in for the front end's tournament list, which names the guided circuit and marks it for the
// race's tips. Each frame it logs what the guided race saves and the physics step the race runs
// at, each time one of them changes: "TutorialDemo: saved OnClearTutorial <value>",
// "TutorialDemo: saved GameControl <value>" and "TutorialDemo: fixed step <seconds>".
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
struct TutorialDemo : OrmelEngine::BrevixBehaviour
{
    // Run time: what was logged last.
    brevix::String* m_NextScene;
    brevix::String* m_Control;
    float m_FixedStep;

    void Awake();
    void Update();
    BREVIX_CLASS(TutorialDemo)
};
} // namespace Demo
