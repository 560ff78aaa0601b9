/*
 * Saves the global time scale on waking, sets it to zero and restores it on destruction, so the
 * two methods work as a pair.
 */
#include "game/demo/UITweensDemo.h"

#include "scriptapi/Core/Time.h"

namespace Demo
{
void UITweensDemo::Awake()
{
    // The read must come before the write, or the saved value would be the zero set here.
    mTimeScaleBefore = OrmelEngine::Time::get_timeScale();
    OrmelEngine::Time::set_timeScale(0.0f);
}

void UITweensDemo::OnDestroy()
{
    OrmelEngine::Time::set_timeScale(mTimeScaleBefore);
}

BREVIX_DEFINE_CLASS(UITweensDemo, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "UITweensDemo",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UITweensDemo;
    d.AddField("mTimeScaleBefore", &Self::mTimeScaleBefore, kFieldPrivate | kFieldNotSerialized);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
}
} // namespace Demo
