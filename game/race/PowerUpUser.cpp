#include "game/race/PowerUpUser.h"

#include <algorithm>

#include "game/GameScripts.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "platform/script_runtime/Call.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Renderer.h"

namespace Game
{
PowerUpUser* PowerUpUser::Create(int32_t index, OrmelEngine::Transform* parent, OrmelEngine::Vector3 offset)
{
    brevix::Array<OrmelEngine::GameObject*>* prefabs = GM::powerUps;
    // An empty table has no launcher to give, whatever the number.
    if (prefabs == nullptr || prefabs->Count() == 0)
        return nullptr;
    int32_t i = std::clamp(index, 0, (int32_t)prefabs->Count() - 1);
    OrmelEngine::GameObject* prefab = (*prefabs)[i];
    if (!OrmelEngine::Object::op_Implicit(prefab))
        return nullptr;
    auto* copy = OrmelEngine::StrictCast<OrmelEngine::GameObject>(OrmelEngine::Object::Instantiate(prefab));
    PowerUpUser* launcher = brevix::NotNull(copy)->GetComponent<PowerUpUser>();
    if (!OrmelEngine::Object::op_Implicit(launcher))
        return nullptr;
    launcher->rel = false;
    launcher->CallAttach(parent, offset);
    launcher->StartCoroutine(launcher->ActivateRelease().AsEnumerator());
    return launcher;
}

void PowerUpUser::Attach(OrmelEngine::Transform* parent, OrmelEngine::Vector3 offset)
{
    OrmelEngine::Transform* self = get_transform();
    self->set_parent(parent);
    self->set_localPosition(offset);
}

void PowerUpUser::Release()
{
    StopAllCoroutines();
    get_transform()->set_parent(nullptr);
}

void PowerUpUser::ShowRenderers(bool shown)
{
    OrmelEngine::Renderer* own = GetComponent<OrmelEngine::Renderer>();
    if (OrmelEngine::Object::op_Implicit(own))
        own->set_enabled(shown);
    OrmelEngine::Transform* self = get_transform();
    for (int32_t i = 0; i < self->get_childCount(); ++i)
    {
        OrmelEngine::Renderer* renderer = self->GetChild(i)->GetComponent<OrmelEngine::Renderer>();
        if (OrmelEngine::Object::op_Implicit(renderer))
            renderer->set_enabled(shown);
    }
}

brevix::Enumerator PowerUpUser::ActivateRelease()
{
    ShowRenderers(false);
    auto* wait = OrmelEngine::NewWaitForSeconds(GM::POWERUP_WAIT);
    co_yield wait;
    ShowRenderers(true);
    rel = true;
}

void PowerUpUser::DestroyPU()
{
    StopAllCoroutines();
    OrmelEngine::Object::Destroy(get_gameObject());
}

void PowerUpUser::CallAttach(OrmelEngine::Transform* parent, OrmelEngine::Vector3 offset)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(PowerUpUser, "Attach", 2), parent, offset);
}

void PowerUpUser::CallRelease()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(PowerUpUser, "Release", 0));
}

BREVIX_DEFINE_CLASS(PowerUpUser, OrmelEngine::BrevixBehaviour, kGameImage, "", "PowerUpUser", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = PowerUpUser;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddField("rel", &Self::rel, kFieldPrivate);
    d.AddField("releaseDirection", &Self::releaseDirection, kFieldFamily);
    d.AddMethod<&Self::Create>("Create", kMethodPublic, {"index", "parent", "offset"});
    d.AddMethod<&Self::Attach>("Attach", kMethodFamily | kMethodVirtual | kMethodNewSlot, {"parent", "offset"});
    d.AddMethod<&Self::Release>("Release", kMethodPublic | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&Self::ActivateRelease>("ActivateRelease");
    d.AddMethod<&Self::DestroyPU>("DestroyPU");
    d.AddMethod<&Self::get_CanRelease>("get_CanRelease", kProperty);
    d.AddMethod<&Self::set_CanRelease>("set_CanRelease", kProperty, {"value"});
    d.AddMethod<&Self::get_ReleaseDirection>("get_ReleaseDirection", kProperty);
}
} // namespace Game
