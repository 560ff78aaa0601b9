#pragma once
// A rotation curve of a clip packed into bit vectors, as a compressed clip stores it:
// key times in hundredths of a second, each as the difference to the previous key's, key
// rotations in 32 bits each, and the slopes in 6 bits over their common range. Times before
// 0 are moved up so that the earliest key lies at 0; the curve's wrap modes and path are kept
// as they are.
//
// Stored as "CompressedAnimationCurve": "m_Path", "m_Times" (integer form), "m_Values"
// (rotation form), "m_Slopes" (float form), "m_PreInfinity", "m_PostInfinity".

#include <cstdint>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Core/Utilities/PackedBitVector.h"

// A clip's rotation curve: the path of the transform it moves and its keys, and the hash of
// its legacy curve key (0 until the legacy animation computes it).
struct QuaternionCurve
{
    EngineString path;
    AnimationCurveQuat curve;
    uint32_t hash = 0;

    static const char* GetTypeString() { return "QuaternionCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};

struct CompressedAnimationCurve
{
    EngineString m_Path;
    PackedIntVector m_Times;
    PackedQuatVector m_Values;
    // The in-slopes of all keys (4 values each), then their out-slopes unless every key's
    // out-slope equals its in-slope.
    PackedFloatVector m_Slopes;
    int32_t m_PreInfinity = kCurveWrapClamp;
    int32_t m_PostInfinity = kCurveWrapClamp;

    CompressedAnimationCurve() {}
    void Compress(const QuaternionCurve& curve);
    // Rebuilds the keys (the count from "m_Times"), wrap modes and path; the evaluation caches
    // are reset. A record whose vectors claim more than their bits hold, or that lacks a
    // rotation or four slope values for some key, is refused: false, and the curve is left
    // without keys.
    bool Decompress(QuaternionCurve& curve) const;

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
