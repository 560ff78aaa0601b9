// Texture environments: the matrix kept by the scale and offset setters, binding with the
// default texture and the dimension check, sizes, the stage record the device gets, the
// device's built-in environments; and the decoding of combiner words.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Shaders/CombinerWord.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Shaders/ShaderTestSupport.h"

namespace
{
using TexEnvTest = ShaderPropertyTest;

// Reads through Get(row, column), so the expectations do not depend on how the matrix is laid out
// in memory. A vector also lets one comparison cover the four values.
std::vector<float> Row(const Matrix4x4f& m, int row)
{
    return {m.Get(row, 0), m.Get(row, 1), m.Get(row, 2), m.Get(row, 3)};
}
} // namespace

// The flag works in one direction: 1 means the matrix is known to be the identity, while 0 means
// only that it may not be. Setters can clear it, but setting the old values again does not bring
// it back.
TEST_F(TexEnvTest, ScaleAndOffsetKeepTheMatrixAndTheIdentityFlag)
{
    TexEnv env;
    EXPECT_EQ(env.identityMatrix, 1);
    // The value is about 5e-7 away from 1, inside the tolerance, so it is stored as exactly 1 and
    // the flag survives.
    env.SetScale(1.0000005f, 1.0f);
    EXPECT_EQ(env.scaleX, 1.0f) << "within 1e-6 of 1 is exactly 1";
    EXPECT_EQ(env.matrix.Get(0, 0), 1.0f);
    EXPECT_EQ(env.identityMatrix, 1);

    env.SetScale(2.0f, 1.0f);
    EXPECT_EQ(env.scaleX, 2.0f);
    EXPECT_EQ(env.identityMatrix, 0);
    EXPECT_EQ(env.matrix.Get(0, 0), 2.0f);
    EXPECT_EQ(env.matrix.Get(1, 1), 1.0f);

    env.SetScale(1.0f, 1.0f);
    EXPECT_EQ(env.matrix.Get(0, 0), 1.0f);
    EXPECT_EQ(env.identityMatrix, 0) << "snapping back leaves the flag";

    TexEnv moved;
    // The x offset lands in the last column of the first row, so the matrix adds it to the scaled
    // coordinate.
    moved.SetOffset(0.5f, 0.0f);
    EXPECT_EQ(moved.matrix.Get(0, 3), 0.5f);
    EXPECT_EQ(moved.identityMatrix, 0);
    moved.SetOffset(0.0f, 0.0f);
    EXPECT_EQ(moved.offsetX, 0.0f);
    EXPECT_EQ(moved.matrix.Get(0, 3), 0.0f);
    EXPECT_EQ(moved.identityMatrix, 0);

    TexEnv component;
    // Component 1 is the y scale and component 2 the x offset. Index 4 is outside the four
    // components and has no effect, as the two rows below show.
    component.SetScaleOffsetComponent(1, 3.0f);
    component.SetScaleOffsetComponent(2, 0.25f);
    component.SetScaleOffsetComponent(4, 9.0f);
    EXPECT_EQ(Row(component.matrix, 0), (std::vector<float>{1, 0, 0, 0.25f}));
    EXPECT_EQ(Row(component.matrix, 1), (std::vector<float>{0, 3, 0, 0}));
    EXPECT_EQ(component.identityMatrix, 0);

    // Naming a matrix property clears the flag at once, because the matrix is then not known until
    // a stage is prepared.
    TexEnv explicitMatrix(kTexDim2D, kTexGenDisabled, nullptr, "_Rotation");
    EXPECT_NE(explicitMatrix.matrixProperty, -1);
    EXPECT_EQ(explicitMatrix.identityMatrix, 0);
    Matrix4x4f doubled;
    Matrix4x4SetScale(doubled, Vector3f(2, 2, 2));
    // An explicit matrix replaces the property: its index goes back to -1, so a later lookup
    // cannot override the matrix set here.
    explicitMatrix.SetMatrix(doubled);
    EXPECT_EQ(explicitMatrix.matrixProperty, -1);
    EXPECT_EQ(explicitMatrix.matrix.Get(2, 2), 2.0f);
}

