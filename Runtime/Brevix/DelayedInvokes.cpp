#include "Runtime/Brevix/DelayedInvokes.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptingExceptions.h"
#include "Runtime/Scene/CallDelayed.h"

namespace
{
const int kInvokeModes = DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate;

// The one callback of every request, which tells requests apart from other delayed calls.
void InvokeCallback(Object* object, void* userData)
{
    BrevixBehaviour* behaviour = dynamic_pptr_cast<BrevixBehaviour>(object);
    if (behaviour == nullptr || behaviour->GetScriptObject() == nullptr)
        return;
    behaviour->CallMethodByName(static_cast<const char*>(userData));
}

void FreeName(void* userData)
{
    delete[] static_cast<char*>(userData);
}

struct NameHash
{
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// The names requests call, kept once each for the process: a script that invokes the same method
// again and again (a menu's pulse every few frames) hands over the kept name instead of a new
// copy. Only so many are kept, so that names made up at run time cannot grow the set without
// end; others are copied per request.
const size_t kMostKeptNames = 1024;

const char* KeptName(std::string_view name)
{
    static std::mutex mutex;
    static auto* names = new std::unordered_set<std::string, NameHash, std::equal_to<>>();
    std::lock_guard<std::mutex> lock(mutex);
    auto found = names->find(name);
    if (found == names->end())
    {
        if (names->size() >= kMostKeptNames)
            return nullptr;
        found = names->emplace(name).first;
    }
    return found->c_str();
}

bool NameEquals(void* callUserData, void* name)
{
    return std::strcmp(static_cast<const char*>(callUserData), static_cast<const char*>(name)) == 0;
}

InstanceID InstanceIDOf(BrevixBehaviour* behaviour)
{
    return behaviour != nullptr ? behaviour->GetInstanceID() : 0;
}
}

void InvokeDelayed(BrevixBehaviour* behaviour, const char* methodName, float time, float repeatRate)
{
    if (!(repeatRate > 0.00001f) && repeatRate != 0.0f)
        RaiseOrmelException("Invoke repeat rate has to be larger than 0.00001F)");
    // Not a number has no place among the due times, whose order it would break.
    if (std::isnan(time))
        RaiseOrmelException("Invoke time has to be a number");
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    if (calls == nullptr)
        return;
    const char* name = methodName != nullptr ? methodName : "";
    const size_t length = std::strlen(name);
    if (const char* kept = KeptName(std::string_view(name, length)))
    {
        calls->CallDelayed(InvokeCallback, InstanceIDOf(behaviour), const_cast<char*>(kept), nullptr, kInvokeModes,
                           time, repeatRate);
        return;
    }
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    calls->CallDelayed(InvokeCallback, InstanceIDOf(behaviour), copy, FreeName, kInvokeModes, time, repeatRate);
}

void CancelInvokeByName(BrevixBehaviour* behaviour, const char* methodName)
{
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(InstanceIDOf(behaviour), InvokeCallback, NameEquals,
                                 const_cast<char*>(methodName != nullptr ? methodName : ""));
}

bool IsInvokingByName(BrevixBehaviour* behaviour, const char* methodName)
{
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    return calls != nullptr && calls->HasDelayedCall(InstanceIDOf(behaviour), InvokeCallback, NameEquals,
                                                     const_cast<char*>(methodName != nullptr ? methodName : ""));
}
