// Property sheets: values and their defaults, arrays in the float buffer, texture entries
// with their placement and size vectors, copies; where each resolver finds a value; and global
// textures bound by name.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyResolution.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Shaders/ShaderTestSupport.h"

using Ormel::Material;

using Glintmark::PropertySheet;

namespace
{
using PropertySheetTest = ShaderPropertyTest;

std::vector<float> Floats(const float* values, int count)
{
    return std::vector<float>(values, values + count);
}

std::vector<float> Values(const Vector4f& v)
{
    return {v.x, v.y, v.z, v.w};
}
} // namespace

// Reads of absent names give zeros, a null array or a null texture entry and do not fail, so a
// caller that must tell a stored zero from a missing value has to ask HasProperty.
TEST_F(PropertySheetTest, ValuesReadBackAndAbsentOnesReadAsTheSharedDefaults)
{
    PropertySheet sheet;
    sheet.SetFloat(Name("_Gloss"), 0.5f);
    sheet.SetFloat(Name("_Gloss"), 0.75f);
    sheet.SetVectorXYZW(Name("_Tint"), 1, 2, 3, 4);
    sheet.SetVectorComponent(Name("_Tint"), 2, 9);
    // Writing one component of a vector the sheet lacks creates it from zeros: index 3 gives 0, 0,
    // 0, 5, and the write to index 4 is ignored.
    sheet.SetVectorComponent(Name("_Wind"), 3, 5);
    sheet.SetVectorComponent(Name("_Wind"), 4, 7);
    sheet.SetBuffer(Name("_Lights"), 0x1234);
    sheet.AddColorProperty(Name("_Tint"));
    sheet.AddColorProperty(Name("_OnlyAColor"));

    EXPECT_EQ(sheet.GetFloat(Name("_Gloss")), 0.75f);
    EXPECT_EQ(Values(sheet.GetVector(Name("_Tint"))), (std::vector<float>{1, 2, 9, 4}));
    EXPECT_EQ(Values(sheet.GetVector(Name("_Wind"))), (std::vector<float>{0, 0, 0, 5})) << "index 4 changes nothing";
    EXPECT_EQ(sheet.GetBuffer(Name("_Lights")), 0x1234u);
    EXPECT_EQ(sheet.GetFloat(Name("_Absent")), 0.0f);
    EXPECT_EQ(Values(sheet.GetVector(Name("_Absent"))), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(sheet.GetBuffer(Name("_Absent")), 0u);
    int count = 7;
    EXPECT_EQ(sheet.GetArray(Name("_Absent"), count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(sheet.GetTexEnv(Name("_Absent")), nullptr);

    EXPECT_TRUE(sheet.HasProperty(Name("_Lights")));
    EXPECT_TRUE(sheet.IsColorProperty(Name("_Tint")));
    EXPECT_TRUE(sheet.IsColorProperty(Name("_OnlyAColor")));
    EXPECT_FALSE(sheet.HasProperty(Name("_OnlyAColor"))) << "the colour set alone holds no value";
    EXPECT_FALSE(sheet.HasProperty(Name("_Absent")));

    // A float and two colours at 8, two vectors at 20, a buffer at 12.
    EXPECT_EQ(sheet.GetMemoryUsage(), (int)sizeof(PropertySheet) + 8 * 3 + 20 * 2 + 12);
    const float values[3] = {1, 2, 3};
    sheet.SetArray(Name("_Weights"), 3, values);
    // The array adds 12 for its entry and 3 for its floats, which brings the sum to 24 + 40 + 24 +
    // 3 = 91 above the size of the sheet itself.
    EXPECT_EQ(sheet.GetMemoryUsage(), (int)sizeof(PropertySheet) + 8 * 3 + 20 * 2 + 12 * 2 + 3);
}

// Arrays share one float buffer, each with an offset and a count. Reuse in place saves room, but a
// pointer from GetArray is good just until an array grows or is added, as the buffer may then be
// reallocated.
TEST_F(PropertySheetTest, ArraysAreWrittenInPlaceUntilTheyGrowThenMoveToTheEndOfTheBuffer)
{
    PropertySheet sheet;
    std::vector<float> sixteen(16), twenty(20);
    for (int i = 0; i < 20; ++i)
    {
        if (i < 16)
            sixteen[(size_t)i] = (float)i;
        twenty[(size_t)i] = 100.0f + (float)i;
    }
    const float four[4] = {-1, -2, -3, -4};
    int count;
    sheet.SetArray(Name("_Bones"), 16, sixteen.data());
    const float* first = sheet.GetArray(Name("_Bones"), count);
    sheet.SetArray(Name("_Bones"), 4, four);
    EXPECT_EQ(sheet.GetArray(Name("_Bones"), count), first) << "written in place";
    EXPECT_EQ(count, 4);
    EXPECT_EQ(Floats(first, 4), Floats(four, 4));
    EXPECT_EQ(sheet.GetFloatBufferSize(), 16u);

    sheet.SetArray(Name("_Bones"), 20, twenty.data());
    const float* moved = sheet.GetArray(Name("_Bones"), count);
    EXPECT_EQ(count, 20);
    EXPECT_EQ(sheet.GetFloatBufferSize(), 36u) << "the old floats stay unused";
    // The append starts where the 16 old floats end, and 16 + 20 gives the buffer size of 36.
    EXPECT_EQ(sheet.FindArray(Name("_Bones").index)->offset, 16u) << "at the buffer's end";
    EXPECT_EQ(Floats(moved, 20), twenty);

    // Floats taken from the sheet's own buffer arrive whole, though the buffer grows.
    sheet.SetArray(Name("_Copy"), 20, moved);
    // The new array makes the buffer grow from 36 floats, and moved pointed into it, so the result
    // is read through a fresh pointer and compared with twenty, not with moved.
    const float* copied = sheet.GetArray(Name("_Copy"), count);
    EXPECT_EQ(Floats(copied, count), twenty);
    sheet.SetArray(Name("_Empty"), -3, four);
    // A count of zero still makes an entry, so the pointer is not null, unlike that of an absent
    // array.
    EXPECT_NE(sheet.GetArray(Name("_Empty"), count), nullptr);
    EXPECT_EQ(count, 0) << "a negative count stores nothing";
}

// The resolvers return a pointer to the value and report its source through code. The sheet goes
// before the global sheet: _Both is 1 in the sheet and 2 in the global one, and resolves to 1. A
// name found nowhere yields a zero, not null, so the result can be read without a check.
TEST_F(PropertySheetTest, ValuesResolveFromTheDeviceTheSheetTheGlobalSheetOrTheDefault)
{
    PropertySheet sheet;
    PropertySheet& global = Glintmark::GetGlobalProperties();
    sheet.SetFloat(Name("_Both"), 1);
    global.SetFloat(Name("_Both"), 2);
    global.SetFloat(Name("_GlobalOnly"), 3);
    sheet.SetVector(Name("_Both"), Vector4f(1, 1, 1, 1));
    global.SetVector(Name("_GlobalOnly"), Vector4f(3, 3, 3, 3));
    Builtins().SetVectorParam(kShaderVecTime, Vector4f(63, 0, 0, 0));
    // "_World2Shadow" is matrix 5, and vector 5 is a light's colour.
    Builtins().SetVectorParam(5, Vector4f(5, 0, 0, 0));

    struct Case
    {
        const char* name;
        ShaderPropertySource code;
        float value;
    } cases[] = {
        {"_Both", kPropertyFromSheet, 1},
        {"_GlobalOnly", kPropertyFromGlobalSheet, 3},
        {"_Time", kPropertyFromBuiltins, 63},
        {"_Absent", kPropertyNotFound, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShaderPropertySource code;
        // A float asked for under a built-in vector's name is the vector's x, which is how _Time
        // gives 63.
        EXPECT_EQ(*Glintmark::ResolveFloatProperty(&sheet, Name(c.name), code), c.value);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(Glintmark::ResolveVectorProperty(&sheet, Name(c.name), code)->x, c.value);
        EXPECT_EQ(code, c.code);
    }
    ShaderPropertySource code;
    EXPECT_EQ(*Glintmark::ResolveFloatProperty(&sheet, FastPropertyName(), code), 0.0f);
    EXPECT_EQ(code, kPropertyNoName);
    EXPECT_EQ(*Glintmark::ResolveFloatProperty(nullptr, Name("_Both"), code), 2.0f) << "no sheet: the global";
    EXPECT_EQ(code, kPropertyFromGlobalSheet);
    // Both return the same address, so a later change to the sheet's value shows through the
    // resolved pointer, and the pointer must not be used once the value is gone.
    EXPECT_EQ(&sheet.GetFloat(Name("_Both")), Glintmark::ResolveFloatProperty(&sheet, Name("_Both"), code))
        << "the value itself, not a copy";

    // A matrix is no float: not the vector that shares its index.
    EXPECT_EQ(*Glintmark::ResolveFloatProperty(&sheet, Name("_World2Shadow"), code), 0.0f);
    EXPECT_EQ(code, kPropertyNotFound);
    EXPECT_EQ(Glintmark::ResolveVectorProperty(&sheet, Name("white"), code)->x, 0.0f);
    EXPECT_EQ(code, kPropertyNotFound);
    // Without a device the built-in vectors read as zeros.
    SetGfxDevice(nullptr);
    EXPECT_EQ(*Glintmark::ResolveFloatProperty(&sheet, Name("_Time"), code), 0.0f);
    // The source follows from the name: still the built-ins, though there is no device to read
    // from.
    EXPECT_EQ(code, kPropertyFromBuiltins);
    SetGfxDevice(m_Device);

    const uint64_t zero = 0;
    sheet.SetBuffer(Name("_Buffer"), zero);
    global.SetBuffer(Name("_Buffer"), 0x77);
    // A handle of 0 counts as nothing bound, so the sheet's entry does not hide the 0x77 of the
    // global sheet.
    EXPECT_EQ(*Glintmark::ResolveBufferProperty(&sheet, Name("_Buffer"), code), 0x77u) << "a zero handle falls through";
    EXPECT_EQ(code, kPropertyFromGlobalSheet);
    EXPECT_EQ(*Glintmark::ResolveBufferProperty(&sheet, Name("_NoBuffer"), code), 0u);
    EXPECT_EQ(code, kPropertyNotFound);
    Glintmark::ResolveBufferProperty(&sheet, FastPropertyName(), code);
    EXPECT_EQ(code, kPropertyNoName);
}

// An array too short for a request of 16 is passed over: _Short holds 4 floats and answers
// requests for 2 and 4, but not for 16. A request for 20 does take it and reports the 4 it has, so
// callers must use the returned count, not the one they asked for.
TEST_F(PropertySheetTest, ArraysResolveOnlyWhereTheyHoldTheFloatsWantedElseTheIdentity)
{
    PropertySheet sheet;
    PropertySheet& global = Glintmark::GetGlobalProperties();
    const float four[4] = {4, 4, 4, 4};
    std::vector<float> sixteen(16, 16.0f), twenty(20, 20.0f);
    sheet.SetArray(Name("_Short"), 4, four);
    sheet.SetArray(Name("_Long"), 20, twenty.data());
    Matrix4x4f view;
    for (int i = 0; i < 16; ++i)
        view.m_Data[i] = (float)i;
    Builtins().SetMatrixParam(kShaderMatView, view);
    Builtins().SetVectorParam(kShaderVecTime, Vector4f(1, 2, 3, 4));
    const std::vector<float> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    struct Case
    {
        const char* name;
        int wanted;
        ShaderPropertySource code;
        int count;
        float first;
    } cases[] = {
        {"_Short", 4, kPropertyFromSheet, 4, 4},
        {"_Short", 2, kPropertyFromSheet, 2, 4},
        {"_Short", 16, kPropertyNotFound, 16, 1},
        {"_Short", 20, kPropertyFromSheet, 4, 4},
        {"_Long", 16, kPropertyFromSheet, 16, 20},
        {"ormel_MatrixV", 16, kPropertyFromBuiltins, 16, 0},
        {"ormel_MatrixV", 40, kPropertyFromBuiltins, 16, 0},
        {"_Time", 16, kPropertyFromBuiltins, 4, 1},
        {"white", 16, kPropertyNotFound, 16, 1},
        {"_Absent", 9, kPropertyNotFound, 9, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.wanted));
        ShaderPropertySource code;
        int count = -1;
        const float* values = Glintmark::ResolveArrayProperty(&sheet, Name(c.name), c.wanted, count, code);
        EXPECT_EQ(code, c.code);
        // Built-ins report their own size when more is wanted: 4 for the vector _Time, 16 for the
        // matrix when 40 are asked for. An unknown name reports the count wanted, here 9 for
        // _Absent.
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(values[0], c.first);
        if (c.code == kPropertyNotFound)
        {
            // The default is a full matrix, so sixteen floats can be read even for the request of
            // 9.
            EXPECT_EQ(Floats(values, 16), identity);
        }
    }

    // Sixteen floats in the global sheet answer where the sheet holds four.
    global.SetArray(Name("_Short"), 16, sixteen.data());
    ShaderPropertySource code;
    int count;
    // The same request found nothing in the loop above; a sheet's array that is too short does not
    // hide a longer one in the global sheet.
    EXPECT_EQ(Floats(Glintmark::ResolveArrayProperty(&sheet, Name("_Short"), 16, count, code), 16), sixteen);
    EXPECT_EQ(code, kPropertyFromGlobalSheet);
    EXPECT_EQ(Floats(Glintmark::ResolveArrayProperty(&sheet, FastPropertyName(), 16, count, code), 16), identity);
    EXPECT_EQ(code, kPropertyNoName);
}

// One entry per texture name carries the binding, and the sheet's _ST and _TexelSize vectors
// follow it: _ST is scale x, scale y, offset x, offset y, and _TexelSize is 1/width, 1/height,
// width, height. A bind, a tiling change or a UV scale change rewrites the vectors that depend on
// it.
TEST_F(PropertySheetTest, ATextureMakesItsPlacementAndSizeVectorsAndUnbindingResetsTheSize)
{
    PropertySheet sheet;
    ObjectHandle<Texture2D> texture = MakeTexture2D(64, 32, kTexFormatRGBA32);
    TexEnv* env = sheet.SetTexture(Name("_MainTex"), texture.get());
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(sheet.GetTexEnv(Name("_MainTex")), env);
    EXPECT_EQ(env->GetOwnerSheet(), &sheet);
    EXPECT_EQ(env->texture, texture->GetTextureID());
    EXPECT_EQ(env->effectiveTexture, texture->GetTextureID());
    EXPECT_EQ(env->boundDimension, kTexDim2D);
    EXPECT_EQ(env->GetTextureObject(), texture.get());
    EXPECT_EQ(Values(sheet.GetVector(Name("_MainTex_ST"))), (std::vector<float>{1, 1, 0, 0}));
    EXPECT_EQ(Values(sheet.GetVector(Name("_MainTex_TexelSize"))), (std::vector<float>{1 / 64.0f, 1 / 32.0f, 64, 32}));
    EXPECT_EQ(env->GetPlacementVector(), &sheet.GetVector(Name("_MainTex_ST")));

    sheet.SetTextureScale(Name("_MainTex"), 2, 3);
    sheet.SetTextureOffset(Name("_MainTex"), 0.25f, 0.5f);
    EXPECT_EQ(Values(sheet.GetVector(Name("_MainTex_ST"))), (std::vector<float>{2, 3, 0.25f, 0.5f}));
    // Components 0 and 1 are the scale, 2 and 3 the offset, so these two writes set the y scale to
    // 4 and the x offset to 0.75.
    sheet.SetTextureScaleOffsetComponent(Name("_MainTex"), 1, 4);
    sheet.SetTextureScaleOffsetComponent(Name("_MainTex"), 2, 0.75f);
    EXPECT_EQ(Values(sheet.GetVector(Name("_MainTex_ST"))), (std::vector<float>{2, 4, 0.75f, 0.5f}));
    // The texture's UV scale is folded in, now and when it changes.
    texture->SetUVScale(0.5f, 0.5f);
    // Makes the entry that holds this texture write its placement anew: 2 * 0.5 = 1 and 4 * 0.5 =
    // 2, while the offsets are untouched.
    texture->NotifyUVScaleChanged();
    EXPECT_EQ(Values(sheet.GetVector(Name("_MainTex_ST"))), (std::vector<float>{1, 2, 0.75f, 0.5f}));

    // Unbinding keeps the entry, so pointers to it stay good for the next bind.
    EXPECT_EQ(sheet.SetTexture(Name("_MainTex"), nullptr), env);
    EXPECT_EQ(env->texture, 0u);
    EXPECT_EQ(env->boundDimension, kTexDimNone);
    EXPECT_EQ(Values(sheet.GetVector(Name("_MainTex_TexelSize"))), (std::vector<float>{1, 1, 1, 1}));

    // With placement, and a device texture with its own size and UV scale.
    sheet.SetTextureWithPlacement(Name("_Detail"), texture.get(), 4, 4, 0.5f, 0);
    // The texture still has its UV scale of 0.5, so the tiling of 4 is stored as 2.
    EXPECT_EQ(Values(sheet.GetVector(Name("_Detail_ST"))), (std::vector<float>{2, 2, 0.5f, 0}));
    // A bare device texture comes without a Texture2D to ask, so its size, texel size and UV scale
    // are given by the caller. They are taken as they come: 1/256 is stored beside a width of 128.
    TexEnv* target = sheet.SetTextureById(Name("_Target"), 77, 128, 64, 1 / 256.0f, 1 / 64.0f, 0.5f, 1);
    EXPECT_EQ(target->texture, 77u);
    EXPECT_EQ(target->boundDimension, kTexDim2D);
    EXPECT_EQ(Values(sheet.GetVector(Name("_Target_TexelSize"))), (std::vector<float>{1 / 256.0f, 1 / 64.0f, 128, 64}));
    EXPECT_EQ(Values(sheet.GetVector(Name("_Target_ST"))), (std::vector<float>{0.5f, 1, 0, 0}));
    sheet.SetTextureById(Name("_Target"), 0, 128, 64, 1, 1, 1, 1);
    EXPECT_EQ(target->texture, 0u);
    EXPECT_EQ(Values(sheet.GetVector(Name("_Target_TexelSize"))), (std::vector<float>{1, 1, 1, 1}));
}

TEST_F(PropertySheetTest, ATextureOfAnotherDimensionIsReportedWithThePropertyAndStaysBound)
{
    PropertySheet sheet;
    // Binding null makes the entry, which gives a place to set the declared dimension before a
    // real texture arrives.
    TexEnv* env = sheet.SetTexture(Name("_MainTex"), nullptr);
    env->declaredDimension = kTexDim2D;
    ObjectHandle<Cubemap> cube = MakeCubemap(8);
    LogRecorder log;
    sheet.SetTexture(Name("_MainTex"), cube.get());
    ASSERT_EQ(log.Count(), 1u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text,
              "Error assigning cubemap texture to 2D texture property '_MainTex': Dimensions must match");
    EXPECT_EQ(log.GetMessages()[0].mode, kLogModeError);
    // The message is a report, not a refusal: the cubemap is bound all the same, and the bound
    // dimension then differs from the declared one.
    EXPECT_EQ(env->texture, cube->GetTextureID());
    EXPECT_EQ(env->boundDimension, kTexDimCube);

    // A property of any dimension takes it without a word.
    log.Clear();
    sheet.SetTexture(Name("_AnyTex"), cube.get());
    EXPECT_TRUE(log.Empty()) << log.Texts();
}

// The wanted dimension takes part in the search. _Shared is a cubemap in the sheet and a 2D
// texture in the global sheet, so a request for a cubemap stops at the sheet and one for 2D goes
// on to the global sheet. An entry without a texture leads on through its default texture name.
TEST_F(PropertySheetTest, TexturesResolveInTheirOrderAndFallToTheDefaultOfTheDimension)
{
    ObjectHandle<Texture2D> white = MakeTexture2D(4, 4, kTexFormatRGBA32);
    ObjectHandle<Texture2D> photo = MakeTexture2D(8, 8, kTexFormatRGBA32);
    ObjectHandle<Texture2D> shared = MakeTexture2D(2, 2, kTexFormatRGBA32);
    ObjectHandle<Cubemap> cube = MakeCubemap(4);
    SetBuiltinTextureProperty(*GetBuiltinTexEnv(kShaderTexWhite), white.get(), nullptr, kShaderVecTexelSize0);
    EXPECT_EQ(Values(Builtins().GetVectorParam(kShaderVecTexelSize0)), (std::vector<float>{0.25f, 0.25f, 4, 4}));

    PropertySheet& global = Glintmark::GetGlobalProperties();
    global.SetTexture(Name("_Shared"), shared.get());
    global.SetTexture(Name("_GlobalDefault"), shared.get());
    PropertySheet sheet;
    sheet.SetTexture(Name("_MainTex"), photo.get());
    sheet.SetTexture(Name("_Shared"), cube.get());
    // The default is stored as a name's index and resolved like a name of its own: _Bump ends at
    // the built-in white, _Mask at a texture of the global sheet.
    sheet.SetTexture(Name("_Bump"), nullptr)->defaultTextureName = Name("white").index;
    sheet.SetTexture(Name("_Mask"), nullptr)->defaultTextureName = Name("_GlobalDefault").index;

    struct Case
    {
        const char* name;
        int wanted;
        ShaderPropertySource code;
        TextureID texture;
    } cases[] = {
        {"white", kTexDim2D, kPropertyFromBuiltins, white->GetTextureID()},
        {"white", kTexDimCube, kPropertyNotFound, 0},
        {"_MainTex", kTexDim2D, kPropertyFromSheet, photo->GetTextureID()},
        {"_MainTex", kTexDimAny, kPropertyFromSheet, photo->GetTextureID()},
        {"_Bump", kTexDim2D, kPropertyFromBuiltins, white->GetTextureID()},
        {"_Mask", kTexDim2D, kPropertyFromGlobalSheet, shared->GetTextureID()},
        {"_Shared", kTexDimCube, kPropertyFromSheet, cube->GetTextureID()},
        {"_Shared", kTexDim2D, kPropertyFromGlobalSheet, shared->GetTextureID()},
        {"_Absent", kTexDim3D, kPropertyNotFound, 0},
        {"_Time", kTexDim2D, kPropertyNotFound, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.wanted));
        ShaderPropertySource code;
        TexturePropertyRecord* env = Glintmark::ResolveTextureProperty(&sheet, Name(c.name), c.wanted, code);
        // The resolver answers with an entry even when nothing matches, so callers can read it
        // without a null check; its texture is then 0.
        ASSERT_NE(env, nullptr);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(env->texture, c.texture);
        if (c.code == kPropertyNotFound)
        {
            // The default entry depends on the wanted dimension and has scale 1 and offset 0, so
            // texture coordinates pass through unchanged.
            EXPECT_EQ(env, &Glintmark::GetDefaultTexEnv(c.wanted));
            EXPECT_EQ(env->declaredDimension, c.wanted);
            EXPECT_EQ(env->scaleX, 1.0f);
            EXPECT_EQ(env->offsetX, 0.0f);
        }
    }

    int dimension, texGen;
    sheet.GetTexEnv(Name("_Shared"))->texGen = kTexGenCubeReflect;
    // No dimension is wanted here, so the sheet's cubemap is reported at once, together with the
    // texGen set on its entry.
    Glintmark::ResolveTextureInfo(&sheet, Name("_Shared"), dimension, texGen);
    EXPECT_EQ(dimension, kTexDimCube);
    EXPECT_EQ(texGen, kTexGenCubeReflect);
    Glintmark::ResolveTextureInfo(&sheet, Name("_GlobalDefault"), dimension, texGen);
    EXPECT_EQ(dimension, kTexDim2D) << "the global sheet's";
    Glintmark::ResolveTextureInfo(&sheet, Name("white"), dimension, texGen);
    EXPECT_EQ(dimension, kTexDim2D) << "the device's";
    Glintmark::ResolveTextureInfo(&sheet, Name("_Absent"), dimension, texGen);
    EXPECT_EQ(dimension, -1);
    EXPECT_EQ(texGen, -1);
}

TEST_F(PropertySheetTest, ACopyHoldsTheValuesWithEnvironmentsOfItsOwn)
{
    ObjectHandle<Texture2D> texture = MakeTexture2D(16, 16, kTexFormatRGBA32);
    Glintmark::PropertySheet* defaults = new PropertySheet();
    defaults->SetFloat(Name("_Gloss"), 0.5f);
    const float weights[2] = {1, 2};
    defaults->SetArray(Name("_Weights"), 2, weights);
    defaults->AddColorProperty(Name("_Color"));
    defaults->SetTextureWithPlacement(Name("_MainTex"), texture.get(), 2, 2, 0, 0);
    ObjectHandle<Material> material(
        static_cast<Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault)));
    defaults->SetOwner(material.get());

    PropertySheet copy(*defaults);
    // The count and the owner belong to one sheet and are not copied: the copy starts at 1 and
    // without the material.
    EXPECT_EQ(copy.GetRefCount(), 1);
    EXPECT_EQ(copy.GetOwner(), nullptr);
    EXPECT_EQ(copy.GetFloat(Name("_Gloss")), 0.5f);
    int count;
    const float* copiedWeights = copy.GetArray(Name("_Weights"), count);
    EXPECT_EQ(Floats(copiedWeights, count), Floats(weights, 2));
    EXPECT_TRUE(copy.IsColorProperty(Name("_Color")));
    TexEnv* env = copy.GetTexEnv(Name("_MainTex"));
    ASSERT_NE(env, nullptr);
    EXPECT_NE(env, defaults->GetTexEnv(Name("_MainTex")));
    // The entry must name the copy as its sheet, or a change in the texture would update the
    // vectors of the source instead.
    EXPECT_EQ(env->GetOwnerSheet(), &copy);
    EXPECT_EQ(env->texture, texture->GetTextureID());
    EXPECT_EQ(env->scaleX, 2.0f);
    EXPECT_EQ(texture->GetTexEnvCount(), 2) << "the copy joins the texture's list";
    EXPECT_EQ(Values(copy.GetVector(Name("_MainTex_ST"))), (std::vector<float>{2, 2, 0, 0}));
    EXPECT_EQ(Values(copy.GetVector(Name("_MainTex_TexelSize"))), (std::vector<float>{1 / 16.0f, 1 / 16.0f, 16, 16}));

    // Each sheet's own placement follows the texture.
    texture->SetUVScale(0.5f, 1);
    texture->NotifyUVScaleChanged();
    EXPECT_EQ(copy.GetVector(Name("_MainTex_ST")).x, 1.0f);
    EXPECT_EQ(defaults->GetVector(Name("_MainTex_ST")).x, 1.0f);
    EXPECT_TRUE(material->GetPropertiesChanged());

    // The last release destroys the sheet and its environments leave the texture.
    defaults->AddRef();
    defaults->Release();
    EXPECT_EQ(texture->GetTexEnvCount(), 2);
    // Drops the last reference; defaults must not be used from here on, and the copy's entry is
    // the one left in the list.
    defaults->Release();
    EXPECT_EQ(texture->GetTexEnvCount(), 1);
}