// The default name is kept apart from the bound texture: texture stays 0 while effectiveTexture
// holds what is drawn in its place.
TEST_F(TexEnvTest, ADeclaredDefaultSetsDimensionsGenerationAndTheTextureDrawnWhenNothingIsBound)
{
    ObjectHandle<Texture2D> white = MakeTexture2D(4, 4, kTexFormatRGBA32);
    ObjectHandle<Texture2D> global = MakeTexture2D(2, 2, kTexFormatRGBA32);
    // The built-in and the global texture are set before the environments below bind, since the
    // default is looked up through them.
    SetBuiltinTextureProperty(*GetBuiltinTexEnv(kShaderTexWhite), white.get(), nullptr, -1);
    Glintmark::GetGlobalProperties().SetTexture(Name("_GlobalNoise"), global.get());

    TexEnv cube(kTexDimCube, kTexGenCubeReflect, "white", "");
    EXPECT_EQ(cube.boundDimension, kTexDimCube);
    EXPECT_EQ(cube.declaredDimension, kTexDimCube);
    EXPECT_EQ(cube.texGen, kTexGenCubeReflect);
    // The constant does not fit a positive int32_t, so it is cast to the type of the field to
    // compare equal.
    EXPECT_EQ(cube.defaultTextureName, (int32_t)0xC0000000u);
    EXPECT_EQ(cube.matrixProperty, -1);
    EXPECT_EQ(cube.identityMatrix, 1);
    EXPECT_EQ(cube.texture, 0u);

    struct Case
    {
        const char* defaultName;
        TextureID drawn;
    } cases[] = {
        {"white", white->GetTextureID()},
        {"_GlobalNoise", global->GetTextureID()},
        {"_NowhereBound", 0},
        {"", 0},
    };
    // "white" is found among the device's built-in environments and "_GlobalNoise" in the global
    // sheet. A name that is found in neither gives 0.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.defaultName);
        TexEnv env(kTexDim2D, kTexGenDisabled, c.defaultName, nullptr);
        // Binding 0 is what triggers the lookup of the default.
        env.SetTexture(0, kTexDimNone, nullptr, nullptr);
        EXPECT_EQ(env.texture, 0u);
        EXPECT_EQ(env.effectiveTexture, c.drawn);
        // 55 is a bare number with no texture object behind it; the environment only stores it,
        // and the default no longer plays a part.
        env.SetTexture(55, kTexDim2D, nullptr, nullptr);
        EXPECT_EQ(env.effectiveTexture, 55u) << "a bound texture draws itself";
    }
}

// A texture object counts the environments bound to it. The counts below follow that list through
// binding, copying, destruction and rebinding.
TEST_F(TexEnvTest, BindingATextureObjectTakesItsScaleAndBiasAndChecksTheDimension)
{
    ObjectHandle<Texture2D> flat = MakeTexture2D(8, 4, kTexFormatRGBA32);
    ObjectHandle<Cubemap> cube = MakeCubemap(8);
    // Set before binding, as the environment takes these values over from the texture object when
    // it is bound.
    flat->SetUVScale(0.5f, 0.25f);
    flat->SetMipBias(-0.5f);
    // Created after the textures, so that only messages from binding are recorded.
    LogRecorder log;

    TexEnv declaredCube(kTexDimCube, kTexGenDisabled, nullptr, nullptr);
    // The environment keeps the address of this vector and not a copy, so the vector has to
    // outlive the binding.
    Vector4f placement(0, 0, 0, 0);
    declaredCube.SetTexture(flat->GetTextureID(), flat->GetDimension(), flat.get(), &placement);
    ASSERT_EQ(log.Count(), 1u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, "Error assigning 2D texture to cubemap texture property: Dimensions must match");
    EXPECT_EQ(declaredCube.texture, flat->GetTextureID()) << "bound all the same";
    // The bound dimension follows the texture, even where it differs from the declared one.
    EXPECT_EQ(declaredCube.boundDimension, kTexDim2D);
    EXPECT_EQ(declaredCube.uvScaleX, 0.5f);
    EXPECT_EQ(declaredCube.mipBias, -0.5f);
    EXPECT_EQ(declaredCube.GetPlacementVector(), &placement);
    EXPECT_EQ(flat->GetTexEnvCount(), 1);

    log.Clear();
    TexEnv any;
    any.SetTexture(cube->GetTextureID(), cube->GetDimension(), cube.get(), nullptr);
    EXPECT_TRUE(log.Empty()) << "\"any\" takes a cube map: " << log.Texts();

    // A copy joins the texture's list; moving to another texture leaves the old list.
    {
        // The copy shares the texture but not the placement pointer. Its destructor takes it off
        // the list again, which is why the count is back to 1 after the block.
        TexEnv copy(declaredCube);
        EXPECT_EQ(flat->GetTexEnvCount(), 2);
        EXPECT_EQ(copy.GetPlacementVector(), nullptr);
        EXPECT_EQ(copy.texture, flat->GetTextureID());
    }
    EXPECT_EQ(flat->GetTexEnvCount(), 1);
    declaredCube.SetTexture(cube->GetTextureID(), cube->GetDimension(), cube.get(), nullptr);
    EXPECT_EQ(flat->GetTexEnvCount(), 0);
    // The two are declaredCube and any, which has been bound to the cube map since the dimension
    // check above.
    EXPECT_EQ(cube->GetTexEnvCount(), 2);

    // A bare device texture leaves the list and takes the scale it is given.
    declaredCube.SetTextureId(91, 0.5f, 2.0f);
    EXPECT_EQ(declaredCube.effectiveTexture, 91u);
    EXPECT_EQ(declaredCube.uvScaleY, 2.0f);
    EXPECT_EQ(declaredCube.mipBias, 0.0f);
    // With a bare id there is no object to report, and the cube map's count falls to 1, which is
    // any.
    EXPECT_EQ(declaredCube.GetTextureObject(), nullptr);
    EXPECT_EQ(cube->GetTexEnvCount(), 1);
}

