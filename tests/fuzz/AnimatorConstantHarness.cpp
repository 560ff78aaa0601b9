/*
 * An input passes through up to two stages. The first reads the constant, writes it, reads that
 * back and writes it again, and the two written forms are compared. The second, for an accepted
 * controller only, reads the constant afresh and runs its state machines and layers on runtime
 * records from a counting allocator. All random choices come from one generator seeded with the
 * whole input, so the order of the draws decides what a corpus file exercises. Findings gather in
 * one report whose flags, once set, are not cleared.
 */
#include "tests/fuzz/AnimatorConstantHarness.h"

#include <cmath>

#include "Runtime/Animator/corvane/AnimatorRecords.h"
#include "Runtime/Animator/corvane/ControllerEvaluation.h"
#include "tests/Runtime/Animator/corvane/ConstantTestBuilders.h"
#include "tests/Runtime/Animator/corvane/RuntimeTestAllocator.h"

namespace animatorconstantfuzz
{
using constanttest::Bytes;

Bytes Copy(const uint8_t* data, size_t size)
{
    Bytes bytes;
    // The new bytes start out unset, so the loop has to fill every one.
    bytes.resize_uninitialized(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = data[i];
    return bytes;
}

bool Same(const Bytes& a, const Bytes& b)
{
    // The sizes are compared first because the loop below indexes both arrays by the length of the
    // first.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Compares two written forms with each other and never with the input. An accepted input may
// therefore differ from what the writer gives without counting as unstable; only a change between
// the first and second write does.
template <class Data, class Read, class Write>
AnimatorConstantFuzzReport RoundTrip(const Bytes& input, Read read, Write write)
{
    AnimatorConstantFuzzReport report;
    Data data;
    report.accepted = read(data, input, nullptr);
    if (!report.accepted)
        return report;
    const Bytes first = write(data);
    Data again;
    // Written bytes that the reader refuses count as unstable too, and there is then no second
    // constant to write.
    if (!read(again, first, nullptr))
    {
        report.unstable = true;
        return report;
    }
    report.unstable = !Same(write(again), first);
    return report;
}

// A small generator seeded by the input, so that a run repeats.
struct InputRandom
{
    // Must not be zero: the shifts and exclusive ors below would turn zero into zero forever.
    // Seed() sees to that by setting the lowest bit.
    uint64_t state;
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return (uint32_t)(state >> 16);
    }
    // Both ends can occur, in steps of 0.0001. A draw of 25003 leaves 5001 after the modulo and
    // gives 0.5001.
    float Unit() { return (float)(Next() % 10001) / 10000.0f; }
};

// Folds in the bytes one after another, so their order counts as well as their values. The
// multiplication wraps at 64 bits, which is well defined for unsigned numbers.
uint64_t Seed(const uint8_t* data, size_t size)
{
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 1099511628211ull;
    return hash | 1;
}

bool Finite(float value) { return std::isfinite(value); }

// Looks at the machine's memory as well as its output, because the memory is carried into the next
// update and a bad time there could surface only later.
bool StateTimesFinite(const corvane::animation::StateMachineOutput& output,
                      const corvane::animation::StateMachineMemory& memory)
{
    return Finite(output.m_BlendFactor) && Finite(output.m_CurrentState.m_Time) &&
           Finite(output.m_CurrentState.m_PreviousTime) && Finite(output.m_NextState.m_Time) &&
           Finite(output.m_NextState.m_PreviousTime) && Finite(memory.m_CurrentStatePreviousTime) &&
           Finite(memory.m_NextStatePreviousTime) && Finite(memory.m_TransitionTime);
}

// A few updates of every state machine of the controller, on the records an animator without
// avatar binds.
void RunStateMachines(const corvane::animation::ControllerConstant& controller, InputRandom& random,
                      AnimatorConstantFuzzReport& report)
{
    using namespace corvane::animation;
    // Declared outside the block below so that its counts are read after the records are destroyed
    // and the block's locals are gone.
    runtimetest::CountingAllocator allocator;
    {
        // Stands in for a controller without values. It has to live as long as the block, since
        // the bindings keep the address of whichever array is chosen here.
        ValueArrayConstant noValues;
        const ValueArrayConstant& values = controller.m_Values.IsNull() ? noValues : *controller.m_Values;
        AvatarConstant* avatar = CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1,
                                                      corvane::xform(), allocator);
        ClipSetTable* clips = CreateClipSetTable(controller, 0, allocator);
        ControllerMemory* memory = CreateControllerMemory(controller, *avatar, values, allocator);
        ControllerScratch* scratch = CreateControllerScratch(controller, *avatar, *clips, values, allocator);
        GotoStateRequest* requests = CreateGotoStateRequests(controller.m_LayerCount, allocator);
        // A missing request array is accepted only for a controller with no layers; any other
        // missing record means that no update runs, though the cleanup and the balance check still
        // do.
        const bool made = avatar != nullptr && clips != nullptr && memory != nullptr && scratch != nullptr &&
                          (requests != nullptr || controller.m_LayerCount == 0);
        // Points into the controller memory and owns nothing, so it must not be destroyed by
        // itself.
        ValueArray* parameters = made ? memory->m_Values.Get() : nullptr;
        // The layers then evaluate over the same records, with the parameters as the animated
        // values: no clip is bound, so every layer meets states whose clips it cannot play.
        AvatarMemory* avatarMemory = CreateAvatarMemory(allocator);
        AvatarScratch* avatarScratch = avatar != nullptr ? CreateAvatarScratch(*avatar, allocator) : nullptr;
        AvatarResult* result = avatar != nullptr ? CreateAvatarResult(*avatar, true, allocator) : nullptr;
        AvatarFrameInput* frameInput = CreateAvatarFrameInput(allocator);
        ValueArray* defaults = CreateValueArray(values, allocator);
        ClipMemorySet* clipMemories = clips != nullptr ? CreateClipMemorySet(*clips, false, allocator) : nullptr;
        if (result != nullptr)
            result->m_Values = CreateValueArray(values, allocator);
        // Includes the first check, so the controller memory and scratch linked below are known to
        // exist. If only the layers' records are missing, the state machines still run without
        // them.
        const bool layersMade = made && avatarMemory != nullptr && avatarScratch != nullptr && result != nullptr &&
                                frameInput != nullptr && defaults != nullptr && clipMemories != nullptr &&
                                result->m_Values != nullptr;
        ControllerBindings bindings;
        bindings.m_ValueConstant = &values;
        bindings.m_DefaultValues = defaults;
        bindings.m_Avatar = avatar;
        bindings.m_Controller = &controller;
        bindings.m_ClipSet = clips;
        if (layersMade)
        {
            avatarMemory->m_ControllerMemory.Set(memory);
            avatarScratch->m_ControllerScratch = scratch;
        }
        float timing[8];
        // The time flag is tested only here: after a bad time the remaining machines and the
        // layers of that update still run, then the loop ends.
        for (int update = 0; made && update < 6 && !report.nonFiniteTime; ++update)
        {
            for (uint32_t i = 0; parameters != nullptr && i < parameters->m_BoolCount; ++i)
                parameters->m_BoolValues.Get()[i] = (random.Next() & 1) != 0;
            // Integers fall between -3 and 3 and the floats below between -2 and 2, so both signs
            // and zero can occur. A unit draw of 0.75, for example, becomes 1.0.
            for (uint32_t i = 0; parameters != nullptr && i < parameters->m_IntCount; ++i)
                parameters->m_IntValues.Get()[i] = (int32_t)(random.Next() % 7) - 3;
            for (uint32_t i = 0; parameters != nullptr && i < parameters->m_FloatCount; ++i)
                parameters->m_FloatValues.Get()[i] = random.Unit() * 4.0f - 2.0f;
            for (float& weight : timing)
                weight = random.Unit();
            for (uint32_t m = 0; m < memory->m_StateMachineCount; ++m)
            {
                const StateMachineConstant* machine = controller.m_StateMachineArray.Get()[m].Get();
                StateMachineMemory& machineMemory = *memory->m_StateMachineMemory.Get()[m];
                if (machine == nullptr)
                    continue;
                GotoStateRequest spare;
                // Machines share the layers' requests by modulo: with two layers, machine 3 uses
                // request 1. With no request array the spare is taken, and the modulo by a layer
                // count of zero is never evaluated.
                GotoStateRequest& request = requests != nullptr ? requests[m % controller.m_LayerCount] : spare;
                if (random.Next() % 4 == 0)
                {
                    // A state's own id, no state, or a time jump within the current state.
                    const uint32_t pick = random.Next() % (machine->m_StateConstantCount + 2);
                    const StateConstant* state = pick < machine->m_StateConstantCount
                                                     ? machine->m_StateConstantArray.Get()[pick].Get()
                                                     : nullptr;
                    // With three states, picks 0 to 2 send that state's path id, 3 sends zero and
                    // 4 sends an arbitrary number. A null entry in the state array also ends up
                    // with an arbitrary number.
                    request.m_StateHash = state != nullptr ? (int32_t)state->m_PathID
                                          : pick == machine->m_StateConstantCount ? 0
                                                                                  : (int32_t)random.Next();
                    request.m_NormalizedTime = random.Unit();
                    request.m_TransitionDuration = random.Unit();
                    request.m_TransitionTime = random.Unit() * 0.5f;
                    machineMemory.m_ActiveGotoState = true;
                }
                StateMachineInput input;
                input.m_DeltaTime = random.Unit() * 0.5f;
                input.m_Values = parameters;
                // The weights have eight entries, so a machine with nine or more motion sets gets
                // none instead of an array too short for it.
                input.m_MotionSetTimingWeights = machine->m_MotionSetCount <= 8 ? timing : nullptr;
                input.m_GotoStateRequest = &request;
                StateMachineScratch& machineScratch = *scratch->m_StateMachineScratch[m];
                machineScratch.m_Parameters = controller.m_Values.Get();
                // All machines of the controller are given the same trigger array, so what one
                // marks there is visible to those after it.
                machineScratch.m_ConsumedTriggers = scratch->m_ConsumedTriggers;
                machineScratch.m_ConsumedTriggerCount = scratch->m_ConsumedTriggerCount;
                StateMachineOutput& output = *scratch->m_StateMachineOutput[m];
                EvaluateStateMachine(*machine, input, output, machineMemory, machineScratch, clips);
                // Checked after every single evaluation, before the next update can overwrite the
                // values.
                if (!StateTimesFinite(output, machineMemory))
                    report.nonFiniteTime = true;
            }
            if (layersMade)
            {
                frameInput->m_DeltaTime = random.Unit() * 0.5f;
                EvaluateLayers(bindings, *frameInput, *result, *avatarMemory, *avatarScratch, *clipMemories);
                if (scratch->m_ClipInfoCount != 0)
                    report.phantomClip = true;
            }
        }
        // The link was only borrowed. The controller scratch has its own destroy call further
        // down, so the avatar scratch lets go of it first.
        if (avatarScratch != nullptr)
            avatarScratch->m_ControllerScratch = nullptr;
        DestroyClipMemorySet(clipMemories, allocator);
        DestroyValueArray(defaults, allocator);
        DestroyAvatarFrameInput(frameInput, allocator);
        DestroyAvatarResult(result, allocator);
        DestroyAvatarScratch(avatarScratch, allocator);
        DestroyRuntimeRecord(avatarMemory, allocator);
        DestroyRuntimeRecord(requests, allocator);
        DestroyControllerScratch(scratch, allocator);
        DestroyControllerMemory(memory, allocator);
        // The clip table and the avatar go last, because the memories and scratches above were
        // created from them.
        DestroyClipSetTable(clips, allocator);
        DestroyAvatarConstant(avatar, allocator);
    }
    report.unbalanced = allocator.Outstanding() != 0 || allocator.ForeignFrees() != 0;
}

// Puts the tag in front, the layout that EvaluateAnimatorConstantInput takes apart: three bytes of
// constant become an input of four.
std::vector<uint8_t> Tagged(uint8_t tag, const Bytes& bytes)
{
    std::vector<uint8_t> input{tag};
    input.insert(input.end(), bytes.data(), bytes.data() + bytes.size());
    return input;
}
} // namespace animatorconstantfuzz

