/*
 * Answers for a controller by asking its base, then puts its own clips in place of the base's.
 * Calls that go down to the base get it from BaseController and hold m_InBaseWalk while it
 * answers, so a controller met twice on the way answers as if it had no base. Bindings are built
 * on demand from the borrowed constant and the overridden clips. Loads and change messages both
 * end in OnBaseOrClipModified, which drops the bindings so that the next request builds them anew.
 */
#include "Runtime/Animation/AnimatorOverrideController.h"

#include <cstring>
#include <type_traits>
#include <unordered_map>

#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace
{
void OverrideBaseOrClipModified(Object* receiver, int, MessageData&)
{
    static_cast<AnimatorOverrideController*>(receiver)->OnBaseOrClipModified();
}

// Holds a flag set for as long as a walk or a notification runs.
class OverrideWalkFlag
{
public:
    explicit OverrideWalkFlag(bool& flag) : m_Flag(flag) { m_Flag = true; }
    // Clears the flag instead of restoring its earlier value. That holds because callers test the
    // flag before making a guard, so no second guard is made on a flag already set.
    ~OverrideWalkFlag() { m_Flag = false; }
    OverrideWalkFlag(const OverrideWalkFlag&) = delete;
    OverrideWalkFlag& operator=(const OverrideWalkFlag&) = delete;

private:
    bool& m_Flag;
};
} // namespace

AnimatorOverrideController::AnimatorOverrideController(MemoryLabel label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode), m_Clips(label), m_BindingsAllocator(label), m_BaseAttachment(this)
{
}

AnimatorOverrideController::~AnimatorOverrideController()
{
    // The bindings go back to m_BindingsAllocator, so they are released while that member still
    // exists.
    ReleaseAnimationSetBindings();
    DetachDependentObject(m_BaseAttachment);
    m_Clips.clear_dealloc();
}

void AnimatorOverrideController::InitializeClass()
{
    RegisterMessageHandler(kClassAnimatorOverrideController, kDidModifyAnimatorController, OverrideBaseOrClipModified,
                           kMessageParameterNone);
    RegisterMessageHandler(kClassAnimatorOverrideController, kDidModifyMotion, OverrideBaseOrClipModified,
                           kMessageParameterNone);
}

RuntimeAnimatorController* AnimatorOverrideController::BaseController() const
{
    // With A based on B and B on A, A.GetAsset sets A's flag and asks B, B sets its own and asks
    // A, and A finds its flag set and returns null, so both answer null.
    if (m_InBaseWalk)
        return nullptr;
    return m_Controller.Resolve();
}

void AnimatorOverrideController::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    if (RuntimeAnimatorController* base = BaseController())
        AttachDependentObject(base->GetDependents(), m_BaseAttachment);
    else
        DetachDependentObject(m_BaseAttachment);
    // Bindings built before this load were built from the pairs it replaced.
    OnBaseOrClipModified();
}

void AnimatorOverrideController::OnBaseOrClipModified()
{
    // A change that comes back during the notification ends here; the outer call still releases
    // the bindings once its dependents have been told.
    if (m_Notifying)
        return;
    {
        OverrideWalkFlag notifying(m_Notifying);
        NotifyDependents();
    }
    ReleaseAnimationSetBindings();
}

const corvane::animation::ControllerConstant* AnimatorOverrideController::GetAsset()
{
    RuntimeAnimatorController* base = BaseController();
    if (base == nullptr)
        return nullptr;
    // Set only after BaseController has answered, since with the flag already up it would return
    // null.
    OverrideWalkFlag walk(m_InBaseWalk);
    return base->GetAsset();
}

std::string AnimatorOverrideController::StringFromID(uint32_t identifier)
{
    RuntimeAnimatorController* base = BaseController();
    if (base == nullptr)
        return std::string();
    OverrideWalkFlag walk(m_InBaseWalk);
    return base->StringFromID(identifier);
}

RuntimeAnimatorController::AnimationClipVector AnimatorOverrideController::BaseClips()
{
    RuntimeAnimatorController* base = BaseController();
    if (base == nullptr)
        return AnimationClipVector(kMemAnimation);
    OverrideWalkFlag walk(m_InBaseWalk);
    return base->GetAnimationClips();
}