// A size vector holds 1/width, 1/height, width and height, so a 16 by 8 texture gives 0.0625,
// 0.125, 16 and 8. Both sides are powers of two, so the reciprocals are exact and can be compared
// without a tolerance.
TEST_F(TexEnvTest, SizesGoToTheOutVectorAndToTheDeviceBuiltins)
{
    ObjectHandle<Texture2D> texture = MakeTexture2D(16, 8, kTexFormatRGBA32);
    TexEnv env;
    Vector4f size(0, 0, 0, 0);
    // One call writes the size twice: to the vector passed in and to the device's built-in vector
    // at the given index.
    env.SetTextureAndSize(texture.get(), &size, kShaderVecTexelSize0 + 2);
    EXPECT_EQ(env.texture, texture->GetTextureID());
    // The size vector is written once and not remembered, unlike the placement vector given to
    // SetTexture.
    EXPECT_EQ(env.GetPlacementVector(), nullptr);
    const Vector4f expected(1 / 16.0f, 1 / 8.0f, 16, 8);
    for (const Vector4f& written : {size, Builtins().GetVectorParam(kShaderVecTexelSize0 + 2)})
    {
        EXPECT_EQ(written.x, expected.x);
        EXPECT_EQ(written.y, expected.y);
        EXPECT_EQ(written.z, expected.z);
        EXPECT_EQ(written.w, expected.w);
    }
    // Callers must not take the size as a sign that a texture is bound: after unbinding it still
    // describes the last one.
    env.SetTextureAndSize(nullptr, &size, -1);
    EXPECT_EQ(env.texture, 0u);
    EXPECT_EQ(size.z, 16.0f) << "unbinding leaves the vectors";

    // The device's own environments.
    SetBuiltinTextureProperty(*GetBuiltinTexEnv(kShaderTexBump), texture.get(), nullptr, -1);
    // Held by reference, so the check after unbinding sees the device's current record without
    // fetching it again.
    const TexturePropertyRecord& bump = Builtins().GetTextureParam(kShaderTexBump);
    EXPECT_EQ(bump.texture, texture->GetTextureID());
    EXPECT_EQ(bump.effectiveTexture, texture->GetTextureID());
    EXPECT_EQ(bump.boundDimension, kTexDim2D);
    // The count is one past the last valid index, and the lookup answers it with null.
    EXPECT_EQ(GetBuiltinTexEnv(kShaderTexCount), nullptr);
    SetBuiltinTextureProperty(*GetBuiltinTexEnv(kShaderTexBump), nullptr, nullptr, -1);
    EXPECT_EQ(bump.texture, 0u);
}

