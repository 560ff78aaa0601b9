/*
 * Steps a sprite through a sorted list of atlas sprite names and registers the class with the
 * script runtime. RebuildSpriteList fills the list at Start and when the prefix changes; Update
 * passes the frame's time to Step, which moves mIndex and gives the name there to the sprite.
 * mActive gates the stepping: Step clears it when a run ends without looping, and Reset sets it
 * again.
 */
#include "game/uikit/UISpriteAnimation.h"

#include "game/GameScripts.h"
#include "game/uikit/RealTime.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Game
{
void UISpriteAnimation::ctor()
{
    mFPS = 30;
    mPrefix = brevix::Intern(u"");
    mLoop = true;
    mSnap = true;
    mActive = true;
    mSpriteNames = brevix::List<brevix::String*>::Create();
}

// A changed prefix rebuilds the list at once but leaves mIndex as it was; if the new list is
// shorter, the next step finds the index past the end and goes back to 0.
void UISpriteAnimation::set_namePrefix(brevix::String* value)
{
    if (!brevix::Strings::Equals(mPrefix, value))
    {
        mPrefix = value;
        RebuildSpriteList();
    }
}

void UISpriteAnimation::Update()
{
    if (mActive && mSpriteNames != nullptr && mSpriteNames->get_Count() > 1 && OrmelEngine::Application::get_isPlaying() &&
        mFPS > 0)
        Step(RealTime::get_deltaTime());
}

void UISpriteAnimation::Step(float unscaledDelta)
{
    // Repeats Update's tests so that Step holds when called on its own; a positive mFPS also keeps
    // the division below defined.
    if (!mActive || mSpriteNames == nullptr || mSpriteNames->get_Count() < 2 || mFPS <= 0)
        return;
    mDelta += unscaledDelta;
    const float rate = 1.0f / static_cast<float>(mFPS);
    // At 30 frames a second rate is about 0.033. From an mDelta of 0, a call with 0.05 advances
    // one frame and carries 0.017; a call with 0.1 also advances one and leaves 0.067 for later
    // calls.
    if (mDelta <= rate)
        return;
    mDelta = rate > 0.0f ? mDelta - rate : 0.0f;
    // The index goes back to 0 before mLoop is consulted, so a run that ends here has mIndex 0
    // while the sprite still shows the last name: the test below fails and nothing is set.
    if (++mIndex >= mSpriteNames->get_Count())
    {
        mIndex = 0;
        mActive = mLoop;
    }
    if (mActive && OrmelEngine::Object::op_Implicit(mSprite))
    {
        mSprite->set_spriteName(mSpriteNames->get_Item(mIndex));
        if (mSnap)
            mSprite->MakePixelPerfect();
    }
}

void UISpriteAnimation::RebuildSpriteList()
{
    if (!OrmelEngine::Object::op_Implicit(mSprite))
        mSprite = get_gameObject()->GetComponent<UISprite>();
    if (mSpriteNames == nullptr)
        mSpriteNames = brevix::List<brevix::String*>::Create();
    // Cleared before the sprite and atlas are tested, so without either the list ends empty and
    // Step does nothing.
    mSpriteNames->Clear();
    if (OrmelEngine::Object::op_Implicit(mSprite) && OrmelEngine::Object::op_Implicit(mSprite->get_atlas()))
    {
        const bool all = mPrefix == nullptr || mPrefix->View().empty();
        for (UISpriteData* data : *mSprite->get_atlas()->get_spriteList())
            if (data != nullptr && data->name != nullptr && (all || brevix::Strings::StartsWith(data->name, mPrefix)))
                mSpriteNames->Add(data->name);
    }
    // Names play in the order Strings::Compare gives them, whatever their order in the atlas.
    mSpriteNames->Sort([](brevix::String* a, brevix::String* b) { return brevix::Strings::Compare(a, b); });
}

void UISpriteAnimation::Reset()
{
    mActive = true;
    mIndex = 0;
    // Shows the first name at once; waiting for a step would move on to index 1.
    if (OrmelEngine::Object::op_Implicit(mSprite) && mSpriteNames != nullptr && mSpriteNames->get_Count() > 0)
    {
        mSprite->set_spriteName(mSpriteNames->get_Item(mIndex));
        if (mSnap)
            mSprite->MakePixelPerfect();
    }
}

BREVIX_DEFINE_CLASS(UISpriteAnimation, OrmelEngine::BrevixBehaviour, kGameImage, "", "UISpriteAnimation",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = UISpriteAnimation;
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    d.AddAttribute(CustomAttribute{OrmelEngine::RequireComponent::StaticClass(), {}, {}, {UISprite::StaticClass()}});
    d.AddAttribute(
        CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/UI/Sprite Animation"}, {}, {}, {}});
    auto storedHidden = [](Field& field) {
        StoredField(field).customAttributes.push_back(
            CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    };
    storedHidden(d.AddField("mFPS", &Self::mFPS, kFieldFamily));
    storedHidden(d.AddField("mPrefix", &Self::mPrefix, kFieldFamily));
    storedHidden(d.AddField("mLoop", &Self::mLoop, kFieldFamily));
    storedHidden(d.AddField("mSnap", &Self::mSnap, kFieldFamily));
    // These fields are not stored: mActive gets its starting value from ctor, and the sprite and
    // the names come from RebuildSpriteList.
    d.AddField("mSprite", &Self::mSprite, kFieldFamily | kFieldNotSerialized);
    d.AddField("mDelta", &Self::mDelta, kFieldFamily | kFieldNotSerialized);
    d.AddField("mIndex", &Self::mIndex, kFieldFamily | kFieldNotSerialized);
    d.AddField("mActive", &Self::mActive, kFieldFamily | kFieldNotSerialized);
    d.AddField("mSpriteNames", &Self::mSpriteNames, kFieldFamily | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_frames>("get_frames", kProperty);
    d.AddMethod<&Self::get_framesPerSecond>("get_framesPerSecond", kProperty);
    d.AddMethod<&Self::set_framesPerSecond>("set_framesPerSecond", kProperty, {"value"});
    d.AddMethod<&Self::get_namePrefix>("get_namePrefix", kProperty);
    d.AddMethod<&Self::set_namePrefix>("set_namePrefix", kProperty, {"value"});
    d.AddMethod<&Self::get_loop>("get_loop", kProperty);
    d.AddMethod<&Self::set_loop>("set_loop", kProperty, {"value"});
    d.AddMethod<&Self::get_isPlaying>("get_isPlaying", kProperty);
    d.AddMethod<&Self::Start>("Start", kMethodFamily);
    d.AddMethod<&Self::Update>("Update", kMethodFamily);
    d.AddMethod<&Self::RebuildSpriteList>("RebuildSpriteList", kMethodPublic);
    d.AddMethod<&Self::Reset>("Reset", kMethodPublic);
}
} // namespace Game
