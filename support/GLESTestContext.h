#pragma once
// A headless OpenGL ES 3 context for tests: EGL on the surfaceless platform (Mesa's
// llvmpipe on a machine without a display), current on the calling thread while it lives.

#include <string>

class GLESTestContext
{
public:
    GLESTestContext();
    ~GLESTestContext();
    GLESTestContext(const GLESTestContext&) = delete;
    GLESTestContext& operator=(const GLESTestContext&) = delete;

    bool IsCurrent() const { return m_Context != nullptr; }
    // Why no context could be made; empty when one is current.
    const std::string& GetFailure() const { return m_Failure; }
    // GL_RENDERER and GL_VERSION.
    std::string Describe() const;

private:
    void* m_Display = nullptr;
    void* m_Context = nullptr;
    std::string m_Failure;
};
