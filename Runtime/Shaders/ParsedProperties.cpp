/*
 * Builds the records for a shader's declared properties and appends them to the caller's list.
 * Each adder starts from InitParserProperty, which sorts the attributes into flags and kept
 * strings. The number and colour adders share AddWithVector, so every default ends up in the same
 * four floats and the kind tells how to read them. Textures carry a separate default record
 * instead.
 */
#include "Runtime/Shaders/ParsedProperties.h"

#include "Runtime/Core/Utilities/StringUtility.h"

namespace Glintmark
{
ParserProperty InitParserProperty(const char* name, const char* description, ParserPropertyKind kind,
                                  const ParserAttributeList& attributes)
{
    ParserProperty property;
    property.name = name;
    property.description = description;
    property.kind = kind;
    property.attributes.reserve(attributes.size());
    for (const std::string& attribute : attributes)
    {
        // A recognised attribute is consumed here: from "hideininspector" and "Foo", the record
        // gets the flag and keeps "Foo" alone.
        if (StrICmp(attribute.c_str(), "HideInInspector") == 0)
            property.flags |= kParserPropertyHideInInspector;
        else if (StrICmp(attribute.c_str(), "PerRendererData") == 0)
            property.flags |= kParserPropertyPerRendererData;
        else
            property.attributes.push_back(attribute);
    }
    return property;
}

namespace
{
void AddWithVector(ParserPropertyList& properties, const char* name, const char* description,
                   const ParserAttributeList& attributes, ParserPropertyKind kind, const float value[4])
{
    ParserProperty property = InitParserProperty(name, description, kind, attributes);
    for (int i = 0; i < 4; ++i)
        property.defaultValue[i] = value[i];
    properties.push_back(std::move(property));
}
} // namespace

void AddParsedColorProperty(ParserPropertyList& properties, const char* name, const char* description,
                            const ParserAttributeList& attributes, const float value[4])
{
    AddWithVector(properties, name, description, attributes, kParserPropertyColor, value);
}

void AddParsedVectorProperty(ParserPropertyList& properties, const char* name, const char* description,
                             const ParserAttributeList& attributes, const float value[4])
{
    AddWithVector(properties, name, description, attributes, kParserPropertyVector, value);
}

void AddParsedFloatProperty(ParserPropertyList& properties, const char* name, const char* description,
                            const ParserAttributeList& attributes, float value)
{
    // A single float uses slot 0; the other three are set to zero.
    const float vector[4] = {value, 0.0f, 0.0f, 0.0f};
    AddWithVector(properties, name, description, attributes, kParserPropertyFloat, vector);
}

void AddParsedRangeProperty(ParserPropertyList& properties, const char* name, const char* description,
                            const ParserAttributeList& attributes, float value, float minimum, float maximum)
{
    // The limits travel in the default's spare slots: 0.5 in the range 0 to 2 is stored as {0.5,
    // 0, 2, 0}. The value is not clamped to the limits here.
    const float vector[4] = {value, minimum, maximum, 0.0f};
    AddWithVector(properties, name, description, attributes, kParserPropertyRange, vector);
}

void AddParsedTextureProperty(ParserPropertyList& properties, const char* name, const char* description,
                              const ParserAttributeList& attributes, const ParserTextureDefault& texture)
{
    ParserProperty property = InitParserProperty(name, description, kParserPropertyTexture, attributes);
    // The record takes its own copy, so the caller can reset the same ParserTextureDefault and
    // fill it for the next declaration.
    property.texture = texture;
    properties.push_back(std::move(property));
}

// Every field is written, so nothing from an earlier texture declaration carries over when the
// record is reused.
void ResetTextureDefault(ParserTextureDefault& texture)
{
    texture.matrixName.clear();
    texture.defaultTexture.clear();
    texture.dimension = 5;
    texture.texGen = 0;
}
} // namespace Glintmark
