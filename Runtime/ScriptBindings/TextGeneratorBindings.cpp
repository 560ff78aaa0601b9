// The internal calls of OrmelEngine.TextGenerator: the native generator record behind the
// script object's m_Ptr (made by Init, freed by Dispose_cpp, which clears m_Ptr so that a
// second call frees nothing), its population through the text layout, and its results as
// counts, new arrays or filled lists of UIVertex, UICharInfo and UILineInfo records.
//
// A generator without record (or no generator) raises NullReferenceException "GetRef"; a null
// result list raises ArgumentException "The results list cannot be null" and copies nothing.
// The counts and the arrays report nothing while the last population produced no layout; the
// lists copy the native arrays whatever that population gave. Records of generators that were
// never disposed are freed at process end with the other live native records.

#include <algorithm>
#include <cstring>

#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/IMGUI/TextGenerator.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "platform/script_runtime/corlib/Collections/List.h"

namespace textgeneratorbindings
{
static_assert(sizeof(UIVertex) == 60, "the script UIVertex record");
static_assert(sizeof(UICharInfo) == 12, "the script UICharInfo record");
static_assert(sizeof(UILineInfo) == 8, "the script UILineInfo record");

void DestroyGeneratorRecord(void* record)
{
    delete static_cast<NativeTextGenerator*>(record);
}

NativeTextGenerator& GeneratorRef(ScriptingObject* self)
{
    void* record = self != nullptr ? ScriptHandleSlot(self) : nullptr;
    if (record == nullptr)
        RaiseNullReferenceException("GetRef");
    return *static_cast<NativeTextGenerator*>(record);
}

// The script array class for records of that size: the common class when it has that size.
ScriptingClassPtr RecordClass(ScriptingClassPtr CommonScriptingClasses::*member, size_t recordSize)
{
    const CommonScriptingClasses* classes = CommonClasses();
    return classes != nullptr ? ValueClassOfSize(classes->*member, recordSize) : nullptr;
}

// Copies the records into a generic list of their script type: the list's own items array when
// it is long enough and of that record size, else a new one of exactly the count (of the items'
// element class, or the common class when the list has none).
void FillRecordList(ScriptingObject* list, const void* records, size_t count, size_t recordSize,
                    ScriptingClassPtr CommonScriptingClasses::*member)
{
    if (list == nullptr)
        RaiseArgumentException("The results list cannot be null");
    // Every instance of the generic list has the same three leading fields.
    auto* target = reinterpret_cast<brevix::List<brevix::Object*>*>(list);
    ScriptingArray* items = target->_items;
    ScriptingClassPtr itemClass =
        items != nullptr && items->klass != nullptr ? ValueClassOfSize(items->klass->elementClass, recordSize) : nullptr;
    if (itemClass == nullptr || ScriptArrayLength(items) < count)
    {
        ScriptingClassPtr elementClass = itemClass != nullptr ? itemClass : RecordClass(member, recordSize);
        if (elementClass == nullptr)
            RaiseArgumentException("The results list does not hold records of %zu bytes", recordSize);
        items = ScriptArrayNew(elementClass, (uint32_t)count);
        target->_items = reinterpret_cast<brevix::Array<brevix::Object*>*>(items);
    }
    if (count > 0)
        memcpy(ScriptArrayElementAddress(items, 0, (int)recordSize), records, count * recordSize);
    target->_size = (int32_t)count;
    ++target->_version;
}

// A new script array of the records; an empty one when the class is missing.
ScriptingArray* NewRecordArray(const void* records, size_t count, size_t recordSize,
                               ScriptingClassPtr CommonScriptingClasses::*member)
{
    ScriptingClassPtr elementClass = RecordClass(member, recordSize);
    if (elementClass == nullptr)
        RaiseArgumentException("The script class of records of %zu bytes is missing", recordSize);
    ScriptingArray* array = ScriptArrayNew(elementClass, (uint32_t)count);
    if (count > 0)
        memcpy(ScriptArrayElementAddress(array, 0, (int)recordSize), records, count * recordSize);
    return array;
}

void TextGenerator_Init(ScriptingObject* self)
{
    if (self == nullptr)
        RaiseNullReferenceException("GetRef");
    // A second Init must not leak the first record.
    void* previous = ScriptHandleSlot(self);
    if (previous != nullptr && IsLiveNativeRecordOf(previous, &DestroyGeneratorRecord) && TakeLiveNativeRecord(previous))
        DestroyGeneratorRecord(previous);
    auto* record = new NativeTextGenerator();
    AddLiveNativeRecord(record, &DestroyGeneratorRecord);
    ScriptHandleSlot(self) = record;
}

void TextGenerator_Dispose_cpp(ScriptingObject* self)
{
    if (self == nullptr)
        return;
    void* record = ScriptHandleSlot(self);
    if (record == nullptr)
        return;
    ScriptHandleSlot(self) = nullptr;
    if (TakeLiveNativeRecord(record))
        DestroyGeneratorRecord(record);
}

bool TextGenerator_INTERNAL_CALL_Populate_Internal_cpp(ScriptingObject* self, ScriptingString* text,
                                                        ScriptingObject* font, ColorRGBAf& color, int32_t fontSize,
                                                        float lineSpacing, int32_t fontStyle, bool richText,
                                                        bool resizeTextForBestFit, int32_t resizeTextMinSize,
                                                        int32_t resizeTextMaxSize, int32_t verticalOverflow,
                                                        int32_t horizontalOverflow, bool updateBounds,
                                                        int32_t textAnchor, float extentsX, float extentsY,
                                                        float pivotX, float pivotY, bool generateOutOfBounds)
{
    NativeTextGenerator& generator = GeneratorRef(self);
    TextGenerationSettings settings;
    settings.color = ColorToColor32(color);
    settings.fontSize = fontSize;
    settings.lineSpacing = lineSpacing;
    settings.fontStyle = fontStyle;
    settings.richText = richText;
    settings.resizeTextForBestFit = resizeTextForBestFit;
    settings.resizeTextMinSize = resizeTextMinSize;
    settings.resizeTextMaxSize = resizeTextMaxSize;
    settings.verticalOverflow = verticalOverflow;
    settings.horizontalOverflow = horizontalOverflow;
    settings.updateBounds = updateBounds;
    settings.textAnchor = textAnchor;
    settings.generationExtents = Vector2f(extentsX, extentsY);
    settings.pivot = Vector2f(pivotX, pivotY);
    settings.generateOutOfBounds = generateOutOfBounds;
    generator.Populate(ScriptStringArgToUtf8(text), GetNativeObject<Font>(font), settings);
    return generator.IsGenerated();
}

Rectf TextGenerator_get_rectExtents(ScriptingObject* self)
{
    const Vector2f& size = GeneratorRef(self).GetRectExtentsSize();
    return Rectf(0.0f, 0.0f, size.x, size.y);
}

int32_t TextGenerator_get_vertexCount(ScriptingObject* self)
{
    return GeneratorRef(self).GetVertexCount();
}

void TextGenerator_GetVerticesInternal(ScriptingObject* self, ScriptingObject* list)
{
    const dynamic_array<UIVertex>& vertices = GeneratorRef(self).GetVertices();
    FillRecordList(list, vertices.data(), vertices.size(), sizeof(UIVertex), &CommonScriptingClasses::uiVertex);
}

ScriptingArray* TextGenerator_GetVerticesArray(ScriptingObject* self)
{
    const NativeTextGenerator& generator = GeneratorRef(self);
    const size_t count = std::min<size_t>((size_t)generator.GetVertexCount(), generator.GetVertices().size());
    return NewRecordArray(generator.GetVertices().data(), count, sizeof(UIVertex), &CommonScriptingClasses::uiVertex);
}

int32_t TextGenerator_get_characterCount(ScriptingObject* self)
{
    return GeneratorRef(self).GetCharacterCount();
}

void TextGenerator_GetCharactersInternal(ScriptingObject* self, ScriptingObject* list)
{
    const dynamic_array<UICharInfo>& characters = GeneratorRef(self).GetCharacters();
    FillRecordList(list, characters.data(), characters.size(), sizeof(UICharInfo),
                   &CommonScriptingClasses::uiCharInfo);
}

ScriptingArray* TextGenerator_GetCharactersArray(ScriptingObject* self)
{
    const NativeTextGenerator& generator = GeneratorRef(self);
    return NewRecordArray(generator.GetCharacters().data(), (size_t)generator.GetCharacterCount(), sizeof(UICharInfo),
                          &CommonScriptingClasses::uiCharInfo);
}

int32_t TextGenerator_get_lineCount(ScriptingObject* self)
{
    return GeneratorRef(self).GetLineCount();
}

void TextGenerator_GetLinesInternal(ScriptingObject* self, ScriptingObject* list)
{
    const dynamic_array<UILineInfo>& lines = GeneratorRef(self).GetLines();
    FillRecordList(list, lines.data(), lines.size(), sizeof(UILineInfo), &CommonScriptingClasses::uiLineInfo);
}

ScriptingArray* TextGenerator_GetLinesArray(ScriptingObject* self)
{
    const NativeTextGenerator& generator = GeneratorRef(self);
    return NewRecordArray(generator.GetLines().data(), (size_t)generator.GetLineCount(), sizeof(UILineInfo),
                          &CommonScriptingClasses::uiLineInfo);
}

int32_t TextGenerator_get_fontSizeUsedForBestFit(ScriptingObject* self)
{
    return GeneratorRef(self).GetFontSizeUsedForBestFit();
}

const InternalCallRegistration kTextGeneratorInternalCalls[] = {
    ORMEL_INTERNAL_CALL(TextGenerator, Init),
    ORMEL_INTERNAL_CALL(TextGenerator, Dispose_cpp),
    ORMEL_INTERNAL_CALL(TextGenerator, INTERNAL_CALL_Populate_Internal_cpp),
    ORMEL_INTERNAL_CALL(TextGenerator, get_rectExtents),
    ORMEL_INTERNAL_CALL(TextGenerator, get_vertexCount),
    ORMEL_INTERNAL_CALL(TextGenerator, GetVerticesInternal),
    ORMEL_INTERNAL_CALL(TextGenerator, GetVerticesArray),
    ORMEL_INTERNAL_CALL(TextGenerator, get_characterCount),
    ORMEL_INTERNAL_CALL(TextGenerator, GetCharactersInternal),
    ORMEL_INTERNAL_CALL(TextGenerator, GetCharactersArray),
    ORMEL_INTERNAL_CALL(TextGenerator, get_lineCount),
    ORMEL_INTERNAL_CALL(TextGenerator, GetLinesInternal),
    ORMEL_INTERNAL_CALL(TextGenerator, GetLinesArray),
    ORMEL_INTERNAL_CALL(TextGenerator, get_fontSizeUsedForBestFit),
};
ORMEL_HAND_IN_INTERNAL_CALLS(kTextGeneratorInternalCalls);
} // namespace textgeneratorbindings