// The binder keeps the identifiers of the last few names it bound by their text: more names
// than it keeps, bound in turn and again, each land under their own identifier, and after the
// name table's clean-up a name lands under the identifier it has now.
TEST_F(PropertySheetTest, GlobalTexturesBoundByNameLandUnderTheirNamesAlsoAfterTheNamesAreCleanedUp)
{
    const char* names[] = {"_KeptGlobal0", "_KeptGlobal1", "_KeptGlobal2",
                           "_KeptGlobal3", "_KeptGlobal4", "_KeptGlobalWithAVeryLongNameOfMoreThan32"};
    std::vector<ObjectHandle<Texture2D>> textures;
    for (size_t i = 0; i < std::size(names); ++i)
        textures.push_back(MakeTexture2D(4 + (int)i, 4, kTexFormatRGBA32));
    PropertySheet& global = Glintmark::GetGlobalProperties();
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < std::size(names); ++i)
        {
            // The second round gives each name the next texture, name 0 taking texture 1 and so
            // on, with name 5 going back to texture 0, so a bind that landed elsewhere would leave
            // the first round's texture behind and fail.
            const size_t which = (i + (size_t)round) % std::size(names);
            SetGlobalShaderTexture(names[i], textures[which].get());
            const TexEnv* env = global.GetTexEnv(Name(names[i]));
            ASSERT_NE(env, nullptr) << names[i];
            EXPECT_EQ(env->texture, textures[which]->GetTextureID()) << names[i] << " in round " << round;
        }

    // Bound just before the clean-up so that the binder holds an identifier for this name when the
    // table changes.
    SetGlobalShaderTexture(names[0], textures[0].get());
    FastPropertyName::Cleanup();
    SetGlobalShaderTexture(names[0], textures[3].get());
    const TexEnv* env = global.GetTexEnv(Name(names[0]));
    ASSERT_NE(env, nullptr) << "bound under the identifier the name has after the clean-up";
    EXPECT_EQ(env->texture, textures[3]->GetTextureID());
}

