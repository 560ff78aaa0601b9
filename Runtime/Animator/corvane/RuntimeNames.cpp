/*
 * Maps an integer index to a fixed name and to the CRC-32 identifier of that name. Identifiers are
 * computed from the name table on the first valid request and kept in a shared array that later
 * calls only read. Both lookups accept any index, answering 0 or null outside the table.
 */
#include "Runtime/Animator/corvane/RuntimeNames.h"

#include <mutex>

#include "Runtime/Animator/corvane/Crc32.h"

namespace corvane
{
namespace runtimenames
{
// An entry's position is its index, so inserting or reordering names changes what both lookups
// answer for the entries that move. The assertion below catches a changed count, not a changed
// order.
const char* const kNames[] = {
    "T", "Q", "S", "A", "B", "C", "D", "E", "X", "Y", "Z", "W", "Result", "Min", "Max", "Value", "MinMin",
    "MinMax", "MaxMin", "MaxMax", "In", "Out", "RangeA", "RangeB", "RangeC", "RangeD", "RangeE", "WeightA",
    "WeightB", "WeightC", "WeightD", "WeightE", "OutA", "OutB", "OutC", "OutD", "OutE", "Num", "Den", "Rem",
    "DampTime", "DeltaTime", "PreviousValue", "GravityWeight", "SrcRefX", "DstRefX", "SrcPivotX", "DstPivotX",
    "RefWeight", "PivotWeight", "XI", "XO", "Condition", "StateTime", "StateSpeed", "StateExitTime",
    "DoTransition", "NextStateStartTime", "TransitionDuration", "TransitionOffset", "TransitionStartTime",
    "StateMachineWeight", "TransitionTime", "BlendWeight", "StateWeight", "StabilizeFeet", "RootX",
    "LeftFoot.WeightT", "LeftFoot.WeightR", "RightFoot.WeightT", "RightFoot.WeightR", "ComputeSource", "LookAt",
    "LeftFootX", "RightFootX", "LeftFootSpeedT", "LeftFootSpeedQ", "RightFootSpeedT", "RightFootSpeedQ",
    "LeftFootStableT", "LeftFootStableQ", "RightFootStableT", "RightFootStableQ", "RootSpeedT", "RootSpeedQ",
    "RootStableT", "RootStableQ", "LeftFootProjX", "RightFootProjX", "PlantFeet", "LeftFootSafeX",
    "RightFootSafeX", "PositionX", "PositionY", "PositionZ", "QuaternionX", "QuaternionY", "QuaternionZ",
    "QuaternionW", "ScaleX", "ScaleY", "ScaleZ", "DynamicCurve"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kRuntimeNameCount, "every runtime name has its entry");

uint32_t s_Identifiers[kRuntimeNameCount];
std::once_flag s_Built;

void Build()
{
    for (uint32_t& identifier : s_Identifiers)
        identifier = 0;
    for (int i = 0; i < kRuntimeNameCount; ++i)
        s_Identifiers[i] = Crc32OfName(kNames[i]);
}
} // namespace runtimenames

uint32_t GetRuntimeIdentifier(int index)
{
    if (index < 0 || index >= kRuntimeNameCount)
        return 0;
    // Threads arriving during the first build wait for it to finish, so none reads a half-filled
    // array. An index out of range has already returned and does not start the build.
    std::call_once(runtimenames::s_Built, runtimenames::Build);
    return runtimenames::s_Identifiers[index];
}

const char* GetRuntimeName(int index)
{
    return index >= 0 && index < kRuntimeNameCount ? runtimenames::kNames[index] : nullptr;
}
} // namespace corvane
