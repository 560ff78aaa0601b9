/*
 * Each asset goes through the same steps: create it with a name, fill its constant through the
 * shared builders, hand it to the writer and delete it. The damaged copies come from the same
 * builder as the sound ones and then have one index overwritten, so a refusal can only come from
 * that index. The writer gets each object while it is still alive.
 */
#include "tests/fuzz/AnimatorAssetSeeds.h"

#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "tests/Runtime/Animator/corvane/ConstantTestBuilders.h"

namespace
{
template <class T>
T* NewAnimatorAsset(ClassID classID, const char* name)
{
    T* asset = static_cast<T*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
    asset->SetName(name);
    return asset;
}
} // namespace

void AddAnimatorAssetSeeds(SerializedFileWriter& writer)
{
    // Pass 0 writes the sound pair as 1 and 3, pass 1 the damaged pair as 2 and 4.
    for (int damaged = 0; damaged < 2; ++damaged)
    {
        Avatar* avatar = NewAnimatorAsset<Avatar>(kClassAvatar, damaged ? "broken model" : "model");
        constanttest::BuildHumanoidAvatar(avatar->GetConstantData());
        if (damaged)
            avatar->GetConstantData().m_Avatar->m_HumanSkeletonIndexArray.Get()[1] = 99;
        writer.AddObject(1 + damaged, *avatar);
        DeleteObject(avatar);

        AnimatorController* controller =
            NewAnimatorAsset<AnimatorController>(kClassAnimatorController, damaged ? "broken controller" : "controller");
        constanttest::BuildController(controller->GetConstantData());
        if (damaged)
            controller->GetConstantData().m_Controller->m_StateMachineArray.Get()[0].Get()->m_DefaultState = 7;
        // An empty pointer gives the list one entry that names no clip.
        controller->GetClipList().push_back(PPtr<AnimationClip>());
        writer.AddObject(3 + damaged, *controller);
        DeleteObject(controller);
    }
    AnimatorOverrideController* override =
        NewAnimatorAsset<AnimatorOverrideController>(kClassAnimatorOverrideController, "override");
    override->GetClips().push_back(AnimationClipOverride());
    writer.AddObject(5, *override);
    DeleteObject(override);
}

// The results are dropped, since the calls matter only for what they touch. An object of an
// unrelated class fails both casts and is left alone.
void UseAnimatorAsset(Object& object)
{
    if (Avatar* avatar = dynamic_pptr_cast<Avatar>(&object))
    {
        avatar->CheckConsistency();
        avatar->IsHuman();
    }
    if (RuntimeAnimatorController* controller = dynamic_pptr_cast<RuntimeAnimatorController>(&object))
    {
        controller->GetAnimationSetBindings();
        controller->GetAnimationClips();
        controller->StringFromID(corvane::Crc32OfName("Idle"));
    }
}
