#pragma once
// A behaviour that joins the update manager and counts its calls: the least work a
// behaviour can do. It stands in for an engine class of the table that the benchmark program
// does not link. Use ORMEL_BENCH_COUNTING_BEHAVIOUR(StandInClass, counter) in the program's
// anonymous namespace and ORMEL_IMPLEMENT_CLASS(CountingBehaviour, nullptr, nullptr, nullptr)
// once outside it.

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/BehaviourManager.h"

#define ORMEL_BENCH_COUNTING_BEHAVIOUR(StandInClass, counter)                                                      \
    class CountingBehaviour : public Behaviour                                                                       \
    {                                                                                                                \
        ORMEL_DECLARE_OBJECT(StandInClass, Behaviour)                                                                \
    public:                                                                                                          \
        CountingBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_UpdateNode(this) {} \
        void AddToManager() override { GetBehaviourManager().AddBehaviour(m_UpdateNode, 0); }                        \
        void RemoveFromManager() override { GetBehaviourManager().RemoveBehaviour(m_UpdateNode); }                   \
        void Update() override { ++counter; }                                                                        \
                                                                                                                     \
    private:                                                                                                         \
        BehaviourListNode m_UpdateNode;                                                                              \
    }
