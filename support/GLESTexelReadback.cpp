/*
 * Compiles a small program that copies texels to pixels, draws one triangle with it into a
 * temporary renderbuffer and reads that back. Shader messages gather in one log, and no failure
 * returns early, so each path reaches the same cleanup at the end. The viewport, colour mask,
 * depth and scissor state set for the draw are not put back.
 */
#include "support/GLESTexelReadback.h"

#include <GLES3/gl3.h>

namespace
{
// Needs no vertex buffer: vertex numbers 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1,
// 3), whose triangle contains the whole clip square from -1 to 1.
const char* const kVertexShader = R"(#version 300 es
void main()
{
    // One triangle over the whole framebuffer.
    vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// Pixel centres lie at halves, so truncating (2.5, 0.5) fetches texel (2, 0): texel and pixel
// indices agree.
const char* const kFragmentShader = R"(#version 300 es
precision highp float;
uniform highp sampler2D image;
out vec4 color;
void main()
{
    color = texelFetch(image, ivec2(gl_FragCoord.xy), 0);
}
)";

GLuint CompileShader(GLenum type, const char* source, std::string& log)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // A shader that did not compile is still returned; linking then fails, and the caller reports
    // the log.
    if (!compiled)
    {
        char text[1024] = "";
        glGetShaderInfoLog(shader, sizeof(text), nullptr, text);
        log += text;
    }
    return shader;
}
} // namespace

std::vector<uint8_t> ReadBoundTextureTexels(int width, int height, std::string& failure)
{
    std::vector<uint8_t> pixels((size_t)width * (size_t)height * 4, 0);
    std::string log;
    GLuint program = glCreateProgram();
    GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader, log);
    GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader, log);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);

    GLuint renderbuffer = 0, framebuffer = 0, vertexArray = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);

    if (!linked)
        failure = "the sampling program did not build: " + log;
    else if (status != GL_FRAMEBUFFER_COMPLETE)
        failure = "the RGBA8 framebuffer is incomplete";
    else
    {
        glViewport(0, 0, width, height);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glActiveTexture(GL_TEXTURE0);
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "image"), 0);
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // The vector has no room for row padding: at width 3 a row is 12 bytes, which an alignment
        // of 8 would stretch to 16.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        if (GLenum error = glGetError(); error != GL_NO_ERROR)
            failure = "drawing or reading back failed with GL error " + std::to_string(error);
    }
    glUseProgram(0);
    glBindVertexArray(0);
    // Still 0 when the draw was skipped, and GL ignores the name 0 here.
    glDeleteVertexArrays(1, &vertexArray);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &renderbuffer);
    glDeleteProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return pixels;
}
