#pragma once
// Reads bytes as outline paths and edge point lists and runs them through the 2D outline
// code as the colliders do: the decomposition into convex pieces (each checked before it
// becomes a library polygon) and the welding of an edge line into two-sided segments. The
// fuzz target and the corpus test run the same code.
//
// Layout: one byte of scale (the matrix's x scale is byte / 16, so 0 flattens the paths),
// then paths: a count byte and that many points of two raw floats each, until the bytes end.

#include <cstddef>
#include <cstdint>

struct OutlineReport
{
    int paths = 0;
    int pieces = 0;
    // Pieces that passed the library's checks and were made into polygon shapes.
    int polygons = 0;
    int edgeSegments = 0;
};

OutlineReport ReadOutlines(const uint8_t* data, size_t size);
