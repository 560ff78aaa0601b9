#include "scriptapi/ui/ObjectPool.h"

#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Graphics/Canvas.h"

namespace OrmelEngine::UI
{
namespace
{
// The pool of the static field, made on first use with an action that empties what comes back
// through the class's "ClearList".
template <class L>
ObjectPool<L*>* ListPool(ObjectPool<L*>*& pool, brevix::Class* klass)
{
    if (pool == nullptr)
        pool = ObjectPool<L*>::Create(
            nullptr, brevix::NewDelegate<brevix::ActionOf<L*>>(nullptr, brevix::ClassFindMethod(klass, "ClearList", 1)));
    return pool;
}

void ClearComponentList(brevix::List<Component*>* list)
{
    brevix::NotNull(list)->Clear();
}

void ClearCanvasList(brevix::List<Canvas*>* list)
{
    brevix::NotNull(list)->Clear();
}
} // namespace

ObjectPool<brevix::List<Component*>*>* ComponentListPool::s_ComponentListPool;
ObjectPool<brevix::List<Canvas*>*>* CanvasListPool::s_CanvasListPool;

brevix::List<Component*>* ComponentListPool::Get()
{
    return ListPool(s_ComponentListPool, StaticClass())->Get();
}

void ComponentListPool::Release(brevix::List<Component*>* toRelease)
{
    // The list is emptied here, as the pool's release action would, without a delegate call on
    // every query that borrows one. A list already on top of the pool is empty, so emptying it
    // before the pool refuses it changes nothing.
    ObjectPool<brevix::List<Component*>*>* pool = ListPool(s_ComponentListPool, StaticClass());
    ClearComponentList(toRelease);
    pool->ReleaseWithoutAction(toRelease);
}

brevix::List<Canvas*>* CanvasListPool::Get()
{
    return ListPool(s_CanvasListPool, StaticClass())->Get();
}

void CanvasListPool::Release(brevix::List<Canvas*>* toRelease)
{
    ListPool(s_CanvasListPool, StaticClass())->Release(toRelease);
}

BREVIX_DEFINE_CLASS(ComponentListPool, brevix::Object, kEngineImage, kUINamespace, "ComponentListPool",
                    brevix::kTypeAbstract | brevix::kTypeSealed)
{
    using namespace brevix;
    d.AddStaticField("s_ComponentListPool", &ComponentListPool::s_ComponentListPool, kFieldPrivate | kFieldInitOnly);
    d.AddMethod<&ComponentListPool::Get>("Get", kMethodPublic | kMethodStatic);
    d.AddMethod<&ComponentListPool::Release>("Release", kMethodPublic | kMethodStatic, {"toRelease"});
    d.AddMethod<&ClearComponentList>("ClearList", kMethodPrivate | kMethodStatic, {"l"});
}

BREVIX_DEFINE_CLASS(CanvasListPool, brevix::Object, kEngineImage, kUINamespace, "CanvasListPool",
                    brevix::kTypeAbstract | brevix::kTypeSealed)
{
    using namespace brevix;
    d.AddStaticField("s_CanvasListPool", &CanvasListPool::s_CanvasListPool, kFieldPrivate | kFieldInitOnly);
    d.AddMethod<&CanvasListPool::Get>("Get", kMethodPublic | kMethodStatic);
    d.AddMethod<&CanvasListPool::Release>("Release", kMethodPublic | kMethodStatic, {"toRelease"});
    d.AddMethod<&ClearCanvasList>("ClearList", kMethodPrivate | kMethodStatic, {"l"});
}
} // namespace OrmelEngine::UI

BREVIX_GENERIC_INSTANCE(OrmelEngine::UI::ObjectPool<brevix::List<OrmelEngine::Component*>*>)
BREVIX_GENERIC_INSTANCE(OrmelEngine::UI::ObjectPool<brevix::List<OrmelEngine::Canvas*>*>)