namespace
{
// What a global texture bind leaves in the entry, bit for bit as floats' patterns.
std::vector<uint32_t> BoundState(PropertySheet& sheet, const char* name)
{
    // The result is 36 words: 7 floats of the entry, 16 of its matrix, 8 of the two vectors and 5
    // integers. The entry must exist, as it is dereferenced without a check.
    const TexEnv& env = *sheet.GetTexEnv(Name(name));
    std::vector<float> floats = {env.uvScaleX, env.uvScaleY, env.mipBias, env.scaleX, env.scaleY, env.offsetX,
                                 env.offsetY};
    floats.insert(floats.end(), env.matrix.m_Data, env.matrix.m_Data + 16);
    for (const char* suffix : {"_ST", "_TexelSize"})
    {
        const std::vector<float> vector = Values(sheet.GetVector(Name((std::string(name) + suffix).c_str())));
        floats.insert(floats.end(), vector.begin(), vector.end());
    }
    std::vector<uint32_t> state(floats.size());
    // Copied as bits because 0.0f and -0.0f compare equal as floats, and a bind has to restore the
    // exact pattern.
    std::memcpy(state.data(), floats.data(), floats.size() * sizeof(float));
    state.insert(state.end(), {env.texture, env.effectiveTexture, (uint32_t)env.boundDimension,
                               (uint32_t)env.matrixProperty, env.identityMatrix});
    return state;
}
} // namespace

