// The scripting bridge's side of script-filled audio clips: the reader methods of
// OrmelEngine.AudioClip found for the clip's script object, and called from the audio kit's
// threads, each attached to the script runtime for its call. The manager's scratch clip array
// is one script array, so one call at a time fills it.

#include <cstring>
#include <mutex>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioClipScripts.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Brevix/ScriptingInvocation.h"
#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Brevix/ScriptingStackTrace.h"
#include "Runtime/ScriptBindings/ScriptThreadScope.h"

namespace audioclipreader_detail
{
class AudioClipScripts final : public IAudioClipScripts
{
public:
    void FindPCMCallbacks(AudioClip& clip) override
    {
        const brevix::Method* reader = nullptr;
        const brevix::Method* setPosition = nullptr;
        if (ScriptObjectFor(&clip) != nullptr)
        {
            reader = FindScriptMethod("OrmelEngine.dll", "OrmelEngine", "AudioClip", "InvokePCMReaderCallback_Internal", 0);
            setPosition =
                FindScriptMethod("OrmelEngine.dll", "OrmelEngine", "AudioClip", "InvokePCMSetPositionCallback_Internal", 0);
        }
        clip.SetPCMCallbacks(ScriptCurrentDomain(), reader, setPosition);
    }

    void ReadSamples(AudioClip& clip, float* samples, uint32_t count) override
    {
        AudioManager* manager = GetAudioManagerPtr();
        ScriptThreadScope scope;
        ScriptingObject* target = clip.GetScriptObjectAcquire();
        if (manager == nullptr || !scope.Usable() || target == nullptr)
            return;
        std::lock_guard<std::mutex> hold(m_ClipArrayLock);
        ScriptingArray* array = manager->GetScratchArrays().GetClipArray((int32_t)count);
        if (array == nullptr)
            return;
        // The array is handed out again to every clip: a reader that writes nothing (or a clip
        // without one) must not play what another clip's reader left in it.
        std::memset(array->Data(), 0, sizeof(float) * (size_t)count);
        ScriptingInvocation invocation(clip.GetPCMReaderMethod());
        invocation.target = target;
        invocation.logException = false;
        invocation.AddArray(array);
        ScriptingObject* exception = nullptr;
        invocation.Invoke(&exception);
        if (exception != nullptr)
        {
            LogScriptException(exception, clip.GetInstanceID(), "");
            return;
        }
        std::memcpy(samples, array->Data(), sizeof(float) * (size_t)count);
    }

    void SetPosition(AudioClip& clip, uint32_t frame) override
    {
        ScriptThreadScope scope;
        ScriptingObject* target = clip.GetScriptObjectAcquire();
        if (!scope.Usable() || target == nullptr)
            return;
        ScriptingInvocation invocation(clip.GetPCMSetPositionMethod());
        invocation.target = target;
        invocation.logException = false;
        invocation.AddInt((int32_t)frame);
        ScriptingObject* exception = nullptr;
        invocation.Invoke(&exception);
        if (exception != nullptr)
            LogScriptException(exception, clip.GetInstanceID(), "");
    }

private:
    std::mutex m_ClipArrayLock;
};

AudioClipScripts s_AudioClipScripts;
const bool s_AudioClipScriptsInstalled = (SetAudioClipScripts(&s_AudioClipScripts), true);
} // namespace audioclipreader_detail
