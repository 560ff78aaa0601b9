// Material.SetColor by script code, 10^6 calls each way on a material that holds "_Color" (one
// without a shader, which keeps every value it is given): by property name, which looks the identifier up through Shader.PropertyToID's
// internal call before the colour call, against by the identifier taken once. The ratio is
// what the name form costs over the identifier form, one more native call with the name's
// look-up.
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Shaders/Material.h"
#include "bench/common/RatioMain.h"
#include "bench/common/ScriptEngineStart.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Graphics/Material.h"

namespace
{
constexpr const char* kImage = "Bench.dll";
constexpr int64_t kCalls = 1000000;

OrmelEngine::Material* s_Material;

void SetColorByIdentifier(benchmark::State& state)
{
    const int32_t color = OrmelEngine::Shader::PropertyToID(brevix::Intern(u"_Color"));
    OrmelEngine::Color value{0.25f, 0.5f, 0.75f, 1.0f};
    for (auto _ : state)
    {
        value.a = value.a > 0.5f ? 0.25f : 1.0f;
        s_Material->SetColor(color, value);
    }
}

void SetColorByName(benchmark::State& state)
{
    brevix::String* color = brevix::Intern(u"_Color");
    OrmelEngine::Color value{0.25f, 0.5f, 0.75f, 1.0f};
    for (auto _ : state)
    {
        value.a = value.a > 0.5f ? 0.25f : 1.0f;
        s_Material->SetColor(color, value);
    }
}

BENCHMARK(SetColorByIdentifier)->Iterations(kCalls);
BENCHMARK(SetColorByName)->Iterations(kCalls);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithScripts(kImage);
    Ormel::Material* material = Ormel::Material::CreateObject();
    material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    s_Material = static_cast<OrmelEngine::Material*>(ScriptObjectFor(material));
    if (s_Material == nullptr || !s_Material->HasProperty(brevix::Intern(u"_Color")))
        return 1;
    return ormel::bench::RunWithRatios(
        argc, argv, {{"SetColorByName/iterations:1000000", "SetColorByIdentifier/iterations:1000000"}});
}
