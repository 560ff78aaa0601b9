/*
 * Logs a scrolled content's vertical position and a slider's value on every Update, so that the
 * two can be compared frame by frame.
 */
#include "game/demo/CanvasScrollingDemo.h"

#include <cstdio>

#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Transform.h"

namespace Demo
{
void CanvasScrollingLog::Update()
{
    BREVIX_FRAME(CanvasScrollingLog, "Update");
    if (!OrmelEngine::Object::op_Implicit(content) || !OrmelEngine::Object::op_Implicit(slider))
        return;
    char line[96];
    // A position of 12.5 and a value of 0.25 give "CanvasScrolling: 12.5000 0.2500". snprintf cuts
    // a longer line to 95 characters plus the terminator.
    std::snprintf(line, sizeof line, "CanvasScrolling: %.4f %.4f", content->get_anchoredPosition().y,
                  slider->get_value());
    OrmelEngine::Debug::Log(brevix::NewStringUtf8(line));
}

BREVIX_DEFINE_CLASS(CanvasScrollingLog, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "CanvasScrollingLog",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CanvasScrollingLog;
    d.AddField("content", &Self::content);
    d.AddField("slider", &Self::slider);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}
} // namespace Demo
