/*
 * Two ways lead out of this scene, the timer set in Start and the pointer release seen in Update;
 * both end in Logos, and a release cancels the timer first.
 */
#include "game/frontend/IntroVideo.h"

#include "game/GameScripts.h"
#include "game/race/LoadCircuit.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/iOS/Handheld.h"

namespace Game
{
void IntroVideo::Start()
{
    OrmelEngine::Color black{0.0f, 0.0f, 0.0f, 1.0f};
    OrmelEngine::Handheld::PlayFullScreenMovie(brevix::Intern(u"QvLogoMov.mov"), black,
                                               OrmelEngine::FullScreenMovieControlMode::CancelOnInput);
    // The wait counts from here, and this text has to match the name under which Logos is
    // registered below.
    Invoke(brevix::Intern(u"Logos"), MaxWait);
    // Set last, so that a release that Update accepts finds the timer already there to cancel.
    canPass = true;
}

void IntroVideo::Update()
{
    if (OrmelEngine::Input::GetMouseButtonUp(0) && canPass)
    {
        // The timer would load the logos scene a second time.
        CancelInvoke(brevix::Intern(u"Logos"));
        Logos();
    }
}

void IntroVideo::Logos()
{
    LoadCircuit::Show(brevix::Intern(u"LogosScene"), nullptr);
}

BREVIX_DEFINE_CLASS(IntroVideo, OrmelEngine::BrevixBehaviour, kGameImage, "", "IntroVideo", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("MaxWait", &IntroVideo::MaxWait);
    d.AddField("canPass", &IntroVideo::canPass, kFieldPrivate);
    d.AddMethod<&IntroVideo::Start>("Start", kMethodPrivate);
    d.AddMethod<&IntroVideo::Update>("Update", kMethodPrivate);
    d.AddMethod<&IntroVideo::Logos>("Logos", kMethodPublic);
}
} // namespace Game
