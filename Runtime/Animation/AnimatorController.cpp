/*
 * Ties a controller's life to its clips and its dependents. Transfer moves the constant and the
 * clip list, and AfterLoad then turns both into clip links and bindings, which needs the constant
 * to be in place. From there a modified clip reaches ControllerClipModified, which passes the news
 * on through NotifyDependents. The destructor sends the same notice before it frees anything.
 */
#include "Runtime/Animation/AnimatorController.h"

#include <type_traits>

#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace
{
// A clip the controller uses changed: whoever built on the controller rebuilds.
void ControllerClipModified(Object* receiver, int, MessageData&)
{
    // The cast holds because InitializeClass registers this handler for kClassAnimatorController.
    static_cast<AnimatorController*>(receiver)->NotifyDependents();
}
} // namespace

AnimatorController::AnimatorController(MemoryLabel label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode), m_AnimationClips(kMemAnimation)
{
}

AnimatorController::~AnimatorController()
{
    // Must come first: GetAsset and GetAnimationSetBindings hand out raw pointers into the blocks
    // that Reset frees below.
    NotifyDependents();
    m_Data.m_TOS.clear();
    // The bindings live in the constant's blocks and go with them.
    m_Bindings = nullptr;
    m_Data.m_Controller = nullptr;
    m_Data.m_Allocator.Reset();
    m_AnimationClips.clear_dealloc();
}

void AnimatorController::InitializeClass()
{
    RegisterMessageHandler(kClassAnimatorController, kDidModifyMotion, ControllerClipModified, kMessageParameterNone);
}

void AnimatorController::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // A repeated load stops here once bindings exist, so clips changed since then get neither new
    // links nor new bindings.
    if (m_Data.m_Controller == nullptr || m_Bindings != nullptr)
        return;
    RebuildClipDependencies();
    const AnimationClipVector clips = GetAnimationClips();
    dynamic_array<InstanceID> identifiers(kMemTempAlloc);
    identifiers.reserve(clips.size());
    // One identifier per list entry, in order and without skipping empty references, so position i
    // stays clip i.
    for (const PPtr<AnimationClip>& clip : clips)
        identifiers.push_back(clip.GetInstanceID());
    m_Bindings = CreateAnimationSetBindings(m_Data.m_Controller, identifiers.data(), (uint32_t)identifiers.size(),
                                            m_Data.m_Allocator);
}

std::string AnimatorController::StringFromID(uint32_t identifier)
{
    // An unknown identifier gives an empty string, not an error.
    auto found = m_Data.m_TOS.find(identifier);
    return found != m_Data.m_TOS.end() ? found->second : std::string();
}

template <class TransferFunction>
void AnimatorController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // Chosen at compile time; a transfer of another type skips the constant and goes straight to
    // the clips.
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
        corvane::animation::ReadControllerConstantData(m_Data, transfer, GetName());
    else if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
        corvane::animation::WriteControllerConstantData(m_Data, transfer);
    else if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
        corvane::animation::TypeTreeControllerConstantData(m_Data, transfer);
    // The constant holds no references; the remap visits the clip list alone.
    transfer.Transfer(m_AnimationClips, "m_AnimationClips");
    transfer.Align();
}

ORMEL_IMPLEMENT_TRANSFER(AnimatorController)
ORMEL_IMPLEMENT_CLASS(AnimatorController, AnimatorController::InitializeClass, nullptr, nullptr);
