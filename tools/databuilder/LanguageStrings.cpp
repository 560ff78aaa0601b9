/*
 * Keeps one XML strings text per language inside a TextAsset and merges new entries into it. The
 * resource container, keyed by the lower-case path, decides whether a call creates the asset or
 * extends it. No parsed form is kept between calls: the earlier entries are recovered by cutting
 * the fixed header and footer off the stored text, and the whole text is then written back.
 */
#include "tools/databuilder/LanguageStrings.h"

#include <cctype>
#include <string_view>

#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "tools/databuilder/SceneBuilder.h"

namespace databuilder
{
namespace
{
// Merging strips these two by length alone, so a stored text must begin and end with exactly these
// bytes.
const std::string_view kHeader = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n";
const std::string_view kFooter = "</resources>\n";

std::string Escaped(std::string_view text)
{
    // Working one character at a time keeps an inserted "&" from being escaped again: "a<b&c"
    // becomes "a&lt;b&amp;c". The bytes of multi-byte UTF-8 characters pass through unchanged.
    std::string out;
    for (char c : text)
    {
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string IdAttribute(const char* id) { return "id=\"" + Escaped(id) + "\""; }
} // namespace

std::string LanguageStringsPath(const std::string& language)
{
    std::string path = "languages/" + language + "/strings";
    for (char& c : path)
        c = (char)std::tolower((unsigned char)c);
    return path;
}

TextAsset* AddLanguageStrings(SceneBuilder& builder, ResourceManager& resources, const std::string& language,
                              const std::vector<StringEntry>& entries, std::string& error)
{
    const std::string path = LanguageStringsPath(language);
    TextAsset* file = nullptr;
    auto found = resources.m_Container.find(path);
    if (found != resources.m_Container.end())
        file = dynamic_cast<TextAsset*>(static_cast<Object*>(found->second));
    if (found != resources.m_Container.end() && file == nullptr)
        return (error = "the resource \"" + path + "\" is not a strings file", nullptr);
    std::string body;
    if (file == nullptr)
    {
        file = builder.Asset<TextAsset>(kClassTextAsset, "strings");
        if (file == nullptr)
            return (error = builder.GetError(), nullptr);
        resources.m_Container.insert({path, PPtr<Object>(file)});
    }
    else
    {
        const std::string_view text(file->GetScriptText().data(), file->GetScriptText().size());
        body.assign(text.substr(kHeader.size(), text.size() - kHeader.size() - kFooter.size()));
    }
    for (const StringEntry& entry : entries)
    {
        const std::string id = IdAttribute(entry.id);
        // An id is followed by ">" or, when a font is given, by a space, hence two searches. The
        // closing quote keeps "car" from matching "cart". As body grows inside the loop, a repeat
        // within the same call is skipped too.
        if (body.find("<s " + id + ">") != std::string::npos || body.find("<s " + id + " ") != std::string::npos)
            continue;
        const std::string font = entry.font != nullptr ? " font=\"" + Escaped(entry.font) + "\"" : "";
        body += "  <s " + id + font + ">" + Escaped(entry.text) + "</s>\n";
    }
    file->SetScriptText(std::string(kHeader) + body + std::string(kFooter));
    return file;
}
} // namespace databuilder
