/*
 * Reads an XML property list into a tree of typed values and serves the application bundle's own
 * list from a cache. A file passes a size check, then XML parsing, then a recursive walk in which
 * dictionaries and nodes call each other; the first problem stops the walk and leaves the result
 * empty with a message. The bundle's list is loaded at the first lookup and kept, whether or not
 * loading succeeded, until a reload is asked for.
 */
#include "platform/apple/InfoPlist.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/apple/SharedApplication.h"

namespace apple
{
namespace
{
// Applied to files only; text handed straight to ParsePlistText meets no size check.
constexpr std::uintmax_t kMaxPlistBytes = 1u << 20;
// Bounds the recursion, and with it the stack. The top dictionary is depth 1 and its values depth
// 2, so a value at depth 32 is read and one at 33 is refused.
constexpr int kMaxPlistDepth = 32;

bool ParsePlistInteger(const char* text, int64_t& value)
{
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number. The whole text must be used: "12" passes, while "12x", "12 "
    // and empty text fail.
    errno = 0;
    char* end = nullptr;
    long long parsed = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0)
        return false;
    value = parsed;
    return true;
}

bool ParsePlistReal(const char* text, double& value)
{
    char* end = nullptr;
    // value is written even when the text is refused, so it counts only when this returns true.
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

bool ReadPlistNode(const pugi::xml_node& node, int depth, PlistValue& value, std::string& problem);

bool ReadPlistDictionary(const pugi::xml_node& node, int depth, std::map<std::string, PlistValue>& entries,
                         std::string& problem)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    {
        if (child.type() != pugi::node_element)
            continue;
        if (std::strcmp(child.name(), "key") != 0)
        {
            problem = std::string("a <") + child.name() + "> where a <key> belongs";
            return false;
        }
        std::string key = child.text().get();
        pugi::xml_node valueNode = child.next_sibling();
        while (valueNode && valueNode.type() != pugi::node_element)
            valueNode = valueNode.next_sibling();
        if (!valueNode)
        {
            problem = "the key \"" + key + "\" has no value";
            return false;
        }
        PlistValue value;
        if (!ReadPlistNode(valueNode, depth + 1, value, problem))
            return false;
        // A repeated key keeps its last value.
        entries[key] = std::move(value);
        // Moves on to the value so that the loop's own step goes past it; otherwise the value
        // would be taken for the next key and refused.
        child = valueNode;
    }
    return true;
}

bool ReadPlistNode(const pugi::xml_node& node, int depth, PlistValue& value, std::string& problem)
{
    if (depth > kMaxPlistDepth)
    {
        problem = "values nested deeper than " + std::to_string(kMaxPlistDepth);
        return false;
    }
    const char* name = node.name();
    // Dates and data stay as raw text under the String kind, so a string lookup returns them too;
    // data is not decoded.
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0)
    {
        value.kind = PlistValue::Kind::String;
        value.text = node.text().get();
        return true;
    }
    if (std::strcmp(name, "integer") == 0)
    {
        value.kind = PlistValue::Kind::Integer;
        if (!ParsePlistInteger(node.text().get(), value.integer))
        {
            problem = std::string("the integer \"") + node.text().get() + "\"";
            return false;
        }
        return true;
    }
    if (std::strcmp(name, "real") == 0)
    {
        value.kind = PlistValue::Kind::Real;
        if (!ParsePlistReal(node.text().get(), value.real))
        {
            problem = std::string("the real \"") + node.text().get() + "\"";
            return false;
        }
        return true;
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0)
    {
        value.kind = PlistValue::Kind::Boolean;
        value.boolean = name[0] == 't';
        return true;
    }
    if (std::strcmp(name, "array") == 0)
    {
        value.kind = PlistValue::Kind::Array;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        {
            if (child.type() != pugi::node_element)
                continue;
            PlistValue element;
            if (!ReadPlistNode(child, depth + 1, element, problem))
                return false;
            value.elements.push_back(std::move(element));
        }
        return true;
    }
    if (std::strcmp(name, "dict") == 0)
    {
        value.kind = PlistValue::Kind::Dictionary;
        return ReadPlistDictionary(node, depth, value.entries, problem);
    }
    problem = std::string("an unknown value <") + name + ">";
    return false;
}

