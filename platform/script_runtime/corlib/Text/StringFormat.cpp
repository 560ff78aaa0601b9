// Composite formatting: String.Format and StringBuilder.AppendFormat share it.
#include "platform/script_runtime/corlib/Core.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/script_runtime/corlib/Text/TextCommon.h"

namespace brevix {

namespace detail {

namespace {
// A syntax error raises this one message, while an index beyond the argument list gets its own
// text in AppendComposite.
constexpr const char* kBadFormat = "Input string was not in a correct format.";
// Indexes and widths stop here, so that a bad format cannot ask for a huge string.
constexpr int32_t kItemLimit = 1000000;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Starts at f[i] and leaves i just past the last digit. At least one digit must be there, so "{}",
// "{ 0}" and "{0,}" all raise.
int32_t ReadNumber(std::u16string_view f, size_t& i) {
    if (i >= f.size() || !IsDigit(f[i])) RaiseFormat(kBadFormat);
    int32_t value = 0;
    do {
        value = value * 10 + (f[i++] - u'0');
        // Tested after each digit: value is at most 999999 before the next multiplication, so
        // value * 10 + 9 fits in int32_t however many digits follow.
        if (value >= kItemLimit) RaiseFormat(kBadFormat);
    } while (i < f.size() && IsDigit(f[i]));
    return value;
}

void SkipSpaces(std::u16string_view f, size_t& i) {
    while (i < f.size() && f[i] == u' ') ++i;
}

// ToString(String) of the object's class or a parent, for objects that take formats.
const Method* FormattingToString(Class* klass) {
    // Walks from the object's own class towards the root, so the most derived ToString(String)
    // wins. Null means the caller has to do without a format.
    for (Class* c = klass; c != nullptr; c = c->parent) {
        for (const Method* m : ClassMethods(c)) {
            if (m->name == "ToString" && !m->IsStatic() && m->ParameterCount() == 1 &&
                m->parameters[0].type->klass == String::StaticClass() && !m->parameters[0].type->byref)
                return m;
        }
    }
    return nullptr;
}
} // namespace

void AppendObjectText(std::u16string& out, Object* value, std::u16string_view format) {
    if (value == nullptr) return;
    // A string is written as it stands; an item format given for it has no effect.
    if (value->klass == String::StaticClass()) {
        out += static_cast<String*>(value)->View();
        return;
    }
    String* text = nullptr;
    if (!format.empty()) {
        text = FormatBoxedPrimitive(value, format);
        // Three attempts in order: the primitive formatter, then ToString(String), then plain
        // ToString(). A null result from one leads on to the next, so an object that takes no
        // format still prints.
        if (text == nullptr) {
            if (const Method* m = FormattingToString(value->klass)) text = CallVirtual<String*>(value, m, NewString(format));
        }
    }
    if (text == nullptr) text = ObjectToString(value);
    if (text != nullptr) out += text->View();
}

void AppendComposite(std::u16string& out, String* format, Array<Object*>* args) {
    if (format == nullptr) RaiseArgumentNull("format");
    if (args == nullptr) RaiseArgumentNull("args");
    // `format` stays on this frame, so its view stays valid while arguments format.
    std::u16string_view f = format->View();
    size_t i = 0;
    while (i < f.size()) {
        char16_t c = f[i++];
        if (c == u'}') {
            // "}}" writes one brace. A single '}' outside an item raises, since items consume
            // their own closing brace below.
            if (i < f.size() && f[i] == u'}') {
                out += u'}';
                ++i;
                continue;
            }
            RaiseFormat(kBadFormat);
        }
        if (c != u'{') {
            out += c;
            continue;
        }
        if (i < f.size() && f[i] == u'{') {
            out += u'{';
            ++i;
            continue;
        }
        // {index[,alignment][:format]}
        int32_t index = ReadNumber(f, i);
        SkipSpaces(f, i);
        int32_t width = 0;
        bool leftAlign = false;
        if (i < f.size() && f[i] == u',') {
            ++i;
            SkipSpaces(f, i);
            if (i < f.size() && f[i] == u'-') {
                leftAlign = true;
                ++i;
            }
            width = ReadNumber(f, i);
        }
        SkipSpaces(f, i);
        // Stays empty for both "{0}" and "{0:}", so the two give the same text.
        std::u16string_view itemFormat;
        if (i < f.size() && f[i] == u':') {
            size_t start = ++i;
            while (i < f.size() && f[i] != u'}') {
                // The first '}' ends the item and '{' raises, so an item format can hold neither
                // brace, not even doubled.
                if (f[i] == u'{') RaiseFormat(kBadFormat);
                ++i;
            }
            itemFormat = f.substr(start, i - start);
        }
        if (i >= f.size() || f[i] != u'}') RaiseFormat(kBadFormat);
        ++i;
        // Only the upper bound needs a test: ReadNumber takes digits alone, so index is never
        // negative.
        if (index >= args->Count())
            RaiseFormat("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
        // The argument is written straight into `out` and measured afterwards. For "{0,6}" and the
        // text "42", written is 2 and padding 4: the spaces go in at begin, or at the end for
        // "{0,-6}". Text longer than the width is kept whole.
        size_t begin = out.size();
        AppendObjectText(out, (*args)[index], itemFormat);
        size_t written = out.size() - begin;
        if (written < static_cast<size_t>(width)) {
            size_t padding = static_cast<size_t>(width) - written;
            if (leftAlign) out.append(padding, u' ');
            else out.insert(begin, padding, u' ');
        }
    }
}

} // namespace detail

String* Strings::Format(String* format, Array<Object*>* args) {
    std::u16string out;
    detail::AppendComposite(out, format, args);
    return NewString(out);
}

// The array's length sets the valid indexes, so a null arg0 still counts as an argument: "{0}"
// then writes nothing, while "{1}" raises.
String* Strings::Format(String* format, Object* arg0) { return Format(format, detail::ArgumentArray({arg0})); }

String* Strings::Format(String* format, Object* arg0, Object* arg1) {
    return Format(format, detail::ArgumentArray({arg0, arg1}));
}

String* Strings::Format(String* format, Object* arg0, Object* arg1, Object* arg2) {
    return Format(format, detail::ArgumentArray({arg0, arg1, arg2}));
}

} // namespace brevix
