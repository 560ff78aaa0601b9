/*
 * Keeps a controller's two dependency lists in step with its life. Clip links are rebuilt from the
 * clips a subclass names, and dependents are told of a change or of the controller's end.
 * Rebuilding the links sends no message by itself.
 */
#include "Runtime/Animation/RuntimeAnimatorController.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"

RuntimeAnimatorController::RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Dependents(this, kMemDynamicArray), m_ClipLinks(this, kMemDynamicArray)
{
}

RuntimeAnimatorController::~RuntimeAnimatorController()
{
    // Has to precede the unlinking, because the message goes to the objects still in the list.
    NotifyDependents();
    UnlinkAllDependencies(m_ClipLinks);
    UnlinkAllDependencies(m_Dependents);
}

void RuntimeAnimatorController::NotifyDependents()
{
    NotifyDependentObjects(m_Dependents, kDidModifyAnimatorController);
}

void RuntimeAnimatorController::RebuildClipDependencies()
{
    const AnimationClipVector clips = GetClipsForDependencies();
    // The old links go first, so that a clip no longer named stops being tied to this controller.
    UnlinkAllDependencies(m_ClipLinks);
    EnsureDependencyCapacity(m_ClipLinks, clips.size());
    for (const PPtr<AnimationClip>& reference : clips)
        if (AnimationClip* clip = reference.Resolve())
            clip->LinkDependency(m_ClipLinks);
}

ORMEL_IMPLEMENT_ABSTRACT_CLASS(RuntimeAnimatorController, nullptr, nullptr, nullptr);
