#include "game/online/OnlineScreens.h"

#include "game/GameScripts.h"

namespace Game
{
bool Frame::cantSelect = false;
brevix::String* SelectLevelScript::LevelName = nullptr;

BREVIX_DEFINE_CLASS(Frame, OrmelEngine::BrevixBehaviour, kGameImage, "", "Frame", brevix::kTypePublic)
{
    d.AddStaticField("cantSelect", &Frame::cantSelect);
}

BREVIX_DEFINE_CLASS(SelectLevelScript, OrmelEngine::BrevixBehaviour, kGameImage, "", "SelectLevelScript",
                    brevix::kTypePublic)
{
    d.AddStaticField("LevelName", &SelectLevelScript::LevelName);
}
} // namespace Game
