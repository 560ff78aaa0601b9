#include "game/demo/RaceBoot.h"

#include "game/race/LoadCircuit.h"

namespace Demo
{
void RaceBoot::Start()
{
    Game::LoadCircuit::Show(levelName, brevix::Intern(u""));
}

BREVIX_DEFINE_CLASS(RaceBoot, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "RaceBoot", brevix::kTypePublic)
{
    d.AddField("levelName", &RaceBoot::levelName);
    d.AddMethod<&RaceBoot::Start>("Start", brevix::kMethodPrivate);
}
} // namespace Demo
