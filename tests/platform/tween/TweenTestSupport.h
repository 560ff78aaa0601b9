#pragma once
// The tweening kits' tests run in a process started as the player starts it, on frames of the
// player's own loop whose length the test chooses, with game objects made through the script
// API (and their renderers natively, as a scene would hold them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/script_runtime/corlib/Delegate.h"
#include "platform/tween/LeanTween.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Object.h"
#include "support/GameProcess.h"

namespace tweentest
{
using ormel::support::RunFor;
using ormel::support::RunFrame;

inline brevix::String* Text(const std::string& text)
{
    return brevix::NewStringUtf8(text);
}

// A script component that keeps what reaches it: values of value tweens, completions, and the
// methods a completion calls by name.
struct TweenProbe : OrmelEngine::BrevixBehaviour
{
    static std::vector<float>& Values();
    static std::vector<std::string>& Calls();
    void OnValue(float value);
    void OnComplete();
    void EndComplete();
    void OutAnimationComplete();
    BREVIX_CLASS(TweenProbe)
};

class TweenTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object at the position, removed after the test.
    OrmelEngine::GameObject* Make(const std::string& name, OrmelEngine::Vector3 position = {0, 0, 0});
    // The same with a mesh renderer whose shared material has the main colour.
    OrmelEngine::GameObject* MakeRendered(const std::string& name, OrmelEngine::Color color);
    // The probe on a game object of its own.
    TweenProbe* MakeProbe();
    brevix::ActionOf<float>* ValueHandler(TweenProbe* probe);
    brevix::Action* CompleteHandler(TweenProbe* probe);
    // The tweens in the table now.
    static int RunningTweens();

    std::vector<OrmelEngine::GameObject*> m_Made;
};
} // namespace tweentest
