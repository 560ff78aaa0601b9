/*
 * Has the device build GPU programs from source text and picks, for a keyword set, the variant to
 * draw with. A variant is built in its constructor and then offered to a program, which takes
 * ownership and either keeps it or deletes it at once. Choices are scored over two parallel
 * arrays, the variants and their keyword masks, and a hash table remembers each result. Adding a
 * variant does not clear remembered choices, so variants have to be in place before the first
 * choice is asked for.
 */
#include "Runtime/Shaders/Program.h"

#include <bit>
#include <climits>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/ShaderErrors.h"

namespace Glintmark
{
namespace
{
bool TakesEveryVariant(const GfxDevice* device)
{
    return device == nullptr || device->GetRenderer() == kGfxRendererNone;
}
} // namespace

SubProgram::SubProgram(const char* source, ShaderErrors* errors, ProgramPropertySet* propertyUse)
{
    GpuProgramCreateResult result;
    result.propertyUsage = propertyUse;
    if (GfxDevice* device = PeekGfxDevice())
        m_GpuProgram = device->CreateGpuProgram(source != nullptr ? source : "", result);

    const bool separateFogParams = m_GpuProgram != nullptr && result.perFogModeParams;
    // Slot 0 gets a copy of the device's list, or an empty one when there is no device or no list
    // came back. It is therefore never null, and GetParams can dereference it even on a variant
    // without a GPU program.
    m_Params[0] = result.params != nullptr ? new GpuProgramParamList(*result.params) : new GpuProgramParamList();
    // Without lists of their own, the other slots hold the same pointer as slot 0.
    // HasSeparateFogParams and the destructor tell the two layouts apart by comparing these
    // pointers.
    for (int fogMode = 1; fogMode < kFogModeCount; ++fogMode)
        m_Params[fogMode] = separateFogParams ? new GpuProgramParamList() : m_Params[0];
    if (result.channels != nullptr)
        m_Channels = *result.channels;
    // The device builds each fog variant into the list of its mode.
    if (separateFogParams)
        m_GpuProgram->SetFogModeParams(m_Params, &m_Channels);

    // Added, not put in the list's place: the parse's messages and those of the variants
    // made before this one stay to be reported too.
    if (errors != nullptr && result.errors != nullptr)
        for (const GpuProgramError& error : *result.errors)
            errors->AddError(error.message.c_str(), error.line, false);
}

SubProgram::~SubProgram()
{
    if (m_GpuProgram != nullptr)
    {
        if (GfxDevice* device = PeekGfxDevice())
            device->DestroyGpuProgram(m_GpuProgram);
        else
            delete m_GpuProgram;
    }
    // A slot that shares slot 0's list is skipped, so the shared list is deleted just once, below.
    for (int fogMode = 1; fogMode < kFogModeCount; ++fogMode)
        if (m_Params[fogMode] != m_Params[0])
            delete m_Params[fogMode];
    delete m_Params[0];
}

bool SubProgram::IsSupported() const
{
    return m_GpuProgram != nullptr && m_GpuProgram->IsSupported();
}

VariantCache::VariantCache() : m_Buckets(kMemShader)
{
    m_Buckets.resize_initialized(kMinBuckets, Bucket{kEmptyKey, nullptr});
}

void VariantCache::Place(uint64_t key, SubProgram* choice)
{
    // The mask works as a modulo because the bucket count is a power of two. Steps grow by one
    // each time: from bucket 5 of 32 the probe goes to 6, 8, 11 and 15. Find must walk the same
    // path, and the loop ends because the table always keeps empty buckets.
    const size_t mask = m_Buckets.size() - 1;
    size_t bucket = Hash(key) & mask;
    for (size_t step = 1; m_Buckets[bucket].key != kEmptyKey; ++step)
        bucket = (bucket + step) & mask;
    m_Buckets[bucket] = Bucket{key, choice};
}

void VariantCache::Insert(uint64_t key, SubProgram* choice)
{
    if (key == kEmptyKey)
        return;
    Place(key, choice);
    ++m_Entries;
    if (m_Entries * 2 < m_Buckets.size())
        return;
    // A key's bucket depends on the table size, so the entries are placed again after doubling.
    // The 16th entry in 32 buckets triggers growth to 64. Place does not count, which keeps
    // m_Entries right.
    dynamic_array<Bucket> old(kMemShader);
    old.swap(m_Buckets);
    m_Buckets.resize_initialized(old.size() * 2, Bucket{kEmptyKey, nullptr});
    for (const Bucket& entry : old)
        if (entry.key != kEmptyKey)
            Place(entry.key, entry.choice);
}

Program::Program(int expectedVariantCount, int slot) : m_Slot(slot)
{
    if (expectedVariantCount > 0)
    {
        m_Variants.reserve((size_t)expectedVariantCount);
        m_VariantMasks.reserve((size_t)expectedVariantCount);
    }
}

Program::~Program()
{
    GfxDevice* device = PeekGfxDevice();
    for (SubProgram* variant : m_Variants)
    {
        if (device != nullptr)
            device->DestroySubProgram(variant);
        else
            delete variant;
    }
}

void Program::AddVariant(SubProgram* subProgram, ShaderKeywordSet mask)
{
    m_VariantOffered = true;
    if (subProgram != nullptr && (subProgram->IsSupported() || TakesEveryVariant(PeekGfxDevice())))
    {
        m_Variants.push_back(subProgram);
        m_VariantMasks.push_back(mask);
        return;
    }
    // A null variant is refused too, even where every variant is taken. One refusal makes IsUsable
    // false for good, whatever other variants were kept.
    m_VariantRejected = true;
    delete subProgram;
}

bool Program::IsUsable() const
{
    return (m_VariantOffered || m_FixedValue != -1) && !m_VariantRejected;
}

void Program::UpdateShadowVariantsFlag()
{
    // The engine's own keywords keep their indices whatever the table holds.
    static const int kShadowKeywords[] = {GetShaderKeywordIndex("SHADOWS_DEPTH"),
                                          GetShaderKeywordIndex("SHADOWS_SCREEN"),
                                          GetShaderKeywordIndex("SHADOWS_CUBE")};
    m_HasShadowVariants = false;
    for (ShaderKeywordSet mask : m_VariantMasks)
        for (int keyword : kShadowKeywords)
            if (mask.IsEnabled(keyword))
                m_HasShadowVariants = true;
}

int Program::GetVertexChannels() const
{
    // The union over all variants, since the one drawn depends on keywords not known yet: masks
    // 0b011 and 0b101 give 0b111.
    uint32_t channels = 0;
    for (const SubProgram* variant : m_Variants)
        channels |= variant->GetChannels().sourceMask;
    return (int)channels;
}

SubProgram* Program::FindBestVariant(ShaderKeywordSet mask) const
{
    ++m_ScoringCount;
    const size_t count = m_VariantMasks.size();
    if (count == 0)
        return nullptr;
    const uint64_t requested = mask.GetMask();
    int bestScore = INT_MIN;
    size_t best = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const uint64_t variant = m_VariantMasks[i].GetMask();
        // With keywords A and B requested, a variant with A scores 1, one with A and B scores 2,
        // one with A, B and C scores 2 - 16 = -14, and one without keywords scores 0. Starting
        // from INT_MIN lets a variant win even when all scores are negative.
        const int score = std::popcount(requested & variant) - 16 * std::popcount(~requested & variant);
        if (score > bestScore)
        {
            bestScore = score;
            best = i;
        }
    }
    return m_Variants[best];
}

SubProgram* Program::ChooseAndCache(ShaderKeywordSet mask)
{
    SubProgram* choice = FindBestVariant(mask);
    // Reached only after a failed look-up, as Insert does not check for duplicates. A null choice
    // is stored as well, and Insert ignores the all-ones set.
    m_Cache.Insert(mask.GetMask(), choice);
    return choice;
}
} // namespace Glintmark
