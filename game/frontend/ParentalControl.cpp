/*
 * Asks for the product of two random factors and runs a stored action once the answer is right and
 * the connection check has passed. Show goes through the gate that Setup registered, keeps the
 * caller's action and puts a new question; Update copies the keyboard's text into the answer label
 * until it is accepted. The check reports later through two handlers, and a running question
 * number lets them drop an outcome that belongs to an earlier question. The interactuate flag is
 * raised when a question opens and lowered on each path that closes it.
 */
#include "game/frontend/ParentalControl.h"

#include <string>

#include "game/GameScripts.h"
#include "game/framework/ParentalGateState.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/TouchScreenKeyboard.h"

namespace Game
{
UIParentalControl* UIParentalControl::parental = nullptr;

// Has to run before Show, which returns without a question while no gate is registered. The pop-up
// is looked up on the gate's own object.
void UIParentalControl::Setup()
{
    parental = this;
    popUp = GetComponent<UIPopUp>();
}

void UIParentalControl::Show(brevix::String* purchaseId, brevix::Action* callBack)
{
    UIParentalControl* gate = parental;
    if (!OrmelEngine::Object::op_Implicit(gate))
        return;
    gate->PurchaseId = purchaseId;
    gate->CallBack = callBack;
    gate->OnShow();
}

void UIParentalControl::OnShow()
{
    // The upper bound is left out, so the factors run from 1 to 9. With 7 and 8 the label reads
    // "7x8" and result is 56.
    value1 = OrmelEngine::Random::Range(1, 10);
    value2 = OrmelEngine::Random::Range(1, 10);
    result = value1 * value2;
    // Numbers the question. If question 1 was answered and question 2 opens before its connection
    // check returns, the handlers find 1 against 2 and do nothing.
    ++question;
    brevix::NotNull(mathOperation)
        ->set_text(brevix::NewStringUtf8(std::to_string(value1) + "x" + std::to_string(value2)));
    brevix::NotNull(userResult)->set_text(brevix::Intern(u""));
    CanTouchKeyboard = true;
    // Dropping the old keyboard keeps Update from copying its text over the answer label just
    // emptied.
    keyboard = nullptr;
    VEXATools::SetActive(acceptButton, true);
    VEXATools::SetActive(errorBadge, false);
    // A wrong answer's close still pending from an earlier question would shut this one.
    CancelInvoke(brevix::Intern(u"AnswerFail"));
    ParentalControl::interactuate = true;
    // A hide time of 0 sets no timer, so the pop-up stays until one of the answer paths hides it.
    brevix::NotNull(popUp)->Show(0.0f);
}

void UIParentalControl::OnClickKeyboard()
{
    if (!CanTouchKeyboard)
        return;
    // Opens with the text already typed, so tapping again continues the answer.
    keyboard = OrmelEngine::TouchScreenKeyboard::Open(brevix::NotNull(userResult)->get_text(),
                                                      OrmelEngine::TouchScreenKeyboardType::NumberPad);
}

void UIParentalControl::Update()
{
    if (keyboard != nullptr && keyboard->get_active())
        brevix::NotNull(userResult)->set_text(keyboard->get_text());
}

void UIParentalControl::OnClickAccept()
{
    // The answer is settled from here on; OnClickKeyboard stays blocked until the next OnShow.
    CanTouchKeyboard = false;
    // Compared as text: a leading zero, a sign or anything but the digits is wrong.
    brevix::String* answer = brevix::Strings::Trim(brevix::NotNull(userResult)->get_text());
    if (brevix::ToUtf8(answer) == std::to_string(result))
    {
        AnswerSuccess();
        return;
    }
    // With the button gone, the same wrong answer cannot be sent again during the wait.
    VEXATools::SetActive(acceptButton, false);
    VEXATools::SetActive(errorBadge, true);
    Invoke(brevix::Intern(u"AnswerFail"), kFailSeconds);
}

void UIParentalControl::AnswerFail()
{
    ParentalControl::interactuate = false;
    brevix::NotNull(popUp)->Hide();
}

void UIParentalControl::AnswerSuccess()
{
    answeredQuestion = question;
    StartCoroutine(UIManager::CheckInternet(Handler<brevix::Action>(StaticClass(), this, "OnConnected", 0),
                                            Handler<brevix::Action>(StaticClass(), this, "OnNotConnected", 0))
                       .AsEnumerator());
}

// Clears CallBack before running the action. An action that opens the gate again stores a new one,
// and clearing afterwards would lose it.
void UIParentalControl::OnConnected()
{
    if (answeredQuestion != question)
        return;
    ParentalControl::interactuate = false;
    brevix::NotNull(popUp)->Hide();
    brevix::Action* action = CallBack;
    CallBack = nullptr;
    // A gate shown without an action has nothing to run once passed.
    if (action != nullptr)
        action->Invoke();
}

void UIParentalControl::OnNotConnected()
{
    if (answeredQuestion != question)
        return;
    ParentalControl::interactuate = false;
    brevix::NotNull(popUp)->Hide();
    UIMessagePopUp::Show(UIMessagePopUp::PredefMessage::NoInternet);
}

// Invoke and Handler name their targets as strings, so the names registered here must stay equal
// to the ones used above. The fields outside StoredField are filled at run time by Setup, Show and
// the question's own steps.
BREVIX_DEFINE_CLASS(UIParentalControl, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIParentalControl",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = UIParentalControl;
    d.AddStaticField("parental", &Self::parental);
    StoredField(d.AddField("mathOperation", &Self::mathOperation));
    StoredField(d.AddField("userResult", &Self::userResult));
    StoredField(d.AddField("errorBadge", &Self::errorBadge));
    StoredField(d.AddField("acceptButton", &Self::acceptButton));
    d.AddField("popUp", &Self::popUp, kFieldPrivate);
    d.AddField("keyboard", &Self::keyboard, kFieldPrivate);
    d.AddField("CallBack", &Self::CallBack, kFieldPrivate);
    d.AddField("PurchaseId", &Self::PurchaseId, kFieldPrivate);
    d.AddField("value1", &Self::value1, kFieldPrivate);
    d.AddField("value2", &Self::value2, kFieldPrivate);
    d.AddField("result", &Self::result, kFieldPrivate);
    d.AddField("CanTouchKeyboard", &Self::CanTouchKeyboard, kFieldPrivate);
    d.AddField("question", &Self::question, kFieldPrivate);
    d.AddField("answeredQuestion", &Self::answeredQuestion, kFieldPrivate);
    d.AddMethod<&Self::Setup>("Setup");
    d.AddMethod<&Self::Show>("Show", kMethodPublic, {"PurchaseId", "CallBack"});
    d.AddMethod<&Self::OnShow>("OnShow");
    d.AddMethod<&Self::OnClickKeyboard>("OnClickKeyboard");
    d.AddMethod<&Self::OnClickAccept>("OnClickAccept");
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::AnswerSuccess>("AnswerSuccess");
    d.AddMethod<&Self::AnswerFail>("AnswerFail");
    d.AddMethod<&Self::OnConnected>("OnConnected", kMethodPrivate);
    d.AddMethod<&Self::OnNotConnected>("OnNotConnected", kMethodPrivate);
}
} // namespace Game
