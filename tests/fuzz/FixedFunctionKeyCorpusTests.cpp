// The fixed-function key fuzz target's corpus as an ordinary test: the seeds give the texts
// they should, and every corpus file, every prefix of it and every copy with one byte
// changed runs without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpus is made so).

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GLES/FixedFunctionStateGLES.h"
#include "Runtime/GfxDevice/GLES/GLESDeviceState.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/fuzz/FixedFunctionKeyHarness.h"
#include "tests/fuzz/SeedFiles.h"

namespace
{
// Writes what GenerateFixedFunctionTexts reads: the key's raw bytes, then the version and blocks
// bytes, of which only bit 0 counts. A change to the layout of FixedFunctionState therefore
// changes what every stored file means, and the seeds must be written again.
std::vector<uint8_t> Encode(const FixedFunctionState& key, uint8_t version, uint8_t blocks)
{
    std::vector<uint8_t> bytes(sizeof(key) + 2);
    std::memcpy(bytes.data(), &key, sizeof(key));
    bytes[sizeof(key)] = version;
    bytes[sizeof(key) + 1] = blocks;
    return bytes;
}

// Six lights run through the types 0, 1 and 2 twice, so each type occurs at two positions.
FixedFunctionState Lit()
{
    GLESDeviceState state;
    state.lightingOn = true;
    state.separateSpecular = true;
    state.colorMaterialMode = 2;
    state.lightCount = 6;
    const int types[6] = {0, 1, 2, 0, 1, 2};
    std::copy(types, types + 6, state.lightTypes);
    return BuildFixedFunctionState(state, 3);
}

// Gives each unit its own mix: units 0, 3 and 6 have dimension 4 and the rest 2, the colour
// combiner grows by 0x100 a unit up to 0x01010800, the texgen modes run 0 to 5 and then 0 and 1,
// and only unit 5 is projected.
FixedFunctionState EightUnits()
{
    GLESDeviceState state;
    state.textureUnitsInUse = 8;
    for (int unit = 0; unit < 8; ++unit)
    {
        GLESTextureUnitState& record = state.textureUnits[unit];
        record.dimension = unit % 3 == 0 ? 4 : 2;
        record.colorCombiner = 0x01010100u + (uint32_t)unit * 0x100u;
        record.alphaCombiner = 0x0101A102u;
        SetTexGenModeGLES(record, unit % 6);
        record.projectedMatrix = unit == 5;
    }
    state.alphaTestFunc = 1;
    return BuildFixedFunctionState(state, 1);
}
} // namespace

TEST(FixedFunctionKeySeeds, EverySeedGivesTheTextsItShould)
{
    ConsoleCapture quiet;
    FixedFunctionState hostile;
    // Every byte is set first, so fields not named below hold values no device state would build.
    // The unit count of 200 must come out as 8 units.
    std::memset(&hostile, 0xFF, sizeof(hostile));
    hostile.fogMode = -3;
    hostile.unitCount = 200;
    hostile.alphaTest = 200;
    FixedFunctionState plain;
    // Cleared as raw memory so that padding is zero too and the seed file has the same bytes each
    // time it is written.
    std::memset(&plain, 0, sizeof(plain));

    struct Seed
    {
        // The two parts are pieces of text to be found in the vertex shader and the Metal library,
        // chosen to show that the seed reached its feature.
        const char* name;
        std::vector<uint8_t> bytes;
        int version;
        int units;
        const char* vertexPart;
        const char* metalPart;
    } seeds[] = {
        {"plain", Encode(plain, 0, 0), 200, 0, "    v_color = vertexColor;\n", "    mtl_o.v_color = vertexColor;\n"},
        {"lit_six_lights_blocks", Encode(Lit(), 1, 1), 300, 0, "computeSpotLight(light3", "mtl_u.mat_emission.rgb"},
        {"eight_units", Encode(EightUnits(), 1, 0), 300, 8, "v_texGenObjCoord2", "tex7 [[texture(7)]]"},
        {"hostile", Encode(hostile, 2, 1), 200, 8, "computePointLight(light3", "computePointLight(light7"},
        {"short", std::vector<uint8_t>{1, 2, 3}, 200, 0, "gl_Position", "mtl_u.mvp * mtl_i.pos"},
    };
    std::vector<std::pair<const char*, std::vector<uint8_t>>> files;
    for (const Seed& seed : seeds)
    {
        SCOPED_TRACE(seed.name);
        // The harness checks the general promises itself and aborts when one breaks; the
        // expectations below add only what is particular to a seed.
        FixedFunctionKeyReport report = GenerateFixedFunctionTexts(seed.bytes.data(), seed.bytes.size());
        EXPECT_EQ(report.version, seed.version);
        EXPECT_EQ(report.units, seed.units);
        EXPECT_NE(report.vertex.find(seed.vertexPart), std::string::npos) << report.vertex;
        EXPECT_NE(report.metal.find(seed.metalPart), std::string::npos) << report.metal;
        files.push_back({seed.name, seed.bytes});
    }
    // The harness leaves its own settings in the global capabilities, so they are put back to the
    // defaults for tests that run later in the process.
    gGraphicsCaps = GraphicsCaps();
    WriteSeedFiles(files, "fixed_function_key");
}

TEST(FixedFunctionKeyCorpus, CutAndChangedInputsRunSafely)
{
    ConsoleCapture quiet;
    // The count of files must be above 0, or an empty corpus folder would pass. The reports can be
    // dropped because a broken promise aborts.
    EXPECT_GT(ReplayCorpusFiles(ORMEL_FIXED_FUNCTION_KEY_CORPUS,
                                [](const uint8_t* data, size_t size) { GenerateFixedFunctionTexts(data, size); }),
              0);
    gGraphicsCaps = GraphicsCaps();
}
