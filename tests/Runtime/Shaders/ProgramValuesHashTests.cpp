// The hashes of the values a state or a pass reads, checked against the bytes they stand
// for hashed directly, on the recording device.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Utilities/HashFunctions.h"
#include "Runtime/Shaders/ProgramValuesHash.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "support/EngineAllocationCounter.h"
#include "tests/Runtime/Shaders/ProgramTestSupport.h"

using Glintmark::kProgramValuesHashSeed;
using Glintmark::Program;
using Glintmark::PropertySheet;

namespace
{
// The expected side of the tests: the same hash and seed over bytes laid out by hand, so a
// mismatch points to the layout rather than to the hash.
uint32_t HashOf(const std::vector<uint8_t>& bytes)
{
    return MurmurHash2A(bytes.data(), bytes.size(), kProgramValuesHashSeed);
}

// Copies the object representation, so T must be trivially copyable and have no padding; the width
// of the argument decides how many bytes are added, which is why the pass address is cast to
// uint64_t.
template <class T>
void Append(std::vector<uint8_t>& bytes, const T& value)
{
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

class ProgramValuesHashTest : public ProgramTest
{
protected:
    // The keywords and the global sheet outlive a test and would leak into the next one; they are
    // cleaned while the device is still current, since the base TearDown takes it away.
    void TearDown() override
    {
        GetGlobalShaderKeywords().Reset();
        Glintmark::CleanupGlobalProperties();
        ProgramTest::TearDown();
    }

    PropertySheet m_Sheet;
};
} // namespace

TEST_F(ProgramValuesHashTest, StateValuesAreTheResolvedFloatsInListOrder)
{
    dynamic_array<FastPropertyName> absent;
    for (const char* name : {"_StateAbsent0", "_StateAbsent1", "_StateAbsent2"})
        absent.push_back(FastPropertyName(name));
    // Names found nowhere count as 0.0f and are not skipped: three of them give 12 zero bytes.
    EXPECT_EQ(Glintmark::ComputeStateValuesHash(absent, &m_Sheet), HashOf(std::vector<uint8_t>(12, 0)));
    EXPECT_EQ(Glintmark::ComputeStateValuesHash(dynamic_array<FastPropertyName>(), &m_Sheet),
              MurmurHash2A("", 0, kProgramValuesHashSeed));

    // The sheet's value, the global sheet's, and one found nowhere; past the room the
    // values have on the stack too.
    m_Sheet.SetFloat(FastPropertyName("_SrcBlend"), 5.0f);
    Glintmark::GetGlobalProperties().SetFloat(FastPropertyName("_ZWrite"), 1.0f);
    dynamic_array<FastPropertyName> names;
    std::vector<uint8_t> expected;
    const std::pair<const char*, float> resolved[] = {{"_ZWrite", 1.0f}, {"_StateAbsent0", 0.0f}, {"_SrcBlend", 5.0f}};
    // Ninety values make 360 bytes. Repeated names are written again at each place in the list, so
    // neither sorting nor removal of duplicates is allowed.
    for (int i = 0; i < 30; ++i)
        for (const auto& [name, value] : resolved)
        {
            names.push_back(FastPropertyName(name));
            Append(expected, value);
        }
    EXPECT_EQ(Glintmark::ComputeStateValuesHash(names, &m_Sheet), HashOf(expected));
}

TEST_F(ProgramValuesHashTest, PassValuesFollowThePassTheKeywordsAndTheCurrentVariantsOfEachSlot)
{
    ProgramPtr vertex = MakeProgramWith({Keywords({}), Keywords({"LIGHTMAP_ON"})});
    vertex->GetVariantAt(0)->GetParams().AddVectorParam(0, kShaderParamFloat, 4, "_Color", -1, nullptr);
    vertex->GetVariantAt(1)->GetParams().AddVectorParam(0, kShaderParamFloat, 4, "_LightmapTint", -1, nullptr);
    ProgramPtr fragment = MakeProgramWith({Keywords({})});
    fragment->GetVariantAt(0)->GetParams().AddVectorParam(0, kShaderParamFloat, 1, "_Cutoff", -1, nullptr);
    m_Sheet.SetVector(FastPropertyName("_Color"), Vector4f(0.25f, 0.5f, 0.75f, 1.0f));
    m_Sheet.SetVector(FastPropertyName("_LightmapTint"), Vector4f(2.0f, 3.0f, 4.0f, 5.0f));
    m_Sheet.SetFloat(FastPropertyName("_Cutoff"), 0.3f);

    Program* programs[kShaderTypeCount] = {};
    programs[kShaderVertex] = vertex.get();
    programs[kShaderFragment] = fragment.get();
    // The pass is hashed by its address alone, widened to 64 bits; what it points to plays no
    // part.
    const int pass = 0;
    // The keyword set given goes into the bytes; the variants are those of the global set.
    const ShaderKeywordSet given = Keywords({"SHADOWS_OFF"});
    GetGlobalShaderKeywords().Enable(GetShaderKeywordIndex("LIGHTMAP_ON"));

    // 8 bytes of pass address, 8 of keyword mask, then 16 for each vector parameter of the vertex
    // and the fragment variant: 48 in all.
    std::vector<uint8_t> expected;
    Append(expected, (uint64_t)(uintptr_t)&pass);
    Append(expected, given.GetMask());
    // LIGHTMAP_ON in the global set makes variant 1 current, so its _LightmapTint is written and
    // the _Color of variant 0 is not, although the given set lacks the keyword.
    Append(expected, Vector4f(2.0f, 3.0f, 4.0f, 5.0f));
    // A one-component parameter still takes a whole vector, the float first and zeros after it.
    Append(expected, Vector4f(0.3f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Glintmark::ComputePassValuesHash(&pass, programs, given, &m_Sheet), HashOf(expected));

    // Empty slots and a program without a current variant add nothing.
    ProgramPtr empty = MakeProgram(0);
    empty->SetFixedValue(1);
    programs[kShaderFragment] = empty.get();
    // Drops the fragment's vector and keeps 8 + 8 + 16 bytes.
    expected.resize(32);
    EXPECT_EQ(Glintmark::ComputePassValuesHash(&pass, programs, given, &m_Sheet), HashOf(expected));
}

TEST_F(ProgramValuesHashTest, PassBuffersOver1984BytesComeFromTemporaryMemoryAndGoBack)
{
    // 16 bytes of pass and keywords and 123 vectors make 1,984 bytes; a buffer parameter
    // makes 1,992.
    ProgramPtr program = MakeProgramWith({Keywords({})});
    Glintmark::SubProgram* variant = program->GetVariantAt(0);
    std::vector<std::pair<int32_t, Vector4f>> values;
    for (int i = 0; i < 123; ++i)
    {
        const std::string name = "_Big" + std::to_string(i);
        variant->GetParams().AddVectorParam(i, kShaderParamFloat, 4, name.c_str(), -1, nullptr);
        const Vector4f value((float)i, 1.0f, 2.0f, 3.0f);
        m_Sheet.SetVector(FastPropertyName(name.c_str()), value);
        // The name's index is kept with the value because the hash follows these indices, not the
        // order in which the parameters were added.
        values.emplace_back(FastPropertyName(name.c_str()).index, value);
    }
    // Written in property order.
    std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Program* programs[kShaderTypeCount] = {};
    programs[kShaderVertex] = program.get();
    const int pass = 0;

    std::vector<uint8_t> expected;
    Append(expected, (uint64_t)(uintptr_t)&pass);
    Append(expected, uint64_t(0));
    for (const auto& [id, value] : values)
        Append(expected, value);
    // Exactly the stack limit, so the first hash tests the largest size that still fits and the
    // buffer handle added later goes past it by 8 bytes.
    ASSERT_EQ(expected.size(), Glintmark::kPassValuesStackBytes);

    BaseAllocator* temporary = GetMemoryManager().GetAllocator(kMemTempAlloc);
    ASSERT_NE(temporary, nullptr);
    const int64_t before = EngineAllocationCount(kMemTempAlloc);
    EXPECT_EQ(Glintmark::ComputePassValuesHash(&pass, programs, ShaderKeywordSet(), &m_Sheet), HashOf(expected));
    EXPECT_EQ(EngineAllocationCount(kMemTempAlloc), before) << "1,984 bytes are laid out on the stack";

    variant->GetParams().AddBufferParam(0, "_BigBuffer", nullptr);
    m_Sheet.SetBuffer(FastPropertyName("_BigBuffer"), 0x1122334455667788u);
    // Buffer handles are 8 bytes and follow the vectors.
    Append(expected, uint64_t(0x1122334455667788u));
    // Used bytes are read as well as the allocation count: the count shows that memory was taken,
    // the bytes that it was returned.
    const size_t usedBefore = temporary->GetUsedBytes();
    EXPECT_EQ(Glintmark::ComputePassValuesHash(&pass, programs, ShaderKeywordSet(), &m_Sheet), HashOf(expected));
    EXPECT_EQ(EngineAllocationCount(kMemTempAlloc), before + 1) << "1,992 bytes come from temporary memory";
    EXPECT_EQ(temporary->GetUsedBytes(), usedBefore) << "and go back";
}
