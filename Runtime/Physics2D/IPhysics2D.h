#pragma once
// The 2D physics module's interface, registered in the module registry's 2D slot while the
// module runs. The player installs its loop's two 2D hooks over it.

class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
    // One fixed step of the world, with the write-back of poses and the contact reports.
    virtual void FixedUpdate() = 0;
    // Once a frame after the fixed steps: poses between or beyond the last two steps.
    virtual void Interpolate() = 0;
};
