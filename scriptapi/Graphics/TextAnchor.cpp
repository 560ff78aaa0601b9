/*
 * Describes the two text layout enums to the script runtime, value by value. The lists are written
 * by hand, so an enumerator added to the header also needs a line here.
 */
#include "scriptapi/Graphics/TextAnchor.h"

#include "scriptapi/Core/CoreCommon.h"

BREVIX_DEFINE_ENUM(OrmelEngine::TextAnchor, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace, "TextAnchor")
{
    // The values run row by row, three to a row: MiddleRight is 5, row 5 / 3 = 1 and column 5 % 3
    // = 2.
    BREVIX_ENUM_VALUE(OrmelEngine::TextAnchor, UpperLeft);
    BREVIX_ENUM_VALUE(OrmelEngine::TextAnchor, UpperCenter);
    BREVIX_ENUM_VALUE(OrmelEngine::TextAnchor, UpperRight);
    BREVIX_ENUM_VALUE(OrmelEngine::TextAnchor, MiddleLeft);
    BREVIX_ENUM_VALUE(OrmelEngine::TextAnchor, MiddleCenter);
    BREVIX_ENUM_VALUE(OrmelEngine::TextAnchor, MiddleRight);
    BREVIX_ENUM_VALUE(OrmelEngine::TextAnchor, LowerLeft);
    BREVIX_ENUM_VALUE(OrmelEngine::TextAnchor, LowerCenter);
    BREVIX_ENUM_VALUE(OrmelEngine::TextAnchor, LowerRight);
}

BREVIX_DEFINE_ENUM(OrmelEngine::TextAlignment, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "TextAlignment")
{
    BREVIX_ENUM_VALUE(OrmelEngine::TextAlignment, Left);
    BREVIX_ENUM_VALUE(OrmelEngine::TextAlignment, Center);
    BREVIX_ENUM_VALUE(OrmelEngine::TextAlignment, Right);
}
