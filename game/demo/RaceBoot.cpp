/*
 * Chooses a circuit name and passes it to the loading scene. The choice is made once, in Start, so
 * a requested level must be set before then.
 */
#include "game/demo/RaceBoot.h"

#include "game/race/LoadCircuit.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"

namespace Demo
{
// Static, so it can be set before any RaceBoot object exists.
brevix::String* RaceBoot::requestedLevel = nullptr;

void RaceBoot::Start()
{
    bool requested = !brevix::Strings::IsNullOrEmpty(requestedLevel);
    Game::LoadCircuit::Show(requested ? requestedLevel : levelName, brevix::Intern(u""));
}

BREVIX_DEFINE_CLASS(RaceBoot, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "RaceBoot", brevix::kTypePublic)
{
    d.AddField("levelName", &RaceBoot::levelName);
    d.AddStaticField("requestedLevel", &RaceBoot::requestedLevel);
    d.AddMethod<&RaceBoot::Start>("Start", brevix::kMethodPrivate);
}
} // namespace Demo
