/*
 * Plays the closing sequence of a challenge as overlapping timers that OnEndScore starts: tweens
 * with growing delays, and two coroutines that each wait and then count up on their own. Setup has
 * to run first, since it makes the subscription that later calls OnEndScore. The continue button
 * is wired up only at that point, and its tap leads through OnContinue to a delayed LoadIterface.
 * The tween delays here and the wait constants in the header are separate numbers, so a change of
 * pace may have to touch both.
 */
#include "game/race/EndChallengeGUI.h"

#include <string>

#include "game/GameScripts.h"
#include "game/frontend/UIManager.h"
#include "game/race/Car.h"
#include "game/race/Chronometer.h"
#include "game/race/GM.h"
#include "game/race/GUIManager.h"
#include "game/race/LoadCircuit.h"
#include "game/save/Money.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
namespace endchallenge_detail
{
OrmelEngine::Vector3 Nothing()
{
    return OrmelEngine::Vector3{0.0f, 0.0f, 0.0f};
}

// Grows the object from nothing to its scene scale.
void PopIn(OrmelEngine::GameObject* target, std::initializer_list<std::pair<const char*, brevix::Object*>> options)
{
    // The start scale is added to the caller's options, so those must leave `scale` out. ScaleFrom
    // ends at the scale the object has when this is called; a second call during a running pop
    // would take a half-grown scale as the end.
    brevix::Hashtable* table = Tween::Options(options);
    table->Add(brevix::Intern(u"scale"), brevix::BoxValue(Nothing()));
    Tween::iTween::ScaleFrom(target, table);
}

// Only the object of the first mesh is tweened. The other meshes of the array get the same text
// from WriteAll, but they pop in with it only if the scene has them under that first object.
OrmelEngine::GameObject* FirstOf(brevix::Array<OrmelEngine::TextMesh*>* texts)
{
    return brevix::NotNull(At(texts, 0))->get_gameObject();
}

void WriteAll(brevix::Array<OrmelEngine::TextMesh*>* texts, brevix::String* text)
{
    // An empty array writes nothing here, while FirstOf needs an element at 0.
    for (OrmelEngine::TextMesh* mesh : *brevix::NotNull(texts))
        brevix::NotNull(mesh)->set_text(text);
}

void WriteAll(brevix::Array<OrmelEngine::TextMesh*>* texts, int32_t value)
{
    // Plain digits with no padding: 7 shows as "7", not as the "0007" that FourDigitCount would
    // give.
    WriteAll(texts, brevix::NewStringUtf8(std::to_string(value)));
}

// Lerp(0, total, progress) cut toward zero, as a script's cast to int does.
int32_t Share(int32_t total, float progress)
{
    // With a total of 50 and a progress of 0.33 the Lerp gives 16.5 and the count shows 16. The
    // last pass can come with a progress a little above 1, so the exact end value relies on Lerp
    // holding it at 1.
    return static_cast<int32_t>(OrmelEngine::Mathf::Lerp(0.0f, static_cast<float>(total), progress));
}
} // namespace endchallenge_detail

namespace ecd = endchallenge_detail;

void EndChallengeGUI::Setup()
{
    Subscribe(GM::EndScore, Handler<brevix::Action>(StaticClass(), this, "OnEndScore", 0));
    get_gameObject()->SetActive(false);
}

void EndChallengeGUI::OnDestroy()
{
    // The handler is built anew, so it has to name the same class, object and method as the one in
    // Setup to match it.
    Unsubscribe(GM::EndScore, Handler<brevix::Action>(StaticClass(), this, "OnEndScore", 0));
}

void EndChallengeGUI::OnEndScore()
{
    // Setup left the object off, so it is switched on before the tweens and coroutines below are
    // started on it.
    get_gameObject()->SetActive(true);
    ecd::PopIn(table, {{"easetype", brevix::BoxValue(Tween::EaseType::spring)}});
    ecd::WriteAll(timeuser, Chronometer::GetTimeString(GUIManager::get_finalTime()));
    auto popName = [](OrmelEngine::GameObject* target, float delay) {
        ecd::PopIn(target, {{"delay", brevix::BoxValue(delay)},
                            {"easetype", brevix::BoxValue(Tween::EaseType::easeOutExpo)},
                            {"time", brevix::BoxValue(0.5f)}});
    };
    // The sequence in seconds: the player's time and name at 0.5, the other pair at 0.75, the
    // coins at 1.25, the diamonds at 1.75, the badge at 2 and the button at 4. CountCoins and
    // CountDiamonds hold their own two delays.
    popName(ecd::FirstOf(timeuser), 0.5f);
    popName(brevix::NotNull(nameUser)->get_gameObject(), 0.5f);
    popName(ecd::FirstOf(timeAdv), 0.75f);
    popName(brevix::NotNull(nameAdv)->get_gameObject(), 0.75f);
    StartCoroutine(CountCoins().AsEnumerator());
    StartCoroutine(CountDiamonds().AsEnumerator());
    brevix::NotNull(position)->set_sprite(At(numbers, 1));
    ecd::PopIn(brevix::NotNull(badge)->get_gameObject(),
               {{"delay", brevix::BoxValue(2.0f)}, {"easetype", brevix::BoxValue(Tween::EaseType::easeOutElastic)}});
    OrmelEngine::GameObject* button = brevix::NotNull(buttonContinue)->get_gameObject();
    // With `islocal` the x is a position under the parent, not an offset: the button comes from x
    // = -9 to wherever the scene has placed it.
    Tween::iTween::MoveFrom(button, Tween::Options({{"x", brevix::BoxValue(-kButtonSlide)},
                                                    {"delay", brevix::BoxValue(4.0f)},
                                                    {"easetype", brevix::BoxValue(Tween::EaseType::easeOutQuad)},
                                                    {"islocal", brevix::BoxValue(true)}}));
    Subscribe(buttonContinue->onClick, Handler<brevix::Action>(StaticClass(), this, "OnContinue", 0));
}

