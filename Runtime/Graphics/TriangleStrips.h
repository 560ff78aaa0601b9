#pragma once
// Triangle strips of 16-bit indices back into triangle lists, and the stripper that turns an
// indexed triangle list into one strip. Meshes return the triangles of their strip sub-meshes
// through the first; the terrain strips its patch index lists once with the second.
//
// A strip position i holds the triangle (s[i], s[i+1], s[i+2]); positions that repeat an
// index are degenerate and give nothing, and the triangle of an odd position is read as
// (s[i+1], s[i], s[i+2]) so that every triangle keeps its winding.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"

// The non-degenerate triangles of a strip; 0 for fewer than 3 indices.
int32_t CountStripTriangles(const uint16_t* strip, int32_t count);
// Writes those triangles, 3 indices each, into a buffer sized with CountStripTriangles.
void StripToTriangles(const uint16_t* strip, int32_t count, uint16_t* triangles);
// The same into 32-bit indices.
void StripToTriangles32(const uint16_t* strip, int32_t count, uint32_t* triangles);
// Grows the list by 3 x CountStripTriangles entries and writes the triangles there.
void AppendStripAsTriangles(const uint16_t* strip, int32_t count, dynamic_array<uint32_t>& triangles);

// One strip of the triangle list (indexCount / 3 triangles; trailing indices are ignored),
// each triangle keeping its winding, separate strips joined by degenerate triangles. The
// output is cleared first. False, with the output empty, for an empty list and for a list the
// stripper cannot link: an edge shared by three or more triangles. Triangles that repeat an
// index cover no area and are left out.
bool BuildTriangleStrip(const uint32_t* indices, size_t indexCount, dynamic_array<uint32_t>& strip);
