// The cloth renderer's picture: a chequered cloth hung on two posts falls over a ball, and what
// the renderer put into its vertex buffer (world positions, normals, colours, its triangles) is
// drawn on Mesa through a headless OpenGL ES 3 context, lit from the front, and compared with
// the reference picture in tests/data/physics. A mismatch writes the expected, actual and
// difference pictures; ORMEL_WRITE_TEST_IMAGES writes them always, and
// ORMEL_WRITE_REFERENCE_IMAGES=<folder> writes the reference anew there.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/RecordingVertexBuffers.h"
#include "Runtime/Physics/ClothRenderer.h"
#include "Runtime/Physics/Colliders.h"
#include "support/GLESTestContext.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"
#include "tests/Runtime/Physics/ClothTestSupport.h"

namespace
{
// Simulates a cloth for a fixed number of steps, lets its renderer fill a recording vertex buffer,
// and hands that buffer's bytes and indices to OpenGL to be rasterised. Draw needs a current
// context, so the test makes one first and keeps it until it ends. The pixels come back as RGBA
// rows from the top, the layout the PNG helpers and the comparison share. The picture's side
// length sets the framebuffer, the readback and the number of pixels that may differ.
const int kSize = 256;
const char* const kReference = ORMEL_TEST_DATA "/physics/cloth_renderer.png";

// The projection is parallel because w stays 1. A post at (-0.9, 1.2, -0.9) lands at x = -0.69, y
// = 0.45 and depth 0.225; a larger z gives a smaller depth and so wins the depth test. The abs
// lights both faces of the cloth alike, whichever way a normal points.
const char* const kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 color;
out vec4 shade;
void main()
{
    // Seen from the front and a little above, x across, y up, nearer z in front.
    gl_Position = vec4(position.x / 1.3, (position.y - 0.3 + position.z * 0.35) / 1.3, -position.z / 4.0, 1.0);
    float light = abs(dot(normalize(normal), normalize(vec3(0.3, 0.6, 0.75))));
    shade = vec4(color.rgb * (0.25 + 0.75 * light), 1.0);
}
)";

const char* const kFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 shade;
out vec4 result;
void main()
{
    result = shade;
}
)";

// A failed compile is recorded with EXPECT, since ASSERT cannot be used in a function that returns
// a value; the shader is returned either way and the caller deletes it.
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

// The buffer's triangles drawn into an RGBA8 framebuffer with depth; rows from the top.
std::vector<uint8_t> Draw(RecordingVBO& buffer)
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
    glClearColor(0.12f, 0.12f, 0.16f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without the depth test, folds would cover each other in index order instead of by nearness.
    glEnable(GL_DEPTH_TEST);
    glUseProgram(program);
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertices);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    int offsets[kShaderChannelCount], strides[kShaderChannelCount];
    buffer.GetChannelOffsets(offsets, strides);
    // The channels are interleaved, so the position's stride serves all three attributes: 12 bytes
    // of position, 12 of normal and 4 of colour make 28.
    const int stride = strides[kShaderChannelVertex];
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)buffer.GetVertexCount() * stride, buffer.GetVertexData(), GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (const void*)(intptr_t)offsets[kShaderChannelVertex]);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (const void*)(intptr_t)offsets[kShaderChannelNormal]);
    // Normalised, so a colour byte of 230 reaches the shader as about 0.9.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (const void*)(intptr_t)offsets[kShaderChannelColor]);
    for (GLuint attribute = 0; attribute < 3; ++attribute)
        glEnableVertexAttribArray(attribute);
    glGenBuffers(1, &indices);
    // The vertex array object records this binding, so it must be bound before the indices are.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    const std::vector<uint16_t>& triangles = buffer.GetIndices();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(triangles.size() * sizeof(uint16_t)), triangles.data(), GL_STATIC_DRAW);
    glDrawElements(GL_TRIANGLES, (GLsizei)triangles.size(), GL_UNSIGNED_SHORT, nullptr);

    std::vector<uint8_t> bottomUp((size_t)kSize * kSize * 4), pixels(bottomUp.size());
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // OpenGL keeps an error until it is asked for, so this one check also covers the calls before
    // it.
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    // OpenGL reads rows from the bottom, so row 0 of the result is copied from row 255.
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
    // Shaders still attached to a program are only marked here; they go when the program is
    // deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    glDeleteProgram(program);
    return pixels;
}
} // namespace

