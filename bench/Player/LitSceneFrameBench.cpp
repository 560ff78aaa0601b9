// One whole player frame of a lit scene on the OpenGL ES 3 device over Mesa, headless: 2,000
// shadow-casting cubes on a floor under the "GUI" demo level's sun (hard shadows) and four
// point lights, drawn by the forward path (culling, the sun's shadow map, base and additive
// passes) with the level's GUI layer over them. The baseline is a plain OpenGL ES program that
// issues the draw calls of that frame with the same programs, uniform uploads, buffers, textures
// and framebuffers, prepared (untimed, before each run) from a capture of the engine's calls of
// one frame: the calls that only ask the driver something are left out, bindings and switches
// are made where a call needs them, and every call that sets a state to the value it already has
// is dropped, as a hand-written program would. It must leave the engine's picture. Both end in
// glFinish. The capture and the plain program are bench/common/GLESFrameCapture.h.
//
// Besides the ratio the program measures, with every OpenGL ES entry point wrapped, the frame's
// own CPU time outside the driver and the frame's allocations outside the driver (the C heap on
// the frame's thread, the engine's allocation entry points, the collector).

#include <x86intrin.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Classes/OrmelAppController.h"
#include "Classes/ShellRendering.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/GfxDevice/GLES/GLESExtensionFunctions.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "bench/common/GLESFrameCapture.h"
#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/RatioMain.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/RenderingSurface.h"
#include "support/EngineAllocationCounter.h"

namespace litsceneframe
{
const int kWidth = 480;
const int kHeight = 320;
const int kColumns = 50;
const int kRows = 40;
const int kCubes = kColumns * kRows;

// The lit shader of the scene: a forward base pass lit by the main directional light with its
// shadow ("SHADOWS_SCREEN") or without, an additive pass per pixel light fading with the squared
// distance of a point light, and a depth-only shadow caster.
const char kShaderText[] = R"(Shader "Bench/LitShadowedAdditive" {
Properties { _Color ("Color", Color) = (1, 1, 1, 1) }
SubShader {
Pass { Tags { "LightMode" = "ForwardBase" }
Program "vp" {
SubProgram "gles3 " { Keywords { "SHADOWS_OFF" } Bind "vertex" Vertex Bind "normal" Normal "!!GLES3#version 300 es
#ifdef VERTEX
@BASE_VERTEX@
#endif
#ifdef FRAGMENT
in lowp vec3 xlv_DIRECT;
in lowp vec3 xlv_AMBIENT;
in highp vec4 xlv_SHADOW;
out mediump vec4 _glesFragData;
void main() { _glesFragData = vec4(xlv_AMBIENT + xlv_DIRECT, 1.0); }
#endif
" }
SubProgram "gles3 " { Keywords { "SHADOWS_SCREEN" } Bind "vertex" Vertex Bind "normal" Normal "!!GLES3#version 300 es
#ifdef VERTEX
@BASE_VERTEX@
#endif
#ifdef FRAGMENT
in lowp vec3 xlv_DIRECT;
in lowp vec3 xlv_AMBIENT;
in highp vec4 xlv_SHADOW;
uniform highp sampler2DShadow _ShadowMapTexture;
out mediump vec4 _glesFragData;
void main() { mediump float lit = texture(_ShadowMapTexture, xlv_SHADOW.xyz - vec3(0.0, 0.0, 0.005)); _glesFragData = vec4(xlv_AMBIENT + xlv_DIRECT * lit, 1.0); }
#endif
" }
}
Program "fp" { SubProgram "gles3 " { "!!GLES3" } }
}
Pass { Tags { "LightMode" = "ForwardAdd" } Blend One One ZWrite Off
Program "vp" {
SubProgram "gles3 " { Bind "vertex" Vertex Bind "normal" Normal "!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 _Color;
out lowp vec3 xlv_COLOR;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec3 position = (_Object2World * _glesVertex).xyz;
    vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    vec3 towards = _WorldSpaceLightPos0.xyz - position * _WorldSpaceLightPos0.w;
    float fade = 1.0 / (1.0 + dot(towards, towards) * _WorldSpaceLightPos0.w);
    xlv_COLOR = _Color.rgb * _LightColor0.rgb * max(0.0, dot(normal, normalize(towards))) * fade;
}
#endif
#ifdef FRAGMENT
in lowp vec3 xlv_COLOR;
out mediump vec4 _glesFragData;
void main() { _glesFragData = vec4(xlv_COLOR, 1.0); }
#endif
" }
}
Program "fp" { SubProgram "gles3 " { "!!GLES3" } }
}
Pass { Tags { "LightMode" = "ShadowCaster" }
Program "vp" {
SubProgram "gles3 " { Bind "vertex" Vertex "!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
out mediump vec4 _glesFragData;
void main() { _glesFragData = vec4(1.0); }
#endif
" }
}
Program "fp" { SubProgram "gles3 " { "!!GLES3" } }
}
}
Fallback Off
}
)";

const char kBaseVertex[] = R"(in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 _Color;
uniform mediump vec4 ormel_SHAr;
uniform mediump vec4 ormel_SHAg;
uniform mediump vec4 ormel_SHAb;
out lowp vec3 xlv_DIRECT;
out lowp vec3 xlv_AMBIENT;
out highp vec4 xlv_SHADOW;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    xlv_DIRECT = _Color.rgb * _LightColor0.rgb * max(0.0, dot(normal, normalize(_WorldSpaceLightPos0.xyz)));
    xlv_AMBIENT = _Color.rgb * vec3(ormel_SHAr.w, ormel_SHAg.w, ormel_SHAb.w);
    xlv_SHADOW = _World2Shadow * (_Object2World * _glesVertex);
})";

