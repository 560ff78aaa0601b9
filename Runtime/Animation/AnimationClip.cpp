/*
 * Moves a clip between memory and its stored form, measures its time range and fires its events.
 * Transfer walks the fields in stored order and leaves the rotation curves and the muscle constant
 * to two helpers, which depend on m_Compressed and m_MuscleClipSize having been moved before them.
 * AfterLoad marks the cached range stale, so the next GetRange walks the curves and events again.
 * One callback, shared by all clips, hears of reloads and destruction together with the states
 * attached to the clip. The muscle constant lives in the clip's allocator and is dropped together
 * with the bindings.
 */
#include "Runtime/Animation/AnimationClip.h"

#include <algorithm>
#include <limits>
#include <type_traits>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Utilities/StringUtility.h"

namespace
{
// The pair (infinity, -infinity) is the empty range: any finite time replaces both ends through
// min and max. In m_CachedRange the same pair means "not computed yet".
const float kClipInfinity = std::numeric_limits<float>::infinity();
// Flags that are stored but not edited as animated values.
const TransferMetaFlags kClipNotEditableMask = 0x10;
// Keys this far before 0 count as negative when packed.
const float kNegativeKeyTime = -0.00001f;
const int kNegativeKeysMessageLine = 1603;

// One callback for all clips; null means that nobody listens, so it is tested before each call.
AnimationClip::ClipChangedCallback s_ClipChangedCallback = nullptr;

// Widens range to take in each curve of the list. The element type is left open, so that rotation,
// vector and float curves, whose records all have a member named curve, share the loop.
template <class Curves>
void ExtendRange(std::pair<float, float>& range, Curves& curves)
{
    for (auto& record : curves)
    {
        std::pair<float, float> own = AnimationCurveGetRange(record.curve);
        range.first = std::min(range.first, own.first);
        range.second = std::max(range.second, own.second);
    }
}
} // namespace

void CompressRotationCurves(AnimationClip& clip, AnimationClip::CurveList<CompressedAnimationCurve>& compressed)
{
    AnimationClip::QuaternionCurves& curves = clip.GetRotationCurves();
    // Cleared before the resize, so that each record starts from its default and nothing of an
    // earlier pass stays in it.
    compressed.clear();
    compressed.resize(curves.size());
    bool reported = false;
    for (size_t i = 0; i < curves.size(); ++i)
    {
        compressed[i].Compress(curves[i]);
        const AnimationCurveQuat& curve = curves[i].curve;
        // Keys are in ascending time, so the first one tells whether any is negative. The small
        // tolerance lets rounding pass: a first key at -0.000001 gives no message, one at -0.5
        // does. The curve has been packed by then either way.
        if (!reported && curve.GetKeyCount() > 0 && curve.GetKey(0).time < kNegativeKeyTime)
        {
            std::string message = FormatString(
                "Animation Clip %s contains negative time keys. This may cause your animation to look wrong, as "
                "negative time keys are not supported in compressed animation clips!",
                clip.GetName());
            ReportLogMessage(message.c_str(), 0, "", kNegativeKeysMessageLine, kLogModeInfo, clip.GetInstanceID(), 0);
            reported = true;
        }
    }
}

void DecompressRotationCurves(AnimationClip& clip, const AnimationClip::CurveList<CompressedAnimationCurve>& compressed)
{
    AnimationClip::QuaternionCurves& curves = clip.GetRotationCurves();
    // The old curves go first: each record is unpacked into a fresh curve, and the list ends with
    // as many curves as there are records, those that failed included.
    curves.clear();
    curves.resize(compressed.size());
    for (size_t i = 0; i < compressed.size(); ++i)
    {
        if (compressed[i].Decompress(curves[i]))
            continue;
        // The packed data falls short of its keys: nothing past it is read, and the curve
        // plays as one without keys.
        ErrorString(FormatString("AnimationClip '%s': compressed rotation curve %zu ('%s') holds fewer rotations, "
                                 "slopes or data bytes than its %u keys; it is left without keys",
                                 clip.GetName(), i, compressed[i].m_Path.c_str(), compressed[i].m_Times.m_NumItems)
                        .c_str());
    }
}

