/*
 * Asks the platform for one full-screen movie in Start and notes it in the log; the class keeps no
 * state.
 */
#include "game/demo/IntroMovie.h"

#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/iOS/Handheld.h"

namespace Demo
{
void IntroMovie::Start()
{
    OrmelEngine::Color black{0.0f, 0.0f, 0.0f, 1.0f};
    OrmelEngine::Handheld::PlayFullScreenMovie(brevix::NewStringUtf8("QvLogoMov.mov"), black,
                                               OrmelEngine::FullScreenMovieControlMode::CancelOnInput);
    // No result of the call is looked at, so this line tells that the movie was asked for, not
    // that it played.
    OrmelEngine::Debug::Log(brevix::NewStringUtf8("IntroMovie: QvLogoMov.mov"));
}

BREVIX_DEFINE_CLASS(IntroMovie, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "IntroMovie",
                    brevix::kTypePublic)
{
    d.AddMethod<&IntroMovie::Start>("Start", brevix::kMethodPrivate);
}
} // namespace Demo
