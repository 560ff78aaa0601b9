// The start-up benchmark's bare program: what a plain program must do at the least to show the
// game's first frame. It opens the EGL surface the player opens headless (Mesa's surfaceless
// platform, an OpenGL ES 3 context on an RGBA8 pbuffer with depth 24 and stencil 8 at
// 1136 x 640), uploads the textures the engine's first frame draws with (read from the file the
// benchmark wrote, support/StartupTextures.h), stretches each 2D one over the surface with a
// framebuffer blit as the player's splash screen does, presents one frame, waits for the drawing (glFinish) and writes "present <monotonic ns> bare" to the file
// descriptor ORMEL_MEASURE_FD names, as the player marks its first present.
//
//   game_startup_bare <textures file>
//
// Status 0 once the frame is presented; 1 with a message when the file cannot be used or EGL
// or the library fails.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/StartupTextures.h"

namespace
{
constexpr int kWidth = 1136;
constexpr int kHeight = 640;

int Fail(const std::string& message)
{
    std::fprintf(stderr, "game_startup_bare: %s\n", message.c_str());
    return 1;
}

void Apply(const ormel::bench::startuptextures::Upload& upload)
{
    using namespace ormel::bench::startuptextures;
    const void* data = upload.data.empty() ? nullptr : upload.data.data();
    const GLint level = (GLint)upload.level;
    switch (upload.kind)
    {
    case kImage:
        glPixelStorei(GL_UNPACK_ALIGNMENT, (GLint)upload.alignment);
        glTexImage2D(upload.target, level, (GLint)upload.internalFormat, (GLsizei)upload.width,
                     (GLsizei)upload.height, 0, upload.format, upload.type, data);
        break;
    case kSubImage:
        glPixelStorei(GL_UNPACK_ALIGNMENT, (GLint)upload.alignment);
        glTexSubImage2D(upload.target, level, (GLint)upload.x, (GLint)upload.y, (GLsizei)upload.width,
                        (GLsizei)upload.height, upload.format, upload.type, data);
        break;
    case kCompressedImage:
        glCompressedTexImage2D(upload.target, level, upload.internalFormat, (GLsizei)upload.width,
                               (GLsizei)upload.height, 0, (GLsizei)upload.data.size(), data);
        break;
    case kCompressedSubImage:
        glCompressedTexSubImage2D(upload.target, level, (GLint)upload.x, (GLint)upload.y, (GLsizei)upload.width,
                                  (GLsizei)upload.height, upload.format, (GLsizei)upload.data.size(), data);
        break;
    case kGenerateMipmap: glGenerateMipmap(upload.target); break;
    case kParameter: glTexParameteri(upload.target, (GLenum)upload.x, (GLint)upload.y); break;
    default: break;
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return Fail("usage: game_startup_bare <textures file>");
    std::vector<ormel::bench::startuptextures::Texture> textures;
    std::string error;
    if (!ormel::bench::startuptextures::ReadFile(argv[1], textures, error))
        return Fail(error);

    // The player's headless surface.
    setenv("EGL_PLATFORM", "surfaceless", 0);
    auto getPlatformDisplay = (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    EGLDisplay display = getPlatformDisplay != nullptr
                             ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                             : eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor) || !eglBindAPI(EGL_OPENGL_ES_API))
        return Fail("EGL cannot be started");
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1)
        return Fail("no EGL configuration of the player's");
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    const EGLint surfaceAttributes[] = {EGL_WIDTH, kWidth, EGL_HEIGHT, kHeight, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (context == EGL_NO_CONTEXT || surface == EGL_NO_SURFACE || !eglMakeCurrent(display, surface, surface, context))
        return Fail("the OpenGL ES 3 context cannot be made");

    // The textures, as the engine uploaded them.
    std::vector<GLuint> names(textures.size());
    if (!names.empty())
        glGenTextures((GLsizei)names.size(), names.data());
    for (size_t i = 0; i < textures.size(); ++i)
    {
        glBindTexture(textures[i].target, names[i]);
        for (const ormel::bench::startuptextures::Upload& upload : textures[i].uploads)
            Apply(upload);
    }

    // One frame: cleared, each 2D texture stretched over the surface as the player's splash screen
    // stretches its launch image (a framebuffer over the texture, blitted), presented.
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    for (size_t i = 0; i < textures.size(); ++i)
    {
        const ormel::bench::startuptextures::Texture& texture = textures[i];
        if (texture.target != GL_TEXTURE_2D)
            continue;
        uint32_t width = 0, height = 0;
        for (const ormel::bench::startuptextures::Upload& upload : texture.uploads)
            if ((upload.kind == ormel::bench::startuptextures::kImage ||
                 upload.kind == ormel::bench::startuptextures::kCompressedImage) &&
                upload.level == 0)
            {
                width = upload.width;
                height = upload.height;
            }
        if (width == 0 || height == 0)
            continue;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, names[i], 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // A texture of a format no framebuffer takes (alpha, luminance) is uploaded, not drawn.
        if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            continue;
        glBlitFramebuffer(0, 0, (GLint)width, (GLint)height, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    eglSwapBuffers(display, surface);
    glFinish();
    if (glGetError() != GL_NO_ERROR)
        return Fail("the library reported an error uploading or drawing");
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (const char* descriptor = std::getenv("ORMEL_MEASURE_FD"))
    {
        char line[64];
        const int length = std::snprintf(line, sizeof(line), "present %lld bare\n",
                                         (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
        if (write(std::atoi(descriptor), line, (size_t)length) != length)
            return Fail("the present's mark cannot be written");
    }
    return 0;
}
