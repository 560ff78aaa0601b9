#pragma once
// GPU programs with their keyword variants. A pass's program slot holds a Program: the
// variants of one program text compiled for different keyword sets. When the pass is
// applied the program answers the variant that best fits the keywords enabled; the choice
// is cached per requested keyword set, so after the first use of a combination it costs
// one hash look-up. A variant (SubProgram) owns the device's GPU program, the parameter
// lists the device fills and the channel map of its vertex inputs.
//
// Programs are shared with recorded rendering work: their reference count is atomic, and
// the last release destroys every variant through the device, which does so when it is
// safe. Choosing and caching run on the main thread.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParamList.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "Runtime/Shaders/ShaderKeywords.h"

class ShaderErrors;

namespace Glintmark
{
// One fog mode each: the device decides whether the modes need lists of their own.
const int kFogModeCount = kFogExp2 + 1;
static_assert(kFogModeCount == GpuProgram::kFogModeListCount, "a program keeps a list per fog mode");

class SubProgram
{
public:
    // Has the current device make the GPU program of the text. The first parameter list
    // takes the parameters the device found, the variant the channel map of its inputs;
    // the other fog modes share it unless the device asks for lists of their own (its
    // GLSL programs, patched per fog mode, do). The device's compiler messages are added to
    // the errors (null: dropped), next to what the list holds already; the properties the
    // device finds the program reading join the pass's use record (null: none).
    SubProgram(const char* source, ShaderErrors* errors, ProgramPropertySet* propertyUse = nullptr);
    // The GPU program goes through the device, then the parameter lists.
    ~SubProgram();
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;

    // Null when the device made none.
    GpuProgram* GetGpuProgram() const { return m_GpuProgram; }
    // The GPU program exists and says it runs on this device.
    bool IsSupported() const;
    // The list of a fog mode; all four are one list unless the device wants them apart.
    GpuProgramParamList& GetParams(FogMode fogMode = kFogDisabled) { return *m_Params[ListIndex(fogMode)]; }
    const GpuProgramParamList& GetParams(FogMode fogMode = kFogDisabled) const
    {
        return *m_Params[ListIndex(fogMode)];
    }
    bool HasSeparateFogParams() const { return m_Params[1] != m_Params[0]; }
    VertexChannelMap& GetChannels() { return m_Channels; }
    const VertexChannelMap& GetChannels() const { return m_Channels; }

private:
    static int ListIndex(FogMode fogMode) { return fogMode > kFogDisabled && fogMode < kFogModeCount ? fogMode : 0; }

    GpuProgramParamList* m_Params[kFogModeCount];
    VertexChannelMap m_Channels;
    GpuProgram* m_GpuProgram = nullptr;
};

// The cache of a program's choices: requested keyword set to the variant chosen for it
// (or none). Open addressing over a power-of-two table of at least 32 buckets, probed in
// triangular steps, never more than half full; entries are never removed. The all-ones set
// marks an empty bucket, so it is never stored.
class VariantCache
{
public:
    static const uint64_t kEmptyKey = ~uint64_t(0);
    static const size_t kMinBuckets = 32;

    VariantCache();

    // True and the stored choice when the set is there.
    bool Find(uint64_t key, SubProgram*& outChoice) const
    {
        const size_t mask = m_Buckets.size() - 1;
        size_t bucket = Hash(key) & mask;
        for (size_t step = 1;; ++step)
        {
            const Bucket& entry = m_Buckets[bucket];
            if (entry.key == key)
            {
                outChoice = entry.choice;
                return true;
            }
            if (entry.key == kEmptyKey)
                return false;
            bucket = (bucket + step) & mask;
        }
    }
    // Stores a set that is not there (never the empty key); doubles the table when the
    // entries reach half of it.
    void Insert(uint64_t key, SubProgram* choice);

    size_t GetBucketCount() const { return m_Buckets.size(); }
    size_t GetEntryCount() const { return m_Entries; }

