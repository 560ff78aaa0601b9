#pragma once
// A stack of up to 16 matrices, as the script-side immediate drawing API keeps its model-view,
// projection and texture matrices: the entries, then the number in use (at least 1); the top
// is the entry at depth - 1.

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"

struct MatrixStack
{
    static constexpr int kMaxDepth = 16;

    Matrix4x4f matrices[kMaxDepth];
    int32_t depth;

    // One entry, the identity.
    void Reset()
    {
        depth = 1;
        Matrix4x4SetIdentity(matrices[0]);
    }
    const Matrix4x4f& GetTop() const { return matrices[depth - 1]; }
};