AnimationClip::AnimationClip(MemoryLabel label, ObjectCreationMode mode)
    : Motion(label, mode), m_ClipAllocator(kMuscleClipBlockSize), m_Bounds(Vector3f(0, 0, 0), Vector3f(0, 0, 0))
{
}

AnimationClip::~AnimationClip()
{
    // Called while m_AttachedStates is still filled, as the listener gets the states through that
    // list; it is cleared last. The clip argument is null because the clip is going away.
    if (s_ClipChangedCallback != nullptr)
        s_ClipChangedCallback(nullptr, m_AttachedStates);
    DropMuscleClip();
    NotifyDependents();
    m_Events.clear();
    m_PPtrCurves.clear();
    m_FloatCurves.clear();
    m_ScaleCurves.clear();
    m_PositionCurves.clear();
    m_RotationCurves.clear();
    m_AttachedStates.Clear();
}

void AnimationClip::InitializeClass()
{
    RegisterRenamedField("AnimationClip", "m_UseCompression", "m_Compressed");
    RegisterRenamedField("AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings");
}

void AnimationClip::SetClipChangedCallback(ClipChangedCallback callback)
{
    s_ClipChangedCallback = callback;
}

AnimationClip::ClipChangedCallback AnimationClip::GetClipChangedCallback()
{
    return s_ClipChangedCallback;
}

void AnimationClip::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    NotifyDependents();
    // Back to the empty range before the callback runs, so a listener that asks for the range gets
    // one computed from the loaded curves.
    m_CachedRange = {kClipInfinity, -kClipInfinity};
    if (s_ClipChangedCallback != nullptr)
        s_ClipChangedCallback(this, m_AttachedStates);
}

void AnimationClip::CheckConsistency()
{
    Super::CheckConsistency();
    // The three known types keep their data. Any other value, say 7, falls through: the clip loses
    // its constant and bindings and is from then on measured by its curves.
    if (m_AnimationType == kLegacy || m_AnimationType == kGeneric || m_AnimationType == kHumanoid)
        return;
    DropMuscleClip();
    m_AnimationType = kLegacy;
}

void AnimationClip::DropMuscleClip()
{
    // The constant lies in the allocator's memory, so the pointer is let go before Reset takes
    // that memory back. The bindings and the reference mapping go with it.
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_ClipAllocator.Reset();
    m_GenericBindings.clear_dealloc();
    m_PPtrCurveMapping.clear_dealloc();
}

corvane::animation::ClipMuscleConstant* AnimationClip::PrepareMuscleClip(size_t firstBlock)
{
    // An existing constant is returned as it is, and firstBlock then has no effect. Otherwise the
    // block is added first, so that the constant and its arrays find room there; a failed creation
    // leaves m_MuscleClip null, and a later call tries again.
    if (m_MuscleClip == nullptr)
    {
        m_ClipAllocator.AddBlock(firstBlock);
        m_MuscleClip = corvane::animation::CreateClipMuscleConstant(m_ClipAllocator);
    }
    return m_MuscleClip;
}

std::pair<float, float> AnimationClip::GetRange()
{
    // Both ends are compared, as only the full empty pair stands for a stale range.
    if (!(m_CachedRange.first == kClipInfinity && m_CachedRange.second == -kClipInfinity))
        return m_CachedRange;
    std::pair<float, float> range{kClipInfinity, -kClipInfinity};
    ExtendRange(range, m_RotationCurves);
    ExtendRange(range, m_PositionCurves);
    ExtendRange(range, m_ScaleCurves);
    ExtendRange(range, m_FloatCurves);
    for (const PPtrCurve& curve : m_PPtrCurves)
    {
        // A curve without keys has no front or back and adds nothing to the range.
        if (curve.curve.empty())
            continue;
        // The last reference is held for one frame: at 60 samples per second a last key at 1.0
        // stretches the range to about 1.0167.
        range.first = std::min(range.first, curve.curve.front().time);
        range.second = std::max(range.second, curve.curve.back().time + 1.0f / m_SampleRate);
    }
    if (!m_Events.empty())
    {
        // Takes the list to be sorted by time: only its first and last event are looked at.
        range.first = std::min(range.first, m_Events.front().time);
        range.second = std::max(range.second, m_Events.back().time);
    }
    // Still empty means that nothing gave a time. The default is cached too, so such a clip is not
    // walked again at the next call.
    if (range.first == kClipInfinity && range.second == -kClipInfinity)
        range = {0.0f, 1.0f};
    m_CachedRange = range;
    return range;
}