    static uint64_t Hash(uint64_t key)
    {
        uint64_t x = key * 4097u + 0x7ED55D16u;
        return (x ^ (x >> 19) ^ 0xC761C23Cu) * 33u + 0x165667B1u;
    }

private:
    struct Bucket
    {
        uint64_t key;
        SubProgram* choice;
    };

    void Place(uint64_t key, SubProgram* choice);

    dynamic_array<Bucket> m_Buckets;
    size_t m_Entries = 0;
};

class Program : public ThreadSharedObject
{
public:
    // Room for the expected variants; slot is the program type it was made for (0-5).
    Program(int expectedVariantCount, int slot);

    // Keeps the variant when its GPU program runs on this device, or when the device takes
    // every variant (renderer kind 4, or no device); otherwise marks the program as having
    // refused one and destroys the variant.
    void AddVariant(SubProgram* subProgram, ShaderKeywordSet mask);
    // A variant was offered or a fixed program stands in, and none was refused.
    bool IsUsable() const;

    // Called when a pass state takes the program: whether a variant is for shadows
    // ("SHADOWS_DEPTH", "SHADOWS_SCREEN" or "SHADOWS_CUBE"), and the vertex channels the
    // variants read.
    void UpdateShadowVariantsFlag();
    int GetVertexChannels() const;

    // The variant that fits the keywords best: one point for each requested keyword it has,
    // sixteen off for each keyword it has that was not requested; the first of equal scores
    // wins. Null without variants.
    SubProgram* FindBestVariant(ShaderKeywordSet mask) const;
    // FindBestVariant through the cache. Null when the program has no variant and no fixed
    // program. The all-ones set cannot be cached and is scored every time.
    SubProgram* GetVariant(ShaderKeywordSet mask)
    {
        if (m_Variants.empty() && m_FixedValue == -1)
            return nullptr;
        const uint64_t key = mask.GetMask();
        if (key == VariantCache::kEmptyKey)
            return ChooseAndCache(mask);
        // Pass after pass asks with the same keywords: the last answer is kept beside the cache
        // and spares its hash and probe.
        if (key == m_LastKey)
            return m_LastChoice;
        SubProgram* choice;
        if (!m_Cache.Find(key, choice))
            choice = ChooseAndCache(mask);
        m_LastKey = key;
        m_LastChoice = choice;
        return choice;
    }

    int GetVariantCount() const { return (int)m_Variants.size(); }
    SubProgram* GetVariantAt(int index) const { return m_Variants[(size_t)index]; }
    ShaderKeywordSet GetVariantMask(int index) const { return m_VariantMasks[(size_t)index]; }

    // The pass's program identifier from the source; -1: none.
    int GetFixedValue() const { return m_FixedValue; }
    void SetFixedValue(int value) { m_FixedValue = value; }
    int GetSlot() const { return m_Slot; }
    bool WasVariantOffered() const { return m_VariantOffered; }
    bool WasVariantRejected() const { return m_VariantRejected; }
    bool HasShadowVariants() const { return m_HasShadowVariants; }

    const VariantCache& GetCache() const { return m_Cache; }
    // How many times variants were scored: a cached choice is not scored again.
    uint32_t GetScoringCount() const { return m_ScoringCount; }

protected:
    // Every variant goes to the device for destruction.
    ~Program() override;

private:
    SubProgram* ChooseAndCache(ShaderKeywordSet mask);

    dynamic_array<SubProgram*> m_Variants;
    dynamic_array<ShaderKeywordSet> m_VariantMasks;
    VariantCache m_Cache;
    // The last keywords asked for and their choice; the empty key stands for none.
    uint64_t m_LastKey = VariantCache::kEmptyKey;
    SubProgram* m_LastChoice = nullptr;
    int m_FixedValue = -1;
    int m_Slot;
    bool m_VariantOffered = false;
    bool m_VariantRejected = false;
    bool m_HasShadowVariants = false;
    mutable uint32_t m_ScoringCount = 0;
};
} // namespace Glintmark
