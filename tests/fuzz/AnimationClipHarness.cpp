/*
 * Reads bytes as a stored clip, uses the clip, writes it and reads the result into a second clip
 * to compare. ReadTaggedClipStoredForm runs that path and UseClip fills in most of the report;
 * ClipStoredFormSeeds goes the other way, building clips in memory and writing them out behind a
 * form byte. The image, the event owner and the firing counter are shared by all calls, and the
 * engine's event function is replaced for the length of a read, so reads must not overlap.
 */
#include "tests/fuzz/AnimationClipHarness.h"

#include <cmath>
#include <cstring>
#include <string>
#include <unistd.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Core/Transfer/ResourceImage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace
{
typedef dynamic_array<uint8_t> ClipBytes;

// The default resource image: patterned floats in a file of its own, made once.
ResourceImage& ClipHarnessImage()
{
    // Built on the first call and kept for the life of the process, so later inputs see the same
    // image and give repeatable results.
    static ResourceImage* image = [] {
        std::vector<float> values(ClipStoredFormReport::kResourceImageBytes / sizeof(float));
        // The pattern repeats after 97 floats and runs from -2 to 96 * 0.125 - 2 = 10, so an
        // aligned float read from the image is finite.
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = (float)(i % 97) * 0.125f - 2.0f;
        // mkstemp writes the chosen name over the X letters, so this must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/ormel-clip-fuzz-XXXXXX";
        int descriptor = mkstemp(pattern);
        // Only the name is needed from here on; the file is written again through its path.
        if (descriptor >= 0)
            close(descriptor);
        WriteBytesToFile(values.data(), values.size() * sizeof(float), pattern);
        ResourceImage* made = new ResourceImage(pattern, false);
        // Must follow the construction above, which is given the path. Afterwards no file is left
        // in the folder.
        unlink(pattern);
        return made;
    }();
    return *image;
}

// The component events fire on, made once.
Ormel::Component& ClipHarnessOwner()
{
    // Created on first use and never deleted, since the events of every later clip are fired on
    // it.
    static Animator* owner =
        static_cast<Animator*>(CreateObjectOfClass(kClassAnimator, 0, kMemBaseObject, kCreateObjectDefault));
    return *owner;
}

// Outlives a single clip, so UseClip sets it to zero before it fires anything.
size_t s_FiredEvents = 0;
// Stands in for the engine's event delivery: it counts the event, reports success and calls
// nothing on the component.
bool CountFiring(AnimationEvent&, AnimationState*, Ormel::Component&)
{
    ++s_FiredEvents;
    return true;
}

// The caller owns the clip and must pass it to DeleteObject.
AnimationClip* NewHarnessClip()
{
    return static_cast<AnimationClip*>(CreateObjectOfClass(kClassAnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
}

// Besides giving the bytes, writing has an effect on the clip that FillMuscleClip relies on. The
// writer is ended before the buffer is returned.
ClipBytes WriteClip(AnimationClip& clip)
{
    ClipBytes buffer;
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(kNoTransferFlags);
    transfer.GetCachedWriter().Begin(sink);
    clip.TransferWrite(transfer);
    transfer.GetCachedWriter().End();
    return buffer;
}

// Reads the clip from the reader's position as a file read does: transfer, checks, reload.
void ReadClip(AnimationClip& clip, BinaryReadTransfer& transfer)
{
    // The reader stays open, so the caller can still ask about overruns and where reading ended.
    clip.TransferRead(transfer);
    clip.CheckConsistency();
    clip.AfterLoad(kAfterLoadFromDisk);
}

// Reads every element that the stored counts promise, so a count larger than its array would touch
// memory past the end. The result is the number of elements visited, 4 + 6 + 3 + 2 + 2 = 17 for
// the clip FillMuscleClip makes.
size_t WalkMuscleClip(const corvane::animation::ClipMuscleConstant& constant)
{
    size_t values = 0;
    float sum = 0.0f;
    // A null array adds nothing, whatever its count says.
    auto walk = [&](const auto* data, uint32_t count) {
        for (uint32_t i = 0; data != nullptr && i < count; ++i, ++values)
            sum += (float)data[i];
    };
    if (const corvane::animation::Clip* clip = constant.m_Clip.Get())
    {
        walk(clip->m_StreamedClip.data.Get(), clip->m_StreamedClip.dataSize);
        walk(clip->m_DenseClip.m_SampleArray.Get(), clip->m_DenseClip.m_SampleArraySize);
        walk(clip->m_ConstantClip.data.Get(), clip->m_ConstantClip.dataSize);
        if (const corvane::animation::ValueArrayConstant* binding = clip->m_Binding.Get())
            for (uint32_t i = 0; binding->m_ValueArray.Get() != nullptr && i < binding->m_Count; ++i, ++values)
                sum += (float)binding->m_ValueArray.Get()[i].m_Index;
    }
    for (uint32_t i = 0; constant.m_ValueArrayDelta.Get() != nullptr && i < constant.m_ValueArrayDeltaCount; ++i, ++values)
        sum += constant.m_ValueArrayDelta.Get()[i].m_Stop;
    // These entries are read into the sum but not added to the count.
    for (int32_t index : constant.m_IndexArray.values)
        sum += (float)index;
    // Both outcomes return the count, so the sum itself never reaches the report.
    return std::isnan(sum) ? values : values;
}

void UseClip(AnimationClip& clip, ClipStoredFormReport& report)
{
    std::pair<float, float> range = clip.GetRange();
    report.length = clip.GetLength();
    report.rotationCurves = clip.GetRotationCurves().size();
    report.events = clip.GetEvents().size();
    if (clip.HasAnimationEvents())
    {
        // The counter still holds the firings of the clip before. The count below also depends on
        // CountFiring being installed by the caller.
        s_FiredEvents = 0;
        const float middle = (range.first + range.second) * 0.5f;
        // Forward, backward and empty windows. A range of 0.25 to 1.75 gives 0 to 1.75, 0.25 to 1,
        // 1 to 0.25, 1.75 to 0, and 1 to 1. One event may fire in several of them, so eventsFired
        // can exceed events.
        const float windows[][2] = {{0.0f, range.second}, {range.first, middle}, {middle, range.first},
                                    {range.second, 0.0f}, {middle, middle}};
        for (const auto& window : windows)
            clip.FireAnimationEvents(ClipHarnessOwner(), window[0], window[1]);
        report.eventsFired = s_FiredEvents;
    }
    // The values are dropped; what counts is that evaluation at the ends of the range copes with
    // the keys that were read.
    for (QuaternionCurve& rotation : clip.GetRotationCurves())
        for (float t : {range.first, range.second})
            AnimationCurveQuatEvaluateClamp(rotation.curve, t);
    for (Vector3Curve& position : clip.GetPositionCurves())
        AnimationCurveVec3EvaluateClamp(position.curve, range.second);
    for (FloatCurve& curve : clip.GetFloatCurves())
        AnimationCurveEvaluate(curve.curve, range.first);
    // A clip without a muscle constant leaves muscleValues at 0.
    if (const corvane::animation::ClipMuscleConstant* constant = clip.GetMuscleClipConstant())
        report.muscleValues = WalkMuscleClip(*constant);
}

void Append(std::vector<uint8_t>& bytes, const ClipBytes& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

// Copies the value in the platform's byte order, as the binary reader expects. Callers name T to
// fix the width, whatever type the argument has.
template <class T>
void AppendWord(std::vector<uint8_t>& bytes, T value)
{
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

// Each key turns further about the y axis: angle is 0, 0.4, 0.8 and so on, and the sine and cosine
// pair keeps every quaternion at unit length.
QuaternionCurve SeedRotation(const char* path, std::initializer_list<float> times)
{
    QuaternionCurve curve;
    curve.path = path;
    std::vector<KeyframeTpl<Quaternionf>> keys;
    float angle = 0.0f;
    for (float time : times)
    {
        KeyframeTpl<Quaternionf> key;
        KeyframeInit(key, Quaternionf(0.0f, std::sin(angle), 0.0f, std::cos(angle)), time);
        // The same slopes go into each key, in and out alike; the compressed seed later breaks
        // this for one key.
        key.inSlope = Quaternionf(0.0f, 0.5f, 0.0f, -0.25f);
        key.outSlope = key.inSlope;
        keys.push_back(key);
        angle += 0.4f;
    }
    curve.curve.SetKeys(keys.data(), keys.size());
    return curve;
}

// The seed test relies on the counts made here: one rotation curve and three events.
void AddSeedCurves(AnimationClip& clip)
{
    clip.GetRotationCurves().push_back(SeedRotation("Kart/Body", {0.0f, 0.5f, 1.25f}));
    Vector3Curve position;
    position.path = "Kart";
    KeyframeTpl<Vector3f> keys[2];
    KeyframeInit(keys[0], Vector3f(0, 0, 0), 0.0f);
    // The latest key of all these curves, which gives the legacy seed its expected length of 2.
    KeyframeInit(keys[1], Vector3f(0, 1, 2), 2.0f);
    position.curve.SetKeys(keys, 2);
    clip.GetPositionCurves().push_back(position);
    clip.GetScaleCurves().push_back(position);
    FloatCurve weight;
    weight.path = "Kart/Driver";
    weight.attribute = "blendShape.smile";
    weight.classID = 137;
    Keyframe key;
    // The value comes before the time, as in the calls above: a single key of 1 at 0.75.
    KeyframeInit(key, 1.0f, 0.75f);
    weight.curve.SetKeys(&key, 1);
    clip.GetFloatCurves().push_back(weight);
    PPtrCurve sprite;
    sprite.attribute = "m_Sprite";
    sprite.classID = 212;
    for (float time : {0.0f, 1.5f})
    {
        // Only the time is set; the reference stays as constructed.
        PPtrKeyframe frame;
        frame.time = time;
        sprite.curve.push_back(frame);
    }
    clip.GetPPtrCurves().push_back(sprite);
    GenericBinding binding;
    binding.path = 0x8D1A3F22u;
    binding.attribute = 2;
    binding.classID = 4;
    clip.GetGenericBindings().push_back(binding);
    clip.GetPPtrCurveMapping().push_back(PPtr<Object>());
    // Two events share time 0, so equal times and an event right at the start of a window are both
    // covered.
    for (auto [time, name] : {std::pair{0.0f, "Start"}, std::pair{0.0f, "Honk"}, std::pair{1.0f, "Step"}})
    {
        AnimationEvent event;
        event.time = time;
        event.functionName = name;
        event.data = "left";
        event.intParameter = 3;
        clip.GetEvents().push_back(event);
    }
}

// A muscle clip with something in every array.
void FillMuscleClip(AnimationClip& clip)
{
    // All arrays below come from the clip's own allocator, so nothing is freed here.
    corvane::memory::ChainedAllocator& allocator = clip.GetClipAllocator();
    // Called for its effect on the clip, with the bytes dropped: the muscle constant, its clip and
    // its binding are followed below without a check.
    WriteClip(clip);
    corvane::animation::ClipMuscleConstant& constant = *clip.GetMuscleClipConstant();
    corvane::animation::Clip& runtime = *constant.m_Clip.Get();
    uint32_t* stream = static_cast<uint32_t*>(allocator.Allocate(4 * sizeof(uint32_t), 4));
    for (uint32_t i = 0; i < 4; ++i)
        stream[i] = 0x3F800000u + i;
    runtime.m_StreamedClip.data.Set(stream);
    runtime.m_StreamedClip.dataSize = 4;
    runtime.m_StreamedClip.curveCount = 1;
    float* samples = static_cast<float*>(allocator.Allocate(6 * sizeof(float), 4));
    for (int i = 0; i < 6; ++i)
        samples[i] = (float)i * 0.5f;
    runtime.m_DenseClip.m_SampleArray.Set(samples);
    // The sizes must agree: 3 frames of 2 curves make 6 samples.
    runtime.m_DenseClip.m_SampleArraySize = 6;
    runtime.m_DenseClip.m_FrameCount = 3;
    runtime.m_DenseClip.m_CurveCount = 2;
    runtime.m_DenseClip.m_SampleRate = 30.0f;
    float* constants = static_cast<float*>(allocator.Allocate(3 * sizeof(float), 4));
    constants[0] = constants[1] = constants[2] = 0.25f;
    runtime.m_ConstantClip.data.Set(constants);
    runtime.m_ConstantClip.dataSize = 3;
    auto* values = static_cast<corvane::animation::ValueConstant*>(
        allocator.Allocate(2 * sizeof(corvane::animation::ValueConstant), 4));
    // The allocator hands out raw storage, so both entries are given whole values before a single
    // field is changed.
    values[0] = corvane::animation::ValueConstant();
    values[1] = corvane::animation::ValueConstant();
    values[1].m_Index = 1;
    runtime.m_Binding->m_ValueArray.Set(values);
    runtime.m_Binding->m_Count = 2;
    auto* deltas =
        static_cast<corvane::animation::ValueDelta*>(allocator.Allocate(2 * sizeof(corvane::animation::ValueDelta), 4));
    deltas[0] = {0.0f, 1.0f};
    deltas[1] = {2.0f, 3.0f};
    constant.m_ValueArrayDelta.Set(deltas);
    constant.m_ValueArrayDeltaCount = 2;
    // Start and stop give the length of 1.5 that the seed test expects.
    constant.m_StartTime = 0.25f;
    constant.m_StopTime = 1.75f;
    constant.m_LoopTime = true;
}
} // namespace

ClipStoredFormReport ReadTaggedClipStoredForm(const uint8_t* data, size_t size)
{
    ClipStoredFormReport report;
    // Returns before the event function is replaced, so there is nothing to restore.
    if (size == 0)
        return report;
    // The remainder maps every possible first byte to a form, so no input is turned away for its
    // tag.
    const ClipStoredForm form = (ClipStoredForm)(data[0] % kClipFormCount);
    ClipBytes buffer;
    // The tag is left out so that the stored form, and its alignment, start at offset 0. A single
    // input byte leaves an empty buffer, which is read all the same.
    buffer.assign(data + 1, data + size);
    // Put back at the end; no return lies between here and there.
    const AnimationEventFireFunction previousFire = GetAnimationEventFireFunction();
    SetAnimationEventFireFunction(CountFiring);

    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer(kNoTransferFlags);
    CachedReader& reader = transfer.GetCachedReader();
    // Only the second group has an image; the others are null.
    ResourceImage* images[kResourceImageGroupCount] = {nullptr, &ClipHarnessImage(), nullptr};
    reader.Begin(source, 0, buffer.size());
    reader.SetResourceImages(images);
    if (form == kClipFormAfterImageCurves)
    {
        AnimationCurveQuat rotation;
        AnimationCurveVec3 position;
        AnimationCurve weight;
        // Chosen again before each curve, so none depends on what the transfer before it left
        // active.
        reader.SetActiveResourceImage(kResourceImageDefault);
        transfer.Transfer(rotation, "rotation");
        reader.SetActiveResourceImage(kResourceImageDefault);
        transfer.Transfer(position, "position");
        reader.SetActiveResourceImage(kResourceImageDefault);
        transfer.Transfer(weight, "weight");
        // For the image seed this is 2 + 3 + 4 = 9.
        report.imageKeys = (size_t)(rotation.GetKeyCount() + position.GetKeyCount() + weight.GetKeyCount());
        for (float t : {-1.0f, 0.5f, 3.0f})
        {
            AnimationCurveQuatEvaluateClamp(rotation, t);
            AnimationCurveVec3EvaluateClamp(position, t);
            AnimationCurveEvaluate(weight, t);
        }
    }
    AnimationClip* clip = NewHarnessClip();
    // Goes on from where the reader stands, which is after the three curves in the image form.
    ReadClip(*clip, transfer);
    // An overrun is only recorded: the clip is still used and written again, as a damaged file's
    // clip would be.
    report.outOfBounds = transfer.IsOutOfBounds();
    reader.End();
    UseClip(*clip, report);

    // What the engine writes again reads back whole.
    ClipBytes rewritten = WriteClip(*clip);
    AnimationClip* again = NewHarnessClip();
    // The rewritten bytes carry no form byte and no image curves, so they are read from offset 0
    // and without images.
    MemoryCacheReader rewrittenSource(rewritten);
    BinaryReadTransfer rereading(kNoTransferFlags);
    rereading.GetCachedReader().Begin(rewrittenSource, 0, rewritten.size());
    ReadClip(*again, rereading);
    // Three things must hold: no overrun, a final position equal to the size, so that no bytes are
    // left over, and the same number of rotation curves in both clips.
    report.rewrittenReadsBack = !rereading.IsOutOfBounds() &&
                                rereading.GetCachedReader().End() == rewritten.size() &&
                                again->GetRotationCurves().size() == clip->GetRotationCurves().size();
    DeleteObject(again);
    DeleteObject(clip);
    SetAnimationEventFireFunction(previousFire);
    return report;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> ClipStoredFormSeeds()
{
    std::vector<std::pair<const char*, std::vector<uint8_t>>> seeds;
    // Takes over the clip and deletes it once written. The order of bytes is the form, then what
    // comes before the clip, then the clip itself.
    auto add = [&seeds](const char* name, ClipStoredForm form, AnimationClip* clip, std::vector<uint8_t> before = {}) {
        std::vector<uint8_t> bytes{(uint8_t)form};
        bytes.insert(bytes.end(), before.begin(), before.end());
        Append(bytes, WriteClip(*clip));
        DeleteObject(clip);
        seeds.push_back({name, bytes});
    };

    AnimationClip* legacy = NewHarnessClip();
    legacy->SetName("Wave");
    AddSeedCurves(*legacy);
    legacy->SetMuscleClipSize(4096);
    add("legacy_curves", kClipFormPlain, legacy);

    AnimationClip* compressed = NewHarnessClip();
    compressed->SetName("Jump");
    compressed->SetCompressed(true);
    // One curve starts before time 0; the next has uneven gaps of 0.333, 1.667 and 0.5.
    compressed->GetRotationCurves().push_back(SeedRotation("Kart/Body", {-0.5f, 0.0f, 0.5f}));
    compressed->GetRotationCurves().push_back(SeedRotation("Kart/Wheel", {0.0f, 0.333f, 2.0f, 2.5f}));
    // Changes a copy of the second key and stores it back, so its out slope no longer equals its
    // in slope.
    KeyframeTpl<Quaternionf> broken = compressed->GetRotationCurves()[1].curve.GetKey(1);
    broken.outSlope = Quaternionf(1, 0, 0, 0);
    compressed->GetRotationCurves()[1].curve.EditKeys()[1] = broken;
    add("compressed_rotations", kClipFormPlain, compressed);

    AnimationClip* animator = NewHarnessClip();
    animator->SetName("Drive");
    animator->SetAnimationType(AnimationClip::kHumanoid);
    animator->SetMuscleClipSize(4096);
    AddSeedCurves(*animator);
    FillMuscleClip(*animator);
    add("animator_constant", kClipFormPlain, animator);

    AnimationClip* invalid = NewHarnessClip();
    invalid->SetName("Broken");
    // Reading this type back drops the muscle clip, so the seed reports 0 muscle values although
    // its arrays are filled below.
    invalid->SetAnimationType(7);
    invalid->SetMuscleClipSize(2048);
    FillMuscleClip(*invalid);
    add("invalid_type", kClipFormPlain, invalid);

    // Three curves as counts and offsets into the image: 2 rotation keys at 0, 3 position
    // keys at 104, 4 float keys at 224; each with its two modes.
    std::vector<uint8_t> imageCurves;
    // The blocks lie end to end: two rotation keys of 52 bytes end at 104, and three position keys
    // of 40 bytes end at 224. Each curve adds four words, 48 bytes in all, so the clip behind them
    // still starts on a multiple of 4.
    for (auto [count, offset] : {std::pair{2, 0u}, std::pair{3, 104u}, std::pair{4, 224u}})
    {
        AppendWord<int32_t>(imageCurves, count);
        AppendWord<uint32_t>(imageCurves, offset);
        AppendWord<int32_t>(imageCurves, kCurveWrapClamp);
        AppendWord<int32_t>(imageCurves, kCurveWrapRepeat);
    }
    AnimationClip* afterImage = NewHarnessClip();
    afterImage->SetName("Image");
    AddSeedCurves(*afterImage);
    // The seed holds no keys for the three curves, only where to find them; the values come from
    // the harness image.
    add("image_curves", kClipFormAfterImageCurves, afterImage, imageCurves);
    return seeds;
}