std::string ShaderText()
{
    std::string text = kShaderText;
    for (size_t at; (at = text.find("@BASE_VERTEX@")) != std::string::npos;)
        text.replace(at, 13, kBaseVertex);
    return text;
}

namespace capture = ormel::bench::glescapture;

// ---- The scene -------------------------------------------------------------------------------------

bool BuildScene(std::string& error)
{
    Transform* cubeTransform = FindGameObjectByPath("Cube");
    Transform* planeTransform = FindGameObjectByPath("Plane");
    Transform* cameraTransform = FindGameObjectByPath("GUI Camera");
    Transform* sunTransform = FindGameObjectByPath("Sun");
    if (cubeTransform == nullptr || planeTransform == nullptr || cameraTransform == nullptr || sunTransform == nullptr)
        return (error = "the GUI level lacks its cube, plane, camera or sun", false);
    MeshFilter* cubeFilter = cubeTransform->GetGameObject()->QueryComponent<MeshFilter>();
    MeshRenderer* planeRenderer = planeTransform->GetGameObject()->QueryComponent<MeshRenderer>();
    if (cubeFilter == nullptr || planeRenderer == nullptr)
        return (error = "the level's cube or plane has no mesh", false);
    const InstanceID cube = cubeFilter->GetSharedMesh();

    Shader* shader = static_cast<Shader*>(CreateObjectOfClass(kClassShader, 0, kMemBaseObject, kCreateObjectDefault));
    shader->SetScript(ShaderText());
    if (!shader->IsSupported())
        return (error = "the scene's shader is not supported", false);
    Ormel::Material* floor = Ormel::Material::CreateFromShader(shader, 0);
    floor->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.55f, 0.6f, 0.5f, 1.0f));
    planeRenderer->SetMaterialAt(floor->GetInstanceID(), 0);
    planeTransform->SetLocalScale(Vector3f(30.0f, 0.2f, 30.0f));
    // Four colours of cube material, in a pattern across the grid.
    Ormel::Material* materials[4];
    const ColorRGBAf colours[4] = {{0.9f, 0.85f, 0.8f, 1.0f}, {0.8f, 0.5f, 0.4f, 1.0f}, {0.5f, 0.7f, 0.9f, 1.0f},
                                   {0.6f, 0.85f, 0.5f, 1.0f}};
    for (int m = 0; m < 4; ++m)
    {
        materials[m] = Ormel::Material::CreateFromShader(shader, 0);
        materials[m]->SetColor(FastPropertyName("_Color"), colours[m]);
    }
    cubeTransform->GetGameObject()->Deactivate(kNormalDeactivate);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
        {
            Ormel::GameObject* object =
                CreateGameObjectWithComponents("Lit cube", "Transform", "MeshFilter", "MeshRenderer", nullptr);
            Transform* transform = object->GetTransform();
            transform->SetWorldPosition(Vector3f(-12.25f + column * 0.5f, -0.35f, -7.0f + row * 0.5f));
            transform->SetLocalScale(Vector3f(0.28f, 0.3f + 0.1f * ((row * 7 + column * 3) % 5), 0.28f));
            transform->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, 0.1f * ((row + column) % 8), 0.0f)));
            object->QueryComponent<MeshFilter>()->SetSharedMesh(cube);
            object->QueryComponent<MeshRenderer>()->SetMaterialAt(materials[(row / 4 + column / 5) % 4]->GetInstanceID(), 0);
        }
    // The camera high above the middle of the grid, looking down at it; the sun's shadows reach
    // the whole grid.
    cameraTransform->SetWorldPosition(Vector3f(0.0f, 13.0f, -17.0f));
    Quaternionf down;
    LookRotation(Vector3f(0.0f, -13.0f, 19.5f), Vector3f(0.0f, 1.0f, 0.0f), down);
    cameraTransform->SetWorldRotation(down);
    auto* quality = static_cast<QualitySettings*>(GetManagerFromContext(kQualitySettingsSlot));
    if (quality == nullptr)
        return (error = "no quality settings", false);
    for (QualitySetting& level : quality->GetLevels())
    {
        level.shadows = 1;
        level.shadowDistance = 40.0f;
        level.pixelLightCount = 4;
    }
    const Vector3f lamps[4] = {{-7.0f, 0.6f, -3.0f}, {7.0f, 0.6f, -3.0f}, {-7.0f, 0.6f, 6.0f}, {7.0f, 0.6f, 6.0f}};
    const ColorRGBAf lampColours[4] = {{1.0f, 0.4f, 0.2f, 1.0f}, {0.3f, 0.5f, 1.0f, 1.0f}, {0.3f, 1.0f, 0.4f, 1.0f},
                                       {1.0f, 0.9f, 0.3f, 1.0f}};
    for (int l = 0; l < 4; ++l)
    {
        Ormel::GameObject* object = CreateGameObjectWithComponents("Lamp", "Transform", "Light", nullptr);
        object->GetTransform()->SetWorldPosition(lamps[l]);
        Light* light = object->QueryComponent<Light>();
        light->SetType(Light::kPoint);
        light->SetColor(lampColours[l]);
        light->SetIntensity(1.5f);
        light->SetRange(5.0f);
        light->SetRenderMode(Light::kRenderImportant);
    }
    return true;
}

