#pragma once
// An OpenGL ES device on Mesa, made as the player makes it from the shell's choice (the
// test's parameter: OpenGL ES 2 or 3), with a fresh capability record; skipped when no
// context can be made.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/RenderingSurface.h"

class GLESOnMesaTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        m_Choice = apple::GetRenderingAPIChoice();
        gGraphicsCaps = GraphicsCaps();
        apple::SetRenderingAPIChoice(GetParam());
        if (!InitializeGfxDevice())
            GTEST_SKIP() << "no OpenGL ES context: " << apple::GetGLESContextFailure();
    }
    void TearDown() override
    {
        DestroyGfxDevice();
        apple::SetRenderingAPIChoice(m_Choice);
        gGraphicsCaps = GraphicsCaps();
    }
    bool IsGLES30() const { return GetParam() == apple::kRenderingAPIOpenGLES3; }

    int m_Choice = 0;
};

inline std::string MesaChoiceName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == apple::kRenderingAPIOpenGLES2 ? "GLES20" : "GLES30";
}
