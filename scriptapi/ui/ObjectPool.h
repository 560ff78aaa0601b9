#pragma once
// OrmelEngine.UI.ObjectPool`1: lends objects (above all temporary lists) and takes them back,
// so that per-frame queries allocate nothing once warm; the last one given back is lent first.
// ComponentListPool and CanvasListPool lend lists of components and of canvases, emptied (their
// capacity kept) when they come back.
//
// Giving back the object that is already on top of the pool is reported and the object is not
// stored a second time: the pool would lend it to two holders at once.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Collections/Stack.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/ui/UICommon.h"

namespace OrmelEngine
{
struct Canvas;
}

namespace OrmelEngine::UI
{
inline constexpr const char* kDoubleRelease = "Internal error. Trying to destroy object that is already released to pool.";

template <class T>
struct ObjectPool : brevix::Object
{
    using Item = std::remove_pointer_t<T>;

    brevix::Stack<T>* m_Stack;
    brevix::ActionOf<T>* m_ActionOnGet;
    brevix::ActionOf<T>* m_ActionOnRelease;
    int32_t countAll;

    static ObjectPool* Create(brevix::ActionOf<T>* actionOnGet, brevix::ActionOf<T>* actionOnRelease)
    {
        auto* pool = brevix::New<ObjectPool>();
        pool->ctor(actionOnGet, actionOnRelease);
        return pool;
    }
    void ctor(brevix::ActionOf<T>* actionOnGet, brevix::ActionOf<T>* actionOnRelease)
    {
        m_Stack = brevix::Stack<T>::Create();
        m_ActionOnGet = actionOnGet;
        m_ActionOnRelease = actionOnRelease;
    }

    int32_t get_countAll() { return countAll; }
    int32_t get_countActive() { return countAll - get_countInactive(); }
    int32_t get_countInactive() { return m_Stack->get_Count(); }

    T Get()
    {
        T element;
        if (m_Stack->get_Count() == 0)
        {
            element = brevix::New<Item>();
            element->ctor();
            ++countAll;
        }
        else
            element = m_Stack->Pop();
        if (m_ActionOnGet != nullptr)
            m_ActionOnGet->Invoke(element);
        return element;
    }

    void Release(T element) { ReleaseElement(element, true); }
    // For a caller that has already done what the release action does.
    void ReleaseWithoutAction(T element) { ReleaseElement(element, false); }
    void ReleaseElement(T element, bool runAction)
    {
        if (m_Stack->get_Count() > 0 && m_Stack->Peek() == element)
        {
            Debug::LogError(brevix::NewStringUtf8(kDoubleRelease));
            return;
        }
        if (runAction && m_ActionOnRelease != nullptr)
            m_ActionOnRelease->Invoke(element);
        m_Stack->Push(element);
    }

    static brevix::Class* StaticClass()
    {
        static brevix::Class* const k = brevix::GenericInstance<ObjectPool, brevix::Object>(
            kEngineImage, kUINamespace, "ObjectPool`1", brevix::kTypePublic, {brevix::ClassOf<T>()});
        return k;
    }
    static void BrevixDescribe(brevix::ClassBuilder<ObjectPool>& d)
    {
        using namespace brevix;
        d.AddField("m_Stack", &ObjectPool::m_Stack, kFieldPrivate | kFieldInitOnly);
        d.AddField("m_ActionOnGet", &ObjectPool::m_ActionOnGet, kFieldPrivate | kFieldInitOnly);
        d.AddField("m_ActionOnRelease", &ObjectPool::m_ActionOnRelease, kFieldPrivate | kFieldInitOnly);
        d.AddField("countAll", &ObjectPool::countAll, kFieldPrivate);
        d.template AddCtor<&ObjectPool::ctor>(kMethodPublic, {"actionOnGet", "actionOnRelease"});
        d.template AddMethod<&ObjectPool::get_countAll>("get_countAll", kMethodPublic | kMethodSpecialName);
        d.template AddMethod<&ObjectPool::get_countActive>("get_countActive", kMethodPublic | kMethodSpecialName);
        d.template AddMethod<&ObjectPool::get_countInactive>("get_countInactive", kMethodPublic | kMethodSpecialName);
        d.template AddMethod<&ObjectPool::Get>("Get", kMethodPublic);
        d.template AddMethod<&ObjectPool::Release>("Release", kMethodPublic, {"element"});
    }
};

// Lists of components, emptied when they come back.
struct ComponentListPool : brevix::Object
{
    static ObjectPool<brevix::List<Component*>*>* s_ComponentListPool;
    static brevix::List<Component*>* Get();
    static void Release(brevix::List<Component*>* toRelease);
    BREVIX_CLASS(ComponentListPool)
};

// Lists of canvases, emptied when they come back.
struct CanvasListPool : brevix::Object
{
    static ObjectPool<brevix::List<Canvas*>*>* s_CanvasListPool;
    static brevix::List<Canvas*>* Get();
    static void Release(brevix::List<Canvas*>* toRelease);
    BREVIX_CLASS(CanvasListPool)
};
} // namespace OrmelEngine::UI