bool ReadFrame(ImageBuffer& pixels)
{
    return GetGfxDevice().ReadbackImage(pixels, 0, 0, kWidth, kHeight, 0, 0);
}

// The working folder the program started in (the engine moves into its data folder).
std::string s_OutputFolder;

// The engine's frame as captured, to hold the plain program's picture against.
ImageBuffer s_CapturedPicture(kWidth, kHeight, kTexFormatRGBA32);

void Frame()
{
    RepaintTick(false, true);
    gGL.glFinish();
}

// Runs that failed their check: the program's console shows only the aggregates of repeated
// runs, and an error in some of them would pass unseen, so the program reports them itself.
int s_FailedRuns = 0;

void Fail(benchmark::State& state, const char* message)
{
    ++s_FailedRuns;
    state.SkipWithError(message);
}

void BM_PlayerFrameOfTheLitScene(benchmark::State& state)
{
    for (auto _ : state)
        Frame();
    // The frame still draws what the capture saw.
    capture::UseHooks(true);
    capture::ResetDrawCalls();
    Frame();
    capture::UseHooks(false);
    if (capture::DrawCalls() != capture::CapturedDraws())
        Fail(state, "the frame's draw calls differ from the captured frame's");
    state.counters["draw_calls"] = (double)capture::DrawCalls();
}