struct InfoPlistCache
{
    bool loaded = false;
    PlistDictionary dictionary;
};

InfoPlistCache& GetInfoPlistCache()
{
    static InfoPlistCache cache;
    return cache;
}
} // namespace

bool ParsePlistText(const std::string& text, const std::string& name, PlistDictionary& dictionary, std::string& error)
{
    dictionary.clear();
    pugi::xml_document document;
    // No entity expansion beyond XML's own five: a property list names no outside entities.
    pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size(), pugi::parse_default & ~pugi::parse_doctype);
    if (!parsed)
    {
        error = "The property list '" + name + "' is not well-formed XML: " + parsed.description() + " at byte " +
                std::to_string(parsed.offset);
        return false;
    }
    // A missing plist gives a null node, whose child is null too, so both can be tested together.
    pugi::xml_node plist = document.child("plist");
    pugi::xml_node top = plist.child("dict");
    if (!plist || !top)
    {
        error = "The property list '" + name + "' holds no <plist> with a <dict>";
        return false;
    }
    std::string problem;
    if (!ReadPlistDictionary(top, 1, dictionary, problem))
    {
        // Entries read before the problem are dropped, so a caller never gets half a list.
        dictionary.clear();
        error = "The property list '" + name + "' is refused: " + problem;
        return false;
    }
    return true;
}

bool ReadPlistFile(const std::string& path, PlistDictionary& dictionary, std::string& error)
{
    dictionary.clear();
    std::error_code failure;
    std::uintmax_t size = std::filesystem::file_size(path, failure);
    if (failure)
    {
        error = "The property list '" + path + "' cannot be read: " + failure.message();
        return false;
    }
    if (size > kMaxPlistBytes)
    {
        error = "The property list '" + path + "' is larger than 1 MiB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    // Catches a file whose size could be read but which could not be opened.
    if (!in.good() && !in.eof())
    {
        error = "The property list '" + path + "' cannot be read";
        return false;
    }
    return ParsePlistText(contents.str(), path, dictionary, error);
}

const PlistDictionary& GetInfoPlist()
{
    InfoPlistCache& cache = GetInfoPlistCache();
    if (!cache.loaded)
    {
        // Set before reading, so that a missing or refused file is not tried, nor its error
        // printed, again at each lookup.
        cache.loaded = true;
        std::string path = GetApplicationBundlePath() + "/Info.plist";
        std::string error;
        std::error_code missing;
        // A bundle without one runs on the defaults quietly, as the test bundles do.
        if (std::filesystem::exists(path, missing) && !ReadPlistFile(path, cache.dictionary, error))
            std::fprintf(stderr, "%s\n", error.c_str());
    }
    return cache.dictionary;
}

// Empties the cache without reading; the next lookup reads the file and asks for the bundle path
// again. The dictionary object stays in place, but references and iterators to its entries must
// not be kept across this call.
void ReloadInfoPlist()
{
    InfoPlistCache& cache = GetInfoPlistCache();
    cache.loaded = false;
    PlistDictionary().swap(cache.dictionary);
}

std::string GetInfoPlistString(const std::string& key, const std::string& fallback)
{
    const PlistDictionary& plist = GetInfoPlist();
    auto it = plist.find(key);
    // A key present with an empty string gives that empty string, not the fallback; a key holding
    // an integer gives the fallback.
    return it != plist.end() && it->second.kind == PlistValue::Kind::String ? it->second.text : fallback;
}

std::vector<std::string> GetInfoPlistStringArray(const std::string& key)
{
    std::vector<std::string> texts;
    const PlistDictionary& plist = GetInfoPlist();
    auto it = plist.find(key);
    if (it == plist.end() || it->second.kind != PlistValue::Kind::Array)
        return texts;
    // Elements of another kind are skipped and the rest keep their order: "a", 1, "b" gives "a",
    // "b".
    for (const PlistValue& element : it->second.elements)
        if (element.kind == PlistValue::Kind::String)
            texts.push_back(element.text);
    return texts;
}
} // namespace apple
