#pragma once
// The least legacy animation: clips kept by name on an Animation component, and what scripts
// asked it to play. A cross-fade makes its clip the current one and drops what was queued;
// a queued clip waits behind it. Nothing samples the clips or moves a bone until the
// animation system drives them; the component answers what it was told, which is all the
// game's scripts and their tests read of it.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Scene/Behaviour.h"

class Animation : public Behaviour
{
    ORMEL_DECLARE_OBJECT(Animation, Behaviour)
public:
    // What a queued clip waits for.
    enum QueueMode
    {
        kCompleteOthers = 0,
        kPlayNow = 4
    };
    // One request, oldest first in the history.
    struct PlayRequest
    {
        bool queued;
        std::string clip;
        float fadeLength;
        int mode;
    };
    static constexpr size_t kHistoryLength = 16;

    explicit Animation(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Behaviour(label, mode) {}

    // The clip list; a clip is found by its name, the first of equal names.
    void AddClip(InstanceID clip);
    AnimationClip* GetClip(const std::string& name) const;

    // A name without a clip plays nothing and logs an error naming it; answers whether it
    // played.
    bool CrossFade(const std::string& name, float fadeLength, int playMode);
    bool PlayQueued(const std::string& name, int queueMode, int playMode);

    // The clip of the last cross-fade, empty before the first.
    const std::string& GetCurrentClip() const { return m_Current; }
    // The clips queued behind it, in order.
    const std::vector<std::string>& GetQueuedClips() const { return m_Queued; }
    // The last kHistoryLength requests that played, oldest first.
    const std::vector<PlayRequest>& GetHistory() const { return m_History; }

private:
    void Remember(PlayRequest request);

    std::vector<PPtr<AnimationClip>> m_Animations;
    std::string m_Current;
    std::vector<std::string> m_Queued;
    std::vector<PlayRequest> m_History;
};
