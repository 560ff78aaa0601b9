// Key queries against a raw bit test of the same bits, and the axis look-up by name over
// the 18 default axes against a bare walk that compares the same names.

#include <bitset>
#include <cmath>
#include <cstring>
#include <utility>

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

const std::string kAxisNames[] = {"Horizontal", "Cancel", "Mouse ScrollWheel", "Nothing"};

void GetAxisByName(benchmark::State& state)
{
    InputManager& input = Input();
    int i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(input.GetAxis(kAxisNames[i]));
        i = (i + 1) & 3;
    }
}
BENCHMARK(GetAxisByName);

// The least a look-up by name can do, for the same names: walk the axes, compare each
// axis's name with the one asked for, keep the strongest value among those that match.
void BareAxisWalk(benchmark::State& state)
{
    const std::vector<InputAxis>& axes = std::as_const(Input()).GetAxes();
    int i = 0;
    for (auto _ : state)
    {
        const std::string& name = kAxisNames[i];
        float strongest = 0.0f;
        for (const InputAxis& axis : axes)
            if (axis.m_Name.size() == name.size() && std::memcmp(axis.m_Name.data(), name.data(), name.size()) == 0 &&
                std::fabs(axis.GetValue()) > std::fabs(strongest))
                strongest = axis.GetValue();
        benchmark::DoNotOptimize(strongest);
        i = (i + 1) & 3;
    }
}
BENCHMARK(BareAxisWalk);
}

int main(int argc, char** argv)
{
    return ormel::bench::RunWithRatios(argc, argv, {{"GetKeyQuery", "RawBitTest", 2.0}, {"GetAxisByName", "BareAxisWalk", 1.5}});
}
