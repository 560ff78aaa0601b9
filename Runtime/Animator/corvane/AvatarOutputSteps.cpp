/*
 * Turns an update's blended human pose into skeleton poses and carries node transforms between
 * skeleton poses and value arrays. The retarget step fills the first of the scratch's human
 * working poses and prepares the foot goals, the IK step adjusts that pose, and the human skeleton
 * step writes it onto the avatar's nodes in the result, so they depend on running in that order.
 * The transforms the feet were aimed at persist in the avatar memory: the IK step stores them and
 * the next foot stabilising starts from them. The remaining functions go through node bindings,
 * and the root-motion pair uses them to re-express a bone's values against the motion.
 */
#include "Runtime/Animator/corvane/AvatarOutputSteps.h"

#include <cmath>

#include "Runtime/Animator/corvane/HumanIK.h"
#include "Runtime/Animator/corvane/HumanPoseOps.h"

namespace corvane
{
namespace animation
{
namespace avataroutput
{
// Guards the retarget and IK steps, which dereference both human poses of the result and all three
// working poses without further checks. The scratch's own m_HumanPose is not covered; the retarget
// step tests it separately.
bool HasHumanPoses(const AvatarConstant& avatar, const AvatarResult& result, const AvatarScratch& scratch)
{
    return IsHumanoid(&avatar) && result.m_HumanPose != nullptr && result.m_MassCenterHumanPose != nullptr &&
           scratch.m_HumanPoses[0] != nullptr && scratch.m_HumanPoses[1] != nullptr &&
           scratch.m_HumanPoses[2] != nullptr;
}

// tan(x) for |x| up to about pi / 2, as a rational fit.
float ApproxTan(float x)
{
    // At x = 0.785398 both numerator and denominator come to about 0.739, giving 1. At pi / 2 the
    // denominator is down to about 0.0003 and it reaches zero near 1.571, so callers clamp the
    // argument first.
    const float x2 = x * x;
    return (x - 0.0957823f * x2 * x) / (1.0f - 0.4291162f * x2 + 0.009709937f * x2 * x2);
}

float ClampHalfAngle(float v)
{
    // Keeps ApproxTan short of the zero of its denominator, beyond which the result would change
    // sign. A full angle of 4 has the half angle 2 and is cut to 1.5707973, just about half a turn
    // in all.
    return v < -1.5707954f ? -1.5707954f : v > 1.5707973f ? 1.5707973f : v;
}

// The rotation whose angles (as RotationAngles gives them) are v.
float4 RotationFromAngles(const float4& v)
{
    // The half-angle tangents are a quaternion's x, y and z relative to a w of 1, so normalizing
    // gives the rotation. Angles (1.5708, 0, 0) give (1, 0, 0, 1), normalized to (0.707, 0, 0,
    // 0.707): a quarter turn about x. Zero angles give the identity.
    return math::normalize(float4{ApproxTan(ClampHalfAngle(0.5f * v.x)), ApproxTan(ClampHalfAngle(0.5f * v.y)),
                                  ApproxTan(ClampHalfAngle(0.5f * v.z)), 1.0f});
}

// A speed limit: nothing below the resting threshold, twice the speed above the fast one.
float SpeedLimit(float speed, float resting, float fast)
{
    // With a resting threshold of 0.1 and a fast one of 1, a speed of 0.05 gives 0, 0.5 gives 0.5
    // and 1.5 gives 3. The limit therefore jumps at both thresholds.
    if (speed <= resting)
        return 0.0f;
    return speed > fast ? 2.0f * speed : speed;
}

// The factor that brings a displacement of the size over dt down to the limit.
float LimitFactor(float size, float dt, float limit)
{
    // Size and dt must both be above zero, or the divisions have no usable result; the caller
    // tests both. A size of 0.1 over 0.02 is a speed of 5, and a limit of 2 gives the factor 0.4.
    // A limit of 0 gives 0, which holds the foot in place.
    const float speed = size / dt;
    return (speed < limit ? speed : limit) / speed;
}

// Rejects both the -1 of a missing entry and an index past the end of the array, so map entries
// and binding indices can be tested with one call.
bool ValidIndex(int32_t index, uint32_t count) { return index >= 0 && (uint32_t)index < count; }

// The avatar node a root-motion chain node stands for, -1 when none.
int32_t AvatarNode(const AvatarConstant& avatar, int32_t chainNode)
{
    const int32_t* map = avatar.m_RootMotionSkeletonIndexArray.Get();
    if (map == nullptr || !ValidIndex(chainNode, avatar.m_RootMotionSkeletonIndexCount))
        return -1;
    // The entry is handed on as stored; NodeFromValues and NodeToValues check it against their own
    // arrays.
    return map[chainNode];
}

const skeleton::SkeletonPose* DefaultPose(const AvatarConstant& avatar)
{
    // May still be null when the avatar has neither pose, which NodeFromValues allows for.
    return !avatar.m_DefaultPose.IsNull() ? avatar.m_DefaultPose.Get() : avatar.m_AvatarSkeletonPose.Get();
}

void NodeFromValues(const ControllerBindings& bindings, const ValueArray& values, int32_t avatarNode, xform& x)
{
    const skeleton::SkeletonPose* defaults = DefaultPose(*bindings.m_Avatar);
    // The whole transform starts from the default pose, and each bound component then replaces its
    // own part. A node with only its rotation bound keeps the default position and scale; one
    // without a usable default starts from a default-constructed transform.
    x = defaults != nullptr && ValidIndex(avatarNode, defaults->m_Count) ? defaults->m_X.Get()[avatarNode] : xform();
    if (bindings.m_NodeBindings == nullptr || !ValidIndex(avatarNode, bindings.m_NodeBindingCount))
        return;
    const SkeletonNodeBinding& b = bindings.m_NodeBindings[avatarNode];
    if (ValidIndex(b.m_PositionIndex, values.m_PositionCount))
        x.t = values.m_PositionValues.Get()[b.m_PositionIndex];
    if (ValidIndex(b.m_RotationIndex, values.m_QuaternionCount))
        x.q = values.m_QuaternionValues.Get()[b.m_RotationIndex];
    if (ValidIndex(b.m_ScaleIndex, values.m_ScaleCount))
        x.s = values.m_ScaleValues.Get()[b.m_ScaleIndex];
}

// The inverse of NodeFromValues: components without a binding have no slot in the values and are
// dropped, so they do not survive a trip from pose to values.
void NodeToValues(const ControllerBindings& bindings, const xform& x, int32_t avatarNode, ValueArray& values)
{
    if (bindings.m_NodeBindings == nullptr || !ValidIndex(avatarNode, bindings.m_NodeBindingCount))
        return;
    const SkeletonNodeBinding& b = bindings.m_NodeBindings[avatarNode];
    if (ValidIndex(b.m_PositionIndex, values.m_PositionCount))
        values.m_PositionValues.Get()[b.m_PositionIndex] = x.t;
    if (ValidIndex(b.m_RotationIndex, values.m_QuaternionCount))
        values.m_QuaternionValues.Get()[b.m_RotationIndex] = x.q;
    if (ValidIndex(b.m_ScaleIndex, values.m_ScaleCount))
        values.m_ScaleValues.Get()[b.m_ScaleIndex] = x.s;
}

// Parents first, from the stop node (or the root) down to the node.
void ChainValuesToPose(const skeleton::Skeleton& chain, const ValueArray& values, const ControllerBindings& bindings,
                       skeleton::SkeletonPose& pose, int32_t node, int32_t stopNode)
{
    // Ends the climb when the stop node is not among the node's ancestors and the parent index
    // turns negative.
    if (node < 0)
        return;
    if (node != stopNode)
        ChainValuesToPose(chain, values, bindings, pose, chain.m_Node.Get()[node].m_ParentId, stopNode);
    // The pose is indexed by chain node while defaults and bindings are indexed by avatar node,
    // hence the mapping here. The stop node itself is filled too.
    NodeFromValues(bindings, values, AvatarNode(*bindings.m_Avatar, node), pose.m_X.Get()[node]);
}

void ChainPoseToValues(const skeleton::Skeleton& chain, const skeleton::SkeletonPose& pose,
                       const ControllerBindings& bindings, ValueArray& values, int32_t node, int32_t stopNode)
{
    if (node < 0)
        return;
    // Takes the same path as ChainValuesToPose, stop node included, so a chain read with one can
    // be written back with the other.
    if (node != stopNode)
        ChainPoseToValues(chain, pose, bindings, values, chain.m_Node.Get()[node].m_ParentId, stopNode);
    NodeToValues(bindings, pose.m_X.Get()[node], AvatarNode(*bindings.m_Avatar, node), values);
}
} // namespace avataroutput

void EvaluateRetargetStep(const AvatarConstant& avatar, const AvatarFrameInput& input, AvatarResult& result,
                          AvatarMemory& memory, AvatarScratch& scratch, const ControllerConstant* controller)
{
    using namespace avataroutput;
    if (controller == nullptr || !HasHumanPoses(avatar, result, scratch) || scratch.m_HumanPose == nullptr)
        return;
    // 1.
    const xform rootX = memory.m_AvatarX;
    human::HumanPose& saved = *scratch.m_HumanPose;
    // Reset on each run, even when no limb pose is used below, so that nothing of an earlier
    // update stays in the scratch.
    human::HumanPoseDefault(saved);
    // 2. The limbs follow the all-layers pose apart from the body only when other layers may
    // have moved them.
    const human::HumanPose* limbPose = nullptr;
    // CopyHumanPose takes its destination first. When the layers may move the body, the body pose
    // becomes the all-layers pose, and no separate limb pose is needed.
    if (input.m_LayersAffectMassCenter)
        human::CopyHumanPose(*result.m_MassCenterHumanPose, *result.m_HumanPose, false);
    else if (controller->m_LayerCount > 1)
    {
        // The limbs are copied aside because the conversion below also receives m_HumanPose
        // itself. With a single layer there is nothing to tell apart, and limbPose stays null.
        human::CopyHumanPose(saved, *result.m_HumanPose, false);
        limbPose = &saved;
    }
    // 3.
    human::HumanPoseToSkeletonPose(*avatar.m_Human, *result.m_MassCenterHumanPose, limbPose, rootX,
                                   *result.m_HumanPose, *scratch.m_HumanPoses[0], *scratch.m_HumanPoses[1]);
    // 4.
    if (scratch.m_IKOnFeet)
    {
        // Has to follow the conversion and precede the IK step: it sets the weights of the foot
        // goals to 1, and those weights make the IK step run its solver.
        StabilizeFootGoal(true, avatar, input, memory, scratch, result);
        StabilizeFootGoal(false, avatar, input, memory, scratch, result);
    }
}

// Limits how far a foot goal may move from where the foot was last aimed, then shifts it sideways
// by the feet spacing. The spacing applies even when stabilising is off or this is the first
// evaluation.
void StabilizeFootGoal(bool left, const AvatarConstant& avatar, const AvatarFrameInput& input, AvatarMemory& memory,
                       const AvatarScratch& scratch, AvatarResult& result)
{
    using namespace avataroutput;
    if (!IsHumanoid(&avatar) || result.m_HumanPose == nullptr)
        return;
    human::HumanGoal& goal = result.m_HumanPose->m_GoalArray[left ? human::kLeftFootGoal : human::kRightFootGoal];
    // 1.
    goal.m_WeightT = 1.0f;
    goal.m_WeightR = 1.0f;
    // 2. The foot moves no faster than the avatar and the clips move it. The limits divide by
    // the step's time: a step of no time has no speed to limit by, so they are left out.
    const float dt = input.m_DeltaTime;
    // On the first evaluation the memory holds no foot aimed by an earlier step, so there is
    // nothing to limit the movement against.
    if (input.m_StabilizeFeet && !memory.m_FirstEval)
    {
        xform foot = left ? memory.m_LeftFootX : memory.m_RightFootX;
        const float4 inverseAvatarQ = math::conj(memory.m_AvatarX.q);
        const float avatarLinear = math::length3(math::rotate(inverseAvatarQ, math::operator-(scratch.m_AvatarX.t, memory.m_AvatarX.t)));
        const float avatarAngular = math::length3(RotationAngles(math::qmul(inverseAvatarQ, scratch.m_AvatarX.q)));
        const float4 inverseFootQ = math::conj(foot.q);
        // h and r are the move and the turn that would take the last foot to the new goal,
        // expressed in the last foot's frame. They are shortened below and then applied to that
        // foot.
        float4 h = math::rotate(inverseFootQ, math::operator-(goal.m_X.t, foot.t));
        float4 r = math::normalize(math::qmul(inverseFootQ, goal.m_X.q));
        // Without elapsed time h and r stay whole, so with a foot scale of 1 the foot goes all the
        // way to the goal.
        if (dt > 0.0f)
        {
            const float footLinear = left ? scratch.m_LeftFootLinearSpeed : scratch.m_RightFootLinearSpeed;
            const float footAngular = left ? scratch.m_LeftFootAngularSpeed : scratch.m_RightFootAngularSpeed;
            // Say the avatar moves 0.02 in 0.02 seconds and the clip's foot speed is 0.5: the sum
            // 1.5 is above 1, so the limit is 3. A goal 0.1 away would need a speed of 5, so h is
            // scaled by 0.6 and the foot moves 0.06. When the sum is 0.1 or less the limit is 0
            // and the foot stays planted.
            const float s = SpeedLimit(avatarLinear / dt + footLinear, 0.1f, 1.0f);
            const float hLength = math::length3(h);
            if (hLength > 0.0f)
                h = math::operator*(h, LimitFactor(hLength, dt, s));
            // The same limit for turning, in radians per second: the thresholds equal 10 and 100
            // degrees.
            const float sAngular = SpeedLimit(avatarAngular / dt + footAngular, 0.17453292f, 1.7453293f);
            float4 v = RotationAngles(r);
            const float vLength = math::length3(v);
            // A zero turn is left as it is, since LimitFactor would divide zero by zero.
            if (vLength > 0.0f)
            {
                v = math::operator*(v, LimitFactor(vLength, dt, sAngular));
                r = RotationFromAngles(v);
            }
        }
        h.w = 0.0f;
        foot.t = math::operator+(foot.t, math::rotate(foot.q, math::operator*(foot.s, h)));
        foot.q = math::normalize(math::qmul(foot.q, r));
        // The goal takes the whole transform, so its scale is that of the remembered foot.
        goal.m_X = foot;
    }
    // 3. The feet spacing of the human, across the foot.
    const float e = (left ? -1.0f : 1.0f) * avatar.m_Human->m_Scale * avatar.m_Human->m_FeetSpacing;
    // The offset runs along the goal's own z axis, negative for the left foot and positive for the
    // right: with scale 1 and spacing 0.1 they move by -0.1 and 0.1. Clearing y keeps the spacing
    // from raising or lowering a tilted foot.
    float4 spacing = math::rotate(goal.m_X.q, float4{0, 0, e, 0});
    spacing.y = 0.0f;
    goal.m_X.t = math::operator+(goal.m_X.t, math::operator*(memory.m_AvatarX.s, spacing));
    goal.m_X.t.w = 0.0f;
}

void EvaluateIKStep(const AvatarConstant& avatar, AvatarResult& result, AvatarMemory& memory, AvatarScratch& scratch,
                    const ControllerConstant* controller)
{
    using namespace avataroutput;
    if (controller == nullptr || !HasHumanPoses(avatar, result, scratch))
        return;
    human::HumanPose& pose = *result.m_HumanPose;
    // Still holds the local pose the retarget step left here; the solver works on it in place.
    skeleton::SkeletonPose& local = *scratch.m_HumanPoses[0];
    // 1.
    local.m_X.Get()[0] = pose.m_RootX;
    // 2. The pass runs only when something asks for it.
    bool any = pose.m_LookAtWeight.x > 0.0f || pose.m_LookAtWeight.y > 0.0f || pose.m_LookAtWeight.z > 0.0f ||
               pose.m_LookAtWeight.w > 0.0f;
    // A weight above zero on one goal, for position or rotation, is enough to run the solver.
    for (uint32_t g = 0; g < (uint32_t)human::kLastGoal; ++g)
        any = any || pose.m_GoalArray[g].m_WeightT > 0.0f || pose.m_GoalArray[g].m_WeightR > 0.0f;
    if (any)
    {
        // The global pose is computed afresh because the root was just replaced, and globals made
        // before that would not match it.
        skeleton::SkeletonPoseComputeGlobal(*avatar.m_Human->m_Skeleton, local, *scratch.m_HumanPoses[1]);
        human::SolveHumanIK(*avatar.m_Human, pose, local, *scratch.m_HumanPoses[1], *scratch.m_HumanPoses[2]);
    }
    // 3. Where the feet were aimed, for the next step's stabilising.
    memory.m_LeftFootX = pose.m_GoalArray[human::kLeftFootGoal].m_X;
    // Stored even when the solver did not run, so the next stabilising starts from this update's
    // goals.
    memory.m_RightFootX = pose.m_GoalArray[human::kRightFootGoal].m_X;
    // 4.
    pose.m_LookAtWeight = float4{0, 0, 0, 0};
    // Clearing the weights makes each request last for one step; otherwise goals nobody asked for
    // again would keep the solver running.
    for (uint32_t g = 0; g < (uint32_t)human::kLastGoal; ++g)
        pose.m_GoalArray[g].m_WeightT = pose.m_GoalArray[g].m_WeightR = 0.0f;
}

// Writes the solved human pose over the avatar's default pose. Avatar nodes without a human
// counterpart keep their default local transforms, except the root, which gets the avatar's
// transform.
void EvaluateHumanSkeletonStep(const AvatarConstant& avatar, AvatarResult& result, AvatarMemory& memory,
                               AvatarScratch& scratch)
{
    using namespace avataroutput;
    if (!IsHumanoid(&avatar) || result.m_SkeletonPose == nullptr || scratch.m_HumanPoses[0] == nullptr ||
        avatar.m_AvatarSkeleton.IsNull() || avatar.m_AvatarSkeletonPose.IsNull() ||
        avatar.m_HumanSkeletonIndexArray.IsNull())
        return;
    const skeleton::Skeleton& humanSkeleton = *avatar.m_Human->m_Skeleton;
    const skeleton::Skeleton& avatarSkeleton = *avatar.m_AvatarSkeleton;
    skeleton::SkeletonPose& a = *scratch.m_HumanPoses[0];
    skeleton::SkeletonPose& b = *scratch.m_HumanPoses[1];
    skeleton::SkeletonPose& s = *result.m_SkeletonPose;
    const int32_t* toAvatar = avatar.m_HumanSkeletonIndexArray.Get();
    // The smaller count bounds the loop below, so neither the map nor the human skeleton is read
    // past its end.
    const uint32_t humanNodes = avatar.m_HumanSkeletonIndexCount < humanSkeleton.m_Count
                                    ? avatar.m_HumanSkeletonIndexCount
                                    : humanSkeleton.m_Count;
    const uint32_t avatarNodes = avatarSkeleton.m_Count < s.m_Count ? avatarSkeleton.m_Count : s.m_Count;
    // 1.
    skeleton::SkeletonPoseCopy(a, b);
    // Twists are spread on the copy, which leaves the first working pose as the IK step made it.
    human::DistributeHumanTwists(*avatar.m_Human, b, *scratch.m_HumanPoses[2]);
    // 2.
    skeleton::SkeletonPoseCopy(*avatar.m_AvatarSkeletonPose, s);
    // Node 0 is written next, so an empty skeleton has to leave here.
    if (avatarNodes == 0)
        return;
    s.m_X.Get()[0] = memory.m_AvatarX;
    const int32_t n = humanNodes != 0 ? toAvatar[0] : -1;
    // Without an avatar node for the human root, or without a human node 1 to re-parent, the
    // result stays the default pose placed at the avatar's transform.
    if (!ValidIndex(n, avatarNodes) || humanNodes < 2)
        return;
    // 3. The human skeleton's first bone under the avatar node of its root, in place.
    xform* sx = s.m_X.Get();
    xform* bx = b.m_X.Get();
    // Turns the avatar nodes from the root down to n global in place. Human node 1 becomes global
    // the same way on the next line, while the other human nodes stay local.
    skeleton::SkeletonPoseComputeGlobalChain(avatarSkeleton, s, s, n, 0);
    skeleton::SkeletonPoseComputeGlobalChain(humanSkeleton, b, b, 1, 1);
    // Swaps the parent of human node 1 for the avatar's global node n. The local transform
    // computed two lines below then keeps node 1 where it was in the world, whatever the avatar
    // has between its root and n.
    bx[0] = sx[n];
    skeleton::SkeletonPoseComputeLocalChain(avatarSkeleton, s, s, n, 0);
    skeleton::SkeletonPoseComputeLocalChain(humanSkeleton, b, b, 1, 1);
    // By now sx[n] is local again. Copying it here makes the loop below, which writes bx[0] to
    // node n, leave that node unchanged instead of storing a global transform in a local pose.
    bx[0] = sx[n];
    // 4. Human nodes the avatar lacks are passed over.
    for (uint32_t k = 0; k < humanNodes && k < b.m_Count; ++k)
        if (ValidIndex(toAvatar[k], avatarNodes))
            sx[toAvatar[k]] = bx[k];
}

// Fills local node transforms from the bound values, with the default pose for unbound components.
// Nodes before firstNode and nodes claimed by skipMap keep what the destination holds, so a pose
// written earlier can be completed around them.
void SkeletonPoseFromValues(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& defaultPose,
                            const ValueArray& values, const SkeletonNodeBinding* bindings,
                            skeleton::SkeletonPose& destination, const int32_t* skipMap, uint32_t firstNode)
{
    using namespace avataroutput;
    if (bindings == nullptr)
        return;
    // The smallest of the three counts bounds the loop. The bindings, and skipMap when given,
    // carry no count here and need an entry for each node up to it.
    uint32_t nodes = skeleton.m_Count < destination.m_Count ? skeleton.m_Count : destination.m_Count;
    nodes = nodes < defaultPose.m_Count ? nodes : defaultPose.m_Count;
    const xform* defaults = defaultPose.m_X.Get();
    xform* out = destination.m_X.Get();
    for (uint32_t i = firstNode; i < nodes; ++i)
    {
        // An entry of -1 marks a node as free to be written, the convention of the avatar's human
        // reverse map; a null map skips nothing.
        if (skipMap != nullptr && skipMap[i] != -1)
            continue;
        const SkeletonNodeBinding& b = bindings[i];
        // Each component falls back on its own, so a node with only its position bound takes
        // rotation and scale from the defaults.
        out[i].t = ValidIndex(b.m_PositionIndex, values.m_PositionCount)
                       ? values.m_PositionValues.Get()[b.m_PositionIndex]
                       : defaults[i].t;
        out[i].q = ValidIndex(b.m_RotationIndex, values.m_QuaternionCount)
                       ? values.m_QuaternionValues.Get()[b.m_RotationIndex]
                       : defaults[i].q;
        out[i].s = ValidIndex(b.m_ScaleIndex, values.m_ScaleCount) ? values.m_ScaleValues.Get()[b.m_ScaleIndex]
                                                                    : defaults[i].s;
    }
}

// Stores a pose in the bound values, from node 0 on and without a skip map. Components without a
// valid binding are passed over, and values bound to no node stay untouched.
void ValuesFromSkeletonPose(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& pose,
                            const SkeletonNodeBinding* bindings, ValueArray& destination)
{
    using namespace avataroutput;
    if (bindings == nullptr)
        return;
    const uint32_t nodes = skeleton.m_Count < pose.m_Count ? skeleton.m_Count : pose.m_Count;
    const xform* x = pose.m_X.Get();
    for (uint32_t i = 0; i < nodes; ++i)
    {
        const SkeletonNodeBinding& b = bindings[i];
        if (ValidIndex(b.m_PositionIndex, destination.m_PositionCount))
            destination.m_PositionValues.Get()[b.m_PositionIndex] = x[i].t;
        if (ValidIndex(b.m_RotationIndex, destination.m_QuaternionCount))
            destination.m_QuaternionValues.Get()[b.m_RotationIndex] = x[i].q;
        if (ValidIndex(b.m_ScaleIndex, destination.m_ScaleCount))
            destination.m_ScaleValues.Get()[b.m_ScaleIndex] = x[i].s;
    }
}

void RebaseRootMotionBone(const ControllerBindings& bindings, const MotionOutput& motion, ValueArray& values,
                          AvatarScratch& scratch)
{
    if (scratch.m_RootMotionPoses[0] == nullptr || scratch.m_RootMotionPoses[1] == nullptr ||
        scratch.m_ControllerScratch == nullptr)
        return;
    skeleton::SkeletonPose& local = *scratch.m_RootMotionPoses[0];
    skeleton::SkeletonPose& global = *scratch.m_RootMotionPoses[1];
    ControllerScratch& cs = *scratch.m_ControllerScratch;
    // The clip's start values, its stop values and the current values each go with their own
    // motion transform. The two poses can be shared because each call refills the chain before
    // reading it.
    RebaseRootMotionBoneValues(bindings, motion.m_MotionStartX, *cs.m_ClipStartValues, local, global);
    RebaseRootMotionBoneValues(bindings, motion.m_MotionStopX, *cs.m_ClipStopValues, local, global);
    RebaseRootMotionBoneValues(bindings, motion.m_MotionX, values, local, global);
}

// Re-expresses the root-motion bone against the motion, so that motion and bone values together
// still give the bone's former global transform. With a root at 0, a bone right under it at x = 3
// and a motion of x = 2, the bone is stored at x = 1.
void RebaseRootMotionBoneValues(const ControllerBindings& bindings, const xform& motionX, ValueArray& values,
                                skeleton::SkeletonPose& localPose, skeleton::SkeletonPose& globalPose)
{
    using namespace avataroutput;
    const AvatarConstant& avatar = *bindings.m_Avatar;
    const skeleton::Skeleton* chain = avatar.m_RootMotionSkeleton.Get();
    // The bone needs a parent within the chain, hence at least two nodes, and both poses must have
    // room for the whole chain.
    if (chain == nullptr || chain->m_Count < 2 || localPose.m_Count < chain->m_Count ||
        globalPose.m_Count < chain->m_Count)
        return;
    // The bone is the chain's last node, and the node before it is treated as its parent below.
    const int32_t bone = (int32_t)chain->m_Count - 1;
    xform* l = localPose.m_X.Get();
    xform* g = globalPose.m_X.Get();
    // 1, 2. The chain as the values have it, and where the bone stands.
    ChainValuesToPose(*chain, values, bindings, localPose, bone, 0);
    // These globals are what the bone has to keep, so they must be computed before the root is
    // replaced by the motion.
    skeleton::SkeletonPoseComputeGlobal(*chain, localPose, globalPose);
    // 3. The chain above the bone under the motion. The root's global is the motion too: a
    // bone right under it is then re-expressed against the motion as well.
    l[0] = motionX;
    // In a chain of four, nodes 0 to 2 get new globals under the motion while node 3 keeps its old
    // one. Stopping at bone - 1 is what preserves it.
    g[0] = motionX;
    if (avatar.m_RootMotionBoneIndex > 0)
        skeleton::SkeletonPoseComputeGlobalChain(*chain, localPose, globalPose, bone - 1, 0);
    // 4. The bone keeps its global, now relative to its parent's new place.
    skeleton::SkeletonPoseComputeLocalChain(*chain, globalPose, localPose, bone, bone);
    // 5.
    l[0] = xform();
    // The root goes back as a default transform, since the motion now carries its movement. Nodes
    // between root and bone return with the local transforms they were read with, so in effect the
    // root and the bone change.
    ChainPoseToValues(*chain, localPose, bindings, values, bone, 0);
}
} // namespace animation
} // namespace corvane
