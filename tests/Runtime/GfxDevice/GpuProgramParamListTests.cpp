// Parameter lists: what each kind of parameter adds, the built-in bindings, preparation,
// and the values written from property sheets with the patches of a recorded buffer.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GpuProgramParamList.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/GfxDevice/PropertyNameTestSupport.h"
#include "support/CurrentRecordingDevice.h"

namespace
{
// Copying through memcpy lets a value be read at any byte offset, aligned or not. Nothing checks
// the range, so offset plus four bytes for each float has to stay inside the buffer.
std::vector<float> FloatsAt(const std::vector<uint8_t>& bytes, size_t offset, size_t count)
{
    std::vector<float> values(count);
    std::memcpy(values.data(), bytes.data() + offset, count * sizeof(float));
    return values;
}

// The global sheet, released when the test ends.
struct GlobalSheet
{
    // Values set in the global sheet outlive a test body, so without this a later test could find
    // properties it never set. In the tests below the device is declared first, so the sheet is
    // released before the device goes.
    ~GlobalSheet() { Glintmark::CleanupGlobalProperties(); }
    Glintmark::PropertySheet& operator*() { return Glintmark::GetGlobalProperties(); }
    Glintmark::PropertySheet* operator->() { return &Glintmark::GetGlobalProperties(); }
};
} // namespace

// The size is a running total, checked after each addition: 8 for the buffer, 16 for the vector,
// 68 for the matrix and 88 for the texture. The property set keeps a separate total, which differs
// once built-ins and repeated names are added.
TEST(GpuProgramParamList, EachParameterKindTakesItsValueBytesAndJoinsThePropertySet)
{
    GpuProgramParamList params;
    ProgramPropertySet properties;
    EXPECT_EQ(params.GetState(), GpuProgramParamList::kStateNew);
    params.AddBufferParam(3, "_Lights", &properties);
    EXPECT_EQ(params.GetValuesSize(), 8);
    EXPECT_EQ(params.GetState(), GpuProgramParamList::kStateNew) << "a buffer leaves the state";
    params.AddVectorParam(0, kShaderParamFloat, 4, "_Color", -1, &properties);
    EXPECT_EQ(params.GetValuesSize(), 24);
    EXPECT_EQ(params.GetState(), GpuProgramParamList::kStateChanged);
    // A matrix takes a four-byte element count followed by room for sixteen floats, so 4 + 64 = 68
    // bytes, and 24 + 68 = 92.
    params.AddMatrixParam(1, kShaderParamFloat, "_Bend", 4, 4, -1, &properties);
    EXPECT_EQ(params.GetValuesSize(), 92);
    params.AddTextureParam(2, 5, "_MainTex", kTexDim2D, &properties);
    EXPECT_EQ(params.GetValuesSize(), 180);

    // Built-in values never come from sheets; a name seen again counts once.
    params.AddVectorParam(4, kShaderParamFloat, 4, "_Time", -1, &properties);
    // The same name at another register needs its own 16 bytes in the list, because each register
    // is written separately. The list grows by 16 for this and 16 for _Time, so 180 + 32 = 212,
    // while the property set does not grow.
    params.AddVectorParam(5, kShaderParamFloat, 4, "_Color", -1, &properties);
    EXPECT_EQ(params.GetValuesSize(), 212);
    // The sum leaves out _Time and the second _Color, which makes it 180 against the list's 212.
    EXPECT_EQ(properties.totalBytes, 8 + 16 + 68 + 88);
    EXPECT_EQ(properties.ids.size(), 4u);
    EXPECT_TRUE(properties.Contains(ID("_MainTex")));
    EXPECT_FALSE(properties.Contains(ID("_Time")));
    // The names were added in call order, so ascending identifiers show that the set orders them
    // itself.
    EXPECT_TRUE(std::is_sorted(properties.ids.begin(), properties.ids.end()));

    ASSERT_EQ(params.GetTextureParams().size(), 1u);
    const TextureParameter& texture = params.GetTextureParams()[0];
    EXPECT_EQ(texture.nameID, ID("_MainTex"));
    EXPECT_EQ(texture.index, 2);
    EXPECT_EQ(texture.samplerIndex, 5);
    EXPECT_EQ(texture.dimension, kTexDim2D);
    // The lookup hands back the address of the entry inside the list, not a copy. Name and
    // dimension both have to match, so the same name asked for as a cube gives null.
    EXPECT_EQ(params.FindTextureParam(ID("_MainTex"), kTexDim2D), &texture);
    EXPECT_EQ(params.FindTextureParam(ID("_MainTex"), kTexDimCube), nullptr);
}