template <bool ForDependencies>
RuntimeAnimatorController::AnimationClipVector AnimatorOverrideController::OverriddenClips()
{
    AnimationClipVector clips = BaseClips();
    if (clips.empty() || m_Clips.empty())
        return clips;
    // The first pair naming each original clip, found once per clip: lists read from a file
    // may be long enough that a search per pair would not end in any useful time.
    std::unordered_map<InstanceID, const AnimationClipOverride*> firstPair;
    // emplace leaves an existing entry alone, so a later pair for the same clip is ignored. The
    // map points into m_Clips, which must not change before the loop below ends.
    for (const AnimationClipOverride& pair : m_Clips)
        firstPair.emplace(pair.m_OriginalClip.GetInstanceID(), &pair);
    for (PPtr<AnimationClip>& clip : clips)
    {
        auto found = firstPair.find(clip.GetInstanceID());
        if (found == firstPair.end())
            continue;
        const PPtr<AnimationClip>& replacement = found->second->m_OverrideClip;
        // Take base clips 10, 20, 10 and pairs 10 to 30, 10 to 40 and 20 to null, where 30
        // resolves. The playing list becomes 30, 20, 30, since an override that does not resolve
        // leaves the original; the dependency list becomes 30, null, 30.
        if (ForDependencies || replacement.Resolve() != nullptr)
            clip = replacement;
    }
    return clips;
}

RuntimeAnimatorController::AnimationClipVector AnimatorOverrideController::GetAnimationClips()
{
    return OverriddenClips<false>();
}

RuntimeAnimatorController::AnimationClipVector AnimatorOverrideController::GetClipsForDependencies()
{
    return OverriddenClips<true>();
}

AnimationSetBindings* AnimatorOverrideController::GetAnimationSetBindings()
{
    if (m_Bindings == nullptr)
        BuildAnimationSetBindings();
    return m_Bindings;
}

void AnimatorOverrideController::BuildAnimationSetBindings()
{
    ReleaseAnimationSetBindings();
    const corvane::animation::ControllerConstant* constant = GetAsset();
    if (constant == nullptr)
    {
        m_Clips.clear_dealloc();
        return;
    }
    RebuildClipDependencies();
    // Clips are replaced in place, so entry i still stands for the base's clip i, and the
    // identifiers keep that order.
    const AnimationClipVector clips = GetAnimationClips();
    dynamic_array<InstanceID> identifiers(kMemTempAlloc);
    identifiers.reserve(clips.size());
    for (const PPtr<AnimationClip>& clip : clips)
        identifiers.push_back(clip.GetInstanceID());
    m_Bindings = CreateAnimationSetBindings(constant, identifiers.data(), (uint32_t)identifiers.size(),
                                            m_BindingsAllocator);
}

void AnimatorOverrideController::ReleaseAnimationSetBindings()
{
    DestroyAnimationSetBindings(m_Bindings, m_BindingsAllocator);
    m_Bindings = nullptr;
}

void AnimatorOverrideController::ReadClips(BinaryReadTransfer& transfer)
{
    CachedReader& reader = transfer.GetCachedReader();
    if (reader.GetActiveResourceImage() == nullptr)
    {
        transfer.Transfer(m_Clips, "m_Clips");
        return;
    }
    int32_t count = 0;
    uint32_t offset = 0;
    // A negative count asks below for UINT64_MAX bytes, a size no image can hold. Other counts are
    // widened before the multiplication, so a large one does not wrap at 32 bits.
    reader.Read(count);
    reader.Read(offset);
    // A range outside the image is reported as a corrupted file by the reader; the pairs are
    // then empty. The pairs are copied out: the image belongs to its file, which may be
    // unloaded while the controller lives on.
    const uint8_t* bytes =
        reader.FetchResourceImageData(offset, count >= 0 ? (uint64_t)count * sizeof(AnimationClipOverride) : UINT64_MAX);
    reader.ClearActiveResourceImage();
    m_Clips.clear_dealloc();
    if (bytes == nullptr || count <= 0)
        return;
    // The pairs are taken byte for byte, so the image must hold them in the memory layout of
    // AnimationClipOverride; a field added or moved there changes what can be read.
    m_Clips.resize_uninitialized((size_t)count);
    std::memcpy(static_cast<void*>(m_Clips.data()), bytes, (size_t)count * sizeof(AnimationClipOverride));
}

template <class TransferFunction>
void AnimatorOverrideController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Controller, "m_Controller");
    // ReadClips accepts the binary reader alone, so the choice is made at compile time and other
    // transfers never instantiate that call.
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
        ReadClips(transfer);
    else
        transfer.Transfer(m_Clips, "m_Clips");
}

ORMEL_IMPLEMENT_TRANSFER(AnimatorOverrideController)
ORMEL_IMPLEMENT_CLASS(AnimatorOverrideController, AnimatorOverrideController::InitializeClass, nullptr, nullptr);
