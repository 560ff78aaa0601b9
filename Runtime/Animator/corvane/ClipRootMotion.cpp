/*
 * Works out how a clip moves its root between a state's previous and current time and, for human
 * clips, re-expresses the pose and the feet relative to that motion. Both evaluators turn state
 * times into clip times, gather the start, stop, previous and current transforms and take the
 * delta from them. SetPreviousRootAndFeetX has to run before each EvaluateClipHumanMotion, which
 * reads the previous root and feet from the output and then overwrites the feet with
 * motion-relative ones. Nothing is kept here between calls; state lives in the caller's output and
 * clip memory.
 */
#include "Runtime/Animator/corvane/ClipRootMotion.h"

#include <cmath>

#include "Runtime/Animator/corvane/BoneDoF.h"
#include "Runtime/Animator/corvane/HumanPoseOps.h"
#include "Runtime/Animator/corvane/RuntimeMath.h"

// The small transform helpers of every evaluation stay inline: as calls they pass their
// transforms through memory.
#if defined(__GNUC__)
#define CLIPROOTMOTION_INLINE inline __attribute__((always_inline))
#else
#define CLIPROOTMOTION_INLINE inline
#endif

namespace corvane
{
namespace animation
{
namespace cliprootmotion
{
using math::operator+;

// a^-1 b, scale ignored.
CLIPROOTMOTION_INLINE xform Relative(const xform& a, const xform& b)
{
    // The result r satisfies a r = b for unscaled transforms. The offset is turned into a's frame,
    // so the same step reads the same whichever way a faces.
    const float4 inverse = math::conj(a.q);
    xform r;
    r.t = math::rotate(inverse, math::sub3(b.t, a.t));
    r.q = math::normalize(math::qmul(inverse, b.q));
    return r;
}

// previous and current are clip seconds. The N fields are the normalized clip times behind them,
// used to notice a wrap and to weight the loop blend; currentCycles tells how many whole cycles a
// target lies ahead.
struct Times
{
    float previous, current, previousN, currentN, currentCycles;
};

float ClipTime(const ClipMuscleConstant& constant, const ClipMotionInput& input, float normalizedTime, float& n,
               float& cycles)
{
    // The clip's and the input's cycle offsets add up. For a looping clip from 0 to 2 seconds,
    // time 1.3 with offsets 0.1 and 0.1 gives 1.5: one cycle, n 0.5 and 1 second. Without looping
    // the offset changes only cycles, not n.
    return ComputeClipTime(constant.m_LoopTime, input.m_Reverse, n, cycles, normalizedTime, constant.m_StartTime,
                           constant.m_StopTime, constant.m_CycleOffset + input.m_CycleOffset);
}

Times ClipTimes(const ClipMuscleConstant& constant, const ClipMotionInput& input)
{
    Times t;
    float cycles = 0.0f;
    t.previous = ClipTime(constant, input, input.m_PreviousTime, t.previousN, cycles);
    t.current = ClipTime(constant, input, input.m_Time, t.currentN, t.currentCycles);
    return t;
}

// The level and orientation offsets and the loop-blend flags on start, stop and the others.
void ApplyOffsets(const ClipMuscleConstant& c, xform& start, xform* const* others, size_t count)
{
    float4 offset{0, c.m_Level, 0, 0};
    // Puts start exactly at the level and shifts the others by the same amount: start height 0.9
    // and level 0.1 give an offset of -0.8. Without the flag the level is simply added.
    if (c.m_KeepOriginalPositionY)
        offset.y = c.m_Level - start.t.y;
    if (c.m_KeepOriginalPositionXZ)
    {
        offset.x = -start.t.x;
        offset.z = -start.t.z;
    }
    const float theta = c.m_OrientationOffsetY * 0.017453292f;
    const float sign = theta > 0.0f ? 1.0f : (theta < 0.0f ? -1.0f : 0.0f);
    // The clamp stops just short of the angle where the tangent has its pole. An offset of 90
    // gives a half angle of about 0.785, tangent 1 and the quaternion (0, 0.707, 0, 0.707). Adding
    // and then subtracting 1.5707964 rounds off low bits of the angle, so leaving it out would
    // change results slightly.
    const float half = std::fmin(std::fmax(sign * ((std::fabs(theta) * 0.5f + 1.5707964f) - 1.5707964f), -1.5707954f),
                                 1.5707954f);
    float4 turn = math::normalize(float4{0, std::tan(half), 0, 1});
    // Cancels start's own rotation first, so that start ends up with just the offset turn.
    if (c.m_KeepOriginalOrientation)
        turn = math::normalize(math::qmul(turn, math::conj(start.q)));
    // Positions are shifted but not turned; only rotations take the turn. Offset and turn were
    // both fixed from the original start, so placing start first does not alter what the others
    // get.
    const auto place = [&](xform& x) {
        x.t = x.t + offset;
        x.q = math::normalize(math::qmul(turn, x.q));
    };
    place(start);
    for (size_t i = 0; i < count; ++i)
        place(*others[i]);
    // Runs after all transforms are placed, because it copies components of the placed start. A
    // flagged component is then equal in start and the others, so no motion remains in it.
    for (size_t i = 0; i < count; ++i)
    {
        xform& x = *others[i];
        if (c.m_LoopBlendOrientation)
            x.q = start.q;
        if (c.m_LoopBlendPositionY)
            x.t.y = start.t.y;
        if (c.m_LoopBlendPositionXZ)
        {
            x.t.x = start.t.x;
            x.t.z = start.t.z;
        }
    }
}

// The motion from previous to current, through the clip's end or start when a looping clip
// wrapped round.
xform Delta(const ClipMuscleConstant& c, const ClipMotionInput& input, const Times& t, const xform& start,
            const xform& stop, const xform& previous, const xform& current)
{
    xform delta;
    // A jump of more than half a cycle counts as a wrap. Otherwise a looping clip compares
    // normalized clip times and a clamped one the state's times; when they are equal the delta
    // stays the identity.
    if (c.m_LoopTime && std::fabs(t.currentN - t.previousN) > 0.5f)
    {
        // Going from 0.9 to 0.1 runs on through the stop, so current is re-based from start onto
        // stop. Along one axis, with start 0, stop 2, previous 1.8 and current 0.2, the step is 2
        // + 0.2 - 1.8 = 0.4. The other branch does the reverse for time running backwards.
        if (t.previousN > t.currentN)
            delta = Relative(previous, math::mul(stop, Relative(start, current)));
        else
            delta = Relative(previous, math::mul(start, Relative(stop, current)));
    }
    else if (c.m_LoopTime ? t.currentN != t.previousN : input.m_Time != input.m_PreviousTime)
        delta = Relative(previous, current);
    delta.s = float4{1, 1, 1, 1};
    return delta;
}

// A rotation's w, a tiny one standing in for exactly 0, as a clamped reciprocal.
float InverseW(const float4& q)
{
    return math::rcp(q.w == 0.0f ? 0.000001f : q.w);
}

// Only the delta's turn about Y stays; the loop-blend flags drop its height, its ground
// motion or its turn.
void KeepTurnAboutY(const ClipMuscleConstant& c, xform& delta)
{
    // Dividing y by w and normalizing with w 1 drops the tilt: (0.48, 0.36, 0, 0.8) gives 0.45 and
    // then about (0, 0.41, 0, 0.91).
    float4 turn{0, delta.q.y * InverseW(delta.q), 0, 0};
    if (c.m_LoopBlendPositionY)
        delta.t.y = 0.0f;
    if (c.m_LoopBlendPositionXZ)
        delta.t.x = delta.t.z = 0.0f;
    // A zero turn normalizes to (0, 0, 0, 1), the identity.
    if (c.m_LoopBlendOrientation)
        turn = float4{0, 0, 0, 0};
    delta.q = math::normalize(float4{turn.x, turn.y, turn.z, 1.0f});
}

// The inverse with its scale.
CLIPROOTMOTION_INLINE xform Inverse(const xform& a)
{
    xform r;
    r.s = math::rcp(a.s);
    r.q = math::conj(a.q);
    // The translation is negated, turned back and then unscaled, in that order: t.x 2 with scale 2
    // and no turn becomes -1.
    r.t = math::operator*(r.s, math::rotate(r.q, math::operator-(a.t)));
    // The lane-wise arithmetic also ran over the unused w lanes, so both are set back to their
    // fixed values.
    r.t.w = 0.0f;
    r.s.w = 1.0f;
    return r;
}

// Reflected across x = 0: t.x negated, the rotation (x, -y, -z, w).
CLIPROOTMOTION_INLINE xform Mirrored(const xform& x)
{
    // Scale is kept. A position (1, 2, 3) becomes (-1, 2, 3), and a turn (0, 0.6, 0, 0.8) about Y
    // becomes the opposite turn (0, -0.6, 0, 0.8).
    xform r = x;
    r.t = math::negateLanes(x.t, true, false, false, false);
    r.q = math::negateLanes(x.q, false, true, true, false);
    return r;
}

// Reflected, then a half turn about the local axis (foot Y, hand Z).
CLIPROOTMOTION_INLINE xform MirroredLimb(const xform& x, const float4& halfTurn)
{
    xform r = Mirrored(x);
    // The half turn is the right-hand factor, which makes it act in the limb's own frame rather
    // than in the parent's.
    r.q = math::normalize(math::qmul(r.q, halfTurn));
    return r;
}

float LowestOf(float y, const xform& a, const xform& b)
{
    return std::fmin(y, std::fmin(a.t.y, b.t.y));
}
} // namespace cliprootmotion

xform YawProjected(const xform& x)
{
    const float4& q = x.q;
    // This is where the rotation takes the Y axis, and the formula needs a unit quaternion.
    // Turning that direction back onto Y removes the tilt and leaves the turn: a pure tilt (0.6,
    // 0, 0, 0.8) has up (0, 0.28, 0.96) and ends as the identity. The position, height included,
    // is untouched.
    const float4 up{2.0f * (q.x * q.y - q.z * q.w), 2.0f * (q.y * q.y + q.w * q.w) - 1.0f,
                    2.0f * (q.y * q.z + q.x * q.w), 0.0f};
    xform r = x;
    r.q = math::normalize(math::qmul(human::ShortestArc(up, float4{0, 1, 0, 0}), q));
    return r;
}

void SetPreviousRootAndFeetX(const ClipMuscleConstant& constant, const ClipMotionInput& input, MotionOutput& output,
                             ClipMemory& memory)
{
    float n = 0.0f, cycles = 0.0f;
    const float time = cliprootmotion::ClipTime(constant, input, input.m_PreviousTime, n, cycles);
    // The feet stay relative to the root, as their curves give them; EvaluateClipHumanMotion
    // multiplies them by this root.
    output.m_PrevRootX = GetClipRootX(constant, memory, time);
    output.m_PrevLeftFootX = GetClipGoalX(constant, memory, 0, time);
    output.m_PrevRightFootX = GetClipGoalX(constant, memory, 1, time);
}

void EvaluateClipMotion(const ClipMuscleConstant& constant, const ClipMotionInput& input, MotionOutput& output,
                        ClipMemory& memory)
{
    // Set before the early return, so a clip without the curve does not leave the previous clip's
    // motion in the output.
    output.m_DX = xform();
    output.m_MotionX = xform();
    if (constant.m_IndexArray[kMotionSlot] == -1)
        return;
    const cliprootmotion::Times t = cliprootmotion::ClipTimes(constant, input);
    // All four transforms are made upright before the offsets, so the orientation offset adds to a
    // pure turn about Y.
    xform start = YawProjected(constant.m_MotionStartX);
    xform stop = YawProjected(constant.m_MotionStopX);
    xform previous = YawProjected(GetClipMotionX(constant, memory, t.previous));
    xform current = YawProjected(GetClipMotionX(constant, memory, t.current));
    xform* const others[] = {&stop, &previous, &current};
    cliprootmotion::ApplyOffsets(constant, start, others, 3);
    output.m_MotionX = current;
    output.m_MotionStartX = start;
    output.m_MotionStopX = stop;

    xform delta = cliprootmotion::Delta(constant, input, t, start, stop, previous, current);
    cliprootmotion::KeepTurnAboutY(constant, delta);
    output.m_DX = delta;
}

void EvaluateClipHumanMotion(const ClipMuscleConstant& constant, const ClipMotionInput& input, const ClipOutput& values,
                             MotionOutput& output, human::HumanPose& pose, ClipMemory& memory)
{
    using namespace cliprootmotion;
    const ClipMuscleConstant& c = constant;
    const bool curves = HasMotionCurves(c);
    // Two mirrors cancel out: a clip marked as mirrored, played by a mirrored state, runs
    // unmirrored.
    const bool mirrored = c.m_Mirror != input.m_Mirror;
    const Times t = ClipTimes(c, input);
    const int32_t index = input.m_TargetIndex;

    HumanPoseFromClipValues(c, values, pose);
    // Kept apart because loop blending changes the pose below, while the root correction has to
    // start from the sampled root.
    const xform root = pose.m_RootX;
    // The root at the clip's stop.
    const xform stopRoot = math::mul(c.m_StartX, Inverse(c.m_DeltaPose.m_RootX));
    xform start, stop, previous, current;
    if (curves)
    {
        start = c.m_MotionStartX;
        stop = c.m_MotionStopX;
        previous = GetClipMotionX(c, memory, t.previous);
        current = GetClipMotionX(c, memory, t.current);
    }
    else
    {
        start = YawProjected(c.m_StartX);
        // The delta pose's root is the step from the stop back to the start (stopRoot times it
        // gives m_StartX), which is why its inverse leads from the start to the stop.
        stop = YawProjected(stopRoot);
        previous = YawProjected(output.m_PrevRootX);
        current = YawProjected(root);
    }

    xform target, targetRoot;
    float targetTime, targetN, targetCycles;
    // The exact end is handled apart because a looping clip would fold 1.0 to fraction 0 and one
    // whole cycle, that is, to its start.
    if (input.m_TargetTime == 1.0f)
    {
        target = stop;
        targetRoot = stopRoot;
        targetTime = c.m_StopTime;
        targetN = 1.0f;
        targetCycles = 0.0f;
    }
    else
    {
        targetTime = ClipTime(c, input, input.m_TargetTime, targetN, targetCycles);
        targetRoot = GetClipRootX(c, memory, targetTime);
        target = curves ? GetClipMotionX(c, memory, targetTime) : YawProjected(targetRoot);
    }
    uint32_t goal = 0;
    xform goalX;
    if (index >= 2)
    {
        // Indices 2 to 5 become goals 0 to 3. When mirrored, the opposite side is read (0 with 1,
        // 2 with 3), since its reflection below lands on the side asked for.
        goal = (uint32_t)(index - 2) & 3u;
        if (mirrored)
            goal ^= 1u;
        goalX = GetClipGoalX(c, memory, goal, targetTime);
    }

    if (!curves)
    {
        // Replaces each height by the lowest of the root's own height and both feet. It has to
        // precede ApplyOffsets, which derives the vertical offset from start's height.
        if (c.m_HeightFromFeet)
        {
            const xform* g = &c.m_DeltaPose.m_GoalArray[0].m_X;
            const xform* h = &c.m_DeltaPose.m_GoalArray[1].m_X;
            start.t.y = LowestOf(start.t.y, math::mul(c.m_StartX, c.m_LeftFootStartX),
                                 math::mul(c.m_StartX, c.m_RightFootStartX));
            // The stop has no foot transforms of its own: each is the start's foot times the
            // inverse of its goal delta, as with stopRoot.
            stop.t.y = LowestOf(stop.t.y, math::mul(stopRoot, math::mul(c.m_LeftFootStartX, Inverse(*g))),
                                math::mul(stopRoot, math::mul(c.m_RightFootStartX, Inverse(*h))));
            previous.t.y = LowestOf(previous.t.y, math::mul(output.m_PrevRootX, output.m_PrevLeftFootX),
                                    math::mul(output.m_PrevRootX, output.m_PrevRightFootX));
            current.t.y = LowestOf(current.t.y, math::mul(root, pose.m_GoalArray[0].m_X),
                                   math::mul(root, pose.m_GoalArray[1].m_X));
            target.t.y = LowestOf(target.t.y, math::mul(targetRoot, GetClipGoalX(c, memory, 0, targetTime)),
                                  math::mul(targetRoot, GetClipGoalX(c, memory, 1, targetTime)));
        }
        // The target gets the same offsets as the rest; otherwise its distance from current would
        // include the shift.
        xform* const others[] = {&stop, &previous, &current, &target};
        ApplyOffsets(c, start, others, 4);
    }

    // Without both flags weighted returns the identity, so the products below leave root, feet and
    // target pieces uncorrected.
    const bool loopBlend = c.m_LoopTime && c.m_LoopBlend;
    const xform identity;
    const auto weighted = [loopBlend, &identity](const xform& x, float w) {
        return loopBlend ? skeleton::xformWeight(x, w) : identity;
    };
    // What moves the root's placement relative to the motion at the stop onto its placement
    // at the start.
    const xform correction = math::mul(Inverse(Relative(stop, stopRoot)), Relative(start, c.m_StartX));
    if (loopBlend)
    {
        human::HumanPose delta;
        human::WeightHumanPose(delta, c.m_DeltaPose, t.currentN);
        human::ComposeHumanPoses(pose, pose, delta);
        // Whole cycles still to run: with 2 cycles done, a target time of 4.5 has 4 cycles and
        // lies 2 ahead. Zero or less leaves the target in the current cycle.
        const float ahead = targetCycles - t.currentCycles;
        if (ahead > 0.0f)
        {
            // target ∘ cycle^k by squaring, so that any distance ends in a few steps.
            xform cycle = Relative(start, stop);
            // The cap comes before the conversion, because converting a float too large for the
            // integer type is undefined; an infinite distance takes the cap too. The loop then
            // runs at most 60 times.
            uint64_t k = ahead < 1e18f ? (uint64_t)ahead : (uint64_t)1e18;
            for (; k != 0; k >>= 1)
            {
                // For k = 5 the target takes cycle and then cycle^4. Powers of one transform can
                // be applied in any order, so starting from the lowest bit is fine.
                if (k & 1u)
                    target = math::mul(target, cycle);
                if (k > 1u)
                    cycle = math::mul(cycle, cycle);
            }
        }
    }

    // At the stop, with weight 1, the correction cancels the stop's root placement and puts the
    // start's in its place, so the last frame meets the first when the clip loops.
    xform newRoot = Relative(current, math::mul(root, weighted(correction, t.currentN)));
    newRoot.s = float4{1, 1, 1, 1};
    pose.m_RootX = newRoot;
    // Goals come in relative to the root; from here on they are relative to the motion, like the
    // root itself.
    for (human::HumanGoal& g : pose.m_GoalArray.values)
        g.m_X = math::mul(newRoot, g.m_X);
    // The previous side is weighted by its own clip time. With the current weight, the previous
    // feet would not match the ones the previous frame blended.
    const xform previousRoot = math::mul(output.m_PrevRootX, weighted(correction, t.previousN));
    xform leftFoot = Relative(previous, math::mul(previousRoot, math::mul(output.m_PrevLeftFootX,
                                                                          weighted(c.m_DeltaPose.m_GoalArray[0].m_X, t.previousN))));
    xform rightFoot = Relative(previous, math::mul(previousRoot, math::mul(output.m_PrevRightFootX,
                                                                           weighted(c.m_DeltaPose.m_GoalArray[1].m_X, t.previousN))));

    xform toTarget = Relative(current, target);
    toTarget.s = float4{1, 1, 1, 1};
    xform body = Relative(target, math::mul(targetRoot, weighted(correction, targetN)));
    // For an index below 2 this is computed from goal 0 and the identity, and is not used.
    xform goalPiece = math::mul(goalX, weighted(c.m_DeltaPose.m_GoalArray[goal].m_X, targetN));
    // Each piece is reflected on its own, which equals reflecting their product. The limb's half
    // turn belongs to the last factor only: about Y for the feet (index 2 and 3), about Z for the
    // hands.
    if (mirrored)
    {
        toTarget = Mirrored(toTarget);
        body = Mirrored(body);
        goalPiece = MirroredLimb(goalPiece, index < 4 ? float4{0, 1, 0, 0} : float4{0, 0, 1, 0});
    }
    output.m_TargetX = toTarget;
    // The target is a chain: index 0 stops at the motion, 1 adds the body relative to it, and 2 or
    // more adds both the body and the goal.
    if (index >= 1)
        output.m_TargetX = math::mul(output.m_TargetX, body);
    if (index >= 2)
        output.m_TargetX = math::mul(output.m_TargetX, goalPiece);

    xform delta = Delta(c, input, t, start, stop, previous, current);
    // With motion curves the whole rotation is kept and just its sign is settled so that w is
    // positive: (0, -0.6, 0, -0.8) becomes (0, 0.6, 0, 0.8), the same turn.
    const float inverseW = InverseW(delta.q);
    if (curves)
        delta.q = math::normalize(float4{delta.q.x * inverseW, delta.q.y * inverseW, delta.q.z * inverseW, 1.0f});
    else
        KeepTurnAboutY(c, delta);

    if (mirrored)
    {
        // Mirroring comes last, because the steps above work with the clip's own sides and
        // unreflected root.
        human::MirrorHumanPose(pose);
        delta = Mirrored(delta);
        // The copy is needed because leftFoot is overwritten first; each foot becomes the
        // reflection of the other one.
        const xform left = leftFoot;
        leftFoot = MirroredLimb(rightFoot, float4{0, 1, 0, 0});
        rightFoot = MirroredLimb(left, float4{0, 1, 0, 0});
    }
    output.m_DX = delta;
    output.m_PrevLeftFootX = leftFoot;
    output.m_PrevRightFootX = rightFoot;
    output.m_MotionX = current;
}
} // namespace animation
} // namespace corvane

#undef CLIPROOTMOTION_INLINE
