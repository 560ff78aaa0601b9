#include "game/uikit/EventDelegate.h"

#include "game/GameScripts.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
namespace eventdelegate_detail
{
std::string_view MethodName(EventDelegate::Callback* call)
{
    const brevix::Method* method = call->GetMethod();
    return method != nullptr ? std::string_view(method->name) : std::string_view();
}

// An engine object counts as gone once destroyed; any other target while it is referenced.
bool TargetExists(brevix::Object* target)
{
    if (target == nullptr)
        return false;
    if (brevix::IsInstanceOf(target, OrmelEngine::Object::StaticClass()))
        return OrmelEngine::Object::op_Implicit(static_cast<OrmelEngine::Object*>(target));
    return true;
}
} // namespace eventdelegate_detail

EventDelegate* EventDelegate::Create(Callback* call, bool oneShot)
{
    auto* entry = NewObject<EventDelegate>();
    entry->Set(call);
    entry->oneShot = oneShot;
    return entry;
}

void EventDelegate::Set(Callback* call)
{
    mCachedCallback = call;
    mTarget = call != nullptr ? call->m_target : nullptr;
    mMethodName = call != nullptr ? brevix::NewStringUtf8(std::string(eventdelegate_detail::MethodName(call))) : nullptr;
}

bool EventDelegate::Matches(Callback* call)
{
    if (call == nullptr || mMethodName == nullptr)
        return false;
    return mTarget == call->m_target && brevix::ToUtf8(mMethodName) == eventdelegate_detail::MethodName(call);
}

bool EventDelegate::get_isValid()
{
    if (!eventdelegate_detail::TargetExists(mTarget) || mMethodName == nullptr)
        return false;
    return mCachedCallback != nullptr ||
           brevix::ClassFindMethodInHierarchy(mTarget->klass, brevix::ToUtf8(mMethodName), 0) != nullptr;
}

bool EventDelegate::Execute()
{
    if (!get_isValid())
        return false;
    if (mCachedCallback == nullptr)
        mCachedCallback = brevix::NewDelegate<Callback>(
            mTarget, brevix::ClassFindMethodInHierarchy(mTarget->klass, brevix::ToUtf8(mMethodName), 0));
    mCachedCallback->Invoke();
    return true;
}

EventDelegate* EventDelegate::Add(List* list, Callback* callback, bool oneShot)
{
    if (list == nullptr || callback == nullptr)
        return nullptr;
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        EventDelegate* entry = list->get_Item(i);
        if (entry != nullptr && entry->Matches(callback))
            return entry;
    }
    EventDelegate* entry = Create(callback, oneShot);
    list->Add(entry);
    return entry;
}

EventDelegate* EventDelegate::Add(List* list, brevix::Object* target, brevix::String* methodName)
{
    if (list == nullptr || target == nullptr || methodName == nullptr)
        return nullptr;
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        EventDelegate* entry = list->get_Item(i);
        if (entry != nullptr && entry->mTarget == target && entry->mMethodName != nullptr &&
            entry->mMethodName->View() == methodName->View())
            return entry;
    }
    auto* entry = NewObject<EventDelegate>();
    entry->mTarget = target;
    entry->mMethodName = methodName;
    list->Add(entry);
    return entry;
}

bool EventDelegate::IsValid(List* list)
{
    if (list == nullptr)
        return false;
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        EventDelegate* entry = list->get_Item(i);
        if (entry != nullptr && entry->get_isValid())
            return true;
    }
    return false;
}

void EventDelegate::Execute(List* list)
{
    if (list == nullptr)
        return;
    // A listener may change the list while it runs: the index follows removals before it.
    for (int32_t i = 0; i < list->get_Count();)
    {
        EventDelegate* entry = list->get_Item(i);
        if (entry == nullptr)
        {
            ++i;
            continue;
        }
        entry->Execute();
        if (i < list->get_Count() && list->get_Item(i) == entry && entry->oneShot)
            list->RemoveAt(i);
        else
            ++i;
    }
}

BREVIX_DEFINE_CLASS(EventDelegate, brevix::Object, kGameImage, "", "EventDelegate", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = EventDelegate;
    d.AddField("mTarget", &Self::mTarget, kFieldPrivate);
    d.AddField("mMethodName", &Self::mMethodName, kFieldPrivate);
    d.AddField("oneShot", &Self::oneShot);
    d.AddField("mCachedCallback", &Self::mCachedCallback, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::get_isValid>("get_isValid", kMethodPublic | kMethodSpecialName);
    d.AddMethod<static_cast<bool (Self::*)()>(&Self::Execute)>("Execute", kMethodPublic);
    d.AddMethod<static_cast<EventDelegate* (*)(List*, Callback*)>(&Self::Add)>("Add", kMethodPublic | kMethodStatic,
                                                                              {"list", "callback"});
    d.AddMethod<static_cast<EventDelegate* (*)(List*, Callback*, bool)>(&Self::Add)>(
        "Add", kMethodPublic | kMethodStatic, {"list", "callback", "oneShot"});
    d.AddMethod<&Self::IsValid>("IsValid", kMethodPublic | kMethodStatic, {"list"});
    d.AddMethod<static_cast<void (*)(List*)>(&Self::Execute)>("Execute", kMethodPublic | kMethodStatic, {"list"});
}
BREVIX_DEFINE_DELEGATE(EventDelegate::Callback, kGameImage, "", "EventDelegate+Callback")
} // namespace Game
