// Two hilly terrains side by side, seen from above and in front at a distance that mixes patch
// levels on both sides of their seam: the geometry the patch renderers wrote (vertices and
// stitched index strips) drawn on Mesa through a headless OpenGL ES 3 context leaves no pixel
// of the clear colour inside the terrains' footprint. A crack at a level change or at the
// seam would show the clear colour through it. ORMEL_WRITE_TEST_IMAGES writes the picture.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/RecordingVertexBuffers.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "support/GLESTestContext.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"
#include "tests/Runtime/Terrain/TerrainTestSupport.h"
#include "tools/databuilder/TerrainShaders.h"

namespace terrainseams
{
// Both pictures have this size, so the same byte index means the same spot in either one.
const int kSize = 320;
// Magenta, a colour the fragment shader cannot give: shade lies between 0.3 and 1, so drawn red
// stays at or below 0.2 * 255 = 51 and green at or above 0.21 * 255, about 53. A change to the
// shader's colours must keep that gap.
const uint8_t kClear[4] = {255, 0, 255, 255};

// Looking along +z and down at the two terrains (x 0..128, z 0..64): a perspective of our own.
const char* const kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform vec3 offset;
out float shade;
void main()
{
    vec3 p = position + offset - vec3(64.0, 90.0, -70.0);
    // Pitched down by 45 degrees.
    float c = 0.7071068;
    vec3 v = vec3(p.x, c * p.y + c * p.z, -c * p.y + c * p.z);
    gl_Position = vec4(v.x * 1.6, v.y * 1.6, v.z * 0.8 - 1.0, v.z);
    shade = 0.3 + 0.7 * clamp(dot(normalize(normal), normalize(vec3(0.4, 0.8, -0.3))), 0.0, 1.0);
}
)";

const char* const kFragmentShader = R"(#version 300 es
precision mediump float;
in float shade;
out vec4 result;
void main() { result = vec4(0.2 * shade, 0.7 * shade, 0.25 * shade, 1.0); }
)";

GLuint Compile(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    EXPECT_TRUE(compiled);
    return shader;
}

struct DrawnPatch
{
    const RecordingVBO* buffer;
    // The origin of the patch's terrain, added in the vertex shader because the buffers hold
    // positions relative to it: x 0 of the east terrain lands at 64.
    Vector3f offset;
};

// The patches drawn as strips, or (base) the footprint: each terrain's rectangle at height 0,
// in white. Rows from the top.
std::vector<uint8_t> Draw(const std::vector<DrawnPatch>& patches, bool base)
{
    GLuint program = glCreateProgram();
    GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader), fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLuint color = 0, depth = 0, framebuffer = 0, vertexArray = 0, vertices = 0, indices = 0;
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kSize, kSize);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), (GLenum)GL_FRAMEBUFFER_COMPLETE);
    glViewport(0, 0, kSize, kSize);
    glClearColor(kClear[0] / 255.0f, kClear[1] / 255.0f, kClear[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The depth test lets near slopes hide far ones whatever the order of the patches.
    glEnable(GL_DEPTH_TEST);
    // With culling on, a triangle facing away would leave the clear colour behind and count as a
    // hole that is no crack.
    glDisable(GL_CULL_FACE);
    glUseProgram(program);
    const GLint offset = glGetUniformLocation(program, "offset");
    glGenVertexArrays(1, &vertexArray);
    // The vertex array has to be bound before the index buffer, because the element array binding
    // is stored in it.
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertices);
    glGenBuffers(1, &indices);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    if (base)
    {
        // Position and an upward normal per corner of the 128 x 64 footprint.
        const float quad[] = {0, 0, 0, 0, 1, 0, 128, 0, 0, 0, 1, 0, 0, 0, 64, 0, 1, 0, 128, 0, 64, 0, 1, 0};
        // The corners come in strip order, (0, 0), (128, 0), (0, 64) and (128, 64) in x and z, so
        // two triangles cover the rectangle. Six floats per corner make the stride 24 bytes, and
        // the normal starts at byte 12.
        glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, (const void*)12);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glUniform3f(offset, 0.0f, 0.0f, 0.0f);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    for (const DrawnPatch& patch : patches)
    {
        if (base)
            break;
        int offsets[kShaderChannelCount], strides[kShaderChannelCount];
        patch.buffer->GetChannelOffsets(offsets, strides);
        glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)patch.buffer->GetVertexCount() * strides[0],
                     patch.buffer->GetVertexData(), GL_STATIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, strides[0], (const void*)(intptr_t)offsets[kShaderChannelVertex]);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, strides[1], (const void*)(intptr_t)offsets[kShaderChannelNormal]);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        const std::vector<uint16_t>& strip = patch.buffer->GetIndices();
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(strip.size() * sizeof(uint16_t)), strip.data(), GL_STATIC_DRAW);
        glUniform3f(offset, patch.offset.x, patch.offset.y, patch.offset.z);
        glDrawElements(GL_TRIANGLE_STRIP, (GLsizei)strip.size(), GL_UNSIGNED_SHORT, nullptr);
    }
    std::vector<uint8_t> bottomUp((size_t)kSize * kSize * 4), pixels(bottomUp.size());
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    // GL hands out the bottom row first, while PNG files and this function's result start at the
    // top: row 0 of pixels comes from row 319 of bottomUp.
    for (int y = 0; y < kSize; ++y)
        std::copy_n(&bottomUp[(size_t)(kSize - 1 - y) * kSize * 4], kSize * 4, &pixels[(size_t)y * kSize * 4]);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &vertices);
    glDeleteBuffers(1, &indices);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    glDeleteProgram(program);
    return pixels;
}
} // namespace terrainseams

