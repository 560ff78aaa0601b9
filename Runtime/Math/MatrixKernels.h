#pragma once
// Bulk 4x4 matrix arithmetic on the engine's column-major Matrix4x4f: copying, transposing,
// multiplying, and multiplying arrays of matrices (skin matrices). Leaves: no allocation, no
// locks, no failure. An output may be the same memory as an input.

#include <cstddef>

#include "Runtime/Math/Matrix4x4.h"

void CopyMatrix4x4(const Matrix4x4f* source, Matrix4x4f* destination);
void TransposeMatrix4x4(const Matrix4x4f* source, Matrix4x4f* destination);
// out = a * b: column j of out is a's columns weighted by column j of b.
void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out);
// out[i] = a[i] * b[i]; count at least 1.
void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, size_t count);
// out[i] = (base * a[i]) * b[i]; count at least 1. The skinned-mesh renderer builds its skin
// matrices in place (out = a).
void MultiplyMatrixArrayWithBase(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                                 size_t count);
