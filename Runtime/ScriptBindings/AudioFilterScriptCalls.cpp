// The scripting bridge's side of script audio filters: a behaviour's "OnAudioFilterRead" called
// from the kit's mixer thread, attached to the script runtime for the call, over the audio
// manager's one scratch filter array (every filter's block goes through it, one at a time), and
// the units of script behaviours for the sources, listeners and kit restarts that ask for them.

#include <cstring>
#include <mutex>

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptingInvocation.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Brevix/ScriptingStackTrace.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/IAudio.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/ScriptBindings/ScriptThreadScope.h"

namespace audiofilterscripts_detail
{
// The behaviours are gathered into a list first and visited afterwards. The action is a plain
// function pointer, so the lambdas passed in cannot capture anything.
void ForEachLoadedBehaviour(void (*action)(BrevixBehaviour&))
{
    dynamic_array<Object*> objects;
    FindObjectsOfClass(kClassBrevixBehaviour, &objects, false);
    for (Object* object : objects)
        action(*static_cast<BrevixBehaviour*>(object));
}

class AudioFilterScripts final : public IAudioFilterScripts
{
public:
    // True means that the whole output block was written. Each false return leaves the output
    // untouched, so the caller must supply the block itself.
    bool ReadFilter(AudioCustomFilter& filter, const float* in, float* out, uint32_t count, int32_t channels) override
    {
        BrevixBehaviour* behaviour = filter.GetBehaviour();
        if (behaviour == nullptr || !behaviour->GetEnabled())
            return false;
        AudioManager* manager = GetAudioManagerPtr();
        // Declared before the lock, the scope is destroyed after it: the thread stays attached for
        // as long as the shared array is in use.
        ScriptThreadScope scope;
        if (manager == nullptr || !scope.Usable())
            return false;
        ScriptingObject* target = behaviour->GetScriptObjectAcquire();
        // The method is tested before the table is indexed with it below.
        if (target == nullptr || !behaviour->HasMethod(kAudioFilterReadMethod))
            return false;
        // The lock must last until the copy into the output is done. Let go straight after the
        // invoke, it would allow another filter's block to overwrite the array first.
        std::lock_guard<std::mutex> hold(m_FilterArrayLock);
        ScriptingArray* array = manager->GetScratchArrays().GetFilterArray((int32_t)count);
        if (array == nullptr)
            return false;
        // The count is in floats: 2048 of them copy 8192 bytes. The script works in place, so what
        // it leaves in this array becomes the output.
        std::memcpy(array->Data(), in, sizeof(float) * (size_t)count);
        ScriptingInvocation invocation(behaviour->GetMethodTable()[kAudioFilterReadMethod]);
        invocation.target = target;
        // The exception is taken into the local below and logged there with the behaviour's
        // identifier.
        invocation.logException = false;
        invocation.AddArray(array);
        invocation.AddInt(channels);
        ScriptingObject* exception = nullptr;
        invocation.Invoke(&exception);
        if (exception != nullptr)
        {
            LogScriptException(exception, behaviour->GetInstanceID(), "");
            return false;
        }
        std::memcpy(out, array->Data(), sizeof(float) * (size_t)count);
        return true;
    }

    // Without create, a behaviour that has no unit yet is not given one. Components that are not
    // script behaviours answer null, and the class test must precede the cast.
    FmodDsp* GetFilterUnit(Ormel::Component& component, bool create) override
    {
        if (!component.IsDerivedFrom(kClassBrevixBehaviour))
            return nullptr;
        auto& behaviour = static_cast<BrevixBehaviour&>(component);
        return create ? behaviour.GetAudioCustomFilter() : behaviour.GetAudioCustomFilterIfCreated();
    }

    void RestoreFiltersAfterRestart() override
    {
        // The bypass is set again from the enabled state, so a disabled behaviour's unit is passed
        // over. Without an audio module no unit is asked for.
        ForEachLoadedBehaviour([](BrevixBehaviour& behaviour) {
            IAudio* audio = GetAudioModule();
            if (FmodDsp* unit = audio != nullptr ? behaviour.GetAudioCustomFilter() : nullptr)
                audio->SetBypassOnDSP(unit, !behaviour.GetEnabled());
        });
    }

    void ReleaseFilterUnits() override
    {
        // Asking for the record, not the unit, keeps this from creating a filter just to release
        // it.
        ForEachLoadedBehaviour([](BrevixBehaviour& behaviour) {
            if (AudioCustomFilter* filter = behaviour.GetAudioCustomFilterRecord())
                filter->ReleaseDsp();
        });
    }

private:
    std::mutex m_FilterArrayLock;
};

AudioFilterScripts s_AudioFilterScripts;
// The object stands above this line because initialisation within a file runs in order of
// definition, so it is constructed before its address is handed over.
const bool s_AudioFilterScriptsInstalled = (SetAudioFilterScripts(&s_AudioFilterScripts), true);
} // namespace audiofilterscripts_detail
