// The canvas seeds of the serialized-file corpus read for real: rect transforms, canvases,
// canvas groups and canvas renderers with values no setter would take keep what they stored
// (a render mode of 7, a sorting order of -32768, alphas that are not numbers or infinite),
// are made consistent where a rule says so, and are laid out, collected and flushed without a
// fault.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "tests/fuzz/SerializedFileSeeds.h"

namespace
{
template <class T>
std::vector<T*> OfClass(const std::vector<Object*>& objects)
{
    std::vector<T*> found;
    for (Object* object : objects)
        if (object->GetClassID() == T::kClassID)
            found.push_back(static_cast<T*>(object));
    return found;
}
} // namespace

TEST(CanvasStoredForms, DamagedCanvasObjectsLoadAndWork)
{
    std::vector<Object*> objects = ReadSeed("canvases");
    ASSERT_EQ(objects.size(), 17u);

    std::vector<UI::Canvas*> canvases = OfClass<UI::Canvas>(objects);
    ASSERT_EQ(canvases.size(), 3u);
    EXPECT_EQ(canvases[0]->GetOwnRenderMode(), 7);
    EXPECT_EQ(canvases[0]->GetSortingOrder(), -32768);
    EXPECT_EQ(canvases[1]->GetSortingOrder(), 32767);
    EXPECT_TRUE(std::isnan(canvases[0]->GetPlaneDistance()));
    // Its camera is not in the file: a camera-mode canvas without a camera is an overlay one.
    EXPECT_EQ(canvases[2]->GetOwnRenderMode(), UI::kCanvasScreenSpaceCamera);
    EXPECT_EQ(canvases[2]->GetRenderMode(), UI::kCanvasScreenSpaceOverlay);

    std::vector<UI::CanvasGroup*> groups = OfClass<UI::CanvasGroup>(objects);
    ASSERT_EQ(groups.size(), 5u);
    const float repaired[] = {NAN, 1.0f, 0.0f, NAN, 1.0f};
    for (size_t i = 0; i < groups.size(); ++i)
    {
        groups[i]->CheckConsistency();
        if (std::isnan(repaired[i]))
            EXPECT_TRUE(std::isnan(groups[i]->GetAlpha())) << i;
        else
            EXPECT_EQ(groups[i]->GetAlpha(), repaired[i]) << i;
    }

    for (UI::RectTransform* rect : OfClass<UI::RectTransform>(objects))
    {
        rect->CheckConsistency();
        rect->GetRect();
        rect->UpdateAndNotify();
    }
    for (UI::Canvas* canvas : canvases)
    {
        canvas->CheckConsistency();
        EXPECT_GE(canvas->GetScaleFactor(), 0.001f);
        canvas->UpdateRectTransform(true);
        canvas->Collect();
        GetCanvasRenderingManager().FlushRenderers(*canvas);
    }
    for (UI::CanvasRenderer* renderer : OfClass<UI::CanvasRenderer>(objects))
        renderer->Flush();
    for (Object* object : objects)
        DeleteObject(object);
    EXPECT_TRUE(GetCanvasRenderingManager().GetRootCanvases().empty());
}
