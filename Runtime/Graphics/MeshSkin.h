#pragma once
// The skin of a mesh: four bone influences per vertex as stored, and the reduced forms and
// per-bone boxes the mesh derives from them for skinning.

#include <cstdint>

#include "Runtime/Math/MinMaxAABB.h"

// Influences keep the order they were stored in; one of weight 0 does not act.
struct BoneInfluence
{
    float weight[4] = {};
    int32_t boneIndex[4] = {};

    static const char* GetTypeString() { return "BoneInfluence"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const weights[4] = {"weight[0]", "weight[1]", "weight[2]", "weight[3]"};
        static const char* const bones[4] = {"boneIndex[0]", "boneIndex[1]", "boneIndex[2]", "boneIndex[3]"};
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(weight[i], weights[i]);
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(boneIndex[i], bones[i]);
    }
};

// The first two influences of a vertex, renormalised to sum 1.
struct BoneInfluence2
{
    float weight[2] = {};
    int32_t boneIndex[2] = {};
};

// A box in the space of one bone around the vertices it moves: minimum above maximum while
// it holds none.
typedef MinMaxAABB BoneBounds;
