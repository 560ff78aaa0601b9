#include "game/online/OnlineScreens.h"

#include "game/GameScripts.h"

namespace Game
{
bool Frame::cantSelect = false;
VersionUpdate* VersionUpdate::instance = nullptr;
brevix::String* SelectLevelScript::LevelName = nullptr;

void VersionUpdate::Setup()
{
    instance = this;
}

BREVIX_DEFINE_CLASS(VersionUpdate, OrmelEngine::BrevixBehaviour, kGameImage, "", "VersionUpdate", brevix::kTypePublic)
{
    d.AddStaticField("instance", &VersionUpdate::instance, brevix::kFieldPrivate);
    d.AddMethod<&VersionUpdate::Setup>("Setup");
}

} // namespace Game
