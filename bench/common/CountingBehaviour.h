#pragma once
// A behaviour that joins the update manager and counts its calls: the least work a
// behaviour can do. It is a class of its own, under a class number the class table leaves
// free, so that no engine class linked into the program can take its place (a stand-in that
// borrowed an engine class's number once made a walk over 10,000 behaviours call nothing).
//
// Use ORMEL_BENCH_COUNTING_BEHAVIOUR(counter) in the program's anonymous namespace, call
// RegisterCountingBehaviour() once the engine's classes are registered, and check the
// calls with ExpectCalls after the timed loop.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/BehaviourManager.h"

namespace ormel::bench
{
// A number between two of the class table's classes.
constexpr ClassID kCountingBehaviourClassID = 7;

// Enters the class after the engine's registration and rebuilds the derivation table with
// it. Stops the program when the number is taken: the benchmark would measure another class.
template <class T>
void RegisterCountingBehaviourClass()
{
    if (FindClassRecord(kCountingBehaviourClassID) != nullptr || FindClassRecord(kClassBehaviour) == nullptr)
    {
        std::fprintf(stderr, "class number %d is taken (or the engine's classes are not registered)\n",
                     (int)kCountingBehaviourClassID);
        std::abort();
    }
    RegisterClassRecord(kCountingBehaviourClassID, kClassBehaviour, "BenchCountingBehaviour", (int32_t)sizeof(T),
                        &ProduceObject<T>, false);
    RunClassRegistrations();
}

// Marks the benchmark failed when its subject made another number of calls than it claims.
inline void ExpectCalls(benchmark::State& state, long made, long expected, const char* what)
{
    if (made == expected)
        return;
    char message[160];
    std::snprintf(message, sizeof(message), "%s: %ld calls made, %ld expected", what, made, expected);
    state.SkipWithError(message);
}

// The same for a subject that may make more calls in its first iteration than in the others.
inline void ExpectAtLeastCalls(benchmark::State& state, long made, long expected, const char* what)
{
    if (made < expected)
        ExpectCalls(state, made, expected, what);
}
} // namespace ormel::bench

#define ORMEL_BENCH_COUNTING_BEHAVIOUR(counter)                                                                      \
    class CountingBehaviour final : public Behaviour                                                                 \
    {                                                                                                                \
    public:                                                                                                          \
        typedef Behaviour Super;                                                                                     \
        static constexpr ClassID kClassID = ormel::bench::kCountingBehaviourClassID;                                 \
        static constexpr const char* GetClassStringStatic() { return "BenchCountingBehaviour"; }                    \
        ClassID GetClassID() const override { return kClassID; }                                                     \
        /* As ConstantForce joins: its own method is the walk's direct call (no class derives from it). */           \
        CountingBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_UpdateNode(this)   \
        {                                                                                                            \
            m_UpdateNode.SetDirectCall([](void* self, const void*, int32_t)                                          \
                                       { static_cast<CountingBehaviour*>(self)->CountingBehaviour::Update(); },      \
                                       this, nullptr, 0);                                                            \
        }                                                                                                            \
        void AddToManager() override { GetBehaviourManager().AddBehaviour(m_UpdateNode, 0); }                        \
        void RemoveFromManager() override { GetBehaviourManager().RemoveBehaviour(m_UpdateNode); }                   \
        void Update() override { ++counter; }                                                                        \
                                                                                                                     \
    private:                                                                                                         \
        BehaviourListNode m_UpdateNode;                                                                              \
    };                                                                                                               \
    [[maybe_unused]] void RegisterCountingBehaviour()                                                                \
    {                                                                                                                \
        ormel::bench::RegisterCountingBehaviourClass<CountingBehaviour>();                                           \
    }
