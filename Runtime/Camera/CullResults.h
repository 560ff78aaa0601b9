#pragma once
// The record of one camera's culling, made empty by the caller before the camera culls and
// destroyed after it renders. The render loops draw from it; a record that culling did not
// complete is ignored by rendering.
//
// Only the validity is kept until culling fills in the visible renderers, lights and
// shadow data.

struct CullResults
{
    // Set when culling completed.
    bool isValid = false;
};