// PrepareStage turns an environment into the record handed to the device. The same record is
// reused throughout, so each call has to overwrite what the previous one left.
TEST_F(TexEnvTest, PreparingAStageFillsTheDeviceRecord)
{
    // These are plain ids that only need to differ. The defaults are global, and the fixture's
    // TearDown sets them back to 0.
    SetDefaultTextureForDimension(kTexDim2D, 501);
    SetDefaultTextureForDimension(kTexDimCube, 504);

    // Nothing bound, declared "any": the 2D default, and it stays.
    TexEnv unbound;
    unbound.texGen = kTexGenSphereMap;
    unbound.mipBias = 0.5f;
    TextureStageRecord stage;
    // Preparing also changes the environment: the default's id and dimension are written back into
    // it, as the last two checks of this block show.
    unbound.PrepareStage(1234, -1, nullptr, stage);
    EXPECT_EQ(stage.textureID, 501u);
    EXPECT_EQ(stage.propertyID, 1234);
    EXPECT_EQ(stage.mipBias, 0.5f);
    EXPECT_EQ(stage.GetDimension(), kTexDim2D);
    EXPECT_EQ(stage.GetTexGen(), kTexGenSphereMap);
    EXPECT_TRUE(stage.IsIdentityMatrix());
    EXPECT_EQ(unbound.effectiveTexture, 501u);
    EXPECT_EQ(unbound.boundDimension, kTexDim2D);

    TexEnv cube(kTexDimCube, kTexGenDisabled, nullptr, nullptr);
    // The declared dimension picks the default, so a cube property gets 504 and not the 2D
    // texture.
    cube.PrepareStage(0, -1, nullptr, stage);
    EXPECT_EQ(stage.textureID, 504u);
    EXPECT_EQ(stage.GetDimension(), kTexDimCube);

    // A texture-side UV scale scales the first rows; never the identity then.
    TexEnv scaled;
    scaled.SetTexture(42, kTexDim2D, nullptr, nullptr);
    // Set directly on the field, so the environment's matrix and flag do not change. The scale is
    // multiplied in when the stage is prepared: 0.5 times 1 in the first row, while the untouched
    // y scale leaves the second row as it was.
    scaled.uvScaleX = 0.5f;
    scaled.PrepareStage(0, -1, nullptr, stage);
    EXPECT_EQ(stage.textureID, 42u);
    EXPECT_EQ(Row(stage.matrix, 0), (std::vector<float>{0.5f, 0, 0, 0}));
    EXPECT_EQ(Row(stage.matrix, 1), (std::vector<float>{0, 1, 0, 0}));
    EXPECT_FALSE(stage.IsIdentityMatrix());
    EXPECT_EQ(scaled.identityMatrix, 1) << "the environment keeps its own flag";

    // Matrices from properties: the caller's, else the environment's; four floats are no matrix.
    Glintmark::PropertySheet sheet;
    Matrix4x4f rotation;
    Matrix4x4SetScale(rotation, Vector3f(3, 3, 3));
    // Sixteen floats make this entry usable as a matrix; "_Short" below has four and is passed
    // over.
    sheet.SetArray(Name("_Rotation"), 16, rotation.m_Data);
    const float four[4] = {7, 7, 7, 7};
    sheet.SetArray(Name("_Short"), 4, four);
    TexEnv fromProperty(kTexDim2D, kTexGenDisabled, nullptr, "_Rotation");
    fromProperty.SetTexture(43, kTexDim2D, nullptr, nullptr);
    // -1 means the caller names no matrix, so the environment's own "_Rotation" is used and the
    // diagonal becomes 3.
    fromProperty.PrepareStage(0, -1, &sheet, stage);
    EXPECT_EQ(stage.matrix.Get(1, 1), 3.0f);
    EXPECT_FALSE(stage.IsIdentityMatrix());
    // "_Short" is in the sheet and "_Time" is a built-in vector, so both sources of four floats
    // are covered. The result is the identity and not the 3s of "_Rotation": once the caller names
    // a property, the environment's own is not tried.
    for (const char* shorter : {"_Short", "_Time"})
    {
        // Sevens appear in no expected row, so a vector wrongly read as a matrix would be seen.
        Builtins().SetVectorParam(kShaderVecTime, Vector4f(7, 7, 7, 7));
        fromProperty.PrepareStage(0, Name(shorter).index, &sheet, stage);
        EXPECT_EQ(Row(stage.matrix, 0), (std::vector<float>{1, 0, 0, 0})) << shorter;
        EXPECT_EQ(Row(stage.matrix, 3), (std::vector<float>{0, 0, 0, 1})) << shorter;
        EXPECT_FALSE(stage.IsIdentityMatrix()) << "a property's matrix is never taken as the identity";
    }
    TexEnv plain;
    plain.SetTexture(44, kTexDim2D, nullptr, nullptr);
    // The caller's property wins even though this environment names none and its own matrix is the
    // identity.
    plain.PrepareStage(0, Name("_Rotation").index, &sheet, stage);
    EXPECT_EQ(stage.matrix.Get(0, 0), 3.0f);
}

