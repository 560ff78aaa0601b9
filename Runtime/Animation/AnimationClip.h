#pragma once
// One recording of animation: curves over time for the rotations, positions and scales of
// transforms, curves of float properties and curves that switch object references, the
// animation events, and for clips made for the animator the runtime's clip constant, which
// lives in the clip's own chained allocator. The legacy Animation component plays the curves;
// the animator plays the constant and asks the clip to fire its events.
//
// Stored as "AnimationClip" (version 4). A compressed clip stores its rotation curves packed
// ("m_CompressedRotationCurves") and unpacks them when read, so players only see ordinary
// curves. A clip that is read or written without a muscle clip gets a default one, built in
// its allocator after a first block of "m_MuscleClipSize" bytes.
//
// The range is cached: computed once after each load. Everything but the read runs on the
// main thread.

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Animator/corvane/Motion.h"
#include "Runtime/Core/Allocator/STLAllocator.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Transfer/SerializeUtility.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Math/AABB.h"

// The stored name of a curve's script reference: scripts are the scripting bridge's assets,
// above this library, so the reference is kept untyped under their type's name.
struct ClipScriptAssetName
{
    static const char* GetClassStringStatic() { return "BrevixScript"; }
};
typedef PPtr<ClipScriptAssetName> ClipScriptReference;

struct Vector3Curve
{
    EngineString path;
    AnimationCurveVec3 curve;
    uint32_t hash = 0;