// These names are recognised on the way in and stored as bindings instead of values. They
// therefore take no bytes, do not join the property set and leave the state new.
TEST(GpuProgramParamList, PerDrawMatricesAndTheInstanceScaleOnlyChangeTheirBindings)
{
    GpuProgramParamList params;
    ProgramPropertySet properties;
    // Register, rows, columns and constant buffer are all different numbers, so a mix-up between
    // any two of them would show in the checks below.
    params.AddMatrixParam(7, kShaderParamFloat, "_Object2World", 4, 3, 2, &properties);
    params.AddVectorParam(9, kShaderParamFloat, 3, "ormel_Scale", -1, &properties);
    EXPECT_EQ(params.GetValuesSize(), 0);
    EXPECT_TRUE(params.GetValueParams().empty());
    EXPECT_EQ(params.GetState(), GpuProgramParamList::kStateNew);
    EXPECT_TRUE(properties.ids.empty());

    const BuiltinMatrixBinding& world = params.GetBuiltinBindings().matrices[kShaderInstanceMatObject2World];
    EXPECT_EQ(world.registerIndex, 7);
    EXPECT_EQ(world.rows, 4);
    EXPECT_EQ(world.columns, 3);
    EXPECT_EQ(world.constantBuffer, 2);
    const BuiltinVectorBinding& scale = params.GetBuiltinBindings().instanceScale;
    EXPECT_EQ(scale.registerIndex, 9);
    EXPECT_EQ(scale.dimension, 3);
    // A constant buffer of -1 means the parameter belongs to no constant buffer.
    EXPECT_EQ(scale.constantBuffer, -1);
    // A register of -1 marks a binding that no parameter has claimed.
    EXPECT_EQ(params.GetBuiltinBindings().matrices[kShaderInstanceMatMVP].registerIndex, -1) << "the others untouched";
}

// Preparing moves the list from changed to prepared, and a prepared list is left alone until
// something is added. The test proves this by disturbing the order by hand and preparing again.
TEST(GpuProgramParamList, PreparationSortsAndIndexesOnceUntilTheNextChange)
{
    GpuProgramParamList params;
    // The returned index is what later additions pass to place a parameter inside this buffer.
    int buffer = params.AddConstantBuffer("PerMaterial", 64);
    params.AddVectorParam(0, kShaderParamFloat, 4, "zz_Last", -1, nullptr);
    params.AddVectorParam(1, kShaderParamFloat, 4, "aa_First", -1, nullptr);
    params.AddVectorParam(2, kShaderParamFloat, 4, "mm_InBuffer", buffer, nullptr);
    LogRecorder log;
    // Only one constant buffer exists, so 5 names none. The call logs one message and adds no
    // bytes, and the total stays at three vectors of 16, which is 48.
    params.AddVectorParam(3, kShaderParamFloat, 4, "_Nowhere", 5, nullptr);
    EXPECT_EQ(log.Count(), 1u) << "a constant buffer that does not exist takes nothing";
    EXPECT_EQ(params.GetValuesSize(), 48);

    params.PrepareValues();
    EXPECT_EQ(params.GetState(), GpuProgramParamList::kStatePrepared);
    std::vector<ValueParameter>& values = params.GetValueParams();
    // The third vector lives with its constant buffer, so the list's own values number two. The
    // lookup index spans both places and holds three entries.
    ASSERT_EQ(values.size(), 2u);
    // Sorting goes by identifier and not by spelling, so the test compares identifiers and assumes
    // nothing about which name comes first.
    EXPECT_LT(values[0].nameID, values[1].nameID);
    EXPECT_EQ(params.GetLookupIndex().size(), 3u);

    // The start value is neither a valid buffer here nor -1, so both results below must have been
    // written by the lookup.
    int constantBuffer = 7;
    const ValueParameter* inBuffer = params.FindValueParam(ID("mm_InBuffer"), constantBuffer);
    ASSERT_NE(inBuffer, nullptr);
    EXPECT_EQ(inBuffer->index, 2);
    EXPECT_EQ(constantBuffer, buffer);
    const ValueParameter* own = params.FindValueParam(ID("zz_Last"), constantBuffer);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->index, 0);
    // A parameter outside the constant buffers is reported with -1, which also overwrites the
    // index left by the previous lookup.
    EXPECT_EQ(constantBuffer, -1);
    EXPECT_EQ(params.FindValueParam(ID("_Unused"), constantBuffer), nullptr);

    // Prepared lists stay as they are: a program may renumber its registers after preparing.
    std::swap(values[0], values[1]);
    params.PrepareValues();
    EXPECT_GT(params.GetValueParams()[0].nameID, params.GetValueParams()[1].nameID) << "no second sort";

    // Adding a parameter puts the state back to changed, so the next preparation sorts the swapped
    // entries again and rebuilds the index with a fourth entry.
    params.AddVectorParam(4, kShaderParamFloat, 4, "bb_Added", -1, nullptr);
    EXPECT_EQ(params.GetState(), GpuProgramParamList::kStateChanged);
    params.PrepareValues();
    const std::vector<ValueParameter>& sorted = params.GetValueParams();
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(),
                               [](const ValueParameter& a, const ValueParameter& b) { return a.nameID < b.nameID; }));
    EXPECT_EQ(params.GetLookupIndex().size(), 4u);
}

