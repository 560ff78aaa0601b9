// The update pass over 10,000 script behaviours whose script answers "Update", against a
// bare loop of 10,000 virtual calls; and the update pass with 10,000 script behaviours
// whose script has no "Update", against the pass over an empty manager.
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "bench/common/CountingBehaviour.h"
#include "bench/common/RatioMain.h"
#include "bench/common/ScriptEngineStart.h"
#include "bench/common/VirtualCallBaseline.h"
#include "scriptapi/Core/Object.h"

namespace
{
constexpr int kCount = 10000;
long s_Calls = 0;
constexpr const char* kImage = "Bench.dll";

struct Counter : OrmelEngine::BrevixBehaviour
{
    void Update() { ++s_Calls; }
    BREVIX_CLASS(Counter)
};
struct Quiet : OrmelEngine::BrevixBehaviour
{
    BREVIX_CLASS(Quiet)
};

BREVIX_DEFINE_CLASS(Counter, OrmelEngine::BrevixBehaviour, kImage, "Bench", "Counter", brevix::kTypePublic)
{
    d.AddMethod<&Counter::Update>("Update");
}
BREVIX_DEFINE_CLASS(Quiet, OrmelEngine::BrevixBehaviour, kImage, "Bench", "Quiet", brevix::kTypePublic)
{
}

// Active game objects with one script behaviour of the class each, destroyed with it.
class ScriptedObjects
{
public:
    explicit ScriptedObjects(ScriptingClassPtr klass)
    {
        BrevixScript* script = CreateBrevixScriptForClass(klass);
        m_Script = script->GetInstanceID();
        for (int i = 0; i < kCount; ++i)
        {
            auto* gameObject = static_cast<Ormel::GameObject*>(
                CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
            gameObject->Reset();
            CreateAndAddComponent(*gameObject, kClassTransform, nullptr);
            auto* behaviour =
                static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
            behaviour->SetScript(PPtr<BrevixScript>(script));
            gameObject->Activate();
            m_GameObjects.push_back(gameObject);
        }
        // The first pass runs each behaviour's once-only start call.
        GetBehaviourManager().Update();
    }
    ~ScriptedObjects()
    {
        for (Ormel::GameObject* gameObject : m_GameObjects)
            DestroyObjectHighLevel(gameObject);
        DeleteObject(PPtrToObject(m_Script));
    }

private:
    std::vector<Ormel::GameObject*> m_GameObjects;
    InstanceID m_Script;
};

// The shared baseline: its classes are not local to this program, so the compiler cannot
// turn its calls into direct ones, and each call reads its object as a real dispatch does.
void BM_VirtualCallLoop(benchmark::State& state)
{
    ormel::bench::RunVirtualUpdateCalls(state, kCount, s_Calls);
}

void BM_ScriptUpdatePass(benchmark::State& state)
{
    ScriptedObjects objects(Counter::StaticClass());
    const long callsBefore = s_Calls;
    for (auto _ : state)
        GetBehaviourManager().Update();
    benchmark::DoNotOptimize(s_Calls);
    ormel::bench::ExpectCalls(state, s_Calls - callsBefore, (long)state.iterations() * kCount, "Update");
}

void BM_EmptyUpdatePass(benchmark::State& state)
{
    for (auto _ : state)
        GetBehaviourManager().Update();
}

void BM_UpdatePassWithScriptsWithoutUpdate(benchmark::State& state)
{
    ScriptedObjects objects(Quiet::StaticClass());
    for (auto _ : state)
        GetBehaviourManager().Update();
}

BENCHMARK(BM_VirtualCallLoop);
BENCHMARK(BM_ScriptUpdatePass);
BENCHMARK(BM_EmptyUpdatePass);
BENCHMARK(BM_UpdatePassWithScriptsWithoutUpdate);

} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithScripts(kImage);
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"BM_ScriptUpdatePass", "BM_VirtualCallLoop", 3.0},
                                        {"BM_UpdatePassWithScriptsWithoutUpdate", "BM_EmptyUpdatePass", 1.5}});
}