AnimatorConstantFuzzReport EvaluateAnimatorConstantInput(const uint8_t* data, size_t size)
{
    using namespace animatorconstantfuzz;
    // Without a tag there is nothing to choose by, and the size minus one below would wrap around.
    // The empty report counts as not accepted.
    if (size == 0)
        return AnimatorConstantFuzzReport();
    const Bytes input = Copy(data + 1, size - 1);
    // Only the lowest bit decides, so a tag of 0x80 means an avatar and 0x7F a controller.
    if ((data[0] & 1) == 0)
        return RoundTrip<corvane::animation::AvatarConstantData>(
            input, [](auto& d, const Bytes& b, bool* o) { return constanttest::ReadAvatar(d, b, o); },
            [](auto& d) { return constanttest::WriteAvatar(d); });
    AnimatorConstantFuzzReport report = RoundTrip<corvane::animation::ControllerConstantData>(
        input, [](auto& d, const Bytes& b, bool* o) { return constanttest::ReadController(d, b, o); },
        [](auto& d) { return constanttest::WriteController(d); });
    if (report.accepted)
    {
        // The constants read by RoundTrip ended with that call, so the input is read once more to
        // have a controller that lives through the run.
        corvane::animation::ControllerConstantData controller;
        if (constanttest::ReadController(controller, input, nullptr) && controller.m_Controller != nullptr)
        {
            // The tag is hashed too: tags 1 and 3 both pick the controller, but can lead to
            // different draws.
            InputRandom random{Seed(data, size)};
            RunStateMachines(*controller.m_Controller, random, report);
        }
    }
    return report;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> AnimatorConstantSeeds()
{
    using namespace animatorconstantfuzz;
    corvane::animation::AvatarConstantData avatar;
    constanttest::BuildHumanoidAvatar(avatar);
    corvane::animation::ControllerConstantData controller;
    constanttest::BuildController(controller);
    corvane::animation::AvatarConstantData bare;
    // Comes from the allocator of the data object that holds it, and nothing further is filled in,
    // which makes it the sparse counterpart of the humanoid seed.
    bare.m_Avatar = corvane::animation::CreateAvatarConstant(bare.m_Allocator);
    return {
        {"humanoid_avatar", Tagged(0, constanttest::WriteAvatar(avatar))},
        {"controller", Tagged(1, constanttest::WriteController(controller))},
        {"bare_avatar", Tagged(0, constanttest::WriteAvatar(bare))},
    };
}