    static const char* GetTypeString() { return "Vector3Curve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};

struct FloatCurve
{
    EngineString path;
    EngineString attribute;
    int32_t classID = 0;
    ClipScriptReference script;
    AnimationCurve curve;
    uint32_t hash = 0;

    static const char* GetTypeString() { return "FloatCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(path, "path");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
    }
};

struct PPtrKeyframe
{
    float time = 0.0f;
    PPtr<Object> value;

    static const char* GetTypeString() { return "PPtrKeyframe"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
    }
};

struct PPtrCurve
{
    EngineString path;
    EngineString attribute;
    int32_t classID = 0;
    ClipScriptReference script;
    dynamic_array<PPtrKeyframe> curve;

    PPtrCurve() {}

    static const char* GetTypeString() { return "PPtrCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(path, "path");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
    }
};

class AnimationClip : public Motion
{
    ORMEL_DECLARE_OBJECT(AnimationClip, Motion)
    ORMEL_DECLARE_SERIALIZE(AnimationClip)
public:
    template <class T>
    using CurveList = std::vector<T, stl_allocator<T, kMemAnimation>>;
    typedef CurveList<QuaternionCurve> QuaternionCurves;
    typedef CurveList<Vector3Curve> Vector3Curves;
    typedef CurveList<FloatCurve> FloatCurves;
    typedef CurveList<PPtrCurve> PPtrCurves;
    typedef CurveList<AnimationEvent> Events;
    typedef List<AnimationState> AttachedStates;
    // Called with the clip after it is loaded again, and with none when it is destroyed,
    // with the legacy states that play it.
    typedef void (*ClipChangedCallback)(AnimationClip* clip, AttachedStates& states);

    enum AnimationType : int32_t
    {
        kLegacy = 1,
        kGeneric = 2,
        kHumanoid = 3
    };
    static constexpr uint64_t kMuscleClipBlockSize = 4096;

    explicit AnimationClip(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~AnimationClip() override;

    static void InitializeClass();
    // The legacy animation installs its callback when its class is initialised and removes it
    // at its clean-up.
    static void SetClipChangedCallback(ClipChangedCallback callback);
    static ClipChangedCallback GetClipChangedCallback();

    // Tells the dependants, marks the range stale and calls the clip-changed callback.
    void AfterLoad(AfterLoadMode mode) override;
    // An animation type other than 1, 2 or 3 drops the muscle clip and becomes 1.
    void CheckConsistency() override;

    virtual bool IsAnimatorClip() const { return m_AnimationType == kGeneric || m_AnimationType == kHumanoid; }

    // (start, stop) over every curve and event, cached; (0, 1) for a clip with neither. An
    // object-reference curve reaches one frame past its last key.
    std::pair<float, float> GetRange();
    // An animator clip with a muscle clip: its stop minus start time; otherwise the stop of
    // the range.
    float GetLength();

    bool HasAnimationEvents() const { return !m_Events.empty(); }
    // Fires the events of the window from to to (clip times) on the component's game object:
    // from below to fires from < time <= to, and an event at exactly 0 when from is 0; from
    // above to (wrapped past the end) fires time > from, then time < to. Only called when
    // the clip has events.
    void FireAnimationEvents(Ormel::Component& component, float from, float to);

    // None when the clip has no muscle clip or its size is 0.
    corvane::animation::ClipMuscleConstant* GetMuscleClip() const
    {
        return m_MuscleClipSize != 0 ? m_MuscleClip : nullptr;
    }
    // The constant itself, whatever its stored size says.
    corvane::animation::ClipMuscleConstant* GetMuscleClipConstant() const { return m_MuscleClip; }
    uint32_t GetMuscleClipSize() const { return m_MuscleClipSize; }
    void SetMuscleClipSize(uint32_t size) { m_MuscleClipSize = size; }
    corvane::memory::ChainedAllocator& GetClipAllocator() { return m_ClipAllocator; }

    int32_t GetAnimationType() const { return m_AnimationType; }
    void SetAnimationType(int32_t type) { m_AnimationType = type; }
    bool GetCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    bool GetUseHighQualityCurve() const { return m_UseHighQualityCurve; }
    float GetSampleRate() const { return m_SampleRate; }
    void SetSampleRate(float rate) { m_SampleRate = rate; }
    int32_t GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int32_t mode) { m_WrapMode = mode; }
    const AABB& GetBounds() const { return m_Bounds; }
    void SetBounds(const AABB& bounds) { m_Bounds = bounds; }

    // The curve lists; a change to them takes effect in the range after the next AfterLoad.
    QuaternionCurves& GetRotationCurves() { return m_RotationCurves; }
    Vector3Curves& GetPositionCurves() { return m_PositionCurves; }
    Vector3Curves& GetScaleCurves() { return m_ScaleCurves; }
    FloatCurves& GetFloatCurves() { return m_FloatCurves; }
    PPtrCurves& GetPPtrCurves() { return m_PPtrCurves; }
    Events& GetEvents() { return m_Events; }
    dynamic_array<GenericBinding>& GetGenericBindings() { return m_GenericBindings; }
    dynamic_array<PPtr<Object>>& GetPPtrCurveMapping() { return m_PPtrCurveMapping; }
    AttachedStates& GetAttachedStates() { return m_AttachedStates; }

private:
    // The muscle clip a transfer works on: made in the allocator, after a first block of
    // firstBlock bytes, when the clip has none. Null when the allocator has no room.
    corvane::animation::ClipMuscleConstant* PrepareMuscleClip(size_t firstBlock);
    void DropMuscleClip();
    template <class TransferFunction>
    void TransferRotationCurves(TransferFunction& transfer);
    template <class TransferFunction>
    void TransferMuscleClip(TransferFunction& transfer);

    corvane::memory::ChainedAllocator m_ClipAllocator;
    AttachedStates m_AttachedStates;
    float m_SampleRate = 60.0f;
    bool m_Compressed = false;
    bool m_UseHighQualityCurve = true;
    int32_t m_WrapMode = 0;
    QuaternionCurves m_RotationCurves;
    Vector3Curves m_PositionCurves;
    Vector3Curves m_ScaleCurves;
    FloatCurves m_FloatCurves;
    PPtrCurves m_PPtrCurves;
    Events m_Events;
    int32_t m_AnimationType = kLegacy;
    corvane::animation::ClipMuscleConstant* m_MuscleClip = nullptr;
    uint32_t m_MuscleClipSize = 0;
    dynamic_array<GenericBinding> m_GenericBindings;
    dynamic_array<PPtr<Object>> m_PPtrCurveMapping;
    std::pair<float, float> m_CachedRange{0.0f, 0.0f};
    AABB m_Bounds;
};

// Packs the clip's rotation curves into records, one each in order; a clip whose curves
// start before 0 gives its message once per pass.
void CompressRotationCurves(AnimationClip& clip, AnimationClip::CurveList<CompressedAnimationCurve>& compressed);
// Replaces the clip's rotation curves by the unpacked records, in order; a record that falls
// short of its keys is reported naming the clip and gives a curve without keys.
void DecompressRotationCurves(AnimationClip& clip, const AnimationClip::CurveList<CompressedAnimationCurve>& compressed);
