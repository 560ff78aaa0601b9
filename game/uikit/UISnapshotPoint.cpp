/*
 * Fills in default camera settings and, when Start runs, corrects the tag of its own object.
 */
#include "game/uikit/UISnapshotPoint.h"

#include "game/GameScripts.h"
#include "scriptapi/Attributes/Attributes.h"

namespace Game
{
void UISnapshotPoint::ctor()
{
    BrevixBehaviour::ctor();
    isOrthographic = true;
    // The range reaches 100 units to either side of the point, which suits the orthographic
    // default set above.
    nearClip = -100.0f;
    farClip = 100.0f;
    fieldOfView = 35;
    orthoSize = 30.0f;
}

void UISnapshotPoint::Start()
{
    // Compares first, so an object that already has the tag is not written to.
    if (brevix::ToUtf8(get_tag()) != "EditorOnly")
        set_tag(brevix::Intern(u"EditorOnly"));
}

BREVIX_DEFINE_CLASS(UISnapshotPoint, OrmelEngine::BrevixBehaviour, kGameImage, "", "UISnapshotPoint", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("isOrthographic", &UISnapshotPoint::isOrthographic);
    d.AddField("nearClip", &UISnapshotPoint::nearClip);
    d.AddField("farClip", &UISnapshotPoint::farClip);
    // The inspector slider runs from 10 to 80; the default of 35 lies inside it.
    d.AddField("fieldOfView", &UISnapshotPoint::fieldOfView)
        .customAttributes.push_back(CustomAttribute{OrmelEngine::RangeAttribute::StaticClass(), {}, {10, 80}, {}, {}});
    d.AddField("orthoSize", &UISnapshotPoint::orthoSize);
    d.AddCtor<&UISnapshotPoint::ctor>();
    d.AddMethod<&UISnapshotPoint::Start>("Start", kMethodPrivate);
}
} // namespace Game
