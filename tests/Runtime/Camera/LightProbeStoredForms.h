#pragma once
// The stored form of a light probes asset, written field by field as the binary transfers lay
// it out, from any arrays: the probe tests read it as files hold it and the fuzz seeds carry
// damaged ones (indices past the probes, short arrays, neighbour cycles).

#include "support/LightProbeFixtures.h"
#include "tests/common/StoredFormBuilder.h"

inline dynamic_array<uint8_t> StoredLightProbes(const char* name, const LightProbeFixture& probes)
{
    StoredFormBuilder b;
    b.String(name);
    b.Int((int32_t)probes.positions.size());
    for (const Vector3f& position : probes.positions)
        b.Floats({position.x, position.y, position.z});
    b.Int((int32_t)probes.coefficients.size());
    for (const LightProbeCoefficients& probe : probes.coefficients)
        for (float value : probe.sh)
            b.Float(value);
    b.Int((int32_t)probes.tetrahedra.size());
    for (const Tetrahedron& cell : probes.tetrahedra)
    {
        for (int32_t index : cell.indices)
            b.Int(index);
        for (int32_t neighbor : cell.neighbors)
            b.Int(neighbor);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                b.Float(cell.matrix.Get(row, column));
    }
    b.Int((int32_t)probes.hullRays.size());
    for (const Vector3f& ray : probes.hullRays)
        b.Floats({ray.x, ray.y, ray.z});
    return b.Bytes();
}
