// The script math types against the engine's native kernels: rotating points by a
// quaternion and multiplying 4x4 matrices. The script types share the native layouts,
// so the ratios show what the script side adds on top of the kernels.
#include <bit>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "bench/common/RatioMain.h"
#include "scriptapi/Math/Matrix4x4.h"

namespace
{
// Shared by all four cases, so each timed iteration does 1024 operations on the native and the
// script side alike and the times compare directly.
constexpr int kCount = 1024;

// Inputs that follow from the index alone, so every run and both sides see the same values. Index
// 10 gives (10, 0, 5): 10 % 7 - 3 is 0 and half of 10 % 11 is 5.
std::vector<Vector3f> NativePoints()
{
    std::vector<Vector3f> points(kCount);
    for (int i = 0; i < kCount; ++i)
        points[i] = Vector3f(static_cast<float>(i), static_cast<float>(i % 7) - 3.0f, 0.5f * static_cast<float>(i % 11));
    return points;
}

// Every matrix mixes translation, rotation and uneven scale, so few elements are trivial. Index
// 100 has Euler angles (1, 2, 3), translation (100, 2, 3) and scale (1, 1.5, 2).
std::vector<Matrix4x4f> NativeMatrices()
{
    std::vector<Matrix4x4f> matrices(kCount);
    for (int i = 0; i < kCount; ++i)
    {
        Quaternionf q = EulerToQuaternion(Vector3f(0.01f * i, 0.02f * i, 0.03f * i));
        Matrix4x4SetTRS(matrices[i], Vector3f(1.0f * i, 2.0f, 3.0f), q, Vector3f(1.0f, 1.5f, 2.0f));
    }
    return matrices;
}

const Quaternionf kRotation = EulerToQuaternion(Vector3f(0.3f, 1.2f, -0.7f));

void BM_NativeRotatePoints(benchmark::State& state)
{
    std::vector<Vector3f> points = NativePoints();
    std::vector<Vector3f> out(kCount);
    for (auto _ : state)
    {
        for (int i = 0; i < kCount; ++i)
            out[i] = RotateVectorByQuat(kRotation, points[i]);
        // Nothing reads the results, so without this pair the compiler could drop the stores or
        // the whole inner loop.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

void BM_ScriptRotatePoints(benchmark::State& state)
{
    std::vector<OrmelEngine::Vector3> points(kCount);
    for (int i = 0; i < kCount; ++i)
        points[i] = std::bit_cast<OrmelEngine::Vector3>(NativePoints()[i]);
    // bit_cast compiles only while both types have the same size and are trivially copyable. It
    // does not notice members in a different order.
    OrmelEngine::Quaternion rotation = std::bit_cast<OrmelEngine::Quaternion>(kRotation);
    std::vector<OrmelEngine::Vector3> out(kCount);
    for (auto _ : state)
    {
        for (int i = 0; i < kCount; ++i)
            out[i] = rotation * points[i];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

void BM_NativeMatrixProducts(benchmark::State& state)
{
    std::vector<Matrix4x4f> matrices = NativeMatrices();
    std::vector<Matrix4x4f> out(kCount);
    for (auto _ : state)
    {
        for (int i = 0; i < kCount; ++i)
        {
            // The in-place product overwrites its left operand, so it works on a copy. Multiplying
            // matrices[i] itself would change the inputs from one iteration to the next.
            Matrix4x4f product = matrices[i];
            Matrix4x4MultiplyInPlace(product, matrices[(i + 1) % kCount]);
            out[i] = product;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

void BM_ScriptMatrixProducts(benchmark::State& state)
{
    std::vector<Matrix4x4f> native = NativeMatrices();
    std::vector<OrmelEngine::Matrix4x4> matrices(kCount);
    for (int i = 0; i < kCount; ++i)
        matrices[i] = std::bit_cast<OrmelEngine::Matrix4x4>(native[i]);
    std::vector<OrmelEngine::Matrix4x4> out(kCount);
    for (auto _ : state)
    {
        // The right operand is the next matrix, and the modulo pairs the last one, 1023, with
        // matrix 0.
        for (int i = 0; i < kCount; ++i)
            out[i] = matrices[i] * matrices[(i + 1) % kCount];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_NativeRotatePoints);
BENCHMARK(BM_ScriptRotatePoints);
BENCHMARK(BM_NativeMatrixProducts);
BENCHMARK(BM_ScriptMatrixProducts);
} // namespace

int main(int argc, char** argv)
{
    // The strings must match the function names given to BENCHMARK, so renaming a case means
    // changing its entry here too.
    return ormel::bench::RunWithRatios(argc, argv, {{"BM_ScriptRotatePoints", "BM_NativeRotatePoints", 1.2},
                                                    {"BM_ScriptMatrixProducts", "BM_NativeMatrixProducts", 1.2}});
}
