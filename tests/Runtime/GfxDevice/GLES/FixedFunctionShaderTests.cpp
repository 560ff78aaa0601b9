// The fixed-function key and the GLSL the generator writes for it: whole texts for the
// plainest key on OpenGL ES 2 and a textured, fogged, alpha-tested key on OpenGL ES 3 with
// uniform buffers; lighting without lights and with more than four; the alpha-test rules;
// the combiner statements of every operation with their messages; and the caches' orders.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/FixedFunctionStateGLES.h"
#include "Runtime/GfxDevice/GLES/GLESDeviceState.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/GfxDevice/GLES/CombinerWords.h"

namespace
{
// Writes texture times previous result; used for both colour and alpha it gives one statement over
// rgba.
const uint32_t kModulateTexture = CombinerWord(1, 1, 0);

// Needs no GL context: a test edits m_State by hand, builds a key from it and compares the key's
// fields or the text generated from it.
class FixedFunctionShader : public ::testing::Test
{
protected:
    // The capabilities are global and both the key and the generated text depend on them. They are
    // reset before and after each test, so that a flag set in one can't change the next.
    FixedFunctionShader() { gGraphicsCaps = GraphicsCaps(); }
    ~FixedFunctionShader() override { gGraphicsCaps = GraphicsCaps(); }

    // One 2D unit per word pair, bound and with its generation mode known.
    void AddUnit(uint32_t color, uint32_t alpha, int texGen = 0, int dimension = 2)
    {
        // Uses the next free slot and counts it, without a limit of its own; the limit of eight is
        // applied when the key is built. Setting textureUnitsInUse back to 0 makes the next call
        // reuse slot 0.
        GLESTextureUnitState& unit = m_State.textureUnits[m_State.textureUnitsInUse++];
        ResetTextureUnitState(unit);
        unit.colorCombiner = color;
        unit.alphaCombiner = alpha;
        unit.dimension = dimension;
        SetTexGenModeGLES(unit, texGen);
    }
    // Builds from the state as it is at the call and returns a value, so a key taken earlier
    // doesn't follow later edits of m_State.
    FixedFunctionState Key(int fogMode = 0) const { return BuildFixedFunctionState(m_State, fogMode); }