float AnimationClip::GetLength()
{
    // The curve branch returns the stop time, not the difference: curves from 0.5 to 2 give a
    // length of 2, while a muscle clip from 0.5 to 2 gives 1.5.
    if (m_AnimationType != kLegacy && m_MuscleClip != nullptr)
        return m_MuscleClip->m_StopTime - m_MuscleClip->m_StartTime;
    return GetRange().second;
}

void AnimationClip::FireAnimationEvents(Ormel::Component& component, float from, float to)
{
    if (from == to)
        return;
    // The handlers may change the list no more than the window: it is walked by index.
    if (from < to)
    {
        size_t i = 0;
        // The test further down is open at from, so an event at exactly 0 would be missed by a
        // window that starts there; the first event is therefore tested by itself and then skipped
        // by the loop.
        if (from == 0.0f && !m_Events.empty() && m_Events[0].time == 0.0f)
        {
            FireEvent(m_Events[0], nullptr, component);
            i = 1;
        }
        // Open at from and closed at to, so that windows that follow one another do not fire an
        // event twice: with 0.2 to 0.5 and then 0.5 to 0.8, an event at 0.5 fires in the first
        // only. The size is read again on each pass, since a handler may have changed the list.
        for (; i < m_Events.size(); ++i)
            if (from < m_Events[i].time && m_Events[i].time <= to)
                FireEvent(m_Events[i], nullptr, component);
        return;
    }
    // Wrapped playback, say from 0.9 to 0.1, takes two passes so that the events of the clip's end
    // fire before those of its start. When the wrap lands on 0 exactly, an event at 0 is left to
    // the next window, which starts there.
    for (size_t i = 0; i < m_Events.size(); ++i)
        if (m_Events[i].time > from)
            FireEvent(m_Events[i], nullptr, component);
    for (size_t i = 0; i < m_Events.size(); ++i)
        if (m_Events[i].time < to)
            FireEvent(m_Events[i], nullptr, component);
}

// Both fields, plain and packed, are in the stream whatever m_Compressed says, so the layout stays
// the same; the one not in use is stored as an empty list. m_Compressed must be transferred before
// this is called, since a read chooses its branch by it.
template <class TransferFunction>
void AnimationClip::TransferRotationCurves(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
    {
        QuaternionCurves rotations;
        CurveList<CompressedAnimationCurve> compressed;
        transfer.Transfer(rotations, "m_RotationCurves", kHideInEditorMask);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kHideInEditorMask);
    }
    else if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
    {
        QuaternionCurves noRotations;
        CurveList<CompressedAnimationCurve> compressed;
        if (m_Compressed)
        {
            // Packing fills a local list, so writing leaves the clip's ordinary curves as they
            // are.
            CompressRotationCurves(*this, compressed);
            transfer.Transfer(noRotations, "m_RotationCurves", kHideInEditorMask);
        }
        else
            transfer.Transfer(m_RotationCurves, "m_RotationCurves", kHideInEditorMask);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kHideInEditorMask);
    }
    else if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        CurveList<CompressedAnimationCurve> compressed;
        if (m_Compressed)
        {
            QuaternionCurves dropped;
            // Read only to move the stream on to the packed field; the clip's curves come from the
            // records alone.
            transfer.Transfer(dropped, "m_RotationCurves", kHideInEditorMask);
            transfer.Transfer(compressed, "m_CompressedRotationCurves", kHideInEditorMask);
            DecompressRotationCurves(*this, compressed);
        }
        else
        {
            transfer.Transfer(m_RotationCurves, "m_RotationCurves", kHideInEditorMask);
            // The packed list is read and discarded, so that the stream stands at the position
            // curves afterwards.
            transfer.Transfer(compressed, "m_CompressedRotationCurves", kHideInEditorMask);
        }
    }
    // Rotation curves hold no references: the remap transfer passes them by.
}