TEST_F(ClothRendererTest, AClothHungOnTwoPostsDrapesOverABallAsItsPictureShows)
{
    GLESTestContext context;
    if (!context.IsCurrent())
        GTEST_SKIP() << context.GetFailure();

    // Two posts at the back corners and a ball below the middle.
    std::vector<ClothAttachment> posts;
    for (float x : {-0.9f, 0.9f})
    {
        BoxCollider* post = AddCollider<BoxCollider>(*MakeGameObject("Post", Vector3f(x, 1.2f, -0.9f)));
        post->SetSize(Vector3f(0.15f, 0.15f, 0.15f));
        posts.push_back({PPtr<Collider>::FromInstanceID(post->GetInstanceID()), false, false});
    }
    // The ball's top is at 0.3 + 0.45 = 0.75, below the posts at 1.2, so the cloth has room to
    // fall onto it.
    AddCollider<SphereCollider>(*MakeGameObject("Ball", Vector3f(0.0f, 0.3f, 0.1f)))->SetRadius(0.45f);
    ClothMeshSpec spec = GridSpec(21, 1.8f, 1.2f);
    for (size_t v = 0; v < spec.positions.size(); ++v)
    {
        // Each texture coordinate is cut into sixths and the parity of the sum picks the colour:
        // (0.2, 0.5) gives 1 + 3 = 4, even, so blue.
        const bool odd = ((int)(spec.uv0[v].x * 6.0f) + (int)(spec.uv0[v].y * 6.0f)) % 2 != 0;
        spec.colors.push_back(odd ? ColorRGBA32(230, 140, 40, 255) : ColorRGBA32(60, 110, 210, 255));
    }
    Ormel::GameObject* gameObject = MakeGameObject("Cloth", Vector3f(0.0f, 0.0f, 0.0f));
    Ormel::InteractiveCloth* cloth = AddInteractiveCloth(*gameObject, MakeMesh(spec), [&](Ormel::InteractiveCloth& c) {
        c.SetThickness(0.02f);
        c.SetBendingStiffness(0.3f);
        c.GetAttachedColliders() = posts;
    });
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    // One particle for each post is the least that can hold the cloth; with fewer, the failure
    // shows here and not as an unexplained picture mismatch.
    ASSERT_GE(cloth->GetKitCloth()->GetAttachedParticleCount(), 2u);
    auto* renderer = static_cast<ClothRenderer*>(CreateAndAddComponent(*gameObject, kClassClothRenderer, nullptr));
    ClothSteps(120);
    renderer->Render(0, Pass(1 | 2 | 4));
    // Draw uses the offsets of positions, normals and colours unchecked, and a channel the buffer
    // lacks has a negative one.
    ASSERT_EQ(renderer->GetBufferChannels(), 7u);
    const std::vector<uint8_t> actual = Draw(*static_cast<RecordingVBO*>(renderer->GetVertexBuffer()));

    // Writing does not replace the comparison: the test still reads kReference afterwards, so a
    // different folder leaves the old reference in force.
    if (const char* folder = std::getenv("ORMEL_WRITE_REFERENCE_IMAGES"))
    {
        ASSERT_TRUE(WriteTestPNG(std::string(folder) + "/cloth_renderer.png", kSize, kSize, actual.data()));
    }
    std::vector<uint8_t> expected;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadTestPNG(kReference, width, height, expected)) << kReference;
    // The loop below indexes the expected pixels by the actual picture's size, so both must have
    // the same dimensions.
    ASSERT_EQ(width, kSize);
    ASSERT_EQ(height, kSize);
    // The simulation and the rasteriser may round differently elsewhere: nearly every pixel
    // as in the reference, none far off in more than a few.
    int off = 0;
    // Alpha is skipped. A channel may differ by 24, and the break counts a pixel once however many
    // of its channels are off.
    for (size_t i = 0; i < actual.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs((int)actual[i + c] - (int)expected[i + c]) > 24)
            {
                ++off;
                break;
            }
    // Integer division allows 65536 / 100 = 655 differing pixels; 656 fail.
    const bool matches = off <= kSize * kSize / 100;
    if (!matches || std::getenv("ORMEL_WRITE_TEST_IMAGES") != nullptr)
        std::printf("pictures in %s\n", WriteComparisonPNGs("cloth_renderer", kSize, kSize, expected, actual).c_str());
    EXPECT_TRUE(matches) << off << " pixels differ";
}
