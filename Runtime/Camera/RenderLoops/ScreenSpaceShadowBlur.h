#pragma once
// The soft-shadow blur of a directional light's shadows collected into a screen-sized texture:
// one full-screen quad of the built-in blur shader over the collected texture, with an
// eight-tap Poisson disc whose radius follows the light's softness and the size of the camera's
// pixel rectangle.

class RenderTexture;

// The blur's tap offsets (x, y per tap) for a camera rectangle of width × height pixels and a
// source of those texel sizes: softness in texels, grown up to twice for rectangles larger than
// 640 × 480 and never shrunk below it; the rotated disc takes 0.8 of the radius.
void CalculateShadowBlurOffsets(float width, float height, float softness, bool rotated, float texelWidth,
                                float texelHeight, float offsets[8][2]);

// Draws source blurred into a new temporary texture of the screen's size, gives source back to
// the temporary pool and returns the new texture, left as the active target. cameraFar is the
// camera's far distance; softness and softnessFade the light's. Without a blur shader the
// source comes back as it is.
RenderTexture* BlurScreenSpaceShadows(RenderTexture* source, float cameraFar, float softness, float softnessFade);
