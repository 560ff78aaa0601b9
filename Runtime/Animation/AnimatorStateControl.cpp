/*
 * Works on the bound records of an animator: it finds parameters, layers and states in the
 * controller constant, and reads and writes live values in the controller memory. GotoState does
 * not change the state itself; it checks the layer, fills that layer's request in the input and
 * raises a flag in the state machine's memory. Constant and memory have their own counts, so a
 * state machine index is checked against both before the memory is used.
 */
#include "Runtime/Animation/AnimatorStateControl.h"

#include <cmath>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animator/corvane/Crc32.h"
#include "Runtime/Animator/corvane/StateMachine.h"
#include "Runtime/Core/Log/LogMessage.h"

using namespace corvane::animation;

namespace animatorstatecontrol
{
const StateMachineConstant* LayerStateMachine(const ControllerConstant& controller, const LayerConstant& layer)
{
    if (layer.m_StateMachineIndex >= controller.m_StateMachineCount)
        return nullptr;
    return controller.m_StateMachineArray.Get()[layer.m_StateMachineIndex].Get();
}

// Layers are searched from 0 up and the first one holding the state wins. layerOut is written only
// on success, so the caller's value outlives a failed search.
bool FindStateInLayers(const ControllerConstant& controller, uint32_t stateHash, int32_t& layerOut)
{
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
    {
        const LayerConstant* layer = GetLayer(controller, l);
        if (layer == nullptr || layer->m_StateMachineMotionSetIndex != 0)
            continue;
        const StateMachineConstant* machine = LayerStateMachine(controller, *layer);
        if (machine != nullptr && FindStateIndex(machine, stateHash) >= 0)
        {
            layerOut = (int32_t)l;
            return true;
        }
    }
    return false;
}
} // namespace animatorstatecontrol

int32_t AnimatorStringToHash(const char* name)
{
    if (name == nullptr || *name == '\0')
        return 0;
    return corvane::StringToHash(name);
}

int WriteBoolParameter(Animator& animator, int32_t id, bool value)
{
    if (!animator.IsBound())
        return kParameterAnimatorNotBound;
    const Animator::BoundRecords& r = animator.GetBoundRecords();
    const ValueArrayConstant* values = r.controllerConstant->m_Values.Get();
    const int32_t index = FindValueIndex(values, (uint32_t)id);
    if (index < 0)
        return kParameterNotFound;
    const ClipSetTable* table = r.animationSetBindings != nullptr ? r.animationSetBindings->clipSetTable : nullptr;
    // The map is indexed like the parameters, and an entry other than -1 means a curve drives that
    // parameter. This comes before the type check, so a float driven by a curve gives
    // kParameterControlledByCurve, not kParameterWrongType.
    if (table != nullptr && table->m_ParameterMap != nullptr && (uint32_t)index < table->m_ParameterCount &&
        table->m_ParameterMap[index] != -1)
        return kParameterControlledByCurve;
    const ValueConstant& constant = values->m_ValueArray.Get()[index];
    if (constant.m_Type != kBoolType && constant.m_Type != kTriggerType)
        return kParameterWrongType;
    // m_Index counts within the bool values, which triggers share, and is not the index found
    // above. A trigger found at 5 with m_Index 1 writes bool slot 1.
    ValueArray* live = r.memory->m_ControllerMemory.Get()->m_Values.Get();
    if (live == nullptr || constant.m_Index >= live->m_BoolCount)
        return kParameterNotFound;
    live->m_BoolValues.Get()[constant.m_Index] = value;
    return kParameterWriteDone;
}

int SetTriggerByHash(Animator& animator, int32_t id)
{
    return WriteBoolParameter(animator, id, true);
}

int ResetTriggerByHash(Animator& animator, int32_t id)
{
    return WriteBoolParameter(animator, id, false);
}

bool CheckLayerIndex(Animator& animator, int32_t layer)
{
    if (!animator.IsBound())
        return false;
    if (layer < 0 || (uint32_t)layer >= animator.GetBoundRecords().controllerConstant->m_LayerCount)
    {
        ErrorString("Invalid Layer Index");
        return false;
    }
    return true;
}

