#pragma once
// Fonts on the recording device: a fixture with the device current (largest texture side 4096),
// a time manager whose frame count marks characters used, no font folders of the machine's, and
// fonts and textures owned by the test. Dynamic fonts read DejaVu Sans from Debian's fonts-dejavu-core (tools/install-deps.sh).

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/SystemFonts.h"
#include "platform/apple/FontFolders.h"
#include "tests/Runtime/Graphics/Texture/TextureTestSupport.h"

inline constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";
inline const std::string kDejaVuSans = std::string(kDejaVuFolder) + "/DejaVuSans.ttf";
inline const std::string kDejaVuSansBold = std::string(kDejaVuFolder) + "/DejaVuSans-Bold.ttf";

inline std::vector<char> ReadFontFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class FontTest : public TextureDeviceTest
{
protected:
    void SetUp() override
    {
        TextureDeviceTest::SetUp();
        if (GetTimeManagerPtr() == nullptr)
            SetManagerInContext(kTimeManagerSlot, CreateGameManagerFromCode(kClassTimeManager));
        GetTimeManager().ResetTime();
        // The machine's own fonts stay out of the lookup unless a test places them.
        apple::SetLinuxFontFolders({});
        DestroySystemFontMap();
    }
    void TearDown() override
    {
        m_Fonts.clear();
        m_Textures.clear();
        apple::ResetLinuxFontFolders();
        DestroySystemFontMap();
        TextureDeviceTest::TearDown();
    }

    // The next frame of the player's loop.
    static void NextFrame() { GetTimeManager().Update(); }

    // A font with the defaults a new asset has.
    Font* MakeFont()
    {
        auto* font = static_cast<Font*>(CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault));
        font->Reset();
        m_Fonts.emplace_back(font);
        return font;
    }

    // A dynamic font of the size over the file's bytes with a fresh texture, loaded.
    Font* MakeDynamicFont(int size, const std::string& path = kDejaVuSans)
    {
        Font* font = MakeFont();
        font->SetName("Dynamic");
        font->SetConvertCase(Font::kDynamicConvertCase);
        font->SetFontSize(size);
        std::vector<char> bytes = ReadFontFile(path);
        EXPECT_FALSE(bytes.empty()) << path << " is missing: tools/install-deps.sh installs fonts-dejavu-core";
        font->SetFontData(bytes.data(), bytes.size());
        font->SetFontNames({"Arial"});
        m_Textures.push_back(MakeTextureObject<Texture2D>());
        font->SetTexture(m_Textures.back().get());
        font->AfterLoad(kAfterLoadFromDisk);
        return font;
    }

    static Texture2D* TextureOf(const Font& font) { return dynamic_pptr_cast<Texture2D>(font.GetTexture().Resolve()); }

    static std::vector<uint16_t> Utf16(const std::string& text) { return std::vector<uint16_t>(text.begin(), text.end()); }
    static bool Request(Font& font, const std::string& text, int size = 0, int style = 0)
    {
        std::vector<uint16_t> units = Utf16(text);
        return font.RequestCharactersInTexture(units.data(), (int32_t)units.size(), size, style);
    }

    std::vector<ObjectHandle<Font>> m_Fonts;
    std::vector<ObjectHandle<Texture2D>> m_Textures;
};