// Describes, writes or reads the constant. For reading and writing the clip needs one to work on,
// so PrepareMuscleClip makes a default where there is none.
template <class TransferFunction>
void AnimationClip::TransferMuscleClip(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
    {
        corvane::animation::ClipMuscleConstant temporary;
        transfer.BeginField("m_MuscleClip", "ClipMuscleConstant", &temporary, kNoTransferMetaFlags);
        corvane::animation::TypeTreeClipMuscleConstant(temporary, transfer);
        transfer.EndField();
    }
    else if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer> ||
                       std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        // m_MuscleClipSize has just been transferred, so on a read it is the stored claim. With
        // 2000 bytes left in the stream and a claim of 1000000, the first block is cut to 2000
        // plus the fixed bytes; m_MuscleClipSize itself keeps the stored value.
        size_t firstBlock = m_MuscleClipSize;
        if constexpr (TransferFunction::kIsReading)
        {
            // The runtime form of a stored constant takes no more than its records and the
            // bytes of its arrays, which the rest of the stream must hold: a larger claim is
            // not allocated.
            const size_t most = transfer.GetCachedReader().GetRemaining() +
                                corvane::animation::ClipMuscleConstantFixedBytes();
            if (m_MuscleClip == nullptr && firstBlock > most)
            {
                ErrorString(FormatString("AnimationClip '%s' claims %u bytes for its muscle clip, more than its stored "
                                         "data can need; its first block holds %zu",
                                         GetName(), m_MuscleClipSize, most)
                                .c_str());
                firstBlock = most;
            }
        }
        corvane::animation::ClipMuscleConstant* constant = PrepareMuscleClip(firstBlock);
        // Without room in the clip's allocator the stream still moves past the constant.
        corvane::memory::ChainedAllocator scratch(kMuscleClipBlockSize);
        // What is read into scratch is gone when the function returns, and m_MuscleClip stays
        // null.
        corvane::memory::ChainedAllocator& allocator = constant != nullptr ? m_ClipAllocator : scratch;
        if (constant == nullptr)
            constant = corvane::animation::CreateClipMuscleConstant(scratch);
        if (constant == nullptr)
            return;
        if constexpr (TransferFunction::kIsReading)
            corvane::animation::ReadClipMuscleConstant(*constant, transfer, allocator);
        else
            corvane::animation::WriteClipMuscleConstant(*constant, transfer, allocator);
    }
    // The constant holds no references; the remap transfer builds nothing for it.
}

// The order of the calls is the stored layout, so a field added or moved here changes what
// existing data means.
template <class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_AnimationType, "m_AnimationType");
    // The two flags come ahead of the curves because TransferRotationCurves reads m_Compressed;
    // Align then pads after them, so the lists start on an aligned position.
    transfer.Transfer(m_Compressed, "m_Compressed", kClipNotEditableMask);
    transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", kClipNotEditableMask);
    transfer.Align();
    TransferRotationCurves(transfer);
    transfer.Transfer(m_PositionCurves, "m_PositionCurves", kHideInEditorMask);
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", kHideInEditorMask);
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", kHideInEditorMask);
    transfer.Transfer(m_PPtrCurves, "m_PPtrCurves", kHideInEditorMask);
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_Bounds, "m_Bounds");
    // Has to precede the constant: TransferMuscleClip sizes its first block by it.
    transfer.Transfer(m_MuscleClipSize, "m_MuscleClipSize");
    TransferMuscleClip(transfer);
    // The enclosing field exists in the type description only; in binary data its two lists simply
    // follow one another.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
        transfer.BeginField("m_ClipBindingConstant", "AnimationClipBindingConstant", nullptr, kNoTransferMetaFlags);
    transfer.Transfer(m_GenericBindings, "genericBindings");
    transfer.Transfer(m_PPtrCurveMapping, "pptrCurveMapping");
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
        transfer.EndField();
    transfer.Transfer(m_Events, "m_Events", kHideInEditorMask);
}

ORMEL_IMPLEMENT_TRANSFER(AnimationClip)
ORMEL_IMPLEMENT_CLASS(AnimationClip, AnimationClip::InitializeClass, nullptr, nullptr);
