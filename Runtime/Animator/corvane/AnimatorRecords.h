#pragma once
// The records one animator keeps for its avatar and controller, beside the memories that
// persist between updates: the per-update input, the scratch space every evaluation reuses and
// the result written back into the scene. What is created from what, with which capacities and
// starting values, and how it is given back. Every record comes from the allocator passed
// last; records holding float4 or xform values are 16-byte aligned, pointer and count records
// 8, arrays of 32-bit values 4 and byte arrays 1. A creation that finds no room gives back what
// it took and returns null; the release operations skip null records and null fields.

#include <cstdint>

#include "Runtime/Animator/corvane/AnimatorMemory.h"
#include "Runtime/Animator/corvane/AvatarConstant.h"
#include "Runtime/Animator/corvane/ClipSetTable.h"
#include "Runtime/Animator/corvane/ControllerConstant.h"
#include "Runtime/Animator/corvane/StateMachine.h"

namespace corvane
{
namespace animation
{
struct AvatarFrameInput
{
    // One per controller layer, zeroed; null without a controller.
    GotoStateRequest* m_GotoStateRequests = nullptr;
    float m_DeltaTime = 0.0f;
    int32_t m_TargetIndex = -1;
    float m_TargetTime = 1.0f;
    float m_FeetPivotWeight = 1.0f;
    bool m_StabilizeFeet = false;
    bool m_LayersAffectMassCenter = false;
};

struct AvatarScratch
{
    // Over the human's skeleton: the retarget and IK steps' working poses.
    skeleton::SkeletonPose* m_HumanPoses[3] = {};
    // Over the root-motion skeleton: local and global.
    skeleton::SkeletonPose* m_RootMotionPoses[2] = {};
    human::HumanPose* m_HumanPose = nullptr;
    struct ControllerScratch* m_ControllerScratch = nullptr;
    xform m_AvatarX;
    float m_LeftFootLinearSpeed = 0.0f;
    float m_LeftFootAngularSpeed = 0.0f;
    float m_RightFootLinearSpeed = 0.0f;
    float m_RightFootAngularSpeed = 0.0f;
    bool m_IKOnFeet = false;
};

struct AvatarResult
{
    ValueArray* m_Values = nullptr;
    skeleton::SkeletonPose* m_SkeletonPose = nullptr;
    MotionOutput* m_MotionOutput = nullptr;
    // The pose of the layers whose body mask holds the root, and of all layers.
    human::HumanPose* m_MassCenterHumanPose = nullptr;
    human::HumanPose* m_HumanPose = nullptr;
};

struct ClipInfoEntry
{
    int32_t m_ClipIndex = -1;
    uint32_t m_LayerIndex = 0;
    float m_Weight = 0.0f;
    float m_PreviousTime = 0.0f;
    float m_Time = 0.0f;
    bool m_Reverse = false;
};

struct LayerBlendScratch
{
    ValueArray** m_Values = nullptr;
    // Present when the avatar has a human or a root-motion bone.
    MotionOutput** m_Motions = nullptr;
    // Present when the avatar has a human.
    human::HumanPose** m_HumanPoses = nullptr;
    float* m_Weights = nullptr;
    uint32_t m_Count = 0;
};

// One clip of a layer's plan: what its sampling and blending read, found when the plan is made.
struct LayerPlanClip
{
    const ClipSetEntry* m_Entry = nullptr;
    ClipMemory* m_Memory = nullptr;
    // The first curve of the clip's floats among its samples.
    int32_t m_FloatRun = 0;
    // When set, the floats lie in the clip's dense table from curve m_DenseRun on and are read
    // from its frames (m_Dense) straight into the layer's sum (nothing else of the clip is needed).
    bool m_FromDense = false;
    uint32_t m_DenseRun = 0;
    DenseClipFrames m_Dense;
    // The leaf's weight in its state's list, whether that is the next state, and its place there.
    float m_LeafWeight = 0.0f;
    bool m_Next = false;
    uint32_t m_ListIndex = 0;
    bool m_Reverse = false;
    // The clip's cycle offset plus the leaf's, and what its clip time reads of the clip.
    float m_CycleOffset = 0.0f;
    bool m_LoopTime = false;
    float m_StartTime = 0.0f;
    float m_StopTime = 0.0f;
    int32_t m_ClipIndex = -1;
    // The state time and the clip time of the plan's last run: a state whose previous time is
    // the last run's time has the last clip time as its previous clip time.
    bool m_HasLast = false;
    float m_LastStateTime = 0.0f;
    float m_LastClipTime = 0.0f;
    // This update's clip time and dense frames, when the plan's m_Prepared says so.
    float m_PreparedClipTime = 0.0f;
    DenseClipSpan m_PreparedSpan;
};

// A layer's evaluation compiled for what its state machine plays: made when the clip lists of
// its states change (a state entered, a transition starting or ending, a parameter its trees
// read edited: the lists' versions tell) or the records it was made against differ, and run
// every frame in between. It holds only for an override layer out of transition whose floats
// blend directly (every clip binds them as one run of curves, none loop-blended, at least two
// clips); m_Sampled is -1 when the layer's clips rule the direct blend out, and m_Runs is false
// when the plan cannot run itself (more than kClips clips, or an avatar with motion, whose
// root motion and poses go through the clip buffers): the layer then samples clip by clip.
struct LayerPlan
{
    static const uint32_t kClips = 8;
    const void* m_Keys[6] = {};
    uint32_t m_CurrentVersion = 0;
    uint32_t m_NextVersion = 0;
    bool m_Valid = false;
    int32_t m_Sampled = -1;
    bool m_Runs = false;
    // Whether the lists held clips, and whether values of other kinds than floats and bools
    // blend beside the floats (in the layer's values, the result's or the layer's mask).
    bool m_CurrentHasClips = false;
    bool m_NextHasClips = false;
    bool m_OtherKinds = false;
    // Whether the layer's limit (the clip set table's layer mask) lets it write every float.
    bool m_LimitsAll = false;
    uint32_t m_ClipCount = 0;
    LayerPlanClip m_Clips[kClips];
    // Set when this update's clip times and dense frames were found before the layers' walks
    // (two dense clips); the run that uses them clears it.
    bool m_Prepared = false;
    // The clip slots the two lists played (when they fit), so that lists of the same slots with
    // other weights, reverse flags or cycle offsets only bring the clips' leaves up to date.
    bool m_SlotsKept = false;
    uint32_t m_CurrentCount = 0;
    uint32_t m_NextCount = 0;
    int32_t m_Slots[2 * kClips] = {};
};

// What a layer's evaluation reads of the bound records, resolved once for the controller,
// controller memory and clip set table it runs against (ControllerScratch::m_LayerRecords).
struct LayerRecord
{
    // Null when the layer is passed over (no constant, or no memory for its machine).
    const LayerConstant* m_Layer = nullptr;
    const StateMachineMemory* m_MachineMemory = nullptr;
    // The machine's auto weight of the layer's motion set (null: none, weight 0); unused by
    // layer 0, which weighs 1.
    const float* m_AutoWeight = nullptr;
    // The clip set table's mask of the layer (null: none).
    const ValueArrayMask* m_Limit = nullptr;
};

struct ControllerScratch
{
    StateMachineScratch** m_StateMachineScratch = nullptr;
    StateMachineOutput** m_StateMachineOutput = nullptr;
    uint32_t m_StateMachineCount = 0;
    float* m_MotionSetWeights = nullptr;
    LayerBlendScratch* m_LayerBlend = nullptr;
    OffsetPtr<ValueArray> m_LayerValues;
    OffsetPtr<MotionOutput> m_LayerMotion;
    OffsetPtr<human::HumanPose> m_LayerHumanPose;
    uint32_t m_ClipInfoCount = 0;
    ClipInfoEntry* m_ClipInfos = nullptr;
    ValueArray* m_ClipStartValues = nullptr;
    ValueArray* m_ClipStopValues = nullptr;
    // The values of the clip being sampled, of the current layer, and those no layer wrote.
    ValueArrayMask* m_ClipMask = nullptr;
    ValueArrayMask* m_LayerMask = nullptr;
    ValueArrayMask* m_UntouchedMask = nullptr;
    // One byte per bool or trigger value of the controller's values; null when it has none.
    uint8_t* m_ConsumedTriggers = nullptr;
    uint32_t m_ConsumedTriggerCount = 0;
    // Per clip slot of the clip set table, read from it when the scratch is made (the table is
    // complete by then, as binding makes them in that order): the curve that drives float 0
    // when the floats' curves are consecutive, one per float in order (a clip bound in its
    // curves' order), else -1. Such a clip's floats blend straight from its samples.
    int32_t* m_ClipFloatRuns = nullptr;
    uint32_t m_ClipFloatRunCount = 0;
    // One per layer.
    LayerPlan* m_LayerPlans = nullptr;
    uint32_t m_LayerPlanCount = 0;
    // Per state machine, found from the controller the scratch is made for (m_TimingController):
    // the last layer that plays its first motion set (whose goto request it takes; -1 none), or
    // -2 when some layer plays another of its motion sets (whose timing weight reads that
    // layer's weight at every update).
    const ControllerConstant* m_TimingController = nullptr;
    int32_t* m_MachineBaseLayers = nullptr;
    // Per state machine, the machine standing held as resolved after its last update (timed by
    // its first motion set alone under m_TimingController), and the controller memory those
    // records were made for.
    // One per layer, and the records they were resolved from (controller, controller memory,
    // clip set table).
    LayerRecord* m_LayerRecords = nullptr;
    uint32_t m_LayerRecordCount = 0;
    const void* m_LayerRecordKeys[3] = {};
    HeldStateMachine* m_HeldMachines = nullptr;
    uint32_t m_HeldMachineCount = 0;
    const ControllerMemory* m_HeldMachinesMemory = nullptr;
    bool m_DoRetargetIK = false;
    bool m_DoWrite = false;
};

AvatarConstant* CreateAvatarConstant(skeleton::Skeleton* avatarSkeleton, skeleton::SkeletonPose* avatarSkeletonPose,
                                     skeleton::SkeletonPose* defaultPose, human::Human* human,
                                     skeleton::Skeleton* rootMotionSkeleton, int32_t rootMotionBoneIndex,
                                     const xform& rootMotionBoneX, memory::Allocator& allocator);
// Frees the index arrays and the constant, not the skeletons, poses and human it names.
void DestroyAvatarConstant(AvatarConstant* avatar, memory::Allocator& allocator);

AvatarFrameInput* CreateAvatarFrameInput(memory::Allocator& allocator);
void DestroyAvatarFrameInput(AvatarFrameInput* input, memory::Allocator& allocator);
AvatarMemory* CreateAvatarMemory(memory::Allocator& allocator);
// For records without sub-records.
void DestroyRuntimeRecord(void* record, memory::Allocator& allocator);
AvatarScratch* CreateAvatarScratch(const AvatarConstant& avatar, memory::Allocator& allocator);
void DestroyAvatarScratch(AvatarScratch* scratch, memory::Allocator& allocator);
AvatarResult* CreateAvatarResult(const AvatarConstant& avatar, bool hasTransformHierarchy,
                                 memory::Allocator& allocator);
void DestroyAvatarResult(AvatarResult* result, memory::Allocator& allocator);
ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar,
                                         const ValueArrayConstant& values, memory::Allocator& allocator);
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator);
ControllerScratch* CreateControllerScratch(const ControllerConstant& controller, const AvatarConstant& avatar,
                                           const ClipSetTable& clips, const ValueArrayConstant& values,
                                           memory::Allocator& allocator);
void DestroyControllerScratch(ControllerScratch* scratch, memory::Allocator& allocator);
LayerBlendScratch* CreateLayerBlendScratch(uint32_t count, bool hasMotion, bool hasHuman,
                                           memory::Allocator& allocator);
void DestroyLayerBlendScratch(LayerBlendScratch* scratch, memory::Allocator& allocator);
LayerConstant* NewLayerConstant(memory::Allocator& allocator, size_t alignment);

// The runtime's goto requests of a controller: one zeroed request per layer (none for 0).
GotoStateRequest* CreateGotoStateRequests(uint32_t layerCount, memory::Allocator& allocator);

// Older files stored the avatar's skeleton as "m_Skeleton" and "m_SkeletonPose", the
// controller's layers as "m_HumanLayerCount" and "m_HumanLayerArray".
void RegisterAvatarConstantRenames();
void RegisterControllerConstantRenames();
} // namespace animation
} // namespace corvane
