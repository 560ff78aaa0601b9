/*
 * Collects faults in the game's texts along two routes. Lookups that miss a key call an observer,
 * which adds the key to a list shared through file-level pointers; the list lives from the start
 * of a watch to its stop and is emptied whenever it is taken. The other route needs no watch: it
 * goes through the kit labels, 3D texts and canvas texts found at the moment of the call, measures
 * whether they fit, strips their markup and asks their font about the characters left. Both routes
 * write the current language into the fault.
 */
#include "Classes/PlayTexts.h"

#include <cstdio>
#include <set>

#include "Runtime/Fonts/Font.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "game/framework/Localization.h"
#include "game/framework/LocalizedComponents.h"
#include "game/uikit/UILabel.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/TextGenerator.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/ui/Text.h"

namespace playtexts
{
namespace
{
// Both pointers are set and cleared together, so testing this one for null is enough. The set
// remembers keys that have already been taken out of the list.
std::vector<std::string>* s_Missing = nullptr;
std::set<std::string>* s_MissingSeen = nullptr;

void NoteMissingKey(brevix::String* key)
{
    const std::string name = brevix::ToUtf8(key);
    // The name alone decides whether a key is new, so it is noted once in a watch, with the
    // language current at its first miss.
    if (s_Missing != nullptr && s_MissingSeen->insert(name).second)
        s_Missing->push_back("key \"" + name + "\" has no text in " + CurrentLanguage());
}

// The code points of UTF-8 text; a damaged sequence gives U+FFFD, which no font draws.
std::vector<uint32_t> CodePointsOf(const std::string& text)
{
    std::vector<uint32_t> points;
    for (size_t at = 0; at < text.size();)
    {
        const auto lead = (unsigned char)text[at];
        // The lead byte's top bits give the length, and 0 marks a byte that cannot lead. E2 82 AC
        // has length 3: its lead leaves 2, the next byte makes that 0x82, and the last 0x20AC, the
        // euro sign.
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        uint32_t point = length == 1 ? lead : length == 2 ? (lead & 0x1Fu) : length == 3 ? (lead & 0x0Fu) : (lead & 0x07u);
        size_t i = 1;
        for (; i < length && at + i < text.size() && ((unsigned char)text[at + i] & 0xC0) == 0x80; ++i)
            point = point << 6 | ((unsigned char)text[at + i] & 0x3Fu);
        // i counts the bytes accepted so far, so decoding resumes at the byte that broke the
        // sequence. E2 82 41 gives U+FFFD, moves on by 2 and still reads the "A". It is at least
        // 1, so the loop always advances.
        if (length == 0 || i < length)
        {
            points.push_back(0xFFFD);
            at += i;
            continue;
        }
        points.push_back(point);
        at += length;
    }
    return points;
}

// The characters drawn of a text whose markup is read: a kit label's "[...]" codes (colours,
// "[-]", "[b]") and a rich text's "<...>" tags are not drawn. A bracket not closed within a
// tag's length is drawn as it stands.
std::vector<uint32_t> DrawnCharacters(const std::string& text, char open, char close)
{
    constexpr size_t kLongestTag = 24;
    std::vector<uint32_t> points = CodePointsOf(text), drawn;
    for (size_t i = 0; i < points.size(); ++i)
    {
        // An open of 0 switches the markup off and every character is kept. Otherwise "[ff0000]Go"
        // finds its close at index 7, and only "Go" is drawn. What stands between the brackets is
        // not examined, so up to 24 characters of any kind count as a tag.
        if (open != 0 && points[i] == (uint32_t)open)
        {
            size_t end = i + 1;
            while (end < points.size() && end - i <= kLongestTag && points[end] != (uint32_t)close)
                ++end;
            if (end < points.size() && points[end] == (uint32_t)close)
            {
                // The loop's own step then passes the closing bracket.
                i = end;
                continue;
            }
        }
        drawn.push_back(points[i]);
    }
    return drawn;
}

// Built from the object up to its root by putting each parent's name in front, as in
// "Canvas/Panel/Title".
std::string PathOf(OrmelEngine::Component* component)
{
    OrmelEngine::Transform* at = component->get_transform();
    std::string path = brevix::ToUtf8(at->get_name());
    for (at = at->get_parent(); at != nullptr; at = at->get_parent())
        path = brevix::ToUtf8(at->get_name()) + "/" + path;
    return path;
}

// The localised key that fills the object's text, or its path when code fills it.
template <class Localised>
std::string WhatShows(OrmelEngine::Component* widget)
{
    if (auto* localised = widget->GetComponent<Localised>(); localised != nullptr && localised->id != nullptr)
        return "key \"" + brevix::ToUtf8(localised->id) + "\"";
    return "the text of " + PathOf(widget);
}

// The first character of the text that the font does not draw, as a fault.
void CheckGlyphs(Font* font, const std::vector<uint32_t>& drawn, int32_t style, const std::string& what,
                 const std::string& text, std::vector<std::string>& faults)
{
    if (font == nullptr)
        return;
    // Line breaks and tabs lay the text out and need no glyph. The search stops at the first
    // character that fails, so a text in a script the font lacks gives one fault, not one for each
    // letter.
    for (uint32_t point : drawn)
        if (point != '\n' && point != '\r' && point != '\t' && !font->CanDraw(point, style))
        {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", (unsigned)point);
            faults.push_back(what + " (\"" + text + "\") in " + CurrentLanguage() + ": " + code +
                             " has no glyph in the font " + font->GetName());
            return;
        }
}

// The search is by T's runtime type, which is what the callers' static_casts of the elements rely
// on: the type asked for and the type cast to must stay the same.
template <class T>
brevix::Array<OrmelEngine::Object*>* Shown()
{
    return OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<T>());
}
} // namespace

