/*
 * Steps an index through the frames whenever the clock passes the due time, then hands the frame
 * to one of the two targets that Start looked up. Start has to run before Update, which does not
 * look for targets itself.
 */
#include "game/uikit/UI2DSpriteAnimation.h"

#include <cmath>

#include "game/GameScripts.h"
#include "scriptapi/Core/Time.h"

namespace Game
{
void UI2DSpriteAnimation::ctor()
{
    framerate = 20;
    ignoreTimeScale = true;
}

float UI2DSpriteAnimation::Now()
{
    return ignoreTimeScale ? OrmelEngine::Time::get_unscaledTime() : OrmelEngine::Time::get_time();
}

void UI2DSpriteAnimation::Start()
{
    mOrmelSprite = get_gameObject()->GetComponent<OrmelEngine::SpriteRenderer>();
    mVexaSprite = get_gameObject()->GetComponent<UI2DSprite>();
    // A positive rate delays the first change by one frame, 0.05 seconds at the default 20.
    if (framerate > 0)
        mUpdate = Now() + 1.0f / static_cast<float>(framerate);
}

void UI2DSpriteAnimation::Update()
{
    // A zero rate would divide by zero further down, and an empty array would make the remainder
    // divide by zero.
    if (framerate == 0 || frames == nullptr || frames->Count() == 0)
        return;
    const float now = Now();
    if (now <= mUpdate)
        return;
    const int32_t count = frames->Count();
    // Wrapped within the frames whatever a script left in the index.
    int32_t index = framerate > 0 ? mIndex + 1 : mIndex - 1;
    index %= count;
    // The remainder keeps its sign in C++: stepping back from frame 0 of 4 gives -1, which becomes
    // 3.
    if (index < 0)
        index += count;
    mIndex = index;
    // The absolute value keeps the delay positive, so a rate of -10 also waits 0.1 seconds.
    mUpdate = now + std::fabs(1.0f / static_cast<float>(framerate));
    OrmelEngine::Sprite* frame = (*frames)[mIndex];
    if (OrmelEngine::Object::op_Implicit(mOrmelSprite))
        mOrmelSprite->set_sprite(frame);
    else if (OrmelEngine::Object::op_Implicit(mVexaSprite))
        mVexaSprite->nextSprite = frame;
}

BREVIX_DEFINE_CLASS(UI2DSpriteAnimation, OrmelEngine::BrevixBehaviour, kGameImage, "", "UI2DSpriteAnimation",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UI2DSpriteAnimation;
    d.AddField("framerate", &Self::framerate, kFieldPublic);
    d.AddField("ignoreTimeScale", &Self::ignoreTimeScale, kFieldPublic);
    d.AddField("frames", &Self::frames, kFieldPublic);
    d.AddField("mOrmelSprite", &Self::mOrmelSprite, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mVexaSprite", &Self::mVexaSprite, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mIndex", &Self::mIndex, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mUpdate", &Self::mUpdate, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodFamily);
    d.AddMethod<&Self::Update>("Update", kMethodFamily);
}
} // namespace Game