// The engine side runs on the fixture's recording device, which keeps the written vertices and
// indices in memory; the real GL context serves just to rasterise them afterwards.
class TerrainSeamTest : public TerrainDeviceTest
{
};

TEST_F(TerrainSeamTest, TwoHillyTerrainsDrawWithoutCracksAcrossLevelsAndTheirSeam)
{
    // Without a headless context there is nothing to draw on, so the test is skipped, not failed.
    // The object lives to the end of the test because both Draw calls need its context.
    GLESTestContext context;
    if (!context.IsCurrent())
        GTEST_SKIP() << context.GetFailure();
    for (const char* name : {"Diffuse", "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass",
                             "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass"})
        MakeMaterial(databuilder::FindTerrainShaderText(name).c_str(), name);
    Camera* camera = static_cast<Camera*>(CreateAndAddComponent(*MakeGameObject("Camera"), kClassCamera, nullptr));

    // Hills over both terrains (128 x 64 units, levels 2 each), zero on the outer border only.
    auto hills = [](int dx) {
        // dx shifts a grid's columns into a range shared by both terrains: a side has (16 << 2) +
        // 1 = 65 samples, so west column 64 and east column 0 both give gx = 0.5 and equal
        // heights. Were they different, the seam would gape however well the strips are stitched.
        return [dx](int x, int y) {
            const float gx = (float)(x + dx) / 128.0f, gz = (float)y / 64.0f;
            // The factor in brackets stays between 0.2 and 1, so no height falls below the
            // border's zero. The surface therefore closes over the flat footprint, and a view ray
            // from above that reaches the footprint must cross the terrain first.
            const float h = std::sin(gx * 3.1415927f) * std::sin(gz * 3.1415927f) *
                            (0.6f + 0.4f * std::sin(gx * 19.0f) * std::cos(gz * 23.0f));
            return (int16_t)(h * 32766.0f);
        };
    };
    TerrainData* west = MakeTerrainData(2, hills(0), Vector3f(1.0f, 24.0f, 1.0f));
    TerrainData* east = MakeTerrainData(2, hills(64), Vector3f(1.0f, 24.0f, 1.0f));
    std::vector<std::unique_ptr<TerrainRenderer>> renderers;
    renderers.push_back(std::make_unique<TerrainRenderer>(PPtr<TerrainData>(west), Vector3f(0, 0, 0), -1));
    renderers.push_back(std::make_unique<TerrainRenderer>(PPtr<TerrainData>(east), Vector3f(64, 0, 0), -1));
    renderers[0]->SetNeighbours(nullptr, renderers[1].get(), nullptr, nullptr);
    renderers[1]->SetNeighbours(nullptr, nullptr, nullptr, renderers[0].get());
    // Near the west terrain's seam: finest there, coarser away from it.
    const Vector3f eye(40.0f, 30.0f, 20.0f);
    // This eye chooses levels only; the picture is taken from the vertex shader's own viewpoint at
    // (64, 90, -70).
    for (auto& renderer : renderers)
        renderer->SelectPatches(eye, 40.0f, 0, 0.0f);
    // A second loop, so that neither terrain is restricted while the other still has its levels to
    // choose.
    for (auto& renderer : renderers)
        renderer->RestrictNeighbours();
    std::set<int> levels;
    std::vector<terrainseams::DrawnPatch> drawn;
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 0);
    for (size_t t = 0; t < renderers.size(); ++t)
    {
        renderers[t]->QueuePatches(camera, 0, false, nullptr);
        IntermediateRenderers& list = camera->GetIntermediateRenderers();
        // Rendering the queue makes the patch renderers write their buffers, which is why the
        // patches are read after it and not before.
        for (size_t i = 0; i < list.GetRendererCount(); ++i)
            list.GetSceneNodesArray()[i].renderer->Render(0, channels);
        // Emptied before the next terrain queues its patches; otherwise the east pass would render
        // the west entries again.
        list.Clear(0);
        for (const TerrainPatch& patch : renderers[t]->GetPatches())
            if (patch.state == TerrainPatch::kDrawn)
            {
                // Keeps the terrains apart in one set: level 1 is stored as 1 in the west and 11
                // in the east. This works while levels stay below 10.
                levels.insert(patch.level + 10 * (int)t);
                ASSERT_NE(patch.vertexBuffer, nullptr);
                drawn.push_back({static_cast<const RecordingVBO*>(patch.vertexBuffer), t == 0 ? Vector3f(0, 0, 0) : Vector3f(64, 0, 0)});
            }
    }
    // Both terrains mix levels: the distance chose more than one on each side.
    int westLevels = 0, eastLevels = 0;
    for (int level : levels)
        (level < 10 ? westLevels : eastLevels) += 1;
    EXPECT_GE(westLevels, 2);
    EXPECT_GE(eastLevels, 2);

    const std::vector<uint8_t> picture = terrainseams::Draw(drawn, false);
    const std::vector<uint8_t> footprint = terrainseams::Draw({}, true);
    int inside = 0, holes = 0;
    for (size_t i = 0; i < picture.size(); i += 4)
    {
        // The flat quad comes out near (46, 160, 57), so red and green suffice to tell it from the
        // clear colour. Pixels it does not cover lie outside the terrains and may stay empty.
        if (footprint[i] == terrainseams::kClear[0] && footprint[i + 1] == terrainseams::kClear[1])
            continue;
        ++inside;
        if (picture[i] == terrainseams::kClear[0] && picture[i + 1] == terrainseams::kClear[1] &&
            picture[i + 2] == terrainseams::kClear[2])
            ++holes;
    }
    if (holes != 0 || std::getenv("ORMEL_WRITE_TEST_IMAGES") != nullptr)
    {
        WriteTestPNG("terrain_seams.png", terrainseams::kSize, terrainseams::kSize, picture.data());
        std::printf("picture in terrain_seams.png\n");
    }
    // An empty footprint would give zero holes as well; asking for more than 320 * 320 / 8 = 12800
    // pixels keeps the test from passing on nothing.
    EXPECT_GT(inside, terrainseams::kSize * terrainseams::kSize / 8) << "the footprint fills a good part of the picture";
    EXPECT_EQ(holes, 0);
    // Comes after the drawing, since the list of drawn patches borrows these buffers, and before
    // TearDown, which destroys the device.
    for (auto& renderer : renderers)
        renderer->ReleaseGeometry();
}
