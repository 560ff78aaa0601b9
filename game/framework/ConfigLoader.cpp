/*
 * Splits a configuration text into key and value strings and serves them from one static table.
 * Configuration passes its asset to ConfigLoader::Load in Awake; Load cuts the text at spaces and
 * line feeds and wraps the values in Property objects, which Get then looks up. The table and its
 * loaded flag are static, so Get has answers only once a Load has run to its end. Numbers are
 * parsed later, when a Property is first read as one.
 */
#include "game/framework/ConfigLoader.h"

#include "game/GameScripts.h"
#include "game/framework/StringHelper.h"
#include "platform/script_runtime/corlib/AttributeUsage.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Debug.h"

namespace Game
{
bool ConfigLoader::loaded = false;
brevix::Dictionary<brevix::String*, Property*>* ConfigLoader::properties = nullptr;

void Property::ctor(brevix::String* val)
{
    valueS = val;
}

// The ctor sets the text alone, so both have flags must start out false for the first reads to
// parse.
Property* Property::Create(brevix::String* val)
{
    Property* property = brevix::New<Property>();
    property->ctor(val);
    return property;
}

// haveInt, not the number, tells whether a parse was done, since 0 is a valid value. Integer and
// float results are cached apart, so the text "10" can be read both ways.
int32_t Property::Integer()
{
    if (!haveInt)
    {
        valueI = brevix::Int32::Parse(valueS);
        haveInt = true;
    }
    return valueI;
}

float Property::GetFloat()
{
    if (!haveFloat)
    {
        valueF = brevix::Single::Parse(valueS);
        haveFloat = true;
    }
    return valueF;
}

void ConfigLoader::Load(OrmelEngine::TextAsset* configFile)
{
    if (loaded)
        return;
    // A new table for every attempt: keys left by a load that stopped midway do not count as
    // repeated.
    properties = brevix::Dictionary<brevix::String*, Property*>::Create();
    if (!OrmelEngine::Object::op_Implicit(configFile))
        return;
    brevix::String* text = configFile->get_text();
    int32_t lineStart = 0;
    int32_t space = StringHelper::findIndexChar(text, u' ', 0, 1);
    // For "speed 10\n" the space is at 5 and the line feed at 8: the key is Substring(0, 5), the
    // value Substring(6, 2), and the next line starts at 9.
    while (space != -1)
    {
        brevix::String* key = brevix::Strings::Substring(text, lineStart, space - lineStart);
        int32_t lineEnd = StringHelper::findIndexChar(text, u'\n', space, 1);
        // Without a closing line feed the length is negative: the load stops here, unfinished.
        brevix::String* value = brevix::Strings::Substring(text, space + 1, lineEnd - space - 1);
        if (properties->ContainsKey(key))
            OrmelEngine::Debug::Log(
                brevix::Strings::Concat(brevix::NewString(u"Config file already have property: "), key));
        else
            properties->Add(key, Property::Create(value));
        // Searching from past the line feed leaves further spaces in the value: "name a b\n" gives
        // the key "name" and the value "a b".
        lineStart = lineEnd + 1;
        space = StringHelper::findIndexChar(text, u' ', lineStart, 1);
    }
    // Reached once no space is left, so trailing text without one is ignored, and a text with no
    // space at all completes with an empty table.
    loaded = true;
}

Property* ConfigLoader::Get(brevix::String* id)
{
    Property* property = nullptr;
    // Testing loaded as well as the table hides the entries of a load that did not finish.
    if (!loaded || properties == nullptr)
        return nullptr;
    properties->TryGetValue(id, property);
    return property;
}

void Configuration::Awake()
{
    ConfigLoader::Load(config);
}

BREVIX_DEFINE_CLASS(Property, brevix::Object, kGameImage, "", "Property", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("valueS", &Property::valueS, kFieldPrivate);
    d.AddField("valueI", &Property::valueI, kFieldPrivate);
    d.AddField("haveInt", &Property::haveInt, kFieldPrivate);
    d.AddField("valueF", &Property::valueF, kFieldPrivate);
    d.AddField("haveFloat", &Property::haveFloat, kFieldPrivate);
    d.AddCtor<&Property::ctor>(kMethodPublic, {"val"});
    d.AddMethod<&Property::String>("String", kMethodPublic);
    d.AddMethod<&Property::Integer>("Integer", kMethodPublic);
    d.AddMethod<&Property::GetFloat>("GetFloat", kMethodPublic);
}

BREVIX_DEFINE_CLASS(ConfigLoader, brevix::Object, kGameImage, "", "ConfigLoader", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("loaded", &ConfigLoader::loaded, kFieldPrivate);
    d.AddStaticField("properties", &ConfigLoader::properties, kFieldPrivate);
    d.AddMethod<&ConfigLoader::Load>("Load", kMethodPublic, {"configFile"});
    d.AddMethod<&ConfigLoader::Get>("Get", kMethodPublic, {"id"});
}

BREVIX_DEFINE_CLASS(Configuration, OrmelEngine::BrevixBehaviour, kGameImage, "", "Configuration", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("config", &Configuration::config);
    d.AddMethod<&Configuration::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Configuration::Save>("Save", kMethodPublic);
}

BREVIX_DEFINE_CLASS(BitMaskAttribute, OrmelEngine::PropertyAttribute, kGameImage, "", "BitMaskAttribute",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddAttribute(AttributeUsageFor((int32_t)AttributeTargets::Field));
    d.AddField("propType", &BitMaskAttribute::propType);
    d.AddCtor<&BitMaskAttribute::ctor>(kMethodPublic, {"aType"});
}
} // namespace Game
