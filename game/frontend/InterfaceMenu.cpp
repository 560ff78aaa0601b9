#include "game/frontend/InterfaceMenu.h"

#include "game/GameScripts.h"

namespace Game
{
InterfaceMenu* InterfaceMenu::instance = nullptr;

void InterfaceMenu::SetUp() { instance = this; }

BREVIX_DEFINE_CLASS(InterfaceMenu, OrmelEngine::BrevixBehaviour, kGameImage, "", "InterfaceMenu", brevix::kTypePublic)
{
    d.AddStaticField("instance", &InterfaceMenu::instance);
    d.AddMethod<&InterfaceMenu::SetUp>("SetUp", brevix::kMethodPublic);
}
} // namespace Game
