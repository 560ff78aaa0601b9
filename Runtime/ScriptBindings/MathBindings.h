#pragma once
// The internal calls behind the script math types Quaternion, Matrix4x4 and Bounds.
// Their value-type arguments arrive by reference and have the layouts of the native
// Vector3f, Quaternionf, Matrix4x4f, AABB and Ray.

// Enters every math internal call into the script runtime's table under
// "OrmelEngine.Class::Method". Registering again replaces the same entries.
void RegisterMathInternalCalls();
