/*
 * Dresses an object the caller has already made as a flat, tinted kit texture widget, and gives it
 * a box collider when touches are to hit it.
 */
#include "tools/databuilder/UIKitDemoWidgets.h"

#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Physics/Colliders.h"
#include "tools/databuilder/DemoDataLevels.h"

namespace databuilder
{
Game::UITexture* PlaceFlatUITexture(SceneBuilder& builder, Ormel::GameObject* go, Texture2D* texture, int width,
                                    int height, int depth, OrmelEngine::Color color, bool collider)
{
    auto* widget = builder.Script<Game::UITexture>(go, "UITexture");
    if (widget == nullptr)
        return nullptr;
    widget->mWidth = width;
    widget->mHeight = height;
    widget->mDepth = depth;
    widget->mTexture = Twin<OrmelEngine::Texture>(texture);
    widget->mColor = color;
    if (collider)
    {
        // Null here does not mean an untouched object: the widget already stands on it without its
        // collider.
        auto* box = builder.Add<BoxCollider>(go, kClassBoxCollider);
        if (box == nullptr)
            return nullptr;
        box->SetSize(Vector3f((float)width, (float)height, 40.0f));
    }
    return widget;
}
} // namespace databuilder