brevix::Enumerator EndChallengeGUI::CountCoins()
{
    ecd::PopIn(ecd::FirstOf(coins), {{"delay", brevix::BoxValue(1.25f)},
                                     {"easetype", brevix::BoxValue(Tween::EaseType::easeOutElastic)},
                                     {"islocal", brevix::BoxValue(true)}});
    brevix::NotNull(simpleCoin)->set_enabled(true);
    // The opening balance is written before the wait, so the text that pops in at 1.25 s already
    // shows it rather than the scene's own text.
    ecd::WriteAll(coins, GM::startCircuitMoney);
    co_yield OrmelEngine::NewWaitForSeconds(kCoinsWait);
    // The balance is read after the wait, so money credited to the player in the meantime is part
    // of the count.
    money = Money::get_GameMoney() - GM::startCircuitMoney;
    float progress = 0.0f;
    float step = OrmelEngine::Time::get_fixedDeltaTime();
    OrmelEngine::WaitForSeconds* wait = OrmelEngine::NewWaitForSeconds(step);
    while (true)
    {
        // Only the earned part is scaled, on top of the opening balance: with 200 at the start and
        // 30 earned, half way shows 15 + 200 = 215.
        ecd::WriteAll(coins, ecd::Share(money, progress) + GM::startCircuitMoney);
        co_yield wait;
        // The test stands after the write and the wait, so the pass that reaches 1 still gets its
        // text written before the loop ends. With a step of 0.02 that makes a little over fifty
        // passes.
        if (progress >= 1.0f)
            break;
        progress += step;
    }
}

brevix::Enumerator EndChallengeGUI::CountDiamonds()
{
    ecd::PopIn(ecd::FirstOf(diamonds), {{"delay", brevix::BoxValue(1.75f)},
                                        {"easetype", brevix::BoxValue(Tween::EaseType::easeOutElastic)},
                                        {"islocal", brevix::BoxValue(true)}});
    co_yield OrmelEngine::NewWaitForSeconds(kDiamondsWait);
    // Read after the wait, so the player's kart must still exist 2.25 s after the score came.
    int32_t total = brevix::NotNull(GM::mainCar)->get_secondaryCoin();
    float progress = 0.0f;
    // One wait object serves each pass instead of a new one per count. Its length is fixed here,
    // while the progress below reads the fixed step afresh.
    OrmelEngine::WaitForSeconds* wait = OrmelEngine::NewWaitForSeconds(OrmelEngine::Time::get_fixedDeltaTime());
    while (true)
    {
        ecd::WriteAll(diamonds, ecd::Share(total, progress));
        co_yield wait;
        if (progress >= 1.0f)
            break;
        progress += OrmelEngine::Time::get_fixedDeltaTime();
    }
}

void EndChallengeGUI::OnContinue()
{
    Tween::iTween::MoveTo(brevix::NotNull(buttonContinue)->get_gameObject(),
                          Tween::Options({{"x", brevix::BoxValue(kButtonSlide)},
                                          {"easetype", brevix::BoxValue(Tween::EaseType::easeInQuad)},
                                          {"islocal", brevix::BoxValue(true)}}));
    // The method is found by this text, so its spelling must stay the same as the name registered
    // at the end of the file. The delay gives the button time to slide out before the scene
    // changes.
    Invoke(brevix::Intern(u"LoadIterface"), kLeaveDelay);
}

void EndChallengeGUI::LoadIterface()
{
    // The zone is a static and is set before the scene change is asked for.
    UIManager::UIZone = Zone::Main;
    LoadCircuit::Show(brevix::Intern(u"MainUI"), nullptr);
}

// The names given here are the ones that Handler and Invoke use as text above: OnEndScore,
// OnContinue and LoadIterface. Renaming one means changing both places.
BREVIX_DEFINE_CLASS(EndChallengeGUI, OrmelEngine::BrevixBehaviour, kGameImage, "", "EndChallengeGUI",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = EndChallengeGUI;
    d.AddField("table", &Self::table);
    d.AddField("nameUser", &Self::nameUser);
    d.AddField("nameAdv", &Self::nameAdv);
    d.AddField("timeAdv", &Self::timeAdv);
    d.AddField("timeuser", &Self::timeuser);
    d.AddField("coins", &Self::coins);
    d.AddField("diamonds", &Self::diamonds);
    d.AddField("buttonContinue", &Self::buttonContinue);
    d.AddField("badge", &Self::badge);
    d.AddField("winnerBadge", &Self::winnerBadge);
    d.AddField("position", &Self::position);
    d.AddField("numbers", &Self::numbers);
    d.AddField("particles", &Self::particles);
    d.AddField("simpleCoin", &Self::simpleCoin);
    d.AddField("money", &Self::money, kFieldPrivate);
    d.AddMethod<&Self::Setup>("Setup", kMethodPublic);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::OnEndScore>("OnEndScore", kMethodPublic);
    d.AddMethod<&Self::CountCoins>("CountCoins", kMethodPublic);
    d.AddMethod<&Self::CountDiamonds>("CountDiamonds", kMethodPublic);
    d.AddMethod<&Self::OnContinue>("OnContinue", kMethodPrivate);
    d.AddMethod<&Self::LoadIterface>("LoadIterface", kMethodPublic);
}
} // namespace Game
