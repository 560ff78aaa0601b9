#pragma once
// UI2DSpriteAnimation: cycles an array of engine sprites at a frame rate (backwards when the
// rate is negative) on the engine sprite renderer of its game object, else on its UI2DSprite,
// whose next update takes the frame. At most one frame an update; a late update does not catch
// up.
#include <cstdint>

#include "game/uikit/UI2DSprite.h"
#include "scriptapi/Graphics/Sprite.h"

namespace Game
{
struct UI2DSpriteAnimation : OrmelEngine::BrevixBehaviour
{
    int32_t framerate;
    bool ignoreTimeScale;
    brevix::Array<OrmelEngine::Sprite*>* frames;
    OrmelEngine::SpriteRenderer* mOrmelSprite;
    UI2DSprite* mVexaSprite;
    int32_t mIndex;
    float mUpdate;

    void ctor();
    void Start();
    void Update();
    BREVIX_CLASS(UI2DSpriteAnimation)

private:
    float Now();
};
} // namespace Game
