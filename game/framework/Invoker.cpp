/*
 * Runs queued callbacks once their due time on the real-time clock has come. InvokeDelayed stamps
 * a callback and puts it in the pending list of the single instance, which get_Instance makes on
 * demand. Update moves the pending items into the working list, calls those that are due, notes
 * them in the executed list and only then takes them out of the working list. After a completed
 * Update the working list holds just the items that still wait.
 */
#include "game/framework/Invoker.h"

#include "game/GameScripts.h"
#include "platform/script_runtime/Exception.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Time.h"

namespace Game
{
Invoker* Invoker::_instance = nullptr;

namespace invoker_detail
{
// Equal items: the same callback value and the same due time.
bool Same(const InvokableItem& a, const InvokableItem& b)
{
    // An exact comparison of floats works here, since an executed item is a copy of the listed
    // one.
    if (a.executeAtTime != b.executeAtTime)
        return false;
    // Equals cannot be called on a null callback: two nulls match, a null and a callback do not.
    if (a.func == nullptr || b.func == nullptr)
        return a.func == b.func;
    return a.func->Equals(b.func);
}
} // namespace invoker_detail

void Invoker::ctor()
{
    BrevixBehaviour::ctor();
    invokeList = brevix::List<InvokableItem>::Create();
    invokeListPendingAddition = brevix::List<InvokableItem>::Create();
    invokeListExecuted = brevix::List<InvokableItem>::Create();
}

Invoker* Invoker::get_Instance()
{
    if (!OrmelEngine::Object::op_Implicit(_instance))
    {
        auto* holder = brevix::New<OrmelEngine::GameObject>();
        holder->ctor_name(brevix::Intern(u"_QuorbaneInvoker"));
        _instance = holder->AddComponent<Invoker>();
    }
    return _instance;
}

void Invoker::InvokeDelayed(Invokable* func, float delaySeconds)
{
    // With a delay of 0.5 at 12.0 seconds on the clock the item is due at 12.5; on the first frame
    // it keeps the bare 0.5.
    InvokableItem item{func, delaySeconds};
    // On the application's first frame the clock has hardly started: the delay counts from 0.
    if (OrmelEngine::Time::get_time() != 0.0f)
        item.executeAtTime = OrmelEngine::Time::get_realtimeSinceStartup() + delaySeconds;
    // A callback may queue another one while Update walks invokeList; the separate list keeps that
    // walk undisturbed.
    brevix::NotNull(get_Instance()->invokeListPendingAddition)->Add(item);
}

void Invoker::Update()
{
    float now = OrmelEngine::Time::get_realtimeSinceStartup();
    // Has to come before fRealTimeLastFrame is overwritten, or the difference would be 0.
    fRealDeltaTime = now - fRealTimeLastFrame;
    fRealTimeLastFrame = now;
    for (int32_t i = 0; i < invokeListPendingAddition->get_Count(); ++i)
        invokeList->Add(invokeListPendingAddition->get_Item(i));
    invokeListPendingAddition->Clear();

    for (int32_t i = 0; i < invokeList->get_Count(); ++i)
    {
        InvokableItem item = invokeList->get_Item(i);
        // The clock is read anew for each item, so one that falls due while an earlier callback
        // runs is still called in this update.
        if (item.executeAtTime > OrmelEngine::Time::get_realtimeSinceStartup())
            continue;
        // Noted before the call, so the item is taken out whether its callback returns, throws a
        // ScriptException or is null. Removing it here would shift the later items and make the
        // loop skip one.
        invokeListExecuted->Add(item);
        if (item.func == nullptr)
            continue;
        try
        {
            item.func->Invoke();
        }
        catch (const brevix::ScriptException& failure)
        {
            // The queue outlives a failing callback: it is logged and counts as called.
            OrmelEngine::Debug::LogException(failure.object(), this);
        }
    }
    for (int32_t i = 0; i < invokeListExecuted->get_Count(); ++i)
    {
        InvokableItem done = invokeListExecuted->get_Item(i);
        // If two equal items ran, the executed list holds both and each pass removes one match, so
        // neither stays behind to run again.
        for (int32_t j = 0; j < invokeList->get_Count(); ++j)
            if (invoker_detail::Same(invokeList->get_Item(j), done))
            {
                invokeList->RemoveAt(j);
                break;
            }
    }
    invokeListExecuted->Clear();
}

BREVIX_DEFINE_CLASS(Invoker, OrmelEngine::BrevixBehaviour, kGameImage, "", "Invoker", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = Invoker;
    d.AddField("fRealTimeLastFrame", &Self::fRealTimeLastFrame, kFieldPrivate);
    d.AddField("fRealDeltaTime", &Self::fRealDeltaTime, kFieldPrivate);
    d.AddField("invokeList", &Self::invokeList, kFieldPrivate);
    d.AddField("invokeListPendingAddition", &Self::invokeListPendingAddition, kFieldPrivate);
    d.AddField("invokeListExecuted", &Self::invokeListExecuted, kFieldPrivate);
    d.AddStaticField("_instance", &Invoker::_instance, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::get_Instance>("get_Instance", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::InvokeDelayed>("InvokeDelayed", kMethodPublic, {"func", "delaySeconds"});
    d.AddMethod<&Self::RealDeltaTime>("RealDeltaTime");
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}

BREVIX_DEFINE_VALUETYPE(InvokableItem, kGameImage, "", "InvokableItem", brevix::kTypePublic)
{
    d.AddField("func", &InvokableItem::func);
    d.AddField("executeAtTime", &InvokableItem::executeAtTime);
}
} // namespace Game
