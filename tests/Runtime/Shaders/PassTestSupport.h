#pragma once
// Passes applied on the recording device: a compiling device of the renderer kind asked for
// with the capabilities it reports (switched per case and put back afterwards), the global
// sheet and keywords put back, programs with variants made from texts, and a stand-in for
// the cameras' services (the camera being rendered and the scene's fog).

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/PassCameraServices.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderParseTree.h"
#include "tests/Runtime/Shaders/ProgramTestSupport.h"
#include "tests/Runtime/Shaders/RuntimeShaderTestSupport.h"

// OpenGL ES 2 and Metal program texts: the first makes GLSL programs (kind 6).
const char kGlslText[] = "!!GLESvoid main() {}";
const char kMetalFragmentText[] = "metal_fs fragment";

// What the camera services answer: a camera (or none) and the scene's fog mode.
struct FakeCameras
{
    static bool hasCamera;
    static Glintmark::PassCamera camera;
    static FogMode sceneFog;

    static bool GetCamera(Glintmark::PassCamera& out)
    {
        if (hasCamera)
            out = camera;
        return hasCamera;
    }
    static FogMode GetFog() { return sceneFog; }
    static void Install()
    {
        hasCamera = false;
        camera = Glintmark::PassCamera();
        sceneFog = kFogDisabled;
        Glintmark::PassCameraServices services;
        services.getCurrentCamera = GetCamera;
        services.getSceneFogMode = GetFog;
        Glintmark::SetPassCameraServices(&services);
    }
};
inline bool FakeCameras::hasCamera = false;
inline Glintmark::PassCamera FakeCameras::camera;
inline FogMode FakeCameras::sceneFog = kFogDisabled;

class PassTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        m_SavedCaps = gGraphicsCaps;
        RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
        ProgramTest::SetUp();
        FakeCameras::Install();
        g_ParsedShaderName = "Test/Shader";
    }
    void TearDown() override
    {
        Glintmark::SetPassCameraServices(nullptr);
        g_PassStencilEnabled = 1;
        GetGlobalShaderKeywords().SetMask(0);
        Glintmark::CleanupGlobalProperties();
        g_ParsedShaderName.clear();
        ProgramTest::TearDown();
        gGraphicsCaps = m_SavedCaps;
    }

    // A program of the slot with one variant per text, each for no keywords.
    static ProgramPtr MakeProgramOf(int slot, std::initializer_list<const char*> texts)
    {
        ProgramPtr program(new Glintmark::Program((int)texts.size(), slot));
        for (const char* text : texts)
            program->AddVariant(new Glintmark::SubProgram(text, nullptr), ShaderKeywordSet());
        return program;
    }
    // Vertex and fragment programs of the text attached to the pass.
    static void AttachPrograms(Glintmark::Pass& pass, const char* vertexText, const char* fragmentText)
    {
        if (vertexText != nullptr)
            pass.GetState().AttachProgram(kShaderVertex, MakeProgramOf(kShaderVertex, {vertexText}).get());
        if (fragmentText != nullptr)
            pass.GetState().AttachProgram(kShaderFragment, MakeProgramOf(kShaderFragment, {fragmentText}).get());
    }

    GfxCallLog& Calls() { return m_Device->GetCalls(); }

    GraphicsCaps m_SavedCaps;
};
