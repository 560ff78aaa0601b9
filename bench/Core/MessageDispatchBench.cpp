// GameObject::SendMessageAny to a game object of eight components, half of whose classes
// handle the message, against a plain loop of virtual calls over eight objects doing the
// same work. Both run the handlers through one indirect call each; the message adds a bit
// test per component. Ratios are printed last.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "support/EngineStart.h"
#include "bench/common/RatioMain.h"

namespace
{
int64_t s_Handled = 0;

// Handles "OnLayersChanged"; the rigid bodies beside it do not.
class CountingComponent : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(MeshFilter, Ormel::Component)
public:
    CountingComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
};

class SilentComponent : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(Rigidbody, Ormel::Component)
public:
    SilentComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
};

void CountMessage(Object*, int, MessageData& data)
{
    s_Handled += (int64_t)data.data + 1;
}

void InitializeCounting()
{
    RegisterMessageHandler(kClassMeshFilter, kLayersChanged, CountMessage, kMessageParameterNone);
}
}

ORMEL_IMPLEMENT_CLASS(CountingComponent, InitializeCounting, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(SilentComponent, nullptr, nullptr, nullptr);

namespace
{
// The baseline: the same receivers as plain C++ objects with a virtual handler.
struct Receiver
{
    virtual ~Receiver() = default;
    virtual void OnMessage(MessageData&) {}
};

struct CountingReceiver : Receiver
{
    void OnMessage(MessageData& data) override { s_Handled += (int64_t)data.data + 1; }
};

struct Fixture
{
    Ormel::GameObject* gameObject;
    std::vector<std::unique_ptr<Receiver>> receivers;

    Fixture()
    {
        gameObject = static_cast<Ormel::GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->Reset();
        CreateAndAddComponent(*gameObject, kClassTransform, nullptr);
        receivers.push_back(std::make_unique<Receiver>());
        for (int i = 0; i < 7; ++i)
        {
            bool counting = i % 2 == 0;
            CreateAndAddComponent(*gameObject, counting ? kClassMeshFilter : kClassRigidbody, nullptr);
            receivers.push_back(counting ? std::unique_ptr<Receiver>(new CountingReceiver) : std::make_unique<Receiver>());
        }
        gameObject->Activate();
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void SendMessageAny(benchmark::State& state)
{
    Ormel::GameObject* gameObject = GetFixture().gameObject;
    MessageData data;
    for (auto _ : state)
        gameObject->SendMessageAny(kLayersChanged, data);
    benchmark::DoNotOptimize(s_Handled);
    state.SetItemsProcessed(state.iterations() * gameObject->GetComponentCount());
}

void VirtualCallLoop(benchmark::State& state)
{
    std::vector<std::unique_ptr<Receiver>>& receivers = GetFixture().receivers;
    MessageData data;
    for (auto _ : state)
        for (std::unique_ptr<Receiver>& receiver : receivers)
        {
            benchmark::DoNotOptimize(receiver.get());
            receiver->OnMessage(data);
        }
    benchmark::DoNotOptimize(s_Handled);
    state.SetItemsProcessed(state.iterations() * (int64_t)receivers.size());
}

BENCHMARK(SendMessageAny);
BENCHMARK(VirtualCallLoop);
}

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    GetFixture();
    return ormel::bench::RunWithRatios(argc, argv, {{"SendMessageAny", "VirtualCallLoop", 3.0}});
}
