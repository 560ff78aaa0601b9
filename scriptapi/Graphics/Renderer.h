#pragma once
// OrmelEngine.Renderer, the script side of everything that draws a game object (whether it is
// switched on, whether a camera saw it in the last frame, its own material), and OrmelEngine.TrailRenderer (the
// trail's lifetime and its widths at the head and the tail). Every member is a binding; a null
// or destroyed receiver raises System.NullReferenceException on the native side.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Material.h"

namespace OrmelEngine
{
struct Renderer : Component
{
    bool get_enabled();
    // A disabled renderer draws nothing.
    void set_enabled(bool value);
    // Seen by some camera in the last frame drawn.
    bool get_isVisible();
    // The renderer's own copy of its first material, made the first time it is asked for, so
    // that changing it changes no other renderer; null without a material.
    Material* get_material();
    BREVIX_CLASS(Renderer)
};

struct TrailRenderer : Renderer
{
    float get_time();
    void set_time(float value);
    float get_startWidth();
    void set_startWidth(float value);
    float get_endWidth();
    void set_endWidth(float value);
    BREVIX_CLASS(TrailRenderer)
};
} // namespace OrmelEngine
