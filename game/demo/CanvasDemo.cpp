/*
 * Draws coloured quads through canvas renderers and lets keys change canvas order and group alpha.
 * Enabling a quad subscribes FillQuad to the event raised before the canvases draw, and disabling
 * it removes the same kept delegate. Start sets the material and the mask flag once, while
 * FillQuad rebuilds the vertices on every event, so a changed colour or rectangle shows at the
 * next one.
 */
#include "game/demo/CanvasDemo.h"

#include <algorithm>

#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Texture.h"

namespace Demo
{
namespace
{
// The stencil compare "equal" of the material's "_StencilComp".
constexpr int32_t kStencilEqual = 3;
constexpr float kAlphaStep = 0.25f;
} // namespace

void CanvasQuad::ctor()
{
    BrevixBehaviour::ctor();
    colour = OrmelEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

void CanvasQuad::OnEnable()
{
    BREVIX_FRAME(CanvasQuad, "OnEnable");
    // Made once and reused by later enables, so OnDisable removes the very handler that was added.
    // The method is looked up by name and parameter count: without the FillQuad entry in the class
    // description below, Handler raises an exception here.
    if (fill == nullptr)
        fill = Game::Handler<OrmelEngine::Canvas::WillRenderCanvases>(StaticClass(), this, "FillQuad", 0);
    OrmelEngine::Canvas::add_willRenderCanvases(fill);
}

void CanvasQuad::OnDisable()
{
    BREVIX_FRAME(CanvasQuad, "OnDisable");
    OrmelEngine::Canvas::remove_willRenderCanvases(fill);
}

void CanvasQuad::Start()
{
    BREVIX_FRAME(CanvasQuad, "Start");
    using namespace OrmelEngine;
    CanvasRenderer* renderer = brevix::NotNull(GetComponent<CanvasRenderer>());
    Material* material = Canvas::GetDefaultCanvasMaterial();
    if (clipped)
    {
        // A copy, so the stencil settings stay off the default material that the other quads draw
        // with. With reference 1 and compare "equal", the copy draws only where the stencil holds
        // 1.
        clippedMaterial = brevix::New<Material>();
        clippedMaterial->ctor_source(material);
        clippedMaterial->SetInt(brevix::NewStringUtf8("_Stencil"), 1);
        clippedMaterial->SetInt(brevix::NewStringUtf8("_StencilComp"), kStencilEqual);
        material = clippedMaterial;
    }
    renderer->SetMaterial(material, Texture2D::get_whiteTexture());
    // After the material: the mask's stencil copies are made from it.
    if (mask)
        renderer->set_isMask(true);
}

void CanvasQuad::FillQuad()
{
    BREVIX_FRAME(CanvasQuad, "FillQuad");
    using namespace OrmelEngine;
    auto* rectTransform = GetComponent<RectTransform>();
    auto* renderer = GetComponent<CanvasRenderer>();
    if (!Object::op_Implicit(rectTransform) || !Object::op_Implicit(renderer))
        return;
    // One list serves every call. It must be cleared before refilling, or each event would add
    // four more vertices to the old ones.
    if (vertices == nullptr)
        vertices = brevix::List<UIVertex>::Create(4);
    vertices->Clear();
    // The corners follow from the rectangle's origin and size: x -50, y -20, width 100 and height
    // 40 give corners from (-50, -20) to (50, 20).
    const Rect rect = rectTransform->get_rect();
    const float x0 = rect.get_x(), y0 = rect.get_y();
    const float x1 = x0 + rect.get_width(), y1 = y0 + rect.get_height();
    // Bottom left, top left, top right, bottom right.
    const float corners[4][4] = {{x0, y0, 0, 0}, {x0, y1, 0, 1}, {x1, y1, 1, 1}, {x1, y0, 1, 0}};
    // Each row is x, y, u, v. The order walks round the edge, and the texture coordinates run from
    // 0 to 1, so the whole texture covers the quad.
    for (const auto& corner : corners)
    {
        UIVertex vertex = UIVertex::GetSimpleVert();
        vertex.position = Vector3{corner[0], corner[1], 0.0f};
        vertex.uv0 = Vector2{corner[2], corner[3]};
        vertex.color = Color32::op_Implicit(colour);
        vertices->Add(vertex);
    }
    renderer->SetVertices(vertices);
}

BREVIX_DEFINE_CLASS(CanvasQuad, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "CanvasQuad", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CanvasQuad;
    d.AddField("colour", &Self::colour);
    d.AddField("mask", &Self::mask);
    d.AddField("clipped", &Self::clipped);
    d.AddField("fill", &Self::fill, kFieldPrivate);
    d.AddField("vertices", &Self::vertices, kFieldPrivate);
    d.AddField("clippedMaterial", &Self::clippedMaterial, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::FillQuad>("FillQuad", kMethodPrivate);
}

void CanvasDemoKeys::Update()
{
    BREVIX_FRAME(CanvasDemoKeys, "Update");
    using namespace OrmelEngine;
    if (Input::GetKeyDown(KeyCode::Space) && Object::op_Implicit(back) && Object::op_Implicit(front))
    {
        // The back order is saved before it is overwritten: orders 1 and 2 become 2 and 1, and a
        // second press restores them.
        const int32_t order = back->get_sortingOrder();
        back->set_sortingOrder(front->get_sortingOrder());
        front->set_sortingOrder(order);
    }
    // The sum is capped at 1, so an alpha of 0.9 becomes 1 and not 1.15.
    if (Input::GetKeyDown(KeyCode::UpArrow) && Object::op_Implicit(fader))
        fader->set_alpha(std::min(1.0f, fader->get_alpha() + kAlphaStep));
}

BREVIX_DEFINE_CLASS(CanvasDemoKeys, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "CanvasDemoKeys",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CanvasDemoKeys;
    d.AddField("back", &Self::back);
    d.AddField("front", &Self::front);
    d.AddField("fader", &Self::fader);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}
} // namespace Demo
