// Key queries against a raw bit test of the same bits, and the axis look-up by name over
// the 18 default axes against a bare walk that compares nothing.

#include <bitset>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "bench/common/RatioMain.h"

namespace
{
InputManager& Input()
{
    static InputManager* input = [] {
        // The key-name tables come with the input manager's class initialisation.
        EngineProcessSetup();
        RegisterAllClasses();
        RunClassRegistrations();
        RunClassInitHooks();
        InputManager* manager = new InputManager(kMemBaseObject);
        manager->SetKeyState(KeyCodeFromName("right"), true);
        manager->ProcessInput(1.0f / 60.0f);
        return manager;
    }();
    return *input;
}

void GetKeyQuery(benchmark::State& state)
{
    InputManager& input = Input();
    int code = 1;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(input.GetKey(code));
        code = code == kKeyCodeCount - 1 ? 1 : code + 1;
    }
}
BENCHMARK(GetKeyQuery);

void RawBitTest(benchmark::State& state)
{
    std::bitset<kKeyCodeCount> held, down;
    held[275] = true;
    benchmark::DoNotOptimize(&held);
    int code = 1;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(held[code] || down[code]);
        code = code == kKeyCodeCount - 1 ? 1 : code + 1;
    }
}
BENCHMARK(RawBitTest);

void GetAxisByName(benchmark::State& state)
{
    InputManager& input = Input();
    const std::string names[] = {"Horizontal", "Cancel", "Mouse ScrollWheel", "Nothing"};
    int i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(input.GetAxis(names[i]));
        i = (i + 1) & 3;
    }
}
BENCHMARK(GetAxisByName);

void BareAxisWalk(benchmark::State& state)
{
    InputManager& input = Input();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const InputAxis& axis : input.GetAxes())
            sum += axis.GetValue();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BareAxisWalk);
}

int main(int argc, char** argv)
{
    return ormel::bench::RunWithRatios(argc, argv, {{"GetKeyQuery", "RawBitTest"}, {"GetAxisByName", "BareAxisWalk"}});
}
