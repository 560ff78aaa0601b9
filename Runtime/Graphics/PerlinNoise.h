#pragma once
// Smooth gradient noise over the plane for the terrain's tree placement: improved Perlin
// noise (the 2002 revision, its reference permutation) in the plane z = 0, taken at the
// absolute values of the coordinates, so that it mirrors across both axes. It is 0 at every
// integer lattice point and stays within about [-1, 1].

// The lattice repeats every 256 cells; coordinates of any size wrap onto it. A coordinate
// that is not finite gives 0.
float PerlinNoise2D(float x, float y);
