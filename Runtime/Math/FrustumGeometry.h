#pragma once
// Frustums, pyramids and convex polygons: the planes and corners of a projection, sub-frustums
// and the spheres around them, polygons clipped by planes and projected to the screen, and the
// part of a frustum inside a box. Light culling and shadow casting stand on these.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Vector3.h"

// The six frustum planes of a clip matrix (world-to-clip, or any other), left, right, bottom,
// top, near, far: the fourth row plus or minus each of the first three, normals inwards and
// made unit length. A degenerate matrix can leave a plane without a normal; it stays
// (0, 0, 0, 0), which rejects nothing.
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane planes[6]);

// The clip-space cube's corners carried through the clip-to-world matrix: the near quad
// (-1,-1,-1), (1,-1,-1), (1,1,-1), (-1,1,-1), then the far quad the same way at z = 1. A
// corner whose w lies within 1e-7 of 0 comes out (0, 0, 0).
void GetFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f corners[8]);
// Each near-to-far edge cut at nearFraction (the new near quad) and farFraction (the new far
// quad). corners and result may be the same array.
void GetSubFrustumCorners(const Vector3f corners[8], Vector3f result[8], float nearFraction, float farFraction);

// A sphere around the frustum corners 0, 3, 5 and 7: the sphere on the diagonal from 5 to 7
// when it holds 0 and 3, else the one on 0 to 3 when it holds 5 and 7, else the sphere through
// all four.
void CalculateFrustumBoundingSphere(const Vector3f corners[8], Vector3f& center, float& radius);
// The sphere through four points. Points on one plane (a frustum collapsed to no depth) have
// no such sphere: they get the sphere around their box instead.
void CalculateCircumsphere(const Vector3f points[4], Vector3f& center, float& radius);

// A spot light's pyramid: the apex at the matrix's translation, then the base at distance
// along its z axis, half as wide as distance / slope along x and y, in cyclic order.
void GetPyramidCorners(const Matrix4x4f& matrix, Vector3f points[5], float distance, float slope);

// Clips the polygon (count points, closing edge included) by the plane, keeping what lies on
// its inside. Polygons of two or fewer points give nothing. Each edge emits its end point when
// that is inside and the crossing point when it crosses, so a polygon wholly inside comes back
// starting with its second point. Crossing points are also appended to cutPoints at cutCount,
// which grows. outPoints must have room for 2 × count points and cutPoints for count more.
// True when any point was emitted.
bool ClipPolygonByPlane(int count, const Vector3f* points, const Plane& plane, int& outCount, Vector3f* outPoints,
                        int& cutCount, Vector3f* cutPoints);

// Widens rect (x and y on screen, z as well; the caller initialises it) by the polygons
// clipped by the plane and projected by the matrix with the division by w of
// GetFrustumCorners; polygon i has counts[i] points, stored one polygon after the other. x and
// y are then cut to [-1, 1]; z is not.
void ProjectClippedPolygonsToRect(const Vector3f* points, const uint8_t* counts, int polygonCount, const Plane& plane,
                                  const Matrix4x4f& matrix, MinMaxAABB& rect);

// Appends to points the part of the frustum (corners as GetFrustumCorners gives them) inside
// the box and, for each of its points, where a ray from it against the direction leaves the
// box. Nothing is appended when no part lies inside.
void ClipFrustumToBoxAlongDirection(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& box,
                                    std::vector<Vector3f>& points);

// How far the point lies behind the planes it is behind: the signed distance nearest 0 among
// the negative ones, negated; 0 when it is behind none (or count is 0).
float DistanceOutsidePlanes(const Vector3f& point, const Plane* planes, int count);

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);