// Lights sharing a texture bind it again and again as a global texture; a bind that would
// change nothing is skipped, and whatever changed the entry since the last bind (its vectors,
// tiling, matrix, texture or the texture's UV scale) is written over as before.
TEST_F(PropertySheetTest, AGlobalTextureBoundAgainChangesNothingAndAnythingChangedSinceIsWrittenOver)
{
    const char* name = "_RepeatedGlobal";
    ObjectHandle<Texture2D> texture = MakeTexture2D(8, 4, kTexFormatRGBA32);
    ObjectHandle<Texture2D> other = MakeTexture2D(2, 2, kTexFormatRGBA32);
    PropertySheet& global = Glintmark::GetGlobalProperties();
    EXPECT_FALSE(global.HoldsWholeTexture(Name(name), *texture)) << "absent";
    SetGlobalShaderTexture(name, texture.get());
    const std::vector<uint32_t> bound = BoundState(global, name);
    EXPECT_TRUE(global.HoldsWholeTexture(Name(name), *texture));
    EXPECT_FALSE(global.HoldsWholeTexture(Name(name), *other));
    SetGlobalShaderTexture(name, texture.get());
    EXPECT_EQ(BoundState(global, name), bound);

    Matrix4x4f turned;
    Matrix4x4SetIdentity(turned);
    turned.Get(0, 1) = 0.5f;
    // The UV scale comes last because it stays on the texture, after which the state noted in
    // bound no longer holds. The changes before it are undone by the next bind.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"placement vector", [&] { global.SetVector(Name("_RepeatedGlobal_ST"), Vector4f(2, 2, 1, 1)); }},
        {"placement's signed zero", [&] { global.SetVectorComponent(Name("_RepeatedGlobal_ST"), 2, -0.0f); }},
        {"size vector", [&] { global.SetVector(Name("_RepeatedGlobal_TexelSize"), Vector4f(1, 1, 1, 1)); }},
        {"tiling scale", [&] { global.SetTextureScale(Name(name), 2, 3); }},
        {"tiling offset", [&] { global.SetTextureOffset(Name(name), 0.5f, 0); }},
        {"matrix", [&] { global.GetTexEnv(Name(name))->SetMatrix(turned); }},
        {"another texture", [&] { SetGlobalShaderTexture(name, other.get()); }},
        {"the texture's UV scale", [&] { texture->SetUVScale(0.5f, 1); }},
    };
    for (const auto& [what, change] : changes)
    {
        change();
        // Detecting the change matters as much as undoing it: for -0.0f a float comparison would
        // see no difference from the 0 already there.
        EXPECT_FALSE(global.HoldsWholeTexture(Name(name), *texture)) << what;
        // A global bind brings the whole entry back, tiling included: a scale of 2, 3 returns to
        // 1, 1.
        SetGlobalShaderTexture(name, texture.get());
        // Here the new bind must give another state: a tiling of 1 times the UV scale of 0.5 puts
        // 0.5 into the first component.
        if (std::string(what) == "the texture's UV scale")
            EXPECT_EQ(Values(global.GetVector(Name("_RepeatedGlobal_ST"))), (std::vector<float>{0.5f, 1, 0, 0}));
        else
            EXPECT_EQ(BoundState(global, name), bound) << what;
        EXPECT_TRUE(global.HoldsWholeTexture(Name(name), *texture)) << what;
    }

    // A texture of another dimension than the declared one is reported at every bind.
    ObjectHandle<Cubemap> cube = MakeCubemap(4);
    global.GetTexEnv(Name(name))->declaredDimension = kTexDim2D;
    LogRecorder log;
    // Two binds, two messages: if the second were skipped as a repeat, its report would be lost. A
    // texture that mismatches the declared dimension therefore does not count as held.
    SetGlobalShaderTexture(name, cube.get());
    SetGlobalShaderTexture(name, cube.get());
    EXPECT_EQ(log.Count(), 2u) << log.Texts();
    EXPECT_FALSE(global.HoldsWholeTexture(Name(name), *cube));
}
