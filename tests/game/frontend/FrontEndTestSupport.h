#pragma once
// What the front end's screen tests share: the parental gate as the scenes hold it, and a screen
// of another size.
#include <functional>
#include <string>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "game/frontend/ParentalControl.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/ShowAndHide.h"
#include "game/uikit/UILabel.h"
#include "scriptapi/Core/Transform.h"

namespace frontendtest
{
// An active script game object of that name, made (and destroyed) by the test.
using MakeObject = std::function<OrmelEngine::GameObject*(const std::string& name)>;

// The gate on its pop-up with its question, answer, error mark and accept control, registered.
inline Game::UIParentalControl* MakeGate(const MakeObject& make)
{
    auto* gate = make("Gate")->AddComponent<Game::UIParentalControl>();
    auto* popUp = gate->get_gameObject()->AddComponent<Game::UIPopUp>();
    popUp->Center = make("GateCenter")->get_transform();
    gate->mathOperation = make("Question")->AddComponent<Game::UILabel>();
    gate->userResult = make("Answer")->AddComponent<Game::UILabel>();
    gate->errorBadge = make("Error");
    gate->acceptButton = make("Accept");
    popUp->Setup(0.0f);
    gate->Setup();
    return gate;
}
// The screen, the device's view and the window at that size in pixels.
inline void SetTestScreen(int width, int height)
{
    ScreenManager& screen = GetScreenManager();
    screen.SetScreenSize((float)width, (float)height);
    if (auto* device = dynamic_cast<ScreenManagerIPhone*>(&screen))
        device->ReportViewSurfaceSize(width, height, device->GetScreenOrientation());
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, (float)width, (float)height));
}
} // namespace frontendtest
