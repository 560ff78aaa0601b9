#pragma once
// The stored form of a property name: its text as one "string" child "name", never the
// identifier (identifiers are handed out per process). Reading registers the text.

#include <string>

#include "Runtime/Core/Transfer/SerializeTraits.h"
#include "Runtime/Shaders/FastPropertyName.h"

template <>
struct SerializeTraits<FastPropertyName>
{
    static const char* GetTypeString() { return "FastPropertyName"; }
    static constexpr bool kMightContainReferences = false;
    // The name's length.
    static constexpr size_t kMinimumStreamSize = sizeof(int32_t);
    template <class TransferFunction>
    static void Transfer(FastPropertyName& data, TransferFunction& transfer)
    {
        std::string text;
        if constexpr (TransferFunction::kIsWriting)
            text = data.GetName();
        transfer.Transfer(text, "name");
        if constexpr (TransferFunction::kIsReading)
            data.Init(text.c_str());
    }
};
