/*
 * Keeps one static pointer to the gate last set up, hides that gate's game object, and clears the
 * pointer when the same gate is destroyed.
 */
#include "game/save/ParentaslControlPopUpIngame.h"

#include "game/GameScripts.h"

namespace Game
{
ParentaslControlPopUpIngame* ParentaslControlPopUpIngame::inst = nullptr;

void ParentaslControlPopUpIngame::Setup()
{
    inst = this;
    get_gameObject()->SetActive(false);
}

void ParentaslControlPopUpIngame::OnDestroy()
{
    // A gate set up later may already have taken the pointer; its registration must survive.
    if (inst == this)
        inst = nullptr;
}

BREVIX_DEFINE_CLASS(ParentaslControlPopUpIngame, OrmelEngine::BrevixBehaviour, kGameImage, "",
                    "ParentaslControlPopUpIngame", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = ParentaslControlPopUpIngame;
    d.AddStaticField("inst", &Self::inst);
    d.AddMethod<&Self::Setup>("Setup", kMethodPublic);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
}
} // namespace Game
