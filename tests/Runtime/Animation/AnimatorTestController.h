#pragma once
// A small animator controller made with the runtime's own records, for tests that drive the
// animator through scripts: one layer "Base Layer" whose state machine holds the states named
// (the first plays first), each looping and without clips (a state lasts a second), and trigger
// parameters of the names given. A state may go on to the next one of the list when a trigger is
// set, consuming it. And what those tests read back: a trigger's value, the state a layer plays.

#include <new>
#include <string>
#include <vector>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorStateControl.h"
#include "Runtime/Animator/corvane/Crc32.h"
#include "Runtime/Animator/corvane/StateMachine.h"
#include "Runtime/Animator/corvane/ValueArray.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"

namespace animatortestcontroller
{
struct TestState
{
    std::string name;
    // The trigger that moves the layer on to the next state of the list; none when empty.
    std::string nextOn;
};

template <class T>
T* NewRecord(corvane::memory::Allocator& a)
{
    return new (a.Allocate(sizeof(T), alignof(T) > 8 ? alignof(T) : 8)) T();
}

template <class T>
void PointTo(corvane::OffsetPtr<corvane::OffsetPtr<T>>& array, uint32_t& count, const std::vector<T*>& records,
             corvane::memory::Allocator& a)
{
    auto* slots = static_cast<corvane::OffsetPtr<T>*>(a.Allocate(sizeof(corvane::OffsetPtr<T>) * (records.size() + 1), 8));
    for (size_t i = 0; i < records.size(); ++i)
    {
        new (slots + i) corvane::OffsetPtr<T>();
        slots[i].Set(records[i]);
    }
    array.Set(slots);
    count = (uint32_t)records.size();
}

// A new controller asset; the caller destroys it.
inline AnimatorController* MakeTestController(const std::vector<TestState>& states,
                                              const std::vector<std::string>& triggers)
{
    using namespace corvane::animation;
    auto* controller = static_cast<AnimatorController*>(
        CreateObjectOfClass(kClassAnimatorController, 0, kMemBaseObject, kCreateObjectDefault));
    controller->SetName("Test Controller");
    ControllerConstantData& data = controller->GetConstantData();
    corvane::memory::Allocator& a = data.m_Allocator;
    ControllerConstant* constant = CreateControllerConstant(1, a);
    constant->m_LayerArray.Get()[0].Get()->m_DefaultWeight = 1.0f;
    std::vector<StateConstant*> records;
    for (size_t i = 0; i < states.size(); ++i)
    {
        StateConstant* state = CreateStateConstant(a, 8);
        state->m_NameID = corvane::Crc32OfName(states[i].name.c_str());
        state->m_PathID = corvane::Crc32OfName(("Base Layer." + states[i].name).c_str());
        state->m_Loop = true;
        std::vector<TransitionConstant*> out;
        if (!states[i].nextOn.empty() && i + 1 < states.size())
        {
            auto* condition = NewRecord<ConditionConstant>(a);
            condition->m_ConditionMode = 1;
            condition->m_EventID = corvane::Crc32OfName(states[i].nextOn.c_str());
            auto* transition = NewRecord<TransitionConstant>(a);
            PointTo(transition->m_ConditionConstantArray, transition->m_ConditionConstantCount, {condition}, a);
            transition->m_DestinationState = (uint32_t)(i + 1);
            transition->m_TransitionDuration = 0.0f;
            out.push_back(transition);
        }
        PointTo(state->m_TransitionConstantArray, state->m_TransitionConstantCount, out, a);
        records.push_back(state);
        data.m_TOS[state->m_NameID] = states[i].name;
    }
    auto* machine = NewRecord<StateMachineConstant>(a);
    PointTo(machine->m_StateConstantArray, machine->m_StateConstantCount, records, a);
    machine->m_MotionSetCount = 1;
    PointTo(constant->m_StateMachineArray, constant->m_StateMachineCount, {machine}, a);
    ValueArrayConstant* values = CreateValueArrayConstant(kTriggerType, (uint32_t)triggers.size(), a);
    for (size_t i = 0; i < triggers.size(); ++i)
        values->m_ValueArray.Get()[i].m_ID = corvane::Crc32OfName(triggers[i].c_str());
    constant->m_Values.Set(values);
    constant->m_DefaultValues.Set(CreateValueArray(*values, a));
    data.m_Controller = constant;
    controller->AfterLoad(kAfterLoadDefault);
    return controller;
}

// The animator plays the controller from now on.
inline void PlayController(Animator& animator, RuntimeAnimatorController* controller)
{
    animator.SetControllerReference(controller);
    animator.AfterLoad(kAfterLoadDefault);
}

// The trigger's present value; false when the animator is not bound or has no such trigger.
inline bool TriggerIsSet(Animator& animator, const char* name)
{
    using namespace corvane::animation;
    if (!animator.IsBound())
        return false;
    const Animator::BoundRecords& r = animator.GetBoundRecords();
    const ValueArrayConstant* values = r.controllerConstant->m_Values.Get();
    const int32_t index = FindValueIndex(values, corvane::Crc32OfName(name));
    const ValueArray* live = r.memory->m_ControllerMemory.Get()->m_Values.Get();
    if (index < 0 || live == nullptr)
        return false;
    return live->m_BoolValues.Get()[values->m_ValueArray.Get()[index].m_Index];
}

// The name (among those given) of the state the layer plays; "none" when it plays none.
inline std::string StatePlayed(Animator& animator, const std::vector<TestState>& states, int32_t layer = 0)
{
    AnimatorStateInfo info{};
    if (!GetAnimatorStateInfo(animator, layer, info))
        return "none";
    for (const TestState& state : states)
        if ((uint32_t)info.m_Name == corvane::Crc32OfName(state.name.c_str()))
            return state.name;
    return "?";
}
} // namespace animatortestcontroller
