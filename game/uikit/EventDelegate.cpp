#include "game/uikit/EventDelegate.h"

#include "game/GameScripts.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Debug.h"

namespace Game
{
namespace eventdelegatelocal
{
// A delegate's target that is an engine object counts as missing once destroyed.
bool TargetExists(brevix::Object* target)
{
    if (target == nullptr)
        return false;
    if (brevix::IsInstanceOf(target, OrmelEngine::Object::StaticClass()))
        return OrmelEngine::Object::op_Implicit(static_cast<OrmelEngine::Object*>(target));
    return true;
}
bool SameName(brevix::String* a, brevix::String* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->View() == b->View();
}
} // namespace eventdelegatelocal

EventDelegate* EventDelegate::Create(Callback* callback, bool shot)
{
    auto* del = brevix::New<EventDelegate>();
    del->mCachedCallback = callback;
    del->oneShot = shot;
    if (callback != nullptr && callback->m_target != nullptr &&
        brevix::IsInstanceOf(callback->m_target, OrmelEngine::BrevixBehaviour::StaticClass()))
    {
        del->mTarget = static_cast<OrmelEngine::BrevixBehaviour*>(callback->m_target);
        del->mMethodName = brevix::NewStringUtf8(callback->GetMethod()->name);
    }
    return del;
}

EventDelegate* EventDelegate::Create(OrmelEngine::BrevixBehaviour* target, brevix::String* methodName)
{
    auto* del = brevix::New<EventDelegate>();
    del->mTarget = target;
    del->mMethodName = methodName;
    return del;
}

bool EventDelegate::get_isValid()
{
    if (mCachedCallback != nullptr)
    {
        const brevix::Method* m = mCachedCallback->GetMethod();
        if (m != nullptr && (m->IsStatic() || eventdelegatelocal::TargetExists(mCachedCallback->m_target)))
            return true;
    }
    return OrmelEngine::Object::op_Implicit(mTarget) && mMethodName != nullptr && mMethodName->length > 0;
}

bool EventDelegate::Execute()
{
    if (!get_isValid())
        return false;
    if (mCachedCallback == nullptr || !eventdelegatelocal::TargetExists(mCachedCallback->m_target))
    {
        const brevix::Method* method =
            brevix::ClassFindMethodInHierarchy(mTarget->klass, brevix::ToUtf8(mMethodName).c_str(), 0);
        if (method == nullptr || method->IsStatic())
        {
            OrmelEngine::Debug::LogError(brevix::NewStringUtf8("Could not find method '" + brevix::ToUtf8(mMethodName) +
                                                               "' on " + mTarget->klass->name));
            return false;
        }
        mCachedCallback = brevix::NewDelegate<Callback>(mTarget, method);
    }
    mCachedCallback->Invoke();
    return true;
}

bool EventDelegate::Matches(Callback* callback)
{
    if (mCachedCallback == callback)
        return true;
    if (mCachedCallback != nullptr && callback != nullptr)
        return mCachedCallback->m_target == callback->m_target && mCachedCallback->m_method == callback->m_method;
    return false;
}

void EventDelegate::Add(List* list, Callback* callback, bool shot)
{
    if (list == nullptr || callback == nullptr)
        return;
    for (int32_t i = 0, n = list->get_Count(); i < n; ++i)
    {
        EventDelegate* del = list->get_Item(i);
        if (del != nullptr && del->Matches(callback))
            return;
    }
    list->Add(Create(callback, shot));
}

void EventDelegate::Add(List* list, OrmelEngine::BrevixBehaviour* target, brevix::String* methodName)
{
    if (list == nullptr)
        return;
    for (int32_t i = 0, n = list->get_Count(); i < n; ++i)
    {
        EventDelegate* del = list->get_Item(i);
        if (del != nullptr && del->mTarget == target && eventdelegatelocal::SameName(del->mMethodName, methodName))
            return;
    }
    list->Add(Create(target, methodName));
}

bool EventDelegate::IsValid(List* list)
{
    if (list == nullptr)
        return false;
    for (int32_t i = 0, n = list->get_Count(); i < n; ++i)
    {
        EventDelegate* del = list->get_Item(i);
        if (del != nullptr && del->get_isValid())
            return true;
    }
    return false;
}

void EventDelegate::Execute(List* list)
{
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < list->get_Count();)
    {
        EventDelegate* del = list->get_Item(i);
        if (del == nullptr)
        {
            ++i;
            continue;
        }
        del->Execute();
        // The listener may have changed the list: go on from where this entry stands now.
        if (i >= list->get_Count())
            break;
        if (list->get_Item(i) != del)
            continue;
        if (del->oneShot)
        {
            list->RemoveAt(i);
            continue;
        }
        ++i;
    }
}

BREVIX_DEFINE_CLASS(EventDelegate, brevix::Object, kGameImage, "", "EventDelegate", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("mTarget", &EventDelegate::mTarget, kFieldPrivate);
    d.AddField("mMethodName", &EventDelegate::mMethodName, kFieldPrivate);
    d.AddField("oneShot", &EventDelegate::oneShot, kFieldPublic);
    d.AddField("mCachedCallback", &EventDelegate::mCachedCallback, kFieldPrivate | kFieldNotSerialized);
    d.AddMethod<&EventDelegate::get_target>("get_target", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&EventDelegate::get_methodName>("get_methodName", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&EventDelegate::get_isValid>("get_isValid", kMethodPublic | kMethodSpecialName);
    d.AddMethod<static_cast<bool (EventDelegate::*)()>(&EventDelegate::Execute)>("Execute", kMethodPublic);
    d.AddMethod<static_cast<void (*)(List*, Callback*, bool)>(&EventDelegate::Add)>("Add", kMethodPublic | kMethodStatic,
                                                                                   {"list", "callback", "oneShot"});
    d.AddMethod<static_cast<bool (*)(List*)>(&EventDelegate::IsValid)>("IsValid", kMethodPublic | kMethodStatic, {"list"});
    d.AddMethod<static_cast<void (*)(List*)>(&EventDelegate::Execute)>("Execute", kMethodPublic | kMethodStatic, {"list"});
}

BREVIX_DEFINE_DELEGATE(EventDelegate::Callback, kGameImage, "", "EventDelegate+Callback")
} // namespace Game
