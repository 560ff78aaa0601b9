#include "game/uikit/SpringPosition.h"

#include "game/GameScripts.h"

namespace Game
{
void SpringPosition::ctor()
{
    BrevixBehaviour::ctor();
    strength = 10.0f;
    ignoreTimeScale = true;
}

SpringPosition* SpringPosition::Begin(OrmelEngine::GameObject* go, OrmelEngine::Vector3 pos, float strength)
{
    SpringPosition* sp = go->GetComponent<SpringPosition>();
    if (sp == nullptr)
        sp = go->AddComponent<SpringPosition>();
    sp->target = pos;
    sp->strength = strength;
    if (!sp->get_enabled())
        sp->set_enabled(true);
    return sp;
}

BREVIX_DEFINE_CLASS(SpringPosition, OrmelEngine::BrevixBehaviour, kGameImage, "", "SpringPosition", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("target", &SpringPosition::target);
    d.AddField("strength", &SpringPosition::strength);
    d.AddField("worldSpace", &SpringPosition::worldSpace);
    d.AddField("ignoreTimeScale", &SpringPosition::ignoreTimeScale);
    d.AddCtor<&SpringPosition::ctor>();
    d.AddMethod<&SpringPosition::Begin>("Begin", kMethodPublic | kMethodStatic, {"go", "pos", "strength"});
}
} // namespace Game
