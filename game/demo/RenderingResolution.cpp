/*
 * Sets the main display's rendering size once, in Start, to the system size divided by the stored
 * divisor, and logs the size it asked for.
 */
#include "game/demo/RenderingResolution.h"

#include <string>

#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Graphics/Display.h"

namespace Demo
{
void RenderingResolution::Start()
{
    // A zero or negative divisor falls back to 2, which also keeps the divisions below from
    // dividing by zero.
    const int32_t by = divisor > 0 ? divisor : 2;
    OrmelEngine::Display* main = OrmelEngine::Display::get_main();
    // Integer division drops the remainder: a width of 1366 with divisor 4 gives 341.
    const int32_t width = main->get_systemWidth() / by;
    const int32_t height = main->get_systemHeight() / by;
    main->SetRenderingResolution(width, height);
    OrmelEngine::Debug::Log(brevix::NewStringUtf8("RenderingResolution: " + std::to_string(width) + "x" +
                                                  std::to_string(height)));
}

BREVIX_DEFINE_CLASS(RenderingResolution, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "RenderingResolution",
                    brevix::kTypePublic)
{
    d.AddField("divisor", &RenderingResolution::divisor);
    d.AddMethod<&RenderingResolution::Start>("Start", brevix::kMethodPrivate);
}
} // namespace Demo