bool GetAnimatorStateInfo(Animator& animator, int32_t layer, AnimatorStateInfo& info)
{
    if (!CheckLayerIndex(animator, layer))
        return false;
    const Animator::BoundRecords& r = animator.GetBoundRecords();
    const ControllerConstant& controller = *r.controllerConstant;
    const LayerConstant* layerConstant = GetLayer(controller, (uint32_t)layer);
    // Unlike GotoState, this accepts a layer whose motion set index is not 0 and reports the state
    // of the machine it names.
    const StateMachineConstant* machine =
        layerConstant != nullptr ? animatorstatecontrol::LayerStateMachine(controller, *layerConstant) : nullptr;
    const ControllerMemory* memory = r.memory->m_ControllerMemory.Get();
    if (machine == nullptr || layerConstant->m_StateMachineIndex >= memory->m_StateMachineCount)
        return false;
    const StateMachineMemory& state = *memory->m_StateMachineMemory.Get()[layerConstant->m_StateMachineIndex].Get();
    if (state.m_CurrentStateIndex >= machine->m_StateConstantCount)
        return false;
    const StateConstant& constant = *machine->m_StateConstantArray.Get()[state.m_CurrentStateIndex].Get();
    info.m_Name = (int32_t)constant.m_NameID;
    info.m_Path = (int32_t)constant.m_PathID;
    info.m_NormalizedTime = state.m_CurrentStatePreviousTime;
    info.m_Length = state.m_CurrentStateDuration;
    info.m_Tag = (int32_t)constant.m_TagID;
    info.m_Loop = constant.m_Loop ? 1 : 0;
    return true;
}

void GotoState(Animator& animator, int32_t layer, int32_t stateHash, float normalizedTime, float transitionDuration,
               float transitionTime)
{
    if (!animator.IsBound())
        return;
    const Animator::BoundRecords& r = animator.GetBoundRecords();
    const ControllerConstant& controller = *r.controllerConstant;
    if (layer == -1)
    {
        if (stateHash == 0)
            layer = 0;
        else if (!animatorstatecontrol::FindStateInLayers(controller, (uint32_t)stateHash, layer))
        {
            ErrorString("Animator.GotoState: State could not be found");
            // With -1 kept, the check below logs its own error as well and ends the call.
            layer = -1;
        }
    }
    if (!CheckLayerIndex(animator, layer))
        return;
    const LayerConstant* layerConstant = GetLayer(controller, (uint32_t)layer);
    // 0xFFFFFFFF is the one index outside the range that returns without a message; others are
    // reported below.
    if (layerConstant == nullptr || layerConstant->m_StateMachineIndex == 0xFFFFFFFFu)
        return;
    const ControllerMemory* memory = r.memory->m_ControllerMemory.Get();
    if (layerConstant->m_StateMachineIndex >= controller.m_StateMachineCount ||
        layerConstant->m_StateMachineIndex >= memory->m_StateMachineCount)
    {
        ErrorString("Animator.GotoState: Cannot find statemachine");
        return;
    }
    // The search for layer -1 skips such layers, so this catches a layer the caller named, or
    // layer 0 taken for hash 0.
    if (layerConstant->m_StateMachineMotionSetIndex != 0)
    {
        ErrorString("Calling Animator.GotoState on Synchronize layer");
        return;
    }
    // The hash may match either the name or the path of the playing state. If that state cannot be
    // read, the request is still made, with time 0.
    if (std::isinf(normalizedTime) && normalizedTime < 0.0f)
    {
        AnimatorStateInfo current{};
        if (GetAnimatorStateInfo(animator, layer, current) && (stateHash == current.m_Name || stateHash == current.m_Path))
            return;
        normalizedTime = 0.0f;
    }
    // The flag is found by state machine, the request by layer: layer 2 using machine 1 raises the
    // flag of machine 1 and fills request 2. A second call for the layer before the request is
    // taken overwrites the first.
    memory->m_StateMachineMemory.Get()[layerConstant->m_StateMachineIndex].Get()->m_ActiveGotoState = true;
    GotoStateRequest& request = r.input->m_GotoStateRequests[layer];
    request.m_StateHash = stateHash;
    request.m_NormalizedTime = normalizedTime;
    request.m_TransitionDuration = transitionDuration;
    request.m_TransitionTime = transitionTime;
}
