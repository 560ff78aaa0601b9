// Animation clips: the range and length, the animator's event windows, the repair of an
// invalid animation type, reloading (dependants, range, callback), the stored layout with
// its compressed rotation curves and its muscle clip, and the checks on what a file claims.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "tests/Runtime/Animation/AnimationClipTestSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
struct ObjectDeleter
{
    // Frees the object through the engine's own deletion, because the object was made by
    // CreateObjectOfClass and a plain delete by the smart pointer would bypass that.
    void operator()(Object* object) const { DeleteObject(object); }
};
template <class T>
using Owned = std::unique_ptr<T, ObjectDeleter>;

// The clip comes back without AfterLoad having run, so its range is still unset. Tests that need
// the range call AfterLoad themselves after adding their curves.
Owned<AnimationClip> NewClip(const char* name = "walk")
{
    AnimationClip* clip =
        static_cast<AnimationClip*>(CreateObjectOfClass(kClassAnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName(name);
    return Owned<AnimationClip>(clip);
}

Owned<Animator> NewAnimator()
{
    return Owned<Animator>(static_cast<Animator*>(CreateObjectOfClass(kClassAnimator, 0, kMemBaseObject, kCreateObjectDefault)));
}

// Every key holds the identity rotation. Only the path, the number of keys and their times differ,
// and those are what the tests compare after a round trip.
QuaternionCurve RotationCurve(const char* path, std::vector<float> times)
{
    QuaternionCurve curve;
    curve.path = path;
    std::vector<KeyframeTpl<Quaternionf>> keys;
    for (float time : times)
    {
        KeyframeTpl<Quaternionf> key;
        KeyframeInit(key, Quaternionf(0, 0, 0, 1), time);
        keys.push_back(key);
    }
    curve.curve.SetKeys(keys.data(), keys.size());
    return curve;
}

Vector3Curve PositionCurve(std::vector<float> times)
{
    Vector3Curve curve;
    curve.path = "root";
    std::vector<KeyframeTpl<Vector3f>> keys;
    for (float time : times)
    {
        KeyframeTpl<Vector3f> key;
        // The x value repeats the key's time, so a test can tell from a value which key it came
        // from: the key at 1.5 s holds 1.5.
        KeyframeInit(key, Vector3f(time, 0, 0), time);
        keys.push_back(key);
    }
    curve.curve.SetKeys(keys.data(), keys.size());
    return curve;
}

AnimationEvent Event(float time, const char* function)
{
    AnimationEvent event;
    event.time = time;
    event.functionName = function;
    return event;
}

std::vector<std::string>& Fired()
{
    // Shared between the firing callback, which has no place for user data, and the tests, which
    // clear it before each window they check.
    static std::vector<std::string> fired;
    return fired;
}

bool RecordFiring(AnimationEvent& event, AnimationState* state, Ormel::Component&)
{
    // Events fired with an animation state get a suffix. The plain names expected by the window
    // test thus also prove that an animator fires with a null state.
    Fired().push_back(event.functionName + (state == nullptr ? "" : "+state"));
    return true;
}

// Reads the stream into a new clip the way a file read does: transfer, then the checks.
Owned<AnimationClip> ReadClip(const ByteBuffer& stream, bool* outOfBounds = nullptr)
{
    // The name given here is overwritten by the stored one, so a test that finds the original name
    // knows that the transfer ran.
    Owned<AnimationClip> clip = NewClip("read");
    bool out = false;
    ReadStream(*clip, stream, kNoTransferFlags, &out);
    if (outOfBounds != nullptr)
        *outOfBounds = out;
    // The check comes before AfterLoad, so that the range is computed and dependants are told
    // about a clip whose contents are already repaired.
    clip->CheckConsistency();
    clip->AfterLoad(kAfterLoadFromDisk);
    return clip;
}
} // namespace

TEST(AnimationClip, RangeAndLengthCoverEveryCurveAndEvent)
{
    Owned<AnimationClip> empty = NewClip();
    EXPECT_EQ(empty->GetRange(), std::make_pair(0.0f, 0.0f)) << "until the first AfterLoad";
    empty->AfterLoad(kAfterLoadFromDisk);
    // With nothing to measure, the range falls back to 0 to 1 and not to an empty span, so a clip
    // without curves still has a length.
    EXPECT_EQ(empty->GetRange(), std::make_pair(0.0f, 1.0f));
    EXPECT_EQ(empty->GetLength(), 1.0f);

    Owned<AnimationClip> switches = NewClip();
    PPtrCurve sprites;
    for (float time : {0.0f, 1.0f})
    {
        PPtrKeyframe key;
        key.time = time;
        sprites.curve.push_back(key);
    }
    switches->GetPPtrCurves().push_back(sprites);
    // A reference curve without keys must be passed over. It adds nothing to the range and must
    // not be asked for a first or last key.
    switches->GetPPtrCurves().push_back(PPtrCurve());
    switches->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(switches->GetRange().first, 0.0f);
    // The last object switch at 1 s is given one sixtieth of a second of its own, so the range
    // ends at about 1.0167. Without this the final object would have no time to be shown.
    EXPECT_FLOAT_EQ(switches->GetRange().second, 1.0f + 1.0f / 60.0f);

    Owned<AnimationClip> late = NewClip();
    late->GetPositionCurves().push_back(PositionCurve({0.5f, 2.0f}));
    late->GetRotationCurves().push_back(RotationCurve("a", {0.75f, 1.0f}));
    late->AfterLoad(kAfterLoadFromDisk);
    // The start is the smallest first key and the end the largest last key over all curves:
    // min(0.5, 0.75) and max(2, 1).
    EXPECT_EQ(late->GetRange(), std::make_pair(0.5f, 2.0f));
    EXPECT_EQ(late->GetLength(), 2.0f) << "the end of the range, not its length";
    late->GetEvents().push_back(Event(3.0f, "End"));
    // An empty float curve beside the late event: if it counted as lying at 0, it would pull the
    // start from 0.5 down to 0.
    late->GetFloatCurves().push_back(FloatCurve());
    late->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(late->GetRange(), std::make_pair(0.5f, 3.0f));

    // An animator clip's length is its constant's, whatever its curves say.
    Owned<AnimationClip> animator = NewClip();
    animator->GetPositionCurves().push_back(PositionCurve({0.0f, 5.0f}));
    // Called for its side effect as well: writing builds the default muscle constant that the next
    // lines change.
    ByteBuffer stored = WriteStream(*animator);
    ASSERT_NE(animator->GetMuscleClipConstant(), nullptr);
    animator->GetMuscleClipConstant()->m_StartTime = 0.25f;
    animator->GetMuscleClipConstant()->m_StopTime = 1.75f;
    animator->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(animator->GetLength(), 5.0f) << "a legacy clip";
    // Changing the type alone changes where the length comes from. The constant gives 1.75 - 0.25
    // = 1.5, a difference, whereas the legacy length of 5 was the end of the range.
    animator->SetAnimationType(AnimationClip::kHumanoid);
    EXPECT_TRUE(animator->IsAnimatorClip());
    EXPECT_EQ(animator->GetLength(), 1.5f);
}

TEST(AnimationClip, EventWindowsFireWhatLiesBetweenTheTimes)
{
    SetAnimationEventFireFunction(RecordFiring);
    Owned<Animator> owner = NewAnimator();
    Owned<AnimationClip> clip = NewClip();
    // The events are added in ascending time, the order in which the expected names are listed.
    for (auto [time, name] : {std::pair{0.0f, "A"}, std::pair{0.5f, "B"}, std::pair{1.0f, "C"}})
        clip->GetEvents().push_back(Event(time, name));
    ASSERT_TRUE(clip->HasAnimationEvents());
    struct Window
    {
        float from, to;
        std::vector<std::string> fired;
    };
    const Window windows[] = {
        {0.0f, 0.5f, {"A", "B"}}, {0.5f, 1.0f, {"C"}},  {0.8f, 0.2f, {"C", "A"}},
        {0.3f, 0.3f, {}},         {0.8f, 0.5f, {"C", "A"}}, {0.1f, 0.5f, {"B"}},
    };
    // Going forward, the start is excluded unless it is exactly 0 and the end is included: 0 to
    // 0.5 fires A and B, then 0.5 to 1 fires C without repeating B. A start above the end means
    // the clip has looped: what follows the start comes first, then what lies before the end, this
    // time excluding it, so 0.8 to 0.5 gives C and A but not B. Equal times fire nothing.
    for (const Window& window : windows)
    {
        Fired().clear();
        clip->FireAnimationEvents(*owner, window.from, window.to);
        EXPECT_EQ(Fired(), window.fired) << window.from << " to " << window.to;
    }

    // Two events at 0: a window from exactly 0 fires the first of them only.
    Owned<AnimationClip> twice = NewClip();
    twice->GetEvents().push_back(Event(0.0f, "First"));
    twice->GetEvents().push_back(Event(0.0f, "Second"));
    // Third shows that skipping Second does not end the search: later events in the window still
    // fire.
    twice->GetEvents().push_back(Event(0.4f, "Third"));
    Fired().clear();
    twice->FireAnimationEvents(*owner, 0.0f, 0.5f);
    EXPECT_EQ(Fired(), (std::vector<std::string>{"First", "Third"}));

    // Without a firing function installed nothing is called.
    SetAnimationEventFireFunction(nullptr);
    Fired().clear();
    // The window from 0 to 1 would have fired all three events, so an empty list can come only
    // from the absent function. This part also leaves no test callback installed for later tests.
    clip->FireAnimationEvents(*owner, 0.0f, 1.0f);
    EXPECT_TRUE(Fired().empty());
}

TEST(AnimationClip, AnInvalidAnimationTypeDropsTheMuscleClip)
{
    // 1 to 3 are the valid types. 0 and 7 lie on either side of them, so both bounds of the check
    // are tried.
    for (int32_t type : {0, 7, 1, 2, 3})
    {
        Owned<AnimationClip> clip = NewClip();
        clip->SetMuscleClipSize(4000);
        clip->GetGenericBindings().push_back(GenericBinding());
        // Must follow SetMuscleClipSize, since writing is what allocates the block, and it takes
        // the size stored at that moment.
        WriteStream(*clip);
        ASSERT_NE(clip->GetMuscleClip(), nullptr);
        clip->SetAnimationType(type);
        clip->CheckConsistency();
        const bool valid = type >= 1 && type <= 3;
        // An invalid type is replaced by 1, while the valid ones stay as they are.
        EXPECT_EQ(clip->GetAnimationType(), valid ? type : 1) << type;
        EXPECT_EQ(clip->GetMuscleClip() != nullptr, valid) << type;
        EXPECT_EQ(clip->GetMuscleClipSize(), valid ? 4000u : 0u) << type;
        // The block itself is released, not just the pointer to the constant. The stored size and
        // the generic bindings go along with it, so nothing is left that describes a missing
        // muscle clip.
        EXPECT_EQ(clip->GetClipAllocator().GetBlockCount(), valid ? 1u : 0u) << type;
        EXPECT_EQ(clip->GetGenericBindings().size(), valid ? 1u : 0u) << type;
    }
}

namespace
{
std::vector<std::pair<AnimationClip*, bool>>& CallbackCalls()
{
    static std::vector<std::pair<AnimationClip*, bool>> calls;
    return calls;
}
// The clip is null when a clip is being destroyed, so a callback must not use it without looking.
// Here it is only recorded.
void RecordClipChanged(AnimationClip* clip, AnimationClip::AttachedStates& states)
{
    CallbackCalls().push_back({clip, states.IsEmpty()});
}
} // namespace

TEST(AnimationClip, AfterLoadTellsDependantsRecomputesTheRangeAndCallsBack)
{
    Owned<Animator> controller = NewAnimator();
    Owned<AnimationClip> clip = NewClip();
    // The list belongs to the controller and holds its links to clips. Linking the clip into it
    // makes the controller the receiver of the clip's messages.
    ObjectDependencyList controllerClips(controller.get(), kMemDefault);
    clip->LinkDependency(controllerClips);
    // The callback is static and shared by all clips, so the installed one is kept and put back at
    // the end of the test.
    const AnimationClip::ClipChangedCallback installed = AnimationClip::GetClipChangedCallback();
    AnimationClip::SetClipChangedCallback(RecordClipChanged);
    // Both records are emptied after the objects exist, so that what follows counts the load
    // alone.
    CallbackCalls().clear();
    MotionModifiedReceivers().clear();

    clip->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(MotionModifiedReceivers(), std::vector<InstanceID>{controller->GetInstanceID()});
    ASSERT_EQ(CallbackCalls().size(), 1u);
    EXPECT_EQ(CallbackCalls()[0].first, clip.get());
    EXPECT_EQ(clip->GetRange(), std::make_pair(0.0f, 1.0f));

    // The range stays cached until the next load, even when the clip was never changed.
    clip->GetEvents().push_back(Event(4.0f, "Late"));
    // Editing the event list through its accessor does not invalidate the range. Code that changes
    // curves or events has to run AfterLoad before it reads the range again.
    EXPECT_EQ(clip->GetRange(), std::make_pair(0.0f, 1.0f));
    clip->AfterLoad(kAfterLoadFromDisk);
    // A single event gives a range whose start and end are both 4. The fallback of 0 to 1 applies
    // only where there is nothing at all, so 0 is not mixed in.
    EXPECT_EQ(clip->GetRange(), std::make_pair(4.0f, 4.0f)) << "the event alone spans the range";
    EXPECT_EQ(MotionModifiedReceivers().size(), 2u);

    // Destruction calls back with none and tells the dependants once more.
    CallbackCalls().clear();
    MotionModifiedReceivers().clear();
    // The clip goes first while the controller is still alive to receive the message. The callback
    // sees null, and the links are removed from the controller's list, so that no entry points to
    // the freed clip.
    clip.reset();
    ASSERT_EQ(CallbackCalls().size(), 1u);
    EXPECT_EQ(CallbackCalls()[0].first, nullptr);
    EXPECT_EQ(MotionModifiedReceivers(), std::vector<InstanceID>{controller->GetInstanceID()});
    EXPECT_TRUE(controllerClips.entries.empty()) << "the clip's links are gone with it";
    AnimationClip::SetClipChangedCallback(installed);
}

TEST(AnimationClip, TheStoredLayoutRoundTripsEveryKindOfData)
{
    Owned<AnimationClip> clip = NewClip();
    // From here on fields get distinct, recognisable values, so that one lost or read in the wrong
    // place shows up as a mismatch below.
    clip->SetSampleRate(30.0f);
    clip->SetWrapMode(2);
    clip->SetBounds(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
    clip->GetRotationCurves().push_back(RotationCurve("hips", {0.0f, 0.5f}));
    clip->GetPositionCurves().push_back(PositionCurve({0.25f, 1.5f}));
    // The helper for position curves serves here too, as scale keys are vectors of the same type.
    // Only the number of curves is checked for this list.
    clip->GetScaleCurves().push_back(PositionCurve({0.0f}));
    FloatCurve weight;
    weight.path = "body";
    weight.attribute = "blendShape.smile";
    weight.classID = 137;
    Keyframe key;
    KeyframeInit(key, 0.5f, 0.75f);
    weight.curve.SetKeys(&key, 1);
    clip->GetFloatCurves().push_back(weight);
    PPtrCurve sprite;
    sprite.attribute = "m_Sprite";
    sprite.classID = 212;
    PPtrKeyframe frame;
    frame.time = 0.1f;
    // The clip's own ID serves as a convenient known number. It has to come back unchanged, since
    // the stream stores the ID as it is.
    frame.value.SetInstanceID(clip->GetInstanceID());
    sprite.curve.push_back(frame);
    clip->GetPPtrCurves().push_back(sprite);
    GenericBinding binding;
    binding.path = 0x1234;
    binding.attribute = 0x5678;
    binding.classID = 212;
    binding.customType = 23;
    binding.isPPtrCurve = 1;
    clip->GetGenericBindings().push_back(binding);
    clip->GetPPtrCurveMapping().push_back(PPtr<Object>());
    AnimationEvent event = Event(0.5f, "Step");
    event.data = "left";
    event.floatParameter = 2.5f;
    event.intParameter = -3;
    event.messageOptions = 1;
    clip->GetEvents().push_back(event);
    // Set before the write, because the write allocates the muscle clip's block with exactly this
    // capacity.
    clip->SetMuscleClipSize(3000);

    ByteBuffer stored = WriteStream(*clip);
    // Writing gave the clip a default muscle clip in a first block of the stored size.
    ASSERT_NE(clip->GetMuscleClip(), nullptr);
    EXPECT_EQ(clip->GetClipAllocator().GetBlockCount(), 1u);
    EXPECT_EQ(clip->GetClipAllocator().GetBlockCapacity(0), 3000u);
    EXPECT_EQ(clip->GetMuscleClip()->m_StopTime, 1.0f);
    corvane::animation::ClipMuscleConstant* kept = clip->GetMuscleClip();
    // The first write may create the constant, the second finds it there. Equal bytes prove that
    // creating it had no effect on what was stored, and the unchanged pointer that it was not
    // built again.
    EXPECT_EQ(ToVector(WriteStream(*clip)), ToVector(stored)) << "a second write stores the same";
    EXPECT_EQ(clip->GetMuscleClip(), kept) << "the default constant is kept";

    // Starts as true, so that the check below passes only if ReadClip really stored its result.
    bool outOfBounds = true;
    Owned<AnimationClip> back = ReadClip(stored, &outOfBounds);
    EXPECT_FALSE(outOfBounds);
    EXPECT_STREQ(back->GetName(), "walk");
    EXPECT_EQ(back->GetSampleRate(), 30.0f);
    EXPECT_EQ(back->GetWrapMode(), 2);
    EXPECT_EQ(back->GetBounds().m_Extent.z, 6.0f);
    ASSERT_EQ(back->GetRotationCurves().size(), 1u);
    EXPECT_EQ(back->GetRotationCurves()[0].path, "hips");
    EXPECT_EQ(back->GetRotationCurves()[0].curve.GetKey(1).time, 0.5f);
    ASSERT_EQ(back->GetPositionCurves().size(), 1u);
    EXPECT_EQ(back->GetPositionCurves()[0].curve.GetKey(1).value.x, 1.5f);
    EXPECT_EQ(back->GetScaleCurves().size(), 1u);
    ASSERT_EQ(back->GetFloatCurves().size(), 1u);
    EXPECT_EQ(back->GetFloatCurves()[0].attribute, "blendShape.smile");
    EXPECT_EQ(back->GetFloatCurves()[0].classID, 137);
    EXPECT_EQ(back->GetFloatCurves()[0].curve.GetKey(0).value, 0.5f);
    ASSERT_EQ(back->GetPPtrCurves().size(), 1u);
    ASSERT_EQ(back->GetPPtrCurves()[0].curve.size(), 1u);
    EXPECT_EQ(back->GetPPtrCurves()[0].curve[0].value.GetInstanceID(), clip->GetInstanceID());
    ASSERT_EQ(back->GetGenericBindings().size(), 1u);
    EXPECT_EQ(back->GetGenericBindings()[0].path, 0x1234u);
    EXPECT_EQ(back->GetGenericBindings()[0].classID, 212);
    EXPECT_EQ(back->GetGenericBindings()[0].customType, 23);
    EXPECT_TRUE(back->GetGenericBindings()[0].isPPtrCurve);
    EXPECT_EQ(back->GetPPtrCurveMapping().size(), 1u);
    ASSERT_EQ(back->GetEvents().size(), 1u);
    EXPECT_EQ(back->GetEvents()[0].functionName, "Step");
    EXPECT_EQ(back->GetEvents()[0].data, "left");
    EXPECT_EQ(back->GetEvents()[0].intParameter, -3);
    EXPECT_EQ(back->GetEvents()[0].messageOptions, 1);
    EXPECT_EQ(back->GetMuscleClipSize(), 3000u);
    ASSERT_NE(back->GetMuscleClip(), nullptr);
    EXPECT_EQ(back->GetClipAllocator().GetBlockCapacity(0), 3000u);
    // A stored size of 3000 is room enough for everything the constant points to. A second block
    // would mean that the reader had outgrown the size given in the file.
    EXPECT_EQ(back->GetClipAllocator().GetBlockCount(), 1u) << "the whole constant in its first block";
    // The rotation and scale curves start at 0 and the position curve ends last at 1.5. The event,
    // the float key and the sprite key all lie between.
    EXPECT_EQ(back->GetRange(), std::make_pair(0.0f, 1.5f));

    // A clip whose stored size is 0 holds a constant but offers none.
    Owned<AnimationClip> sizeless = NewClip();
    WriteStream(*sizeless);
    // The two getters differ on purpose: GetMuscleClipConstant returns the constant that writing
    // made, GetMuscleClip returns null while the size is 0. Code that asks whether a clip has a
    // muscle clip needs the second.
    EXPECT_NE(sizeless->GetMuscleClipConstant(), nullptr);
    EXPECT_EQ(sizeless->GetMuscleClip(), nullptr);
}

TEST(AnimationClip, CompressedClipsStoreTheirRotationsPacked)
{
    Owned<AnimationClip> clip = NewClip("jump");
    clip->SetCompressed(true);
    clip->GetRotationCurves().push_back(RotationCurve("a", {-0.5f, 0.0f, 0.5f}));
    clip->GetRotationCurves().push_back(RotationCurve("b", {-0.25f, 0.333f}));
    LogRecorder log;
    ByteBuffer stored = WriteStream(*clip);
    const char* message = "Animation Clip jump contains negative time keys. This may cause your animation to look "
                          "wrong, as negative time keys are not supported in compressed animation clips!";
    // Two curves have keys before 0, yet the message appears once: it is given per clip and not
    // per curve.
    ASSERT_EQ(log.CountContaining(message), 1) << log.Texts();
    const LoggedMessage& logged = log.GetMessages()[0];
    EXPECT_EQ(logged.instanceID, clip->GetInstanceID());
    // The position and mode of the message are compared exactly, with an empty file name, so a
    // change in how it is logged fails here.
    EXPECT_EQ(logged.line, 1603);
    EXPECT_EQ(logged.file, "");
    EXPECT_EQ(logged.mode, (uint32_t)kLogModeInfo);
    // The shift that packing needs is made on a copy. Writing a clip must not move its keys in
    // memory.
    EXPECT_EQ(clip->GetRotationCurves()[0].curve.GetKey(0).time, -0.5f) << "writing leaves the clip's curves";

    Owned<AnimationClip> back = ReadClip(stored);
    ASSERT_EQ(back->GetRotationCurves().size(), 2u);
    const AnimationCurveQuat& first = back->GetRotationCurves()[0].curve;
    ASSERT_EQ(first.GetKeyCount(), 3);
    // Packed times cannot be negative, so the curve is moved until its first key lies at 0: -0.5,
    // 0 and 0.5 become 0, 0.5 and 1.
    EXPECT_NEAR(first.GetKey(0).time, 0.0f, 1e-6f);
    EXPECT_NEAR(first.GetKey(1).time, 0.5f, 1e-6f);
    EXPECT_NEAR(first.GetKey(2).time, 1.0f, 1e-6f);
    EXPECT_EQ(back->GetRotationCurves()[1].path, "b");
    // Curve b moves by its own first key, 0.25, and not by the 0.5 of curve a: 0.333 + 0.25 =
    // 0.583, kept in hundredths as 0.58. Curves that started at different negative times therefore
    // no longer line up after a load.
    EXPECT_NEAR(back->GetRotationCurves()[1].curve.GetKey(1).time, 0.58f, 1e-6f);

    // Without keys before 0, 0.333 s keeps its hundredths.
    Owned<AnimationClip> plain = NewClip("plain");
    plain->SetCompressed(true);
    plain->GetRotationCurves().push_back(RotationCurve("a", {0.0f, 0.333f}));
    // Drops the warning from the first clip, so that the count of 0 below speaks for this one
    // alone.
    log.Clear();
    Owned<AnimationClip> plainBack = ReadClip(WriteStream(*plain));
    EXPECT_EQ(log.CountContaining("negative time keys"), 0);
    EXPECT_NEAR(plainBack->GetRotationCurves()[0].curve.GetKey(1).time, 0.33f, 1e-6f);
}

TEST(AnimationClip, ACompressedClipReadsOnlyItsPackedRotations)
{
    // The same clip three ways: compressed with two curves, plain with three, compressed
    // with none; the header and what follows the rotation lists are alike in all three.
    auto make = [](bool compressed, int curves) {
        Owned<AnimationClip> clip = NewClip("clip");
        clip->SetCompressed(compressed);
        // The first curve is called "x" and any later one "y", so the packed and the plain clip
        // share names and differ in their number of curves.
        for (int i = 0; i < curves; ++i)
            clip->GetRotationCurves().push_back(RotationCurve(i == 0 ? "x" : "y", {0.0f, 1.0f}));
        return WriteStream(*clip);
    };
    ByteBuffer packed = make(true, 2);
    ByteBuffer plain = make(false, 3);
    ByteBuffer none = make(true, 0);
    const size_t header = 4 + 4 + 4 + 4;  // name "clip", type, the two flags and padding
    // With no curves, each of the two rotation lists is just a 4-byte count, 8 bytes together.
    // What remains after the header is the part that is alike in all three streams.
    const size_t rest = none.size() - header - 8;
    // The length of the plain rotation list including its own count. The 4 taken off is the count
    // of the empty packed list that follows it.
    const size_t rotations = plain.size() - header - 4 - rest;
    ByteBuffer mixed;
    mixed.insert(mixed.end(), packed.data(), packed.data() + header);
    mixed.insert(mixed.end(), plain.data() + header, plain.data() + header + rotations);
    // Skips the 4-byte count of the compressed clip's empty plain list, which the three plain
    // curves have just replaced. The result has a compressed header, three plain rotations and
    // then two packed ones.
    mixed.insert(mixed.end(), packed.data() + header + 4, packed.data() + packed.size());

    bool outOfBounds = true;
    Owned<AnimationClip> back = ReadClip(mixed, &outOfBounds);
    // The plain list has to be read through although it is not used; otherwise everything after it
    // would be read from the wrong offset.
    EXPECT_FALSE(outOfBounds);
    EXPECT_TRUE(back->GetCompressed());
    // Two curves come from the packed list. Three would mean that the plain list was taken, and
    // five that both were.
    ASSERT_EQ(back->GetRotationCurves().size(), 2u);
    EXPECT_EQ(back->GetRotationCurves()[1].path, "y");
    EXPECT_EQ(back->GetRotationCurves()[1].curve.GetKeyCount(), 2);
}

TEST(AnimationClip, PackedRecordsShortOfTheirKeysAreRefusedNamingTheClip)
{
    Owned<AnimationClip> clip = NewClip("run");
    clip->GetRotationCurves().push_back(RotationCurve("spine", {0.0f, 0.5f, 1.0f}));
    AnimationClip::CurveList<CompressedAnimationCurve> packed;
    // Packs the clip's curve into separate records, so the test can damage them directly without
    // building a broken stream.
    CompressRotationCurves(*clip, packed);
    ASSERT_EQ(packed.size(), 1u);
    struct Damage
    {
        const char* what;
        void (*apply)(CompressedAnimationCurve&);
    };
    // The record belongs to a curve of three keys. The damages leave too few values, too few
    // slopes, too few bytes for an unchanged count, and a time count far beyond the data. The
    // counts have to be compared with each other and with the bytes present before anything is
    // unpacked.
    const Damage damages[] = {
        {"values", [](CompressedAnimationCurve& record) { record.m_Values.m_NumItems = 2; }},
        {"slopes", [](CompressedAnimationCurve& record) { record.m_Slopes.m_NumItems = 8; }},
        {"data bytes", [](CompressedAnimationCurve& record) { record.m_Values.m_Data.resize(4); }},
        {"time count", [](CompressedAnimationCurve& record) { record.m_Times.m_NumItems = 1000; }},
    };
    for (const Damage& damage : damages)
    {
        // A fresh copy for each round, so that one damage is tested at a time and the intact
        // records remain for the final check.
        AnimationClip::CurveList<CompressedAnimationCurve> damaged = packed;
        damage.apply(damaged[0]);
        LogRecorder log;
        DecompressRotationCurves(*clip, damaged);
        // A refused record still yields a curve, one without keys, so the curves after it would
        // keep their index. Unpacking also replaces the clip's list, or its size would grow with
        // each round.
        ASSERT_EQ(clip->GetRotationCurves().size(), 1u) << damage.what;
        EXPECT_EQ(clip->GetRotationCurves()[0].curve.GetKeyCount(), 0) << damage.what;
        EXPECT_EQ(log.CountContaining("AnimationClip 'run': compressed rotation curve 0 ('spine')"), 1)
            << damage.what << "\n"
            << log.Texts();
    }
    // The intact records unpack to all three keys after the refusals, so these left nothing behind
    // in the clip.
    DecompressRotationCurves(*clip, packed);
    EXPECT_EQ(clip->GetRotationCurves()[0].curve.GetKeyCount(), 3);
}

TEST(AnimationClip, AMuscleClipSizeBeyondTheFileIsNotAllocated)
{
    Owned<AnimationClip> clip = NewClip("huge");
    clip->SetMuscleClipSize(0xFFFFFFF0u);
    // Written without building a block of that size: the writer's clip gets its constant
    // from a small size first.
    clip->SetMuscleClipSize(64);
    ByteBuffer stored = WriteStream(*clip);
    // "m_MuscleClipSize" sits right before the constant, whose size is known.
    const size_t constantBytes = 816 + 5 * 48 + 16 + 36 + 24 + 4 + 134 * 4 + 4 + 12;
    const size_t tail = 4 + 4 + 4;  // bindings, mapping, events: all empty
    // Found by counting back from the end of the stream: the three empty lists, the constant, then
    // the 4 bytes of the size itself.
    const size_t sizeOffset = stored.size() - tail - constantBytes - 4;
    uint32_t size = 0;
    std::memcpy(&size, stored.data() + sizeOffset, 4);
    // Reading back the 64 written above proves that the offset is right. If the stored layout of
    // the constant changes, the test stops here and does not patch some other field.
    ASSERT_EQ(size, 64u);
    // This is 4294967280, the number expected in the message, and vastly more than the stream
    // holds.
    size = 0xFFFFFFF0u;
    std::memcpy(stored.data() + sizeOffset, &size, 4);

    LogRecorder log;
    bool outOfBounds = true;
    Owned<AnimationClip> back = ReadClip(stored, &outOfBounds);
    // The constant behind the size was not altered, so reading stays inside the stream. The claim
    // is wrong but the data is complete, and the clip keeps its muscle clip.
    EXPECT_FALSE(outOfBounds);
    EXPECT_EQ(log.CountContaining("AnimationClip 'huge' claims 4294967280 bytes for its muscle clip"), 1) << log.Texts();
    ASSERT_NE(back->GetMuscleClip(), nullptr);
    // The block has to be sized by something other than the claim, which would have asked for
    // nearly 4 GiB.
    EXPECT_LT(back->GetClipAllocator().GetBlockCapacity(0), 64u * 1024u);
    EXPECT_EQ(back->GetMuscleClip()->m_StopTime, 1.0f);
}

TEST(AnimationClip, TheTypeTreeAndTheRemapFollowTheStoredOrder)
{
    Owned<AnimationClip> clip = NewClip();
    TypeTree tree;
    TypeTreeBuilder builder(tree, kNoTransferFlags);
    // Describes the fields without reading or writing values, which is why an empty clip is
    // enough.
    clip->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Type, "AnimationClip");
    EXPECT_EQ(tree.m_Version, 4);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name.c_str());
    // The order is the order in the stream, so a field added or moved in the transfer function
    // must be changed here too. Both rotation lists are listed whether or not the clip is
    // compressed.
    EXPECT_EQ(names, (std::vector<std::string>{"m_Name", "m_AnimationType", "m_Compressed", "m_UseHighQualityCurve",
                                               "m_RotationCurves", "m_CompressedRotationCurves", "m_PositionCurves",
                                               "m_ScaleCurves", "m_FloatCurves", "m_PPtrCurves", "m_SampleRate",
                                               "m_WrapMode", "m_Bounds", "m_MuscleClipSize", "m_MuscleClip",
                                               "m_ClipBindingConstant", "m_Events"}));
    // Unlike a write, which would have created the default constant and its block.
    EXPECT_EQ(clip->GetClipAllocator().GetBlockCount(), 0u) << "describing builds nothing";
    struct Expected
    {
        const char* path;
        const char* type;
        uint32_t metaFlags;
    };
    // Paths use the stored field names, and the elements of a vector are reached through
    // "Array.data". Nested nodes such as a curve's value or an event's reference carry the hiding
    // flag too.
    const Expected cases[] = {
        {"m_Compressed", "bool", 0x10},
        {"m_RotationCurves", "vector", kHideInEditorMask},
        {"m_RotationCurves.Array.data", "QuaternionCurve", kHideInEditorMask},
        {"m_RotationCurves.Array.data.curve.m_Curve.Array.data.value", "Quaternionf",
         kHideInEditorMask | kVectorLikeFlag},
        {"m_CompressedRotationCurves.Array.data.m_Times.m_BitSize", "UInt8", kHideInEditorMask},
        {"m_FloatCurves.Array.data.script", "PPtr<BrevixScript>", kHideInEditorMask},
        {"m_PPtrCurves.Array.data.curve.Array.data", "PPtrKeyframe", kHideInEditorMask},
        {"m_Bounds.m_Center", "Vector3f", kVectorLikeFlag},
        {"m_MuscleClip", "ClipMuscleConstant", 0},
        {"m_MuscleClip.m_Clip.data", "Clip", 0},
        {"m_ClipBindingConstant.genericBindings.Array.data.customType", "UInt8", 0},
        {"m_ClipBindingConstant.pptrCurveMapping.Array.data", "PPtr<Object>", 0},
        {"m_Events.Array.data.objectReferenceParameter", "PPtr<Object>", kHideInEditorMask},
    };
    for (const Expected& c : cases)
    {
        const TypeTree* node = TypeTreeFindFieldByPath(tree, c.path);
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_EQ(node->m_Type, c.type) << c.path;
        // Just the three flags named here are compared. Others on a node are masked out and do not
        // fail the test.
        EXPECT_EQ(node->m_MetaFlag & (0x10 | kHideInEditorMask | kVectorLikeFlag), c.metaFlags) << c.path;
    }

    // Every reference, in the stored order.
    struct Collector : GenerateIDFunctor
    {
        std::vector<InstanceID> seen;
        InstanceID GenerateInstanceID(InstanceID identifier, TransferMetaFlags) override
        {
            seen.push_back(identifier);
            // A distinct new ID, so a reference that was really rewritten can be told from one
            // that was only visited: 7 becomes 1007.
            return identifier + 1000;
        }
    } collector;
    FloatCurve scripted;
    scripted.script.SetInstanceID(1);
    clip->GetFloatCurves().push_back(scripted);
    PPtrCurve switches;
    // Numbered 4 although it is set before the keys, since a reference curve's keys come before
    // its script in the stored order. The IDs from 1 to 7 are given by place in the stream, not by
    // the order of these statements.
    switches.script.SetInstanceID(4);
    for (InstanceID value : {2, 3})
    {
        PPtrKeyframe key;
        key.value.SetInstanceID(value);
        switches.curve.push_back(key);
    }
    clip->GetPPtrCurves().push_back(switches);
    GenericBinding binding;
    binding.script.SetInstanceID(5);
    clip->GetGenericBindings().push_back(binding);
    PPtr<Object> mapped;
    mapped.SetInstanceID(6);
    clip->GetPPtrCurveMapping().push_back(mapped);
    AnimationEvent event;
    event.objectReferenceParameter.SetInstanceID(7);
    clip->GetEvents().push_back(event);
    ReferenceRemapTransfer remap(kNoTransferFlags, true);
    // The functor has to be in place before the transfer, which asks it for a new ID at each
    // reference.
    remap.SetGenerateIDFunctor(&collector);
    clip->TransferRemapPPtrs(remap);
    EXPECT_EQ(collector.seen, (std::vector<InstanceID>{1, 2, 3, 4, 5, 6, 7}));
    // The new ID is written back into the clip. The event is the last reference visited, so this
    // one also shows that the remap reached the end.
    EXPECT_EQ(clip->GetEvents()[0].objectReferenceParameter.GetInstanceID(), 1007);
    EXPECT_EQ(clip->GetClipAllocator().GetBlockCount(), 0u) << "the remap builds nothing either";

    // Files that call the flag "m_UseCompression" load into "m_Compressed".
    const FormerFieldNames* former = FindFormerFieldNames("AnimationClip", "m_Compressed");
    ASSERT_NE(former, nullptr);
    EXPECT_EQ(former->count("m_UseCompression"), 1u);
    // This name is absent from the fields of the type tree above, yet its former name is still
    // registered.
    former = FindFormerFieldNames("AnimationClip", "m_AnimationClipSettings");
    ASSERT_NE(former, nullptr);
    EXPECT_EQ(former->count("m_MuscleClipInfo"), 1u);
}
