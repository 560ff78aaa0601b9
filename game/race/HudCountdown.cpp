/*
 * Waits for GM::EndStartAnimation, then runs a coroutine that shows each step and calls the HUD
 * manager's countdown entry points in order: start, one call per step, end. The counting flag and
 * GM::startTime together keep the count from running twice or over a race that has started.
 */
#include "game/race/HudCountdown.h"

#include <string>

#include "game/GameScripts.h"
#include "game/race/GM.h"
#include "game/race/GUIManager.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/ui/Text.h"

namespace Game
{
namespace
{
// Awake and OnDestroy each build their own handler here, so both name the same target and method
// and the second can remove what the first added.
brevix::Action* CountdownHandler(HudCountdown* countdown)
{
    return Handler<brevix::Action>(HudCountdown::StaticClass(), countdown, "Begin", 0);
}

bool Present(OrmelEngine::Object* object) { return OrmelEngine::Object::op_Implicit(object); }
} // namespace

void HudCountdown::Awake()
{
    Subscribe(GM::EndStartAnimation, CountdownHandler(this));
    if (Present(step))
        step->get_gameObject()->SetActive(false);
}

void HudCountdown::OnDestroy() { Unsubscribe(GM::EndStartAnimation, CountdownHandler(this)); }

void HudCountdown::Begin()
{
    // The opening ends once; a race already running counts nothing.
    if (counting || GM::startTime != 0.0f || !Present(hud))
        return;
    counting = true;
    StartCoroutine(Count().AsEnumerator());
}

brevix::Enumerator HudCountdown::Count()
{
    hud->OnStartCountdown();
    // Step 3 shows at 0 s, 2 at 1 s and 1 at 2 s; the loop ends at about 3 s.
    for (int32_t n = kFirstStep; n >= 1; --n)
    {
        if (Present(step))
        {
            step->set_text(brevix::NewStringUtf8(std::to_string(n)));
            step->get_gameObject()->SetActive(true);
        }
        hud->OnCountDown(n);
        // Game time: a paused race holds the count.
        co_yield OrmelEngine::NewWaitForSeconds(kStepSeconds);
    }
    if (Present(step))
        step->get_gameObject()->SetActive(false);
    // Checked again because the race may have started, or the HUD gone, during the waits.
    if (GM::startTime == 0.0f && Present(hud))
        hud->OnEndCountdown();
}

BREVIX_DEFINE_CLASS(HudCountdown, OrmelEngine::BrevixBehaviour, kGameImage, "", "HudCountdown", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = HudCountdown;
    d.AddField("hud", &Self::hud);
    d.AddField("step", &Self::step);
    d.AddField("counting", &Self::counting, kFieldPrivate);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::Begin>("Begin", kMethodPublic);
    d.AddMethod<&Self::Count>("Count");
}
} // namespace Game