// The parameters cover each source a value can have: the given sheet, the global sheet, the
// device's built-in values, and none of these. Each source leads to the same kind of bytes but to
// a different patch, which is why every name is followed through both.
TEST(GpuProgramParamList, WritesValuesFromTheSheetsAndPatchesWhatARecordingMustRefresh)
{
    CurrentRecordingDevice device;
    GlobalSheet global;
    Glintmark::PropertySheet sheet;
    sheet.SetFloat(FastPropertyName("_Gloss"), 0.25f);
    global->SetVector(FastPropertyName("_Tint"), Vector4f(1, 2, 3, 4));
    device->GetBuiltinParamValues().SetVectorParam(kShaderVecTime, Vector4f(5, 6, 7, 8));
    // The elements are 0 to 15, all different, so a transposed or shifted copy would not compare
    // equal.
    Matrix4x4f bend;
    for (int i = 0; i < 16; ++i)
        bend.m_Data[i] = (float)i;
    sheet.SetArray(FastPropertyName("_Bend"), 16, bend.m_Data);
    global->SetBuffer(FastPropertyName("_Lights"), 0x1122334455667788ull);

    GpuProgramParamList params;
    // Written in property order: make the order the test reads.
    params.AddVectorParam(0, kShaderParamFloat, 1, "_Gloss", -1, nullptr);
    params.AddVectorParam(1, kShaderParamFloat, 4, "_Tint", -1, nullptr);
    params.AddVectorParam(2, kShaderParamFloat, 4, "_Time", -1, nullptr);
    params.AddVectorParam(3, kShaderParamFloat, 1, "_Missing", -1, nullptr);
    params.AddMatrixParam(4, kShaderParamFloat, "_Bend", 4, 4, -1, nullptr);
    params.AddMatrixParam(5, kShaderParamFloat, "_MissingMatrix", 4, 4, -1, nullptr);
    params.AddBufferParam(6, "_Lights", nullptr);
    // This sorts the values by identifier, so from here on they are written in an order that need
    // not match the calls above. The test works out the places again instead of assuming them.
    params.PrepareValues();

    // The buffer starts 32 bytes into the recording: patch offsets count from there.
    const size_t kLead = 32;
    // Four vectors of 16, two matrices of 68 and one buffer of 8 make 208 bytes. With 32 in front
    // and 16 behind, the recording is 256 bytes long, and the filler makes zeros that were really
    // written stand out.
    std::vector<uint8_t> recording(kLead + (size_t)params.GetValuesSize() + 16, 0xEE);
    ParamPatchList patches;
    bool unbound = false;
    // The second argument is where writing starts and the third is where patch offsets are counted
    // from. They are kept 32 bytes apart so that an offset measured from the wrong one would fail.
    uint8_t* end = params.WriteParamValues(&sheet, recording.data() + kLead, recording.data(), &patches, &unbound);
    EXPECT_EQ(end, recording.data() + kLead + params.GetValuesSize());
    // A missing float or matrix gets a default and is not reported as unbound.
    EXPECT_FALSE(unbound);

    // Each value where its parameter's place in the written order puts it.
    size_t offset = kLead;
    std::vector<std::pair<int, size_t>> offsets;
    for (const ValueParameter& param : params.GetValueParams())
    {
        offsets.push_back({param.nameID, offset});
        // One row is a float or vector in 16 bytes. More rows mean a matrix with its count, 68
        // bytes.
        offset += param.rows == 1 ? 16 : 4 + 64;
    }
    // An unknown name yields 0, which falls in the lead-in where no value starts.
    auto at = [&](const char* name) {
        for (auto& entry : offsets)
            if (entry.first == ID(name))
                return entry.second;
        return (size_t)0;
    };
    EXPECT_EQ(FloatsAt(recording, at("_Gloss"), 4), (std::vector<float>{0.25f, 0, 0, 0})) << "a float fills 16 bytes";
    EXPECT_EQ(FloatsAt(recording, at("_Tint"), 4), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(FloatsAt(recording, at("_Time"), 4), (std::vector<float>{5, 6, 7, 8}));
    EXPECT_EQ(FloatsAt(recording, at("_Missing"), 4), (std::vector<float>{0, 0, 0, 0}));
    int32_t count;
    std::memcpy(&count, recording.data() + at("_Bend"), 4);
    EXPECT_EQ(count, 16);
    // The elements begin right after the four-byte count and keep the order they had in the sheet.
    EXPECT_EQ(FloatsAt(recording, at("_Bend") + 4, 16), std::vector<float>(bend.m_Data, bend.m_Data + 16));
    std::memcpy(&count, recording.data() + at("_MissingMatrix"), 4);
    EXPECT_EQ(count, 16) << "nothing found: the identity";
    EXPECT_EQ(FloatsAt(recording, at("_MissingMatrix") + 4, 16),
              (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    uint64_t lights;
    // Buffer addresses follow all the values, so the single one fills the last 8 bytes, from 232
    // to 240 in the recording.
    std::memcpy(&lights, end - 8, 8);
    EXPECT_EQ(lights, 0x1122334455667788ull);

    // Values from the sheet itself are final; the others are patched, by offset from the start.
    ASSERT_EQ(patches.floats.size(), 1u);
    EXPECT_EQ(patches.floats[0].propertyID, ID("_Missing"));
    // A null source tells that the property was found nowhere when the values were written.
    EXPECT_EQ(patches.floats[0].source, nullptr);
    EXPECT_EQ(patches.floats[0].offset, at("_Missing"));
    ASSERT_EQ(patches.vectors.size(), 2u);
    // The two vector patches come in identifier order, so the test accepts either one first.
    for (const ParamPatch& patch : patches.vectors)
    {
        EXPECT_EQ(patch.offset, at(patch.propertyID == ID("_Tint") ? "_Tint" : "_Time"));
        EXPECT_NE(patch.source, nullptr);
    }
    // The source is the address of the device's own vector, not of a copy, so a patch can read the
    // value current at a later time.
    EXPECT_EQ(patches.vectors[0].propertyID == ID("_Time") ? patches.vectors[0].source : patches.vectors[1].source,
              &device->GetBuiltinParamValues().GetVectorParam(kShaderVecTime));
    // Only the missing matrix is here, since _Bend came from the given sheet.
    ASSERT_EQ(patches.arrays.size(), 1u);
    EXPECT_EQ(patches.arrays[0].propertyID, ID("_MissingMatrix"));
    EXPECT_EQ(patches.arrays[0].offset, at("_MissingMatrix") + 4) << "past the count";
    ASSERT_EQ(patches.buffers.size(), 1u);
    EXPECT_EQ(patches.buffers[0].offset, (uint32_t)(end - 8 - recording.data()));
    EXPECT_EQ(patches.buffers[0].source, global->FindBuffer(ID("_Lights")));

    // Without a patch list the same values are written.
    std::vector<uint8_t> plain(recording.size(), 0xEE);
    // Both buffers start with the same filler, so comparing them whole covers the lead-in and the
    // tail as well as the values.
    params.WriteParamValues(&sheet, plain.data() + kLead, plain.data(), nullptr, nullptr);
    EXPECT_EQ(plain, recording);
}

// Each case writes a single texture parameter and checks three results together: the record in the
// buffer, the unbound flag and the patch. A texture from the given sheet needs no patch unless it
// has a matrix property.
TEST(GpuProgramParamList, TexturesFoundNowhereLeaveTheBufferUnboundAndTheRestPatchWhereTheyCameFrom)
{
    CurrentRecordingDevice device;
    GlobalSheet global;
    Glintmark::PropertySheet sheet;
    // Device textures bound as "2D"; the cube is made one afterwards.
    auto bind = [](Glintmark::PropertySheet& s, const char* name, TextureID texture) {
        // The record comes back to the caller, which the lines below use to add a matrix property
        // or to change the bound dimension.
        return s.SetTextureById(FastPropertyName(name), texture, 4, 4, 0.25f, 0.25f, 1.0f, 1.0f);
    };
    bind(sheet, "_Local", 41);
    bind(*global, "_Shared", 42);
    // The texture itself is final because it comes from the given sheet, yet its matrix is named
    // by a property that can change, so a patch for the matrix alone is expected.
    bind(sheet, "_Moving", 43)->matrixProperty = ID("_MovingMatrix");
    bind(sheet, "_Cube", 41)->boundDimension = kTexDimCube;

    struct Case
    {
        const char* name;
        TextureDimension dimension;
        bool unbound;
        // 0: no patch.
        uint32_t flags;
        TextureID written;
    } cases[] = {
        {"_Local", kTexDim2D, false, 0, 41},
        {"_Shared", kTexDim2D, false, kTexturePatchTexture, 42},
        {"white", kTexDim2D, false, kTexturePatchTexture, 44},
        {"_Moving", kTexDim2D, false, kTexturePatchMatrix, 43},
        {"_Cube", kTexDimAny, false, 0, 41},
        {"_Cube", kTexDim2D, true, 0, 0},
        {"_Absent", kTexDim2D, true, 0, 0},
    };
    TexturePropertyRecord& white = device->GetBuiltinParamValues().GetWritableTextureParam(kShaderTexWhite);
    // The dimension has to match the 2D request of the case, or the built-in texture would count
    // as unbound.
    white.boundDimension = kTexDim2D;
    white.texture = white.effectiveTexture = 44;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.dimension));
        GpuProgramParamList params;
        params.AddTextureParam(3, 3, c.name, c.dimension, nullptr);
        std::vector<uint8_t> buffer((size_t)params.GetValuesSize());
        ParamPatchList patches;
        bool unbound = false;
        // The write position moves on by the full 88 bytes even when no texture is found, so what
        // follows keeps its place.
        EXPECT_EQ(params.WriteParamValues(&sheet, buffer.data(), buffer.data(), &patches, &unbound),
                  buffer.data() + 88);
        EXPECT_EQ(unbound, c.unbound);
        TextureStageRecord written;
        std::memcpy(&written, buffer.data(), sizeof(written));
        EXPECT_EQ(written.textureID, c.written);
        // The property identifier is stored in every case, including the unbound ones whose
        // texture is 0.
        EXPECT_EQ(written.propertyID, ID(c.name));
        // An unbound texture leaves no patch either. The flag is the only report of it.
        if (c.flags == 0)
        {
            EXPECT_TRUE(patches.textures.empty());
            continue;
        }
        ASSERT_EQ(patches.textures.size(), 1u);
        EXPECT_EQ(patches.textures[0].flags, c.flags);
        EXPECT_EQ(patches.textures[0].unit, 3);
        EXPECT_EQ(patches.textures[0].offset, 0u);
        EXPECT_EQ(patches.textures[0].propertyID, ID(c.name));
    }
}