// One engine frame captured (after one to settle) and prepared as the plain program, with the
// picture it leaves.
bool CaptureFrame()
{
    return capture::CaptureFrame(Frame, kWidth, kHeight, s_CapturedPicture);
}

void BM_PlainGLESCallsOfTheFrame(benchmark::State& state)
{
    // Prepared again for each run from a frame captured now: the engine's frames in between
    // recycle the buffers and textures a frame draws with (the buffer pool deletes those
    // unused for a while, and names are given out again), which the plain program must find as
    // the frame left them.
    if (!CaptureFrame() || !capture::UnsupportedCalls().empty())
    {
        Fail(state, "the frame cannot be captured again");
        return;
    }
    const capture::PlainCall* calls = capture::BaselineCalls().data();
    const size_t count = capture::BaselineCalls().size();
    const GLESFunctions& real = capture::RealFunctions();
    for (auto _ : state)
    {
        capture::ReplayBaseline(calls, count);
        real.glFinish();
    }
    // The plain program draws what the engine drew.
    ImageBuffer picture(kWidth, kHeight, kTexFormatRGBA32);
    const bool drew = capture::BaselineDraws() == capture::CapturedDraws();
    const bool read = drew && capture::ReplayBaselineForPicture(kWidth, kHeight, picture);
    GetGfxDevice().InvalidateState();
    if (!drew)
        Fail(state, "the plain program's calls failed");
    else if (!read || capture::MatchingPixels(picture, s_CapturedPicture, kWidth, kHeight) < 0.999)
    {
        EncodePNGToFile(picture, s_OutputFolder + "/bench_frame_lit_scene_plain.png");
        Fail(state, "the plain program's picture (bench_frame_lit_scene_plain.png) differs from the engine's frame");
    }
    state.counters["draw_calls"] = (double)capture::BaselineDraws();
    state.counters["calls"] = (double)count;
}

// The frame with the driver's time and allocations taken out: the time stamps and heap
// allocations inside every OpenGL ES call are summed and subtracted.
void BM_EngineTimeOutsideTheDriver(benchmark::State& state)
{
    capture::BeginDriverTiming();
    uint64_t ticks = 0;
    const size_t heapBefore = ormel::bench::ThreadHeapAllocationCount();
    const size_t collectorBefore = ormel::bench::CollectorBytes();
    const int64_t engineBefore = EngineAllocationCount();
    for (auto _ : state)
    {
        const uint64_t start = __rdtsc();
        Frame();
        ticks += __rdtsc() - start;
    }
    // Read before the counters are written: entering them in the state's map allocates.
    const size_t heapAfter = ormel::bench::ThreadHeapAllocationCount();
    const size_t collectorAfter = ormel::bench::CollectorBytes();
    const int64_t engineAfter = EngineAllocationCount();
    const capture::DriverTotals driver = capture::EndDriverTiming();
    const double frames = (double)state.iterations();
    const double hookTicks = capture::HookTicksPerCall() * (double)driver.calls;
    const double perSecond = capture::TicksPerSecond();
    // Less what the hooks themselves cost outside the driver's intervals.
    const double engineTicks = (double)(ticks - driver.ticks) - hookTicks;
    state.counters["engine_cpu_us_per_frame"] = engineTicks / perSecond * 1e6 / frames;
    state.counters["hook_us_per_frame"] = hookTicks / perSecond * 1e6 / frames;
    state.counters["driver_us_per_frame"] = (double)driver.ticks / perSecond * 1e6 / frames;
    state.counters["engine_heap_allocations_per_frame"] =
        (double)(heapAfter - heapBefore - driver.heapAllocations) / frames;
    state.counters["engine_allocations_per_frame"] = (double)(engineAfter - engineBefore) / frames;
    state.counters["collector_bytes_per_frame"] = (double)(collectorAfter - collectorBefore) / frames;
}