void WatchMissingKeys()
{
    // A watch may be started over a running one; deleting a null pointer does nothing on the first
    // start.
    delete s_Missing;
    delete s_MissingSeen;
    s_Missing = new std::vector<std::string>();
    s_MissingSeen = new std::set<std::string>();
    Game::LocalizationManager::missingTextObserver = &NoteMissingKey;
}

void StopWatching()
{
    // The observer goes first, so that no lookup can call it while the list and the set are being
    // deleted. The null pointers afterwards let a second stop, or a later take, do nothing.
    Game::LocalizationManager::missingTextObserver = nullptr;
    delete s_Missing;
    delete s_MissingSeen;
    s_Missing = nullptr;
    s_MissingSeen = nullptr;
}

std::vector<std::string> TakeMissingKeys()
{
    std::vector<std::string> taken;
    // Only the list is emptied. The set stays, so a key already taken is not noted again in the
    // same watch.
    if (s_Missing != nullptr)
        taken.swap(*s_Missing);
    return taken;
}

std::string CurrentLanguage()
{
    return Game::LocalizationManager::langString != nullptr ? brevix::ToUtf8(Game::LocalizationManager::langString)
                                                             : "English";
}

std::vector<std::string> ShownTextFaults()
{
    std::vector<std::string> faults;
    brevix::Array<OrmelEngine::Object*>* labels = Shown<Game::UILabel>();
    for (int32_t i = 0; i < labels->Count(); ++i)
    {
        auto* label = static_cast<Game::UILabel*>((*labels)[i]);
        // A label that shows nothing to the player is passed over, as its text cannot look wrong
        // on the screen.
        if (!label->get_isActiveAndEnabled() || !label->get_isVisible() || label->finalAlpha <= 0.0f ||
            label->mText == nullptr)
            continue;
        const std::string text = brevix::ToUtf8(label->mText);
        if (text.empty())
            continue;
        const std::string what = WhatShows<Game::UITextLocalized>(label);
        if (!label->get_textFits())
            faults.push_back(what + " (\"" + text + "\") in " + CurrentLanguage() + " does not fit its label " +
                             PathOf(label) + " (" + std::to_string(label->mWidth) + " x " +
                             std::to_string(label->mHeight) + ")");
        // Without this font only the fit is checked. A label that does not read markup passes 0,
        // so its square brackets are checked as drawn characters.
        if (label->mTrueTypeFont != nullptr)
            CheckGlyphs(GetNativeObject<::Font>(label->mTrueTypeFont),
                        DrawnCharacters(text, label->mEncoding ? '[' : 0, ']'), (int32_t)label->mFontStyle, what,
                        text, faults);
    }
    brevix::Array<OrmelEngine::Object*>* meshes = Shown<OrmelEngine::TextMesh>();
    for (int32_t i = 0; i < meshes->Count(); ++i)
    {
        auto* mesh = static_cast<OrmelEngine::TextMesh*>((*meshes)[i]);
        ::TextMesh* native = GetNativeObject<::TextMesh>(mesh);
        if (native == nullptr || native->GetText().empty())
            continue;
        const std::string what = WhatShows<Game::LocalizedText>(mesh);
        // A word wider than the face it is written on runs over its button's edges.
        float textWidth = 0.0f, faceWidth = 0.0f;
        // WidthsOf fills both widths, so it has to run before they are compared. An inactive mesh,
        // or one it returns false for, misses only this test and still has its glyphs checked. The
        // small margin absorbs float rounding.
        if (mesh->get_gameObject()->get_activeInHierarchy() &&
            Game::LocalizedText::WidthsOf(mesh, textWidth, faceWidth) && textWidth > faceWidth + 0.001f)
            faults.push_back(what + " (\"" + native->GetText() + "\") in " + CurrentLanguage() +
                             " is wider than its face " + PathOf(mesh) + " (" + std::to_string(textWidth) +
                             " against " + std::to_string(faceWidth) + ")");
        CheckGlyphs(native->GetFont(), DrawnCharacters(native->GetText(), native->GetRichText() ? '<' : 0, '>'),
                    native->GetFontStyle(), what, native->GetText(), faults);
    }
    brevix::Array<OrmelEngine::Object*>* canvasTexts = Shown<OrmelEngine::UI::Text>();
    for (int32_t i = 0; i < canvasTexts->Count(); ++i)
    {
        auto* shown = static_cast<OrmelEngine::UI::Text*>((*canvasTexts)[i]);
        if (!shown->get_isActiveAndEnabled() || shown->get_text() == nullptr || shown->get_font() == nullptr)
            continue;
        const std::string text = brevix::ToUtf8(shown->get_text());
        const std::string what = WhatShows<Game::LocalizedUIText>(shown);
        // A text that wraps in its box and is cut below it loses its last lines (a text that may
        // overflow, or that shrinks to fit, shows whole).
        if (!text.empty() && !shown->get_resizeTextForBestFit() &&
            shown->get_horizontalOverflow() == OrmelEngine::HorizontalWrapMode::Wrap &&
            shown->get_verticalOverflow() == OrmelEngine::VerticalWrapMode::Truncate)
        {
            const OrmelEngine::Rect box = brevix::NotNull(shown->get_rectTransform())->get_rect();
            const float needed = shown->get_preferredHeight();
            // Half a unit is allowed for rounding: in a box 40 high, lines needing 40.4 pass and
            // lines needing 40.6 are a fault.
            if (needed > box.get_height() + 0.5f)
                faults.push_back(what + " (\"" + text + "\") in " + CurrentLanguage() + " does not fit its text " +
                                 PathOf(shown) + " (" + std::to_string((int)box.get_width()) + " x " +
                                 std::to_string((int)box.get_height()) + ", its lines " +
                                 std::to_string((int)needed) + " high)");
        }
        // Runs for texts that may overflow or shrink as well, since a missing glyph does not
        // depend on the box.
        CheckGlyphs(GetNativeObject<::Font>(shown->get_font()), DrawnCharacters(text, '<', '>'),
                    (int32_t)shown->m_FontData.m_FontStyle, what, text, faults);
    }
    return faults;
}
} // namespace playtexts
