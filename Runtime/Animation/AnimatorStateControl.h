#pragma once
// What scripts do to a bound animator by name hash: set and reset triggers (and bools), jump
// to a state of a layer, and read the state a layer plays. Errors are logged with their texts
// and change nothing; a write that fails gives its result code back. Main thread, between
// update batches: the next batch's jobs read what is written here.

#include <cstdint>

class Animator;

enum AnimatorParameterWriteResult
{
    kParameterWriteDone = 0,
    kParameterWrongType = 1,
    kParameterNotFound = 2,
    kParameterAnimatorNotBound = 3,
    kParameterControlledByCurve = 4
};

// The layout of the script value type.
struct AnimatorStateInfo
{
    int32_t m_Name;
    int32_t m_Path;
    float m_NormalizedTime;
    float m_Length;
    int32_t m_Tag;
    int32_t m_Loop;
};

// The CRC-32 of the name's bytes as scripts see it; 0 for null and for "".
int32_t AnimatorStringToHash(const char* name);

int SetTriggerByHash(Animator& animator, int32_t id);
int ResetTriggerByHash(Animator& animator, int32_t id);
int WriteBoolParameter(Animator& animator, int32_t id, bool value);

// False when unbound (silently) or when the layer is out of range ("Invalid Layer Index").
bool CheckLayerIndex(Animator& animator, int32_t layer);
// Layer -1 looks the state up among the unsynchronised layers (hash 0 means layer 0); minus
// infinity as the time leaves the state that already plays alone and starts another at 0.
void GotoState(Animator& animator, int32_t layer, int32_t stateHash, float normalizedTime, float transitionDuration,
               float transitionTime);
// Fills info (zeroed by the caller) from the layer's current state.
bool GetAnimatorStateInfo(Animator& animator, int32_t layer, AnimatorStateInfo& info);
