#pragma once
// The native plug-ins exist on the iPhone player alone: every script wrapper of a plug-in does
// nothing, and answers its type's default, on any other platform.
#include <string_view>

#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Core/Application.h"

namespace Game
{
inline bool PluginsPresent()
{
    return OrmelEngine::Application::get_platform() == OrmelEngine::RuntimePlatform::IPhonePlayer;
}
// A plug-in message's lines (keys, identifiers) as a list of texts; no text, no lines.
inline brevix::List<brevix::Object*>* PluginMessageLines(brevix::String* text)
{
    brevix::List<brevix::Object*>* lines = brevix::List<brevix::Object*>::Create();
    std::u16string_view rest = text != nullptr ? text->View() : std::u16string_view();
    while (!rest.empty())
    {
        size_t end = rest.find(u'\n');
        lines->Add(brevix::NewString(rest.substr(0, end)));
        rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
    }
    return lines;
}
} // namespace Game
