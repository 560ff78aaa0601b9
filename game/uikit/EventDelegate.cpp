/*
 * Stores a callback as a target and a method name, or as a raw callable, and turns it into
 * something that can be called on first use. Changing the target or name drops the binding; the
 * next query or call runs Cache, which leaves a direct entry point, a callable, or a method with
 * its parameter array. Execute tries these in that order. The list functions run entries in
 * sequence while handlers may change the list, and they find duplicates and entries to remove
 * through Equals.
 */
#include "game/uikit/EventDelegate.h"

#include <string>

#include "game/GameScripts.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Game
{
// One hash serves all instances, so equal entries hash alike and an entry's hash stays the same
// when its target or name changes. Hash containers must then tell entries apart by Equals.
int32_t EventDelegate::s_Hash = static_cast<int32_t>(std::hash<std::string>{}("EventDelegate"));

namespace eventdelegate_detail
{
using OrmelEngine::Object;

// A non-null pointer is not enough: the engine object behind it may already be destroyed, and the
// conversion operator answers false for that.
bool Exists(Object* o)
{
    return Object::op_Implicit(o);
}

// Two nulls match, but null does not match an empty string.
bool SameName(brevix::String* a, brevix::String* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->View() == b->View();
}

bool Empty(brevix::String* s)
{
    return s == nullptr || s->length == 0;
}

// The callable's bound object when it is a script behaviour.
OrmelEngine::BrevixBehaviour* BehaviourOf(brevix::Delegate* call)
{
    // A callable without a bound object, or bound to something other than a behaviour, gives null
    // here, which makes Set keep it as a raw callable.
    brevix::Object* target = call != nullptr ? call->m_target : nullptr;
    if (target != nullptr && brevix::IsInstanceOf(target, OrmelEngine::BrevixBehaviour::StaticClass()))
        return static_cast<OrmelEngine::BrevixBehaviour*>(target);
    return nullptr;
}

brevix::Class* VoidClass()
{
    static brevix::Class* const k = brevix::FindClass("System", "Void");
    return k;
}

std::string FullName(brevix::Class* klass)
{
    return brevix::ClassTypeName(klass);
}
} // namespace eventdelegate_detail

// ---- Parameters -------------------------------------------------------------------------------

void EventDelegate::Parameter::ctor()
{
    // Void stands for "not known yet"; Cache replaces it with the type of the method's parameter.
    expectedType = brevix::TypeOfClass(eventdelegate_detail::VoidClass());
}

void EventDelegate::Parameter::ctor_obj_field(OrmelEngine::Object* o, brevix::String* f)
{
    ctor();
    obj = o;
    field = f;
}

// Yields the argument for one call: the named property's value, else the named field's, else `obj`
// itself. The last also applies when `field` is empty or names no public member. The member is
// looked up once per class, but its value is read afresh on each call.
brevix::Object* EventDelegate::Parameter::get_value()
{
    using namespace eventdelegate_detail;
    // A lookup made on one class is redone for an object of another: reading the first class's
    // member from it would read whatever lies at that offset.
    brevix::Class* klass = Exists(obj) ? obj->klass : nullptr;
    if (!cached || klass != cachedClass)
    {
        cached = true;
        cachedClass = klass;
        // Both are reset before the search, so an object that is gone or a name that matches
        // nothing cannot reach a member of the earlier class and falls through to returning `obj`.
        propInfo = nullptr;
        fieldInfo = nullptr;
        if (klass != nullptr && !Empty(field))
        {
            const std::string name = brevix::ToUtf8(field);
            propInfo = brevix::FindPublicPropertyGetter(klass, name);
            if (propInfo == nullptr)
                fieldInfo = brevix::FindPublicInstanceField(klass, name);
        }
    }
    if (propInfo != nullptr)
        return brevix::MethodInfoOf(propInfo)->Invoke(obj, nullptr);
    if (fieldInfo != nullptr)
        return brevix::FieldInfoOf(fieldInfo)->GetValue(obj);
    return obj;
}

// Gives the class of `obj` itself even when `field` selects one of its members, and void when
// there is no live object. Execute uses it for the "Received" part of its error text.
brevix::SystemType* EventDelegate::Parameter::get_type()
{
    return brevix::TypeOfClass(eventdelegate_detail::Exists(obj) ? obj->klass : eventdelegate_detail::VoidClass());
}

// ---- Setting ----------------------------------------------------------------------------------

EventDelegate* EventDelegate::Create(Callback* call, bool oneShot)
{
    auto* entry = NewObject<EventDelegate>();
    entry->Set(call);
    entry->oneShot = oneShot;
    return entry;
}

// Forgets what Cache worked out but keeps the target, the name and `oneShot`. Parameters go too,
// because they belong to the method bound before. `mThunkMethod` may stay behind, since it is read
// only while `mThunk` is set.
void EventDelegate::ClearBinding()
{
    mThunk = nullptr;
    mCachedCallback = nullptr;
    mRawDelegate = false;
    mCached = false;
    mMethod = nullptr;
    mParameters = nullptr;
}

void EventDelegate::Clear()
{
    ClearBinding();
    mTarget = nullptr;
    mMethodName = nullptr;
    mArgs = nullptr;
}

// A null callable, or one without a method, leaves the entry cleared. `oneShot` is not touched in
// any case.
void EventDelegate::Set(Callback* call)
{
    Clear();
    if (call == nullptr || !IsValid(call))
        return;
    mTarget = eventdelegate_detail::BehaviourOf(call);
    // Only a callable without a live behaviour is kept itself. For one bound to a behaviour, just
    // the target and method name are taken, and Cache builds a callable again from them. A
    // callable for method "OnClick" of a behaviour thus leaves that behaviour in `mTarget`,
    // "OnClick" in `mMethodName` and `mCachedCallback` null.
    if (!eventdelegate_detail::Exists(mTarget))
    {
        mTarget = nullptr;
        mRawDelegate = true;
        mCachedCallback = call;
        mMethodName = nullptr;
    }
    else
        mMethodName = GetMethodName(call);
}

// Nothing is checked here: a wrong name is reported when Cache first runs.
void EventDelegate::Set(OrmelEngine::BrevixBehaviour* target, brevix::String* methodName)
{
    Clear();
    mTarget = target;
    mMethodName = methodName;
}

// Dropping the binding also drops the parameters and the raw callable, so arguments have to be
// filled in again after the target changes. The same holds for `set_methodName`.
void EventDelegate::set_target(OrmelEngine::BrevixBehaviour* value)
{
    mTarget = value;
    ClearBinding();
}

void EventDelegate::set_methodName(brevix::String* value)
{
    mMethodName = value;
    ClearBinding();
}

// The callable must have a method; callers establish that first, as Set does through IsValid.
brevix::String* EventDelegate::GetMethodName(Callback* callback)
{
    return brevix::NewStringUtf8(callback->GetMethod()->name);
}

bool EventDelegate::IsValid(Callback* callback)
{
    return callback != nullptr && callback->GetMethod() != nullptr;
}

// ---- Binding ----------------------------------------------------------------------------------

void EventDelegate::Cache()
{
    using namespace eventdelegate_detail;
    // Set before any of the checks, so a binding that fails is reported once and not on each call.
    // Another attempt needs ClearBinding first.
    mCached = true;
    if (mRawDelegate)
        return;
    if (mCachedCallback != nullptr && BehaviourOf(mCachedCallback) == mTarget &&
        SameName(GetMethodName(mCachedCallback), mMethodName))
        return;
    if (!Exists(mTarget) || Empty(mMethodName))
        return;
    const std::string name = brevix::ToUtf8(mMethodName);
    mMethod = nullptr;
    // The search starts at the object's actual class and stops at the first hit, so a method
    // declared in a subclass wins over one of the same name in a base.
    for (brevix::Class* c = mTarget->klass; c != nullptr && mMethod == nullptr; c = c->parent)
        mMethod = brevix::FindInstanceMethod(c, name);
    const std::string className = FullName(mTarget->klass);
    if (mMethod == nullptr)
    {
        OrmelEngine::Debug::LogError(brevix::NewStringUtf8("Could not find method '" + name + "' on " + className),
                                     mTarget);
        return;
    }
    if (mMethod->returnType != nullptr && mMethod->returnType->klass != VoidClass())
    {
        OrmelEngine::Debug::LogError(
            brevix::NewStringUtf8(className + "." + name + " must have a 'void' return type."), mTarget);
        // With the method null again, Execute finds nothing to call and returns false.
        mMethod = nullptr;
        return;
    }
    const int32_t count = mMethod->ParameterCount();
    if (count == 0)
    {
        mCachedCallback = brevix::NewDelegate<Callback>(mTarget, mMethod);
        mArgs = nullptr;
        mParameters = nullptr;
        const brevix::Method* bound = mCachedCallback->GetMethod();
        // The direct entry point is called with the target as its sole argument, past everything
        // the callable does. That holds only for an instance method of a reference type on this
        // very target, with no invocation list behind it. Otherwise `mThunk` stays null and
        // Execute goes through the callable.
        if (bound != nullptr && !bound->IsStatic() && !bound->klass->valueType && bound->thunk != nullptr &&
            mCachedCallback->m_target == mTarget && mCachedCallback->m_invocationList == nullptr)
        {
            mThunk = reinterpret_cast<void (*)(void*)>(bound->thunk);
            mThunkMethod = bound;
        }
        return;
    }
    mCachedCallback = nullptr;
    // An array of the right length is kept along with the objects and fields set in it, as with
    // stored or copied entries. For a method of two parameters a stored array of two survives,
    // while one of three is replaced by two blank parameters.
    if (mParameters == nullptr || mParameters->Count() != count)
    {
        mParameters = brevix::NewArray<Parameter*>(count);
        for (int32_t i = 0; i < count; ++i)
        {
            (*mParameters)[i] = brevix::New<Parameter>();
            (*mParameters)[i]->ctor();
        }
    }
    for (int32_t i = 0; i < count; ++i)
    {
        // An array that was kept may have empty slots; they are filled so that the expected type
        // can be set on each.
        if ((*mParameters)[i] == nullptr)
        {
            (*mParameters)[i] = brevix::New<Parameter>();
            (*mParameters)[i]->ctor();
        }
        (*mParameters)[i]->expectedType = brevix::TypeOfClass(mMethod->parameters[i].type->klass);
    }
}

// Binding comes first so that, once a method was found, the array has one element per parameter. A
// method without parameters gives null.
brevix::Array<EventDelegate::Parameter*>* EventDelegate::get_parameters()
{
    if (!mCached)
        Cache();
    return mParameters;
}

// Asks for a live target and a non-empty name, not for a method that was found. A misspelt name
// therefore still counts as valid here, while Execute returns false for it.
bool EventDelegate::get_isValid()
{
    if (!mCached)
        Cache();
    if (mRawDelegate && mCachedCallback != nullptr)
        return true;
    return eventdelegate_detail::Exists(mTarget) && !eventdelegate_detail::Empty(mMethodName);
}

// A raw callable has no behaviour that could be disabled, so it counts as enabled; a named one
// follows its target's own switch.
bool EventDelegate::get_isEnabled()
{
    if (!mCached)
        Cache();
    if (mRawDelegate && mCachedCallback != nullptr)
        return true;
    if (!eventdelegate_detail::Exists(mTarget))
        return false;
    return mTarget->get_enabled();
}

// ---- Calling ----------------------------------------------------------------------------------

bool EventDelegate::Execute()
{
    using namespace eventdelegate_detail;
    if (!mCached)
        Cache();
    // The cheapest form is tried first. Only methods without parameters get an entry point or a
    // callable here, besides raw callables; methods with parameters take the longer path below.
    if (mThunk != nullptr)
    {
        brevix::ScriptFrame frame(mThunkMethod);
        mThunk(mTarget);
        return true;
    }
    if (mCachedCallback != nullptr)
    {
        mCachedCallback->Invoke();
        return true;
    }
    // The one case answered with false: nothing is bound that could be called.
    if (mMethod == nullptr || mParameters == nullptr)
        return false;
    const int32_t count = mParameters->Count();
    // The array is reused between calls and replaced only when the parameter count differs.
    if (mArgs == nullptr || mArgs->Count() != count)
        mArgs = brevix::NewArray<brevix::Object*>(count);
    // The arguments go however the call ends: they would keep their objects alive.
    struct ClearArgs
    {
        // The guard holds its own pointer to the array, so the arguments are released even if the
        // handler calls Clear and `mArgs` becomes null meanwhile.
        brevix::Array<brevix::Object*>* args;
        ~ClearArgs()
        {
            for (int32_t i = 0; i < args->Count(); ++i)
                (*args)[i] = nullptr;
        }
    } clearArgs{mArgs};
    // Values are read just before the call, so the method sees the current state of the source
    // objects. A missing parameter passes null.
    for (int32_t i = 0; i < count; ++i)
        (*mArgs)[i] = (*mParameters)[i] != nullptr ? (*mParameters)[i]->get_value() : nullptr;
    try
    {
        brevix::MethodInfoOf(mMethod)->Invoke(mTarget, mArgs);
    }
    catch (const brevix::ScriptException& raised)
    {
        // Only argument errors become a logged message; other exceptions go on to the caller, and
        // the guard above still empties the array.
        if (!brevix::IsInstanceOf(raised.object(), brevix::ArgumentException::StaticClass()))
            throw;
        auto* failure = static_cast<brevix::Exception*>(raised.object());
        std::string text = "Error calling " +
                           (Exists(mTarget) ? FullName(mTarget->klass) + "." + mMethod->name : mMethod->name) + ": " +
                           brevix::ToUtf8(failure->get_Message());
        text += "\n  Expected: ";
        if (mMethod->parameters.empty())
            text += "no arguments";
        for (size_t i = 0; i < mMethod->parameters.size(); ++i)
            text += (i > 0 ? ", " : "") + FullName(mMethod->parameters[i].type->klass);
        text += "\n  Received: ";
        if (count == 0)
            text += "no arguments";
        for (int32_t i = 0; i < count; ++i)
        {
            Parameter* p = (*mParameters)[i];
            text += (i > 0 ? ", " : "") +
                    FullName(p != nullptr ? p->get_type()->GetClass() : VoidClass());
        }
        text += "\n";
        OrmelEngine::Debug::LogError(brevix::NewStringUtf8(text));
    }
    // A call refused because of its arguments also answers true: the result says that a method was
    // bound, not that it ran to its end.
    return true;
}

// ---- Equality and text ------------------------------------------------------------------------

bool EventDelegate::Equals(brevix::Object* obj)
{
    using namespace eventdelegate_detail;
    // An entry that could not be called equals null. Through this, Add with a null callback
    // returns the first such entry in the list and Remove with null takes it out.
    if (obj == nullptr)
        return !get_isValid();
    if (brevix::IsInstanceOf(obj, Callback::StaticClass()))
    {
        auto* callback = static_cast<Callback*>(obj);
        // Comparing the callables covers raw entries, which have no target or name to compare.
        if (mCachedCallback != nullptr && mCachedCallback->Equals(callback))
            return true;
        // Covers entries that are not bound yet or hold no callable because their method has
        // parameters. The test on `mMethodName` keeps an entry without a name from matching just
        // because both sides lack a behaviour.
        return OrmelEngine::Object::op_Equality(BehaviourOf(callback), mTarget) && callback->GetMethod() != nullptr &&
               mMethodName != nullptr && brevix::ToUtf8(mMethodName) == callback->GetMethod()->name;
    }
    if (brevix::IsInstanceOf(obj, EventDelegate::StaticClass()))
    {
        auto* other = static_cast<EventDelegate*>(obj);
        // Parameters and `oneShot` do not count, so two entries for the same method with different
        // arguments are equal and Add will not store both.
        return OrmelEngine::Object::op_Equality(mTarget, other->mTarget) && SameName(mMethodName, other->mMethodName);
    }
    return false;
}

brevix::String* EventDelegate::ToString()
{
    using namespace eventdelegate_detail;
    if (Exists(mTarget))
    {
        std::string name = FullName(mTarget->klass);
        const size_t dot = name.rfind('.');
        // Keeps the part after the last dot: class "Game.Button" with method "OnClick" gives
        // "Button/OnClick". A name whose only dot is its first character stays whole.
        if (dot != std::string::npos && dot > 0)
            name = name.substr(dot + 1);
        return brevix::NewStringUtf8(name + (Empty(mMethodName) ? "/[delegate]" : "/" + brevix::ToUtf8(mMethodName)));
    }
    // An entry with neither a live target nor a raw callable has no text and answers null.
    return mRawDelegate ? brevix::NewStringUtf8("[delegate]") : nullptr;
}

// ---- Lists ------------------------------------------------------------------------------------

bool EventDelegate::IsValid(List* list)
{
    // One valid entry is enough; null and empty lists answer false.
    if (list == nullptr)
        return false;
    // The list's items read directly, as Execute does: a bar asks this whenever its value moves.
    for (int32_t i = 0; i < list->_size; ++i)
        if (EventDelegate* entry = (*list->_items)[i]; entry != nullptr && entry->get_isValid())
            return true;
    return false;
}

void EventDelegate::Execute(List* list)
{
    if (list == nullptr)
        return;
    // The index moves on only at the end of the body, because the entry at `i` may be a different
    // one after the call.
    for (int32_t i = 0; i < list->_size;)
    {
        EventDelegate* entry = (*list->_items)[i];
        if (entry == nullptr)
        {
            ++i;
            continue;
        }
        // A bound parameterless entry is called here, without the detour through its Execute.
        if (entry->mCached && entry->mThunk != nullptr)
        {
            brevix::ScriptFrame frame(entry->mThunkMethod);
            entry->mThunk(entry->mTarget);
        }
        else
            entry->Execute();
        // A handler may have shortened or cleared the list, so the slot must be checked before it
        // is read again.
        if (i >= list->_size)
            break;
        // The slot now holds another entry, which has to run at the same index. If A in [A, B, C]
        // removes itself, B moves to index 0 and runs next; advancing here would skip it.
        if ((*list->_items)[i] != entry)
            continue;
        if (entry->oneShot)
        {
            // The next entry slides into this slot, so the index stays. In [B, C] with B as
            // one-shot, C is at index 0 after the removal.
            list->RemoveAt(i);
            continue;
        }
        ++i;
    }
}

EventDelegate* EventDelegate::Set(List* list, Callback* callback)
{
    if (list == nullptr)
        return nullptr;
    // An entry is made and stored even for a null callback; it is then a cleared one that calls
    // nothing.
    EventDelegate* del = Create(callback, false);
    list->Clear();
    list->Add(del);
    return del;
}

void EventDelegate::Set(List* list, EventDelegate* del)
{
    if (list == nullptr)
        return;
    list->Clear();
    // The list takes the caller's own entry, not a copy as in Add, so later changes to `del` show
    // in the list.
    list->Add(del);
}

EventDelegate* EventDelegate::Add(List* list, Callback* callback, bool oneShot)
{
    if (list == nullptr)
    {
        OrmelEngine::Debug::LogWarning(brevix::NewStringUtf8("Attempting to add a callback to a list that's null"));
        return nullptr;
    }
    // An equal entry is returned as it is: its `oneShot` keeps its old value whatever was passed
    // in.
    for (int32_t i = 0, count = list->get_Count(); i < count; ++i)
        if (EventDelegate* entry = list->get_Item(i); entry != nullptr && entry->Equals(callback))
            return entry;
    EventDelegate* entry = Create(callback, oneShot);
    list->Add(entry);
    return entry;
}

void EventDelegate::Add(List* list, EventDelegate* ev, bool oneShot)
{
    using namespace eventdelegate_detail;
    // An entry that cannot be copied by target and name is passed on as its callable, which is
    // null when `ev` holds none. `ev` itself must not be null.
    if (ev->mRawDelegate || !Exists(ev->mTarget) || Empty(ev->mMethodName))
    {
        Add(list, ev->mCachedCallback, oneShot);
        return;
    }
    if (list == nullptr)
    {
        OrmelEngine::Debug::LogWarning(brevix::NewStringUtf8("Attempting to add a callback to a list that's null"));
        return;
    }
    for (int32_t i = 0, count = list->get_Count(); i < count; ++i)
        if (EventDelegate* entry = list->get_Item(i); entry != nullptr && entry->Equals(ev))
            return;
    auto* copy = NewObject<EventDelegate>();
    // Set must come before the parameters are copied, since it clears them.
    copy->Set(ev->mTarget, ev->mMethodName);
    copy->oneShot = oneShot;
    if (ev->mParameters != nullptr && ev->mParameters->Count() > 0)
    {
        // The array is new but its elements are shared, so a change to one parameter's `obj` or
        // `field` is seen by both `ev` and the copy.
        copy->mParameters = brevix::NewArray<Parameter*>(ev->mParameters->Count());
        for (int32_t i = 0; i < ev->mParameters->Count(); ++i)
            (*copy->mParameters)[i] = (*ev->mParameters)[i];
    }
    list->Add(copy);
}

EventDelegate* EventDelegate::Add(List* list, OrmelEngine::BrevixBehaviour* target, brevix::String* methodName)
{
    // This entry only carries the target and name. Add stores a copy of it, so the stored entry
    // has to be looked up afterwards by equality.
    auto* ev = NewObject<EventDelegate>();
    ev->Set(target, methodName);
    Add(list, ev, false);
    if (list == nullptr)
        return nullptr;
    for (int32_t i = 0; i < list->get_Count(); ++i)
        if (EventDelegate* entry = list->get_Item(i); entry != nullptr && entry->Equals(ev))
            return entry;
    // Possible when the target is gone or the name is empty: Add then stores or finds an entry
    // without them, which need not equal the one searched for.
    return nullptr;
}

bool EventDelegate::Remove(List* list, Callback* callback)
{
    if (list == nullptr)
        return false;
    for (int32_t i = 0, count = list->get_Count(); i < count; ++i)
        if (EventDelegate* entry = list->get_Item(i); entry != nullptr && entry->Equals(callback))
        {
            // Returning at once matters, because `count` was read before the removal. Only the
            // first match goes.
            list->RemoveAt(i);
            return true;
        }
    return false;
}

// Matches by target and name, so `ev` need not be the stored object itself; another entry for the
// same method will do.
bool EventDelegate::Remove(List* list, EventDelegate* ev)
{
    if (list == nullptr)
        return false;
    for (int32_t i = 0, count = list->get_Count(); i < count; ++i)
        if (EventDelegate* entry = list->get_Item(i); entry != nullptr && entry->Equals(ev))
        {
            list->RemoveAt(i);
            return true;
        }
    return false;
}

BREVIX_DEFINE_CLASS(EventDelegate::Parameter, brevix::Object, kGameImage, "", "EventDelegate+Parameter",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Self = EventDelegate::Parameter;
    d.AddField("obj", &Self::obj);
    d.AddField("field", &Self::field);
    // Not stored, because Cache and `get_value` work both out again after loading.
    d.AddField("expectedType", &Self::expectedType, kFieldPublic | kFieldNotSerialized);
    d.AddField("cached", &Self::cached, kFieldPublic | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddCtor<&Self::ctor_obj_field>(kMethodPublic, {"obj", "field"});
    d.AddMethod<&Self::get_value>("get_value", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::get_type>("get_type", kMethodPublic | kMethodSpecialName);
}

BREVIX_DEFINE_CLASS(EventDelegate, brevix::Object, kGameImage, "", "EventDelegate",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Self = EventDelegate;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kStatic = kMethodPublic | kMethodStatic;
    using OrmelEngine::Serialization::StoredField;
    // The three marked fields and `oneShot` are what an entry keeps when stored. The binding state
    // below is excluded, so a loaded entry is bound on first use, and a raw callable does not
    // survive storing.
    StoredField(d.AddField("mTarget", &Self::mTarget, kFieldPrivate));
    StoredField(d.AddField("mMethodName", &Self::mMethodName, kFieldPrivate));
    StoredField(d.AddField("mParameters", &Self::mParameters, kFieldPrivate));
    d.AddField("oneShot", &Self::oneShot);
    d.AddField("mCachedCallback", &Self::mCachedCallback, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mRawDelegate", &Self::mRawDelegate, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mCached", &Self::mCached, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mArgs", &Self::mArgs, kFieldPrivate | kFieldNotSerialized);
    d.AddStaticField("s_Hash", &Self::s_Hash, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddCtor<&Self::ctor_call>(kMethodPublic, {"call"});
    d.AddCtor<&Self::ctor_target>(kMethodPublic, {"target", "methodName"});
    d.AddMethod<&Self::get_target>("get_target", kProperty);
    d.AddMethod<&Self::set_target>("set_target", kProperty, {"value"});
    d.AddMethod<&Self::get_methodName>("get_methodName", kProperty);
    d.AddMethod<&Self::set_methodName>("set_methodName", kProperty, {"value"});
    d.AddMethod<&Self::get_parameters>("get_parameters", kProperty);
    d.AddMethod<&Self::get_isValid>("get_isValid", kProperty);
    d.AddMethod<&Self::get_isEnabled>("get_isEnabled", kProperty);
    d.AddMethod<&Self::Clear>("Clear", kMethodPublic);
    // The cast picks one overload by its signature; the bare name would be ambiguous, as there is
    // also a static Execute for lists.
    d.AddMethod<static_cast<bool (Self::*)()>(&Self::Execute)>("Execute", kMethodPublic);
    d.AddMethod<&Self::Equals>("Equals", kMethodPublic | kMethodVirtual, {"obj"});
    d.AddMethod<&Self::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Self::ToString>("ToString", kMethodPublic | kMethodVirtual);
    d.AddMethod<static_cast<bool (*)(List*)>(&Self::IsValid)>("IsValid", kStatic, {"list"});
    d.AddMethod<static_cast<void (*)(List*)>(&Self::Execute)>("Execute", kStatic, {"list"});
    d.AddMethod<static_cast<EventDelegate* (*)(List*, Callback*)>(&Self::Add)>("Add", kStatic, {"list", "callback"});
    d.AddMethod<static_cast<EventDelegate* (*)(List*, Callback*, bool)>(&Self::Add)>("Add", kStatic,
                                                                                    {"list", "callback", "oneShot"});
    d.AddMethod<static_cast<bool (*)(List*, Callback*)>(&Self::Remove)>("Remove", kStatic, {"list", "callback"});
    d.AddMethod<static_cast<bool (*)(List*, EventDelegate*)>(&Self::Remove)>("Remove", kStatic, {"list", "ev"});
}
BREVIX_DEFINE_DELEGATE(EventDelegate::Callback, kGameImage, "", "EventDelegate+Callback")
} // namespace Game
