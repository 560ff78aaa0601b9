#pragma once
// The parental gate: actions that lead out of the game (rating it in the store, the promotions'
// more games, a link in a kit label) run only after the product of two one-digit numbers has
// been typed on the number pad and a connection check then succeeded. A wrong answer shows the
// error mark and closes the gate 2 s later; the next Show asks a new question. One gate lives
// on a pop-up in each front-end scene; the scene's manager registers it with Setup and any
// screen opens it through the static Show.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct TouchScreenKeyboard;
}

namespace Game
{
struct UILabel;
struct UIPopUp;

struct UIParentalControl : OrmelEngine::BrevixBehaviour
{
    // The answer's wait before a wrong answer closes the gate.
    static constexpr float kFailSeconds = 2.0f;

    static UIParentalControl* parental;
    UILabel* mathOperation;
    UILabel* userResult;
    OrmelEngine::GameObject* errorBadge;
    OrmelEngine::GameObject* acceptButton;
    UIPopUp* popUp;
    OrmelEngine::TouchScreenKeyboard* keyboard;
    brevix::Action* CallBack;
    brevix::String* PurchaseId;
    int32_t value1;
    int32_t value2;
    int32_t result;
    bool CanTouchKeyboard;

    void Setup();
    // Does nothing while no gate is registered. Without an action the gate still asks, and a
    // passed gate then closes without running anything.
    static void Show(brevix::String* PurchaseId, brevix::Action* CallBack);
    void OnShow();
    void OnClickKeyboard();
    void OnClickAccept();
    void Update();
    void AnswerSuccess();
    void AnswerFail();
    // The connection check's two outcomes after a right answer.
    void OnConnected();
    void OnNotConnected();
    BREVIX_CLASS(UIParentalControl)
};
} // namespace Game
