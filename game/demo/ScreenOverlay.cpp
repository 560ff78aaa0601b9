/*
 * Draws the camera's picture through the effect material and then five lines over it. The blit has
 * to come first, or the picture would cover the lines.
 */
#include "game/demo/ScreenOverlay.h"

#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Graphics/GL.h"
#include "scriptapi/Graphics/Graphics.h"

namespace Demo
{
namespace
{
using OrmelEngine::GL;

// GL.Begin's mode for lines.
constexpr int32_t kLines = 1;
// Clip space runs from -1 to 1, so 0.8 leaves 0.2 of a span of 2, a tenth, on each side.
constexpr float kInset = 0.8f;

// Two vertices make one line in kLines mode, so this belongs between GL::Begin and GL::End.
void Line(float x0, float y0, float x1, float y1)
{
    GL::Vertex3(x0, y0, 0.0f);
    GL::Vertex3(x1, y1, 0.0f);
}
} // namespace

void ScreenOverlay::OnRenderImage(OrmelEngine::RenderTexture* source, OrmelEngine::RenderTexture* destination)
{
    BREVIX_FRAME(ScreenOverlay, "OnRenderImage");
    OrmelEngine::Graphics::Blit(source, destination, effect);
    // The blit is already done here, so without a usable lines material only the overlay is left
    // out.
    if (!OrmelEngine::Object::op_Implicit(lines) || !lines->SetPass(0))
        return;
    GL::Begin(kLines);
    GL::Color(OrmelEngine::Color{1.0f, 0.9f, 0.1f, 1.0f});
    Line(-kInset, -kInset, kInset, -kInset);
    Line(kInset, -kInset, kInset, kInset);
    Line(kInset, kInset, -kInset, kInset);
    Line(-kInset, kInset, -kInset, -kInset);
    GL::Color(OrmelEngine::Color{0.1f, 0.9f, 1.0f, 1.0f});
    Line(-kInset, -kInset, kInset, kInset);
    GL::End();
}

BREVIX_DEFINE_CLASS(ScreenOverlay, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "ScreenOverlay",
                    brevix::kTypePublic)
{
    d.AddField("effect", &ScreenOverlay::effect);
    d.AddField("lines", &ScreenOverlay::lines);
    d.AddMethod<&ScreenOverlay::OnRenderImage>("OnRenderImage", brevix::kMethodPrivate, {"source", "destination"});
}
} // namespace Demo
