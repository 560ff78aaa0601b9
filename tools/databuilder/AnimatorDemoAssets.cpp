/*
 * Builds the avatar and the controller of the animator demo directly as the runtime's constant
 * records, without an importer. The records of each asset come from that asset's own allocator and
 * are linked by relative pointers. Names become CRC-32 hashes in the records, and the m_TOS tables
 * map the hashes back to text. States, clips and transition targets refer to each other by index,
 * so the order of the state list, the clip list and the path list must agree. The avatar is built
 * first, and a bad path ends the work before a controller is made.
 */
#include "tools/databuilder/AnimatorDemoAssets.h"

#include <new>

#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animator/corvane/Crc32.h"
#include "Runtime/Animator/corvane/StateMachine.h"
#include "Runtime/Animator/corvane/ValueArray.h"
#include "tools/databuilder/SceneBuilder.h"

namespace databuilder
{
namespace
{
using namespace corvane;
using namespace corvane::animation;

// Constructs one record in memory from the asset's allocator, aligned to at least 8 bytes. Nothing
// here runs its destructor or frees it alone; the memory belongs to the allocator.
template <class T>
T* DemoRecord(memory::Allocator& allocator)
{
    return new (allocator.Allocate(sizeof(T), alignof(T) > 8 ? alignof(T) : 8)) T();
}

// An array of relative pointers to the records given.
template <class T>
void DemoPointers(OffsetPtr<OffsetPtr<T>>& array, uint32_t& count, std::initializer_list<T*> records,
                  memory::Allocator& allocator)
{
    auto* slots = static_cast<OffsetPtr<T>*>(allocator.Allocate(sizeof(OffsetPtr<T>) * records.size(), 8));
    size_t i = 0;
    for (T* record : records)
    {
        // The slots are raw memory, so each is constructed before it is set. It is set in its
        // final place because a relative pointer depends on its own address.
        new (slots + i) OffsetPtr<T>();
        slots[i++].Set(record);
    }
    array.Set(slots);
    count = (uint32_t)records.size();
}

// To the destination state as soon as the trigger "Go" is set, over a quarter of a second; the
// transition consumes the trigger.
TransitionConstant* GoTransition(uint32_t destination, memory::Allocator& a)
{
    auto* condition = DemoRecord<ConditionConstant>(a);
    condition->m_ConditionMode = 1;
    // This hash must equal the ID of the trigger value made in BuildDemoController, or the
    // condition refers to no value of the controller.
    condition->m_EventID = Crc32OfName("Go");
    auto* transition = DemoRecord<TransitionConstant>(a);
    DemoPointers(transition->m_ConditionConstantArray, transition->m_ConditionConstantCount, {condition}, a);
    // An index into the state machine's list of states, not a name hash: 1 is "Move" there.
    transition->m_DestinationState = destination;
    transition->m_TransitionDuration = 0.25f;
    transition->m_Atomic = false;
    return transition;
}

// A looping state whose one blend tree plays the clip of the controller's clip list at index.
StateConstant* LoopState(const char* name, uint32_t clipIndex, TransitionConstant* transition, memory::Allocator& a)
{
    StateConstant* state = CreateStateConstant(a, 8);
    state->m_NameID = Crc32OfName(name);
    // The full path has the layer's name in front, as in "Base Layer.Idle". BuildDemoController
    // enters the same strings in its name table, so a renamed state or layer must change in both
    // places.
    state->m_PathID = Crc32OfName((std::string("Base Layer.") + name).c_str());
    state->m_Loop = true;
    // Without a transition the state keeps an empty list and has no way out of its own, as is the
    // case for "Move".
    if (transition != nullptr)
        DemoPointers(state->m_TransitionConstantArray, state->m_TransitionConstantCount, {transition}, a);
    BlendTreeNodeConstant* node = CreateBlendTreeNodeConstant(a, 8);
    // For "Move" the clip index is 1, and it is repeated in this node, in the leaf ID and in the
    // leaf offset below. All of them must name the same entry of the controller's clip list.
    node->m_ClipID = clipIndex;
    node->m_ClipIndex = clipIndex;
    node->m_Duration = 1.0f;
    auto* tree = DemoRecord<BlendTreeConstant>(a);
    DemoPointers(tree->m_NodeArray, tree->m_NodeCount, {node}, a);
    DemoPointers(state->m_BlendTreeConstantArray, state->m_BlendTreeConstantCount, {tree}, a);
    // One index for the machine's single motion set, pointing at tree 0, the only tree of the
    // state.
    auto* treeIndex = static_cast<int32_t*>(a.Allocate(sizeof(int32_t), 4));
    *treeIndex = 0;
    state->m_BlendTreeConstantIndexArray.Set(treeIndex);
    auto* leaves = DemoRecord<LeafInfoConstant>(a);
    auto* leafIDs = static_cast<uint32_t*>(a.Allocate(sizeof(uint32_t), 4));
    *leafIDs = clipIndex;
    leaves->m_IDArray.Set(leafIDs);
    leaves->m_Count = 1;
    // Where the state's clips start in the clip set: without it every state plays clip 0.
    leaves->m_IndexOffset = clipIndex;
    state->m_LeafInfoArray.Set(leaves);
    state->m_BlendTreeCount = 1;
    return state;
}

// Turns the path list into a skeleton whose node 0 is the root, so path k becomes node k + 1. With
// {"Body", "Body/Head"} there are three nodes: "Body" has parent 0 and "Body/Head" has parent 1.
// An empty list gives the root alone.
bool BuildDemoAvatar(Avatar& avatar, const std::vector<std::string>& paths, std::string& error)
{
    AvatarConstantData& data = avatar.GetConstantData();
    memory::Allocator& a = data.m_Allocator;
    const uint32_t count = (uint32_t)paths.size() + 1;
    skeleton::Skeleton* nodes = skeleton::CreateSkeleton(count, a);
    auto* names = static_cast<uint32_t*>(a.Allocate(sizeof(uint32_t) * count, 4));
    names[0] = 0;
    nodes->m_ID.Get()[0] = 0;
    for (uint32_t i = 1; i < count; ++i)
    {
        const std::string& path = paths[i - 1];
        const size_t slash = path.rfind('/');
        int32_t parent = 0;
        if (slash != std::string::npos)
        {
            // Stays -1 when no earlier path matches. Only entries before this one are searched, so
            // a parent always has a lower index than its child; a path without a slash hangs
            // directly below the root.
            parent = -1;
            for (uint32_t j = 1; j < i; ++j)
                if (paths[j - 1] == path.substr(0, slash))
                    parent = (int32_t)j;
            if (parent < 0)
                return (error = "the parent of \"" + path + "\" is not listed before it", false);
        }
        nodes->m_Node.Get()[i].m_ParentId = parent;
        nodes->m_ID.Get()[i] = names[i] = Crc32OfName(path.c_str());
        data.m_TOS[names[i]] = path;
    }
    AvatarConstant* constant = CreateAvatarConstant(a);
    constant->m_AvatarSkeleton.Set(nodes);
    // The poses are made only now, from the finished skeleton, and each pointer gets a pose of its
    // own.
    constant->m_AvatarSkeletonPose.Set(skeleton::CreateSkeletonPose(*nodes, a));
    constant->m_DefaultPose.Set(skeleton::CreateSkeletonPose(*nodes, a));
    constant->m_SkeletonNameIDArray.Set(names);
    constant->m_SkeletonNameIDCount = count;
    // Set last, so a path list that was refused leaves the avatar without a new constant.
    data.m_Avatar = constant;
    return true;
}

void BuildDemoController(AnimatorController& controller)
{
    ControllerConstantData& data = controller.GetConstantData();
    memory::Allocator& a = data.m_Allocator;
    ControllerConstant* constant = CreateControllerConstant(1, a);
    constant->m_LayerArray.Get()[0].Get()->m_DefaultWeight = 1.0f;
    auto* machine = DemoRecord<StateMachineConstant>(a);
    // The order fixes the state indices: "Idle" is 0 and "Move" is 1, which is the destination
    // given to GoTransition. A state inserted before "Move" would need that number changed too.
    DemoPointers(machine->m_StateConstantArray, machine->m_StateConstantCount,
                 {LoopState("Idle", 0, GoTransition(1, a), a), LoopState("Move", 1, nullptr, a)},
                 a);
    machine->m_MotionSetCount = 1;
    DemoPointers(constant->m_StateMachineArray, constant->m_StateMachineCount, {machine}, a);
    ValueArrayConstant* values = CreateValueArrayConstant(kTriggerType, 1, a);
    values->m_ValueArray.Get()[0].m_ID = Crc32OfName("Go");
    constant->m_Values.Set(values);
    // The defaults are created from the value description, so that description is filled in first.
    constant->m_DefaultValues.Set(CreateValueArray(*values, a));
    data.m_Controller = constant;
    for (const char* text : {"Base Layer", "Idle", "Move", "Base Layer.Idle", "Base Layer.Move", "Go"})
        data.m_TOS[Crc32OfName(text)] = text;
}
} // namespace

AnimatorDemoAssets MakeAnimatorDemoAssets(MadeObjects& made, const std::vector<std::string>& paths, InstanceID idleClip,
                                          InstanceID moveClip, std::string& error)
{
    AnimatorDemoAssets assets;
    auto* avatar = static_cast<Avatar*>(MakeObject(kClassAvatar, made));
    avatar->SetName("Demo Avatar");
    if (!BuildDemoAvatar(*avatar, paths, error))
        return assets;
    auto* controller = static_cast<AnimatorController*>(MakeObject(kClassAnimatorController, made));
    controller->SetName("Demo Controller");
    BuildDemoController(*controller);
    // Order matters: "Idle" was built with clip index 0 and "Move" with 1, so swapping these two
    // lines would swap their motions.
    controller->GetClipList().push_back(PPtr<AnimationClip>::FromInstanceID(idleClip));
    controller->GetClipList().push_back(PPtr<AnimationClip>::FromInstanceID(moveClip));
    assets.avatar = avatar;
    assets.controller = controller;
    return assets;
}
} // namespace databuilder
