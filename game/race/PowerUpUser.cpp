/*
 * Keeps one list of launcher copies and hands them out by power-up number. Create clamps the
 * number, takes an unused copy of that prefab or instantiates one, attaches it to the kart and
 * starts its wait. LauncherWait then hides the launcher, yields once, and shows it with `rel` set.
 * Retire puts a launcher back in the list, or destroys it when it has no slot there, so a launcher
 * must be retired before Create can hand it out again.
 */
#include "game/race/PowerUpUser.h"

#include <algorithm>

#include "game/GameScripts.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/KeptEnumerator.h"
#include "game/race/PrefabCopyPool.h"
#include "platform/script_runtime/Call.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Renderer.h"

namespace Game
{
brevix::List<PooledLauncher>* PowerUpUser::pool = nullptr;

namespace
{
// Made at the first use, so the code here goes through this function and does not read the field,
// which is null until then.
brevix::List<PooledLauncher>* Pool()
{
    if (PowerUpUser::pool == nullptr)
        PowerUpUser::pool = brevix::List<PooledLauncher>::Create();
    return PowerUpUser::pool;
}

// The prefab's launcher from the pool, placed as a new copy of the prefab stands and shown;
// null when every one of the prefab's is in use.
PowerUpUser* TakeUnused(OrmelEngine::GameObject* prefab)
{
    // Nothing has to run before the copy is shown: Create attaches it and clears its state
    // straight after the take.
    return prefabcopypool::TakeUnused(Pool(), prefab, &PooledLauncher::launcher, [](PowerUpUser*) {});
}

// A new copy of the prefab, listed in use; null for a prefab without a launcher (its copy stays
// in the scene).
PowerUpUser* MakeLauncher(OrmelEngine::GameObject* prefab)
{
    auto* copy = OrmelEngine::StrictCast<OrmelEngine::GameObject>(OrmelEngine::Object::Instantiate(prefab));
    PowerUpUser* launcher = brevix::NotNull(copy)->GetComponent<PowerUpUser>();
    // The copy never enters the pool in this case, so neither a later take nor Retire can find it.
    if (!OrmelEngine::Object::op_Implicit(launcher))
        return nullptr;
    // Its wait too, so that no take of it makes one.
    launcher->MakeReleaseWait();
    // Listed as in use, because Create hands it out at once; Prepare has to retire it to make it
    // available.
    Pool()->Add(PooledLauncher{prefab, launcher, true});
    return launcher;
}
} // namespace

// Null means there is no launcher for this number. Otherwise the result is attached, with `rel`
// false and its wait started.
PowerUpUser* PowerUpUser::Create(int32_t index, OrmelEngine::Transform* parent, OrmelEngine::Vector3 offset)
{
    brevix::Array<OrmelEngine::GameObject*>* prefabs = GM::powerUps;
    // An empty table has no launcher to give, whatever the number.
    if (prefabs == nullptr || prefabs->Count() == 0)
        return nullptr;
    // Out-of-range numbers go to the nearest end: with 11 prefabs, 15 gives entry 10 and -2 gives
    // entry 0.
    int32_t i = std::clamp(index, 0, (int32_t)prefabs->Count() - 1);
    OrmelEngine::GameObject* prefab = (*prefabs)[i];
    if (!OrmelEngine::Object::op_Implicit(prefab))
        return nullptr;
    PowerUpUser* launcher = TakeUnused(prefab);
    if (launcher == nullptr)
        launcher = MakeLauncher(prefab);
    if (launcher == nullptr)
        return nullptr;
    // A pooled launcher can still have `rel` true from its last use. It has to be cleared before
    // the wait starts, or the launcher could be fired while hidden.
    launcher->rel = false;
    // Goes through the dispatching form so that the launcher's own Attach runs, not the base body.
    launcher->CallAttach(parent, offset);
    // Nothing stops the wait by its handle: none is made.
    launcher->StartCoroutineWithoutHandle(launcher->ActivateRelease().AsEnumerator());
    return launcher;
}

void PowerUpUser::Prepare(int32_t count)
{
    brevix::Array<OrmelEngine::GameObject*>* prefabs = GM::powerUps;
    if (prefabs == nullptr)
        return;
    for (int32_t i = 1; i < (int32_t)prefabs->Count(); ++i)
    {
        OrmelEngine::GameObject* prefab = (*prefabs)[i];
        if (!OrmelEngine::Object::op_Implicit(prefab))
            continue;
        prefabcopypool::MeetPrefab(prefab);
        // Only the shortfall is made: with `count` 3 and one unused launcher, two more are
        // instantiated.
        int32_t unused = prefabcopypool::CountOf(Pool(), prefab, &PooledLauncher::launcher, true);
        for (; unused < count; ++unused)
        {
            PowerUpUser* launcher = MakeLauncher(prefab);
            // Another try would fail the same way and leave one more copy in the scene, so the
            // loop moves on to the next prefab.
            if (launcher == nullptr)
                break;
            // Clears the in-use mark MakeLauncher set and hides the copy, so that the first Create
            // for this prefab finds it.
            launcher->Retire();
        }
    }
}

int32_t PowerUpUser::PooledOf(OrmelEngine::GameObject* prefab)
{
    return prefabcopypool::CountOf(Pool(), prefab, &PooledLauncher::launcher, false);
}

void PowerUpUser::Retire()
{
    // The slot is found by the launcher's pointer. The coroutines stop before the object is made
    // inactive, since the next take rewinds the same LauncherWait.
    if (!prefabcopypool::GiveBack(Pool(), this, &PooledLauncher::launcher,
                                  [](PowerUpUser* launcher) { launcher->StopAllCoroutines(); }))
        OrmelEngine::Object::Destroy(get_gameObject());
}

void PowerUpUser::Attach(OrmelEngine::Transform* parent, OrmelEngine::Vector3 offset)
{
    OrmelEngine::Transform* self = get_transform();
    // The offset counts from the parent, so the parent is set first.
    self->set_parent(parent);
    self->set_localPosition(offset);
}

void PowerUpUser::Release()
{
    // A wait still running ends here, so its second step no longer shows the renderers or sets
    // `rel`.
    StopAllCoroutines();
    get_transform()->set_parent(nullptr);
}

// Visits the object's own renderer, then those of its direct children. Objects without one are
// skipped, and grandchildren are not reached.
template <class Use>
void PowerUpUser::ForEachRenderer(Use use)
{
    OrmelEngine::Renderer* own = GetComponent<OrmelEngine::Renderer>();
    if (OrmelEngine::Object::op_Implicit(own))
        use(own);
    OrmelEngine::Transform* self = get_transform();
    for (int32_t i = 0; i < self->get_childCount(); ++i)
    {
        OrmelEngine::Renderer* renderer = self->GetChild(i)->GetComponent<OrmelEngine::Renderer>();
        if (OrmelEngine::Object::op_Implicit(renderer))
            use(renderer);
    }
}

void PowerUpUser::ShowRenderers(bool shown)
{
    // Only the drawing is switched; the objects themselves stay active.
    ForEachRenderer([shown](OrmelEngine::Renderer* renderer) { renderer->set_enabled(shown); });
}

void PowerUpUser::MakeReleaseWait()
{
    if (releaseWait != nullptr)
        return;
    // The walk does nothing with the renderers. Looking them up is the point, since that makes
    // their script objects ahead of the first ShowRenderers.
    ForEachRenderer([](OrmelEngine::Renderer*) {});
    releaseWait = brevix::New<LauncherWait>();
    releaseWait->launcher = this;
    // Made without a length; the first step of MoveNext sets it.
    releaseWait->wait = brevix::New<OrmelEngine::WaitForSeconds>();
}

// Rewinds the launcher's one wait instead of making another. Two enumerators from here would share
// `step`, so the earlier run must be stopped first.
brevix::Enumerator PowerUpUser::ActivateRelease()
{
    MakeReleaseWait();
    releaseWait->current = nullptr;
    releaseWait->step = 0;
    return brevix::Enumerator(releaseWait);
}

// The first call goes from step 0 to 1 and returns true with the wait as `current`; the second
// goes from 1 to 2 and returns false. Further calls change nothing and return false.
bool LauncherWait::MoveNext()
{
    if (step == 0)
    {
        step = 1;
        launcher->ShowRenderers(false);
        // Read at the first step, as the coroutine's body read it.
        wait->ctor(GM::POWERUP_WAIT);
        current = wait;
        return true;
    }
    if (step == 1)
    {
        step = 2;
        current = nullptr;
        launcher->ShowRenderers(true);
        launcher->rel = true;
    }
    return false;
}

void LauncherWait::Reset() { RaiseResetNotSupported(); }

void PowerUpUser::DestroyPU()
{
    // Retire stops the coroutines itself only for a launcher of the pool; this covers one that is
    // destroyed instead.
    StopAllCoroutines();
    Retire();
}

void PowerUpUser::CallAttach(OrmelEngine::Transform* parent, OrmelEngine::Vector3 offset)
{
    // The method is named by text and parameter count, which have to agree with its entry in the
    // class description below.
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
    d.AddStaticField("pool", &Self::pool, kFieldPrivate);
    d.AddField("rel", &Self::rel, kFieldPrivate);
    d.AddField("releaseWait", &Self::releaseWait, kFieldPrivate);
    d.AddField("releaseDirection", &Self::releaseDirection, kFieldFamily);
    d.AddMethod<&Self::Create>("Create", kMethodPublic, {"index", "parent", "offset"});
    // Attach and Release each open a new virtual slot, which the launchers' own versions fill.
    d.AddMethod<&Self::Attach>("Attach", kMethodFamily | kMethodVirtual | kMethodNewSlot, {"parent", "offset"});
    d.AddMethod<&Self::Release>("Release", kMethodPublic | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&Self::ActivateRelease>("ActivateRelease");
    d.AddMethod<&Self::DestroyPU>("DestroyPU");
    d.AddMethod<&Self::Retire>("Retire");
    d.AddMethod<&Self::Prepare>("Prepare", kMethodPublic, {"count"});
    d.AddMethod<&Self::PooledOf>("PooledOf", kMethodPublic, {"prefab"});
    // Scripts see `rel` under the name CanRelease through this pair of accessors.
    d.AddMethod<&Self::get_CanRelease>("get_CanRelease", kProperty);
    d.AddMethod<&Self::set_CanRelease>("set_CanRelease", kProperty, {"value"});
    d.AddMethod<&Self::get_ReleaseDirection>("get_ReleaseDirection", kProperty);
}

BREVIX_DEFINE_CLASS(LauncherWait, brevix::Object, kGameImage, "", "LauncherWait", brevix::kTypeSealed)
{
    using namespace brevix;
    using Self = LauncherWait;
    d.AddField("launcher", &Self::launcher, kFieldPrivate);
    DescribeKeptEnumerator(d);
}

// A value type: the pool functions copy a slot out of the list, change `inUse` and must write it
// back with set_Item for the change to last.
BREVIX_DEFINE_VALUETYPE(PooledLauncher, kGameImage, "", "PooledLauncher", brevix::kTypePublic)
{
    d.AddField("prefab", &PooledLauncher::prefab);
    d.AddField("launcher", &PooledLauncher::launcher);
    d.AddField("inUse", &PooledLauncher::inUse);
}
} // namespace Game
