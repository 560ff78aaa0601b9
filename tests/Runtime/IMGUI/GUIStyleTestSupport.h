#pragma once
// A recording drawing access for GUI styles, installed while it lives: texture sizes from real
// Texture2D objects, and every texture and text drawn with its rectangle, colour and the clip
// rectangle in force. Beside it, the log lines of one mode caught while a capture lives.

#include <string>
#include <vector>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIStyleGraphics.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/IMGUI/TextLayout.h"

namespace imguitest
{
class RecordingStyleGraphics final : public GUIStyleGraphics
{
public:
    struct DrawnTexture
    {
        Rectf rect;
        Object* texture;
        RectOffset border;
        ColorRGBA32 color;
        Rectf clipRect;
    };
    struct DrawnText
    {
        // The block's top-left corner.
        float blockLeft, blockTop;
        float width;
        ColorRGBA32 color;
        Rectf clipRect;
    };

    RecordingStyleGraphics() : m_Previous(SetGUIStyleGraphics(this)) {}
    ~RecordingStyleGraphics() override { SetGUIStyleGraphics(m_Previous); }
    RecordingStyleGraphics(const RecordingStyleGraphics&) = delete;
    RecordingStyleGraphics& operator=(const RecordingStyleGraphics&) = delete;

    bool GetTextureSize(Object& object, Vector2f& size) override
    {
        Texture2D* texture = dynamic_pptr_cast<Texture2D>(&object);
        if (texture == nullptr)
            return false;
        size = Vector2f((float)texture->GetDataWidth(), (float)texture->GetDataHeight());
        return true;
    }
    void DrawTexture(const Rectf& rect, Object& texture, const RectOffset& border, ColorRGBA32 color) override
    {
        textures.push_back(DrawnTexture{rect, &texture, border, color, GetGUIClipRect()});
    }
    void DrawText(TextLayout& layout, Font&, const Vector2f& position) override
    {
        texts.push_back(DrawnText{position.x + layout.GetBounds().x, position.y + layout.GetBounds().y,
                                  layout.GetWidth(), layout.GetKey().color, GetGUIClipRect()});
    }
    Object* GetBlendMaterial() override { return nullptr; }
    Object* GetBlitMaterial() override { return nullptr; }
    Object* GetDefaultSkin() override { return nullptr; }

    std::vector<DrawnTexture> textures;
    std::vector<DrawnText> texts;

private:
    GUIStyleGraphics* m_Previous;
};

class LogCapture
{
public:
    explicit LogCapture(uint32_t modeMask) : m_Mask(modeMask)
    {
        Current() = this;
        SetLogListener(&Listener);
    }
    ~LogCapture()
    {
        SetLogListener(nullptr);
        Current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A message whose first line is the line (a stack trace may follow).
    bool Has(const std::string& line) const
    {
        for (const std::string& message : messages)
            if (message.substr(0, message.find('\n')) == line)
                return true;
        return false;
    }
    std::vector<std::string> messages;

private:
    static LogCapture*& Current()
    {
        static LogCapture* current = nullptr;
        return current;
    }
    static void Listener(const char* text, int, const char*, int, uint32_t mode, int, int)
    {
        if (Current() != nullptr && (mode & Current()->m_Mask) != 0)
            Current()->messages.push_back(text);
    }
    uint32_t m_Mask;
};
} // namespace imguitest