// The shape asks for 64 floats and the sheet has all 64, so only the list's own limit of sixteen
// can stop the copy.
TEST(GpuProgramParamList, AMatrixShapeLargerThanFourByFourNeverWritesPastItsRoom)
{
    Glintmark::PropertySheet sheet;
    std::vector<float> many(64, 1.5f);
    sheet.SetArray(FastPropertyName("_Huge"), (int)many.size(), many.data());
    GpuProgramParamList params;
    params.AddMatrixParam(0, kShaderParamFloat, "_Huge", 8, 8, -1, nullptr);
    std::vector<uint8_t> buffer((size_t)params.GetValuesSize() + 64, 0xEE);
    uint8_t* end = params.WriteParamValues(&sheet, buffer.data(), buffer.data(), nullptr, nullptr);
    EXPECT_EQ(end, buffer.data() + GpuProgramParamList::kMatrixValueBytes);
    int32_t count;
    std::memcpy(&count, buffer.data(), 4);
    EXPECT_EQ(count, 16);
    // The room is 4 + 16 * 4 = 68 bytes, so a seventeenth float would begin exactly at this byte.
    // No byte of 1.5f equals the filler, so even one element too many would be seen.
    EXPECT_EQ(buffer[(size_t)params.GetValuesSize()], 0xEE);
}