// A word packs scale, first operand, operation and second operand, one byte each from the top. The
// cases cover operations with one, two and three operands and one value that is not known.
TEST(CombinerWord, DecodesOperationOperandsAndScale)
{
    // For example, word(1, 1, 1, 3) is 0x01010103.
    auto word = [](uint32_t scale, uint32_t a, uint32_t operation, uint32_t b) {
        return scale << 24 | a << 16 | operation << 8 | b;
    };
    // An operand byte has its source in the low two bits and its modifier in the next two: 0x06 is
    // source 2 with modifier 1, and 0x0F is source 3 with modifier 3. Three-operand operations
    // have the top bit set and carry their third source in the low bits of the operation byte:
    // 0x85 is a lerp with source 1. Their third modifier includes alpha in each case here, so 0xE8
    // gives 3.
    struct Case
    {
        uint32_t word;
        // Decides how 0xC0 is read: as a signed multiply-add when true, as a lerp when false. An
        // operation such as 0x7F, below the three-operand range and without a meaning of its own,
        // comes back unchanged.
        bool allowSigned;
        int operation;
        int sources[3];
        int modifiers[3];
        int scale;
    } cases[] = {
        {word(1, 1, 1, 3), false, kCombinerModulate, {1, 3, 0}, {0, 0, 0}, 1},
        {word(1, 0, 0x85, 2), false, kCombinerLerp, {0, 2, 1}, {0, 0, kCombinerModifierAlpha}, 1},
        {word(4, 1, 0xA2, 0), false, kCombinerMultiplyAdd, {1, 0, 2}, {0, 0, kCombinerModifierAlpha}, 4},
        {word(1, 9, 0, 0), false, kCombinerReplace, {1, 0, 0}, {kCombinerModifierOneMinus, 0, 0}, 1},
        {word(2, 0x06, 4, 0x0F), false, kCombinerSubtract, {2, 3, 0}, {1, 3, 0}, 2},
        {word(1, 0, 0xE8, 0), false, kCombinerMultiplySubtract, {0, 0, 0}, {0, 0, 3}, 1},
        {word(1, 0, 0xC0, 0), true, kCombinerMultiplyAddSigned, {0, 0, 0}, {0, 0, 1}, 1},
        {word(1, 0, 0xC0, 0), false, kCombinerLerp, {0, 0, 0}, {0, 0, 1}, 1},
        {word(1, 0, 0x7F, 0), false, 0x7F, {0, 0, 0}, {0, 0, 0}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.word << (c.allowSigned ? " signed" : ""));
        // The outputs start at -1, which no case expects, so a value the decoder fails to write is
        // noticed. Unused operands must come back as 0.
        int operation = -1, scale = -1;
        int sources[3] = {-1, -1, -1}, modifiers[3] = {-1, -1, -1};
        DecodeCombinerWord(c.word, operation, sources, modifiers, scale, c.allowSigned);
        EXPECT_EQ(operation, c.operation);
        // Copied into vectors because comparing the arrays themselves would compare their
        // addresses.
        EXPECT_EQ(std::vector<int>(sources, sources + 3), std::vector<int>(c.sources, c.sources + 3));
        EXPECT_EQ(std::vector<int>(modifiers, modifiers + 3), std::vector<int>(c.modifiers, c.modifiers + 3));
        EXPECT_EQ(scale, c.scale);
    }
}
