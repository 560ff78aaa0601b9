// GameObject.GetComponent<T>() by script code for a script behaviour class, through its
// binding (the slot's resolved call, the twin's conversion, the type's class and the walk
// over the components), against the scripting bridge's native query for the same class on
// the same game object: the ratio is what the script API adds to the query. The game
// object holds a Transform, three other behaviours and the one searched for, last.
#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptComponentQueries.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "bench/common/RatioMain.h"
#include "bench/common/ScriptEngineStart.h"
#include "scriptapi/Core/Object.h"

namespace
{
constexpr const char* kImage = "Bench.dll";

struct Wheel : OrmelEngine::BrevixBehaviour
{
    BREVIX_CLASS(Wheel)
};
struct Engine : OrmelEngine::BrevixBehaviour
{
    BREVIX_CLASS(Engine)
};

BREVIX_DEFINE_CLASS(Wheel, OrmelEngine::BrevixBehaviour, kImage, "Bench", "Wheel", brevix::kTypePublic)
{
}
BREVIX_DEFINE_CLASS(Engine, OrmelEngine::BrevixBehaviour, kImage, "Bench", "Engine", brevix::kTypePublic)
{
}

Ormel::GameObject* s_Kart;

Ormel::GameObject* MakeKart()
{
    Ormel::GameObject* kart = CreateGameObjectFromScript("Kart");
    for (int i = 0; i < 3; ++i)
        CreateAndAddComponent(*kart, kClassBrevixBehaviour, Wheel::StaticClass(), nullptr);
    CreateAndAddComponent(*kart, kClassBrevixBehaviour, Engine::StaticClass(), nullptr);
    return kart;
}

void NativeQuery(benchmark::State& state)
{
    ScriptingClassPtr klass = Engine::StaticClass();
    for (auto _ : state)
        benchmark::DoNotOptimize(GetComponentOfScriptClass(*s_Kart, klass));
}

void ScriptGetComponent(benchmark::State& state)
{
    auto* kart = static_cast<OrmelEngine::GameObject*>(ScriptObjectFor(s_Kart));
    for (auto _ : state)
        benchmark::DoNotOptimize(kart->GetComponent<Engine>());
}

BENCHMARK(NativeQuery);
BENCHMARK(ScriptGetComponent);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithScripts(kImage);
    s_Kart = MakeKart();
    if (static_cast<OrmelEngine::GameObject*>(ScriptObjectFor(s_Kart))->GetComponent<Engine>() == nullptr)
        return 1;
    return ormel::bench::RunWithRatios(argc, argv, {{"ScriptGetComponent", "NativeQuery", 1.5}});
}