BENCHMARK(BM_PlayerFrameOfTheLitScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainGLESCallsOfTheFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineTimeOutsideTheDriver)->Unit(benchmark::kMillisecond);

int Quiet(int, const char*, va_list)
{
    return 0;
}
} // namespace litsceneframe

int main(int argc, char** argv)
{
    using namespace litsceneframe;
    const std::string bundle = (std::filesystem::temp_directory_path() / "ormel_bench_frame_lit_scene").string();
    std::filesystem::remove_all(bundle);
    // The build gives the data builder's path from the program's own folder.
    std::filesystem::path builder(ORMEL_DATABUILDER_PROGRAM);
    if (builder.is_relative())
        builder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / builder;
    const std::string command = "'" + builder.string() + "' -scene GUI '" + bundle + "' > /dev/null";
    if (std::system(command.c_str()) != 0)
    {
        std::fprintf(stderr, "the data builder failed: %s\n", command.c_str());
        return 1;
    }
    s_OutputFolder = std::filesystem::current_path().string();
    const std::string picture = s_OutputFolder + "/bench_frame_lit_scene.png";
    // Mesa's rasteriser on the frame's own thread: its worker threads, waited for at the end
    // of every frame, make the times follow the machine's load rather than the work.
    setenv("LP_NUM_THREADS", "0", 0);
    apple::LoadGLESDriver();
    EngineProcessSetup();
    StartScriptRuntime();
    SetConsoleOutputHook(Quiet);
    apple::SetRenderingAPIChoice(apple::kRenderingAPIOpenGLES3);
    apple::SetHeadlessGLESSurfaceSize(kWidth, kHeight);
    ShellInitEngineNoGraphics(bundle);
    ShellSetDrawableSize(kWidth, kHeight);
    ShellInitEngineGraphics();
    ShellLoadFirstLevel();
    std::string error;
    if (GetGfxDevice().GetRenderer() != kGfxRendererOpenGLES30 || gGLESExtensions == nullptr)
        error = "the player does not run on the OpenGL ES 3 device";
    else if (BuildScene(error))
    {
        // A few frames to settle (programs linked, shadow maps and buffers made), the picture,
        // then one frame captured.
        for (int frame = 0; frame < 4; ++frame)
            Frame();
        ImageBuffer pixels(kWidth, kHeight, kTexFormatRGBA32);
        if (!ReadFrame(pixels) || !EncodePNGToFile(pixels, picture))
            error = "the frame cannot be written to " + picture;
        if (capture::InstallHooks(error) && !CaptureFrame())
            error = "the captured frame cannot be read back";
        else if (error.empty())
            error = capture::UnsupportedCalls();
        capture::PrintCaptureSummary();
        std::printf("the frame's picture: %s\n", picture.c_str());
    }
    SetConsoleOutputHook(nullptr);
    if (!error.empty())
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        ShellShutdown();
        return 1;
    }
    const int result = ormel::bench::RunWithRatios(
        argc, argv, {{"BM_PlayerFrameOfTheLitScene", "BM_PlainGLESCallsOfTheFrame", 1.5}},
        {{"BM_EngineTimeOutsideTheDriver", "engine_heap_allocations_per_frame", 0.0},
         {"BM_EngineTimeOutsideTheDriver", "engine_allocations_per_frame", 0.0},
         {"BM_EngineTimeOutsideTheDriver", "collector_bytes_per_frame", 0.0}});
    ShellShutdown();
    std::filesystem::remove_all(bundle);
    if (s_FailedRuns != 0)
    {
        std::fprintf(stderr, "%d run(s) failed their check\n", s_FailedRuns);
        return 1;
    }
    return result;
}