    GLESDeviceState m_State;
    ConsoleCapture m_Console;
};

// An exact substring search: spaces and line breaks count. Parts that span several lines therefore
// also check that nothing was written between them.
bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

TEST_F(FixedFunctionShader, ThePlainestKeyWritesTheWholeTextsOfVersion200)
{
    // Function 8 always passes, so it must leave the key like function 0 and add no discard.
    m_State.alphaTestFunc = 8;
    FixedFunctionState key = Key(-1);
    EXPECT_EQ(key.unitCount, 0);
    // Four bits for each of eight light slots, and an empty slot is 0xF, hence all ones without
    // lights.
    EXPECT_EQ(key.lightTypes, 0xFFFFFFFFu);
    EXPECT_EQ(key.flags, 0);
    EXPECT_EQ(key.fogMode, 0) << "an unknown fog mode is none";
    EXPECT_EQ(key.alphaTest, 0) << "always is no test";

    // The whole text is compared, so a changed space or declaration order fails. The normal is
    // declared even though this key never reads it.
    EXPECT_EQ(BuildVertexShaderSourceGLES(key, 200), "    uniform highp mat4 glstate_matrix_mvp;\n"
                                                     "attribute highp vec4 _glesVertex;\n"
                                                     "attribute mediump vec3 _glesNormal;\n"
                                                     "attribute lowp vec4 _glesColor;\n"
                                                     "varying lowp vec4 v_color;\n"
                                                     "\nvoid main()\n"
                                                     "{\n"
                                                     "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                                                     "    vec4 vertexColor = _glesColor;\n"
                                                     "    v_color = vertexColor;\n"
                                                     "}\n");
    EXPECT_EQ(BuildFragmentShaderSourceGLES(key, 200), "varying lowp vec4 v_color;\n"
                                                       "\nvoid main()\n"
                                                       "{\n"
                                                       "    lowp vec4 color = v_color;\n"
                                                       "    gl_FragColor = color;\n"
                                                       "}\n");

    // Without vertex colours the constant colour stands in; points get their size.
    m_State.vertexHasColors = false;
    m_State.primitiveType = kPrimitivePoints;
    key = Key();
    // Equality, not a bit test: no other flag may appear with these two.
    EXPECT_EQ(key.flags, kFFNoVertexColors | kFFDrawingPoints);
    std::string vertex = BuildVertexShaderSourceGLES(key, 200);
    EXPECT_TRUE(Has(vertex, "uniform lowp vec4 _glesFFColor;\n"));
    // The semicolon matters: it catches the declaration as well as a use at the end of a
    // statement, and _glesFFColor doesn't match it.
    EXPECT_FALSE(Has(vertex, "_glesColor;"));
    EXPECT_TRUE(Has(vertex, "    gl_PointSize = 1.0;\n    vec4 vertexColor = _glesFFColor;\n"));
}

TEST_F(FixedFunctionShader, Version300UsesItsQualifiersTextureFunctionOutputAndUniformBlocks)
{
    // Must be set before the text is generated. It moves the matrix into the _ffTransform block,
    // while the fog and alpha-test values stay plain uniforms.
    gGraphicsCaps.useUniformBuffers = true;
    AddUnit(kModulateTexture, kModulateTexture);
    // Function 5 passes when alpha is greater than the reference, so the shader must discard on
    // the opposite, <=.
    m_State.alphaTestFunc = 5;
    FixedFunctionState key = Key(1);
    EXPECT_EQ(key.unitCount, 1);
    // An identity matrix without generation sets no bits, and the coordinate is passed on as .xy
    // without a matrix uniform.
    EXPECT_EQ(key.textureTransforms, 0u);
    EXPECT_EQ(key.alphaTest, 5);

    // Linear fog: the factor is z times one parameter plus another, clamped to 0..1. Its alpha is
    // forced to 1, so the premultiplied fog colour gets alpha 0 and the fragment's alpha is left
    // alone. With a factor of 0.25 the pixel is a quarter of its colour plus three quarters of the
    // fog colour.
    EXPECT_EQ(BuildVertexShaderSourceGLES(key, 300),
              "#version 300 es\n"
              "uniform _ffTransform {\n"
              "     highp mat4 glstate_matrix_mvp;\n"
              "};\n"
              "in highp vec4 _glesVertex;\n"
              "in mediump vec3 _glesNormal;\n"
              "in lowp vec4 _glesColor;\n"
              "out lowp vec4 v_color;\n"
              "uniform highp vec4 _glesFogParams;\n"
              "uniform lowp vec4 _glesFogColor;\n"
              "out lowp vec4 _glesFogColorPreMul;\n"
              "out lowp vec4 _glesFogVar;\n"
              "in mediump vec4 _glesMultiTexCoord0;\n"
              "out mediump vec2 v_texCoord0;\n"
              "\nvoid main()\n"
              "{\n"
              "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
              "    vec4 vertexColor = _glesColor;\n"
              "    v_texCoord0 = _glesMultiTexCoord0.xy;\n"
              "    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)); "
              "_glesFogVar.a = 1.0;\n"
              "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n"
              "    v_color = vertexColor;\n"
              "}\n");
    // The fog is applied with the two varyings prepared per vertex. The alpha test reads the
    // combiner result, whose alpha the fog doesn't change, and comes after the output is written;
    // a discard drops that output.
    EXPECT_EQ(BuildFragmentShaderSourceGLES(key, 300), "#version 300 es\n"
                                                       "in lowp vec4 v_color;\n"
                                                       "uniform lowp float _glesAlphaTestReference;\n"
                                                       "in lowp vec4 _glesFogColorPreMul;\n"
                                                       "in lowp vec4 _glesFogVar;\n"
                                                       "in mediump vec2 v_texCoord0;\n"
                                                       "uniform sampler2D u_sampler0;\n"
                                                       "uniform lowp vec4 _glesTextureEnvColor0;\n"
                                                       "out lowp vec4 _glesFragColor;\n"
                                                       "\nvoid main()\n"
                                                       "{\n"
                                                       "    lowp vec4 color = v_color;\n"
                                                       "    {\n"
                                                       "        /* Combiner 0 */\n"
                                                       "        lowp vec4 texture = texture(u_sampler0, v_texCoord0);\n"
                                                       "        lowp vec4 prev = v_color;\n"
                                                       "        color = (texture).rgba * (prev).rgba;\n"
                                                       "    }\n"
                                                       "    _glesFragColor = color * _glesFogVar + _glesFogColorPreMul;\n"
                                                       "    if (color.a <=_glesAlphaTestReference)\n"
                                                       "        discard;\n"
                                                       "}\n");

    // The same key on OpenGL ES 2: no version line, its own qualifiers and functions.
    gGraphicsCaps.useUniformBuffers = false;
    // The same key is used for both versions: the version is an argument and the uniform blocks a
    // capability, and neither is stored in the key.
    std::string vertex = BuildVertexShaderSourceGLES(key, 200);
    std::string fragment = BuildFragmentShaderSourceGLES(key, 200);
    // A search from the end limited to position 0 returns 0 only if the text starts with this
    // part, so no version line can come before it.
    EXPECT_EQ(vertex.rfind("    uniform highp mat4 glstate_matrix_mvp;\nattribute ", 0), 0u);
    EXPECT_TRUE(Has(fragment, "texture2D(u_sampler0, v_texCoord0)"));
    EXPECT_TRUE(Has(fragment, "    gl_FragColor = color * _glesFogVar"));
    // The trailing space in the searched qualifier keeps "main()" from matching it.
    EXPECT_FALSE(Has(fragment + vertex, "#version") || Has(fragment + vertex, "in ") || Has(fragment, "out "));
}

TEST_F(FixedFunctionShader, ExponentialFogsAndTextureCoordinatesByGenerationAndTransform)
{
    Matrix4x4f scaled;
    Matrix4x4SetIdentity(scaled);
    // Makes the matrix differ from identity. The key is built from the two flags set below, which
    // the test therefore sets by hand to agree with the matrix.
    scaled.m_Data[0] = 2.0f;
    AddUnit(kModulateTexture, kModulateTexture);      // transformed, projected
    AddUnit(kModulateTexture, kModulateTexture, 2);   // object linear
    AddUnit(kModulateTexture, kModulateTexture, 1);   // sphere map
    AddUnit(kModulateTexture, kModulateTexture, 4, 4); // cube reflection
    // Set after the units were added, because AddUnit resets the slot it fills.
    m_State.textureUnits[0].matrix = scaled;
    m_State.textureUnits[0].identityMatrix = false;
    m_State.textureUnits[0].projectedMatrix = true;
    FixedFunctionState key = Key(3);
    // Two bits a unit, lowest unit first: 3 for a projected transform, 1 for one that isn't
    // projected. Unit 0 gives 0x3, units 1 to 3 give 1 shifted by 2, 4 and 6, so 0x57 in all. The
    // generating units count as transformed although their matrices were left alone.
    EXPECT_EQ(key.textureTransforms, 0x3u | 0x4u | 0x10u | 0x40u);
    // One bit a unit, and only unit 3 is a cube: 1 << 3.
    EXPECT_EQ(key.cubeUnits, 0x8);

    std::string vertex = BuildVertexShaderSourceGLES(key, 200);
    // Mode 3 squares the scaled depth before the exponential: a product of 2 becomes 4, and the
    // factor is 2^-4 = 0.0625.
    EXPECT_TRUE(Has(vertex, "    float _patchFog = _glesFogParams.x * gl_Position.z;\n"
                            "    _patchFog = _patchFog * _patchFog;\n"
                            "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n"));
    // Sphere mapping and reflection work in eye space, so they bring in the modelview matrix and
    // its inverse transpose even with lighting off.
    EXPECT_TRUE(Has(vertex, "    uniform highp mat4 glstate_matrix_modelview0;\n"
                            "    uniform highp mat4 glstate_matrix_invtrans_modelview0;\n"));
    // A projected 2D coordinate is divided by its w in the vertex shader.
    EXPECT_TRUE(Has(vertex, "    vec4 tmpTexCoord0 = (glstate_matrix_texture0 * _glesMultiTexCoord0).xyzw;\n"
                            "    v_texCoord0 = tmpTexCoord0.xy / tmpTexCoord0.w;\n"));
    // Object-linear coordinates travel as a full vec4 and are divided by w only in the fragment
    // shader, as the check on the fragment text shows.
    EXPECT_TRUE(Has(vertex, "varying highp vec4 v_texGenObjCoord1;\n"));
    EXPECT_TRUE(Has(vertex, "    v_texGenObjCoord1 = (glstate_matrix_texture1 * _glesMultiTexCoord1).xyzw;\n"));
    EXPECT_TRUE(Has(vertex, "    v_texCoord2 = vec2(glstate_matrix_texture2 * vec4(texCoord, 0,0));\n"));
    // The reflection overwrites the coordinate that was just transformed, using it as the normal,
    // so the order of the two statements matters.
    EXPECT_TRUE(Has(vertex, "    v_texCoord3 = vec3(glstate_matrix_texture3 * _glesMultiTexCoord3);\n{\n"
                            "    vec3 n = v_texCoord3.xyz;\n"
                            "    v_texCoord3 = reflect(eyePosition.xyz * eyePosition.w, n);\n}\n"));
    EXPECT_TRUE(Has(vertex, "uniform highp mat4 glstate_matrix_texture3;\n"));
    std::string fragment = BuildFragmentShaderSourceGLES(key, 200);
    EXPECT_TRUE(Has(fragment, "\thighp vec2 v_texCoord1 = v_texGenObjCoord1.xy / v_texGenObjCoord1.w;\n"));
    EXPECT_TRUE(Has(fragment, "uniform samplerCube u_sampler3;\n"));
    EXPECT_TRUE(Has(fragment, "textureCube(u_sampler3, v_texCoord3)"));

    // A cube unit without generation or transform still reads its texture matrix, which is
    // then declared for it.
    m_State.textureUnitsInUse = 0;
    // Refills slot 0, and the reset inside AddUnit clears the matrix flags left there by the first
    // half; the zero transforms in the key confirm it.
    AddUnit(kModulateTexture, kModulateTexture, 0, 4);
    key = Key(2);
    EXPECT_EQ(key.textureTransforms, 0u);
    vertex = BuildVertexShaderSourceGLES(key, 200);
    EXPECT_TRUE(Has(vertex, "uniform highp mat4 glstate_matrix_texture0;\n"));
    // Mode 2 takes another parameter, y instead of x, and doesn't square: a product of 2 gives
    // 2^-2 = 0.25.
    EXPECT_TRUE(Has(vertex, "    float _patchFog = _glesFogParams.y * gl_Position.z;\n"
                            "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0));"));
}

TEST_F(FixedFunctionShader, LightingWithoutLightsWritesOnlyTheMaterialAndModel)
{
    m_State.lightingOn = true;
    m_State.colorMaterialMode = 0;
    m_State.lightCount = 0;
    FixedFunctionState key = Key();
    // With no lights, none is other than directional, so the all-directional flag is set. It is
    // also what keeps the eye position out of the text.
    EXPECT_EQ(key.flags, kFFLightingOn | kFFAllLightsDirectional);
    EXPECT_EQ(key.lightCount, 0);
    std::string vertex = BuildVertexShaderSourceGLES(key, 200);
    EXPECT_FALSE(Has(vertex, "LightSourceParameters"));
    EXPECT_FALSE(Has(vertex, "computeLighting"));
    EXPECT_FALSE(Has(vertex, "eyePosition"));
    EXPECT_FALSE(Has(vertex, "_glesNormalMatrix"));
    // The part runs straight into main, which shows that no lighting function is written between
    // them.
    EXPECT_TRUE(Has(vertex, "uniform LightModelParameters _glesLightModel;\n"
                            "uniform MaterialParameters _glesFrontMaterial;\n\nvoid main()\n"));
    // What remains without lights is emission plus material ambient times model ambient, with the
    // alpha of the material's diffuse colour.
    EXPECT_TRUE(Has(vertex, "    vec3 color        = _glesFrontMaterial.emission.rgb + "
                            "_glesFrontMaterial.ambient.rgb * _glesLightModel.ambient.rgb;\n"
                            "    float alpha = _glesFrontMaterial.diffuse.a;\n"
                            "    v_color = vec4(color, alpha);\n}\n"));

    // Colour material: mode 1 drives emission, 2 ambient and diffuse; another mode is reported
    // and adds nothing.
    m_State.colorMaterialMode = 2;
    vertex = BuildVertexShaderSourceGLES(Key(), 200);
    // In mode 2 the vertex colour replaces both ambient and diffuse, so the alpha, which belongs
    // to diffuse, comes from the vertex too.
    EXPECT_TRUE(Has(vertex, "= _glesFrontMaterial.emission.rgb + vertexColor.rgb * _glesLightModel"));
    EXPECT_TRUE(Has(vertex, "    float alpha = vertexColor.a;\n"));
    m_State.colorMaterialMode = 1;
    EXPECT_EQ(Key().flags, kFFLightingOn | kFFAllLightsDirectional | kFFColorMaterialEmission);
    m_State.colorMaterialMode = 7;
    // Checked before the key is built: the message must come from the Key() call in the next
    // check, not from the modes tried earlier.
    EXPECT_FALSE(m_Console.Contains("Unsupported color material mode"));
    EXPECT_EQ(Key().flags, kFFLightingOn | kFFAllLightsDirectional);
    EXPECT_TRUE(m_Console.Contains("Unsupported color material mode"));
}

TEST_F(FixedFunctionShader, SixLightsAreAllInTheKeyAndTheFirstFourAreEvaluated)
{
    m_State.lightingOn = true;
    m_State.separateSpecular = true;
    m_State.colorMaterialMode = 0;
    const int types[6] = {1, 0, 2, 1, 2, 0};
    // Only the first six slots are written, and the count set after it tells the key builder how
    // many to read.
    std::copy(types, types + 6, m_State.lightTypes);
    m_State.lightCount = 6;
    FixedFunctionState key = Key();
    EXPECT_EQ(key.lightCount, 6);
    // Four bits a light with the first one lowest: 1, 0, 2, 1, 2, 0 fill the digits from the
    // right, and the two empty slots stay 0xF.
    EXPECT_EQ(key.lightTypes, 0xFF021201u);
    // The spot and point lights keep the all-directional flag out.
    EXPECT_EQ(key.flags, kFFLightingOn | kFFSpecularOn);

    std::string vertex = BuildVertexShaderSourceGLES(key, 200);
    // The type picks the function. A directional light needs no position, so eyePosition is
    // missing from its arguments but present for spot and point lights.
    EXPECT_TRUE(Has(vertex, "    color += computeDirLight(light0, eyeNormal, vertexColor);\n"));
    EXPECT_TRUE(Has(vertex, "    color += computeSpotLight(light1, eyePosition, eyeNormal, vertexColor);\n"));
    EXPECT_TRUE(Has(vertex, "    color += computePointLight(light2, eyePosition, eyeNormal, vertexColor);\n"));
    EXPECT_TRUE(Has(vertex, "    color += computeDirLight(light3, eyeNormal, vertexColor);\n"));
    // The fifth and sixth lights count in the key but get no code, so two keys that differ only
    // there still produce the same lighting text.
    EXPECT_FALSE(Has(vertex, "light4"));
    EXPECT_TRUE(Has(vertex, "    light1.spotDirection = ormel_SpotDirection1.xyz;\n"));
    // The normal matrix follows the uniforms of the fourth light directly, so no uniform of a
    // fifth can come between.
    EXPECT_TRUE(Has(vertex, "uniform vec4 ormel_LightAtten3;\nuniform mat3 _glesNormalMatrix;\n"));
    // The half-vector term of the specular part, written because separateSpecular is on.
    EXPECT_TRUE(Has(vertex, "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"));
    EXPECT_TRUE(Has(vertex, "    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n"));

    // Directional lights alone need no eye position.
    std::fill(m_State.lightTypes, m_State.lightTypes + 8, 1);
    // Specular is still on here, which shows that it doesn't bring back the eye position for
    // directional lights.
    m_State.lightCount = 2;
    key = Key();
    EXPECT_TRUE(key.flags & kFFAllLightsDirectional);
    EXPECT_FALSE(Has(BuildVertexShaderSourceGLES(key, 200), "vec4 eyePosition  ="));
}

TEST_F(FixedFunctionShader, AlphaTestsWriteAReferenceAndADiscardOnlyWhenTheyCanFail)
{
    struct Case
    {
        int function;
        // Stands for hasAlphaTestQCOM. When it is true the key carries no test, whatever the
        // function, and the shader gets no discard.
        bool nativeTest;
        int keyTest;
        // Null means that neither the reference uniform nor a discard may appear in the text.
        const char* discard;
    };
    // The discard condition is the negation of the function. Function 2 passes when alpha is less
    // than the reference, so the shader discards on >=: with both at 0.5 the fragment goes.
    // Function 1 never passes and discards without a condition. 0, 8 and the out-of-range 255
    // count as no test.
    const Case cases[] = {
        {0, false, 0, nullptr},   {8, false, 0, nullptr},   {255, false, 0, nullptr},
        {5, true, 0, nullptr},    {1, false, 1, "    gl_FragColor = color;\n        discard;\n"},
        {2, false, 2, "    if (color.a >=_glesAlphaTestReference)\n        discard;\n"},
        {3, false, 3, "    if (color.a !=_glesAlphaTestReference)\n"},
        {4, false, 4, "    if (color.a >_glesAlphaTestReference)\n"},
        {6, false, 6, "    if (color.a ==_glesAlphaTestReference)\n"},
        {7, false, 7, "    if (color.a <_glesAlphaTestReference)\n"},
    };
    for (const Case& c : cases)
    {
        // The capability has to be set before Key(), because the key builder is what drops the
        // function.
        gGraphicsCaps.hasAlphaTestQCOM = c.nativeTest;
        m_State.alphaTestFunc = (uint8_t)c.function;
        FixedFunctionState key = Key();
        EXPECT_EQ(key.alphaTest, c.keyTest) << c.function;
        std::string fragment = BuildFragmentShaderSourceGLES(key, 200);
        // The semicolon matches the uniform's declaration and not the comparison, where a
        // parenthesis follows the name. Function 1 gets the declaration too, although its discard
        // doesn't use it.
        EXPECT_EQ(Has(fragment, "_glesAlphaTestReference;"), c.discard != nullptr) << c.function;
        EXPECT_EQ(Has(fragment, "discard"), c.discard != nullptr) << c.function;
        if (c.discard != nullptr)
        {
            EXPECT_TRUE(Has(fragment, c.discard)) << fragment;
        }
    }
}

TEST_F(FixedFunctionShader, CombinerStatementsForEveryOperationPartAndModifier)
{
    struct Case
    {
        uint32_t word;
        // The whole writes color, the colour part color.rgb and the alpha part color.a; the
        // swizzles of the operands follow it.
        int part;
        const char* statement;
    };
    // Sources: 0 previous result, 1 texture, 2 the unit's constant, 3 vertex colour. Modifiers: 0
    // as it is, 1 its alpha, 2 one minus it, 3 one minus its alpha. A scale of 1 writes nothing.
    // Operations 6 and 7 are dot products of values shifted by 0.5: two colours of (1, 0.5, 0.5)
    // give 4 * 0.25 = 1. They write all four channels from the colour part, so their alpha part is
    // empty.
    const Case cases[] = {
        {CombinerWord(0, 1, 0), kCombinerWhole, "        color = (texture).rgba;\n"},
        {CombinerWord(1, 1, 0, 2), kCombinerWhole, "        color = (texture).rgba * (prev).rgba * float(2.0);\n"},
        {CombinerWord(2, 3, 2), kCombinerColor, "        color.rgb = ((v_color).rgb + (_glesTextureEnvColor1).rgb);\n"},
        {CombinerWord(3, 1, 2), kCombinerColor,
         "        color.rgb = ((texture).rgb + (_glesTextureEnvColor1).rgb - vec3(0.5));\n"},
        {CombinerWord(4, 1, 0, 4, 3, 1), kCombinerAlpha, "        color.a = ((vec4(1.0) - texture).a - (prev).a) * float(4.0);\n"},
        {CombinerWord(1, 1, 0, 1, 2, 1), kCombinerWhole, "        color = (vec4(1.0) - texture).rgba * (prev).aaaa;\n"},
        {CombinerWord(5, 1, 0), kCombinerWhole, "        color = mix((prev).rgba, (texture).rgba, (prev).a);\n"},
        {ThreeOperandWord(0, 1, 0, 2), kCombinerWhole,
         "        color = mix((prev).rgba, (texture).rgba, (_glesTextureEnvColor1).a);\n"},
        {ThreeOperandWord(1, 1, 0, 2), kCombinerWhole,
         "        color = ((texture).rgba * (_glesTextureEnvColor1).aaaa + (prev).rgba);\n"},
        {ThreeOperandWord(3, 1, 3, 0), kCombinerColor, "        color.rgb = ((texture).rgb * (prev).aaa - (v_color).rgb);\n"},
        {CombinerWord(6, 1, 0), kCombinerWhole,
         "        color = vec4(vec3(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - vec3(0.5))), (texture).a);\n"},
        {CombinerWord(6, 1, 0), kCombinerColor,
         "        color = vec4(vec3(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - vec3(0.5))), (texture).a);\n"},
        {CombinerWord(7, 1, 0), kCombinerColor,
         "        color = vec4(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - vec3(0.5)));\n"},
        {CombinerWord(6, 1, 0), kCombinerAlpha, ""},
        {CombinerWord(7, 1, 0), kCombinerAlpha, ""},
    };
    for (const Case& c : cases)
    {
        std::string text;
        // Written for unit 1, which is why the constant is _glesTextureEnvColor1. The writer
        // appends to the string, so each case starts with an empty one.
        WriteCombinerGLES(text, 1, c.word, c.part);
        EXPECT_EQ(text, c.statement) << std::hex << c.word << " part " << c.part;
    }
    // Has to stay ahead of the unsupported cases, whose messages remain in the same capture.
    EXPECT_FALSE(m_Console.Contains("Error"));

    // The unsupported selector is reported and drawn as a lerp.
    std::string text;
    // The third source supplies the weight: source 3 is the vertex colour, and its alpha blends
    // from the previous result to the texture.
    WriteCombinerGLES(text, 0, ThreeOperandWord(2, 1, 0, 3), kCombinerAlpha);
    EXPECT_EQ(text, "        color.a = mix((prev).a, (texture).a, (v_color).a);\n");
    EXPECT_TRUE(m_Console.Contains("Combiner function not supported by OpenGLES, defaulting to LERP!"));
    // An unknown operation: reported, and a constant of the part's type.
    text.clear();
    // The replacement constant has the width of the part written, vec3 for rgb, so the shader
    // still compiles.
    WriteCombinerGLES(text, 0, CombinerWord(12, 1, 0), kCombinerColor);
    EXPECT_EQ(text, "        color.rgb = vec3(1.0);\n");
    EXPECT_TRUE(m_Console.Contains("Error: Unsupported combiner operation 12\n"));
    // An unknown source: printed, and a constant.
    text.clear();
    // The modifier is still applied to the replacement: modifier 3 turns the constant 1 into one
    // minus its alpha, which is 0.
    WriteCombinerSourceGLES(text, 0, kCombinerWhole, 3, 5);
    EXPECT_EQ(text, "(vec4(1.0) - vec4(1.0)).aaaa");
    EXPECT_TRUE(m_Console.Contains("Error: Unsupported combiner source 5\n"));
}

TEST_F(FixedFunctionShader, EqualWordsGiveOneStatementAndDot3IsFollowedByItsAlpha)
{
    AddUnit(kModulateTexture, kModulateTexture);
    // The dot product also writes alpha, so the alpha statement has to come after it to win. Here
    // it restores the previous alpha.
    AddUnit(CombinerWord(6, 1, 0), CombinerWord(0, 0, 0));
    AddUnit(CombinerWord(0, 1, 0), CombinerWord(1, 2, 0));
    std::string fragment = BuildFragmentShaderSourceGLES(Key(), 200);
    // The closing brace right after the statement shows that no second one was written for alpha.
    EXPECT_TRUE(Has(fragment, "        lowp vec4 prev = v_color;\n        color = (texture).rgba * (prev).rgba;\n    }\n"));
    // From the second unit on, the previous result is the running colour, copied before the unit
    // overwrites it.
    EXPECT_TRUE(Has(fragment, "        lowp vec4 prev = color;\n"
                              "        color = vec4(vec3(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - "
                              "vec3(0.5))), (texture).a);\n"
                              "        color.a = (prev).a;\n    }\n"));
    EXPECT_TRUE(Has(fragment, "        color.rgb = (texture).rgb;\n        color.a = (_glesTextureEnvColor2).a * (prev).a;\n"));
}

TEST_F(FixedFunctionShader, NineUnitsKeepEight)
{
    // The state counts nine units in use; it is the key builder that cuts them to eight, numbered
    // 0 to 7.
    for (int unit = 0; unit < 9; ++unit)
        AddUnit(kModulateTexture, kModulateTexture);
    FixedFunctionState key = Key();
    EXPECT_EQ(key.unitCount, 8);
    std::string fragment = BuildFragmentShaderSourceGLES(key, 300);
    EXPECT_TRUE(Has(fragment, "u_sampler7"));
    EXPECT_FALSE(Has(fragment, "u_sampler8"));
}

TEST_F(FixedFunctionShader, TheCachesCompareTheFieldsTheirStageReads)
{
    AddUnit(kModulateTexture, kModulateTexture);
    m_State.alphaTestFunc = 2;
    // This key and the next differ in the alpha test alone.
    const FixedFunctionState less = Key();
    m_State.alphaTestFunc = 5;
    const FixedFunctionState greater = Key();
    FixedFunctionProgramLess programs;
    FixedFunctionVertexLess vertices;
    FixedFunctionFragmentLess fragments;
    // A cache treats two keys as the same entry when neither orders before the other. A true
    // result in one direction therefore means two entries, and false in both means a shared one.
    EXPECT_TRUE(programs(less, greater) || programs(greater, less));
    // Sharing here means that one vertex shader serves both alpha tests.
    EXPECT_FALSE(vertices(less, greater) || vertices(greater, less)) << "the alpha test is the fragment stage's";
    EXPECT_TRUE(fragments(less, greater) || fragments(greater, less));

    // Lighting is the vertex stage's alone; slots past the unit count are never compared.
    m_State.lightingOn = true;
    m_State.colorMaterialMode = 0;
    // The alpha test is still 5, as in the key named greater, so lighting is the only difference
    // between them.
    FixedFunctionState lit = Key();
    EXPECT_TRUE(vertices(lit, greater) || vertices(greater, lit));
    EXPECT_FALSE(fragments(lit, greater) || fragments(greater, lit));
    FixedFunctionState other = lit;
    // The key has one unit, so slots 5 and 6 are leftovers. If the order looked at them, equal
    // programs would be built twice.
    other.colorCombiners[5] = 7;
    other.texGen[6] = 3;
    EXPECT_FALSE(programs(lit, other) || programs(other, lit));

    FixedFunctionState cleared;
    ClearFixedFunctionState(cleared);
    // Clearing gives zeros here, unlike a key built without lights, whose empty slots are all
    // ones.
    EXPECT_EQ(cleared.lightTypes, 0u);
    EXPECT_EQ(cleared.colorCombiners[7], 0u);
}
