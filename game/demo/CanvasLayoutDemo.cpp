/*
 * Adds one tile to a grid per key press by copying a stored tile object and handing the copy to
 * the grid's transform.
 */
#include "game/demo/CanvasLayoutDemo.h"

#include <string>

#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Input.h"

namespace Demo
{
void CanvasLayoutKeys::Update()
{
    BREVIX_FRAME(CanvasLayoutKeys, "Update");
    using namespace OrmelEngine;
    if (!Input::GetKeyDown(KeyCode::Space) || !Object::op_Implicit(grid) || !Object::op_Implicit(tile))
        return;
    Transform* cells = grid->get_transform();
    auto* copy = SoftCast<GameObject>(Object::Instantiate(tile->get_gameObject()));
    if (copy == nullptr)
        return;
    // The count is read before the copy joins the grid, hence the added 1: with six children the
    // copy is named "Tile 7".
    const std::string name = "Tile " + std::to_string(cells->get_childCount() + 1);
    copy->set_name(brevix::NewStringUtf8(name.c_str()));
    // False keeps the copy's local placement instead of its world placement, leaving the grid to
    // arrange it.
    copy->get_transform()->SetParent(cells, false);
    if (UI::Image* image = copy->GetComponent<UI::Image>())
        image->set_color(Color{1.0f, 1.0f, 1.0f, 1.0f});
}

BREVIX_DEFINE_CLASS(CanvasLayoutKeys, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "CanvasLayoutKeys",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CanvasLayoutKeys;
    d.AddField("grid", &Self::grid);
    d.AddField("tile", &Self::tile);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}
} // namespace Demo
