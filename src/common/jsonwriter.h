#pragma once

#include <QByteArray>
#include <QStringView>

#include <cstdint>
#include <string_view>
#include <vector>

namespace common {

/// Writes JSON text straight into one buffer, in the order of the calls: no document model is
/// built. The caller opens and closes objects and arrays and gives each member's key before its
/// value; the writer puts in the separators and the layout. It does not check the calls: a key
/// outside an object, or a container left open, gives text that is not JSON.
///
/// Layout of a container:
/// - Inline: on one line, members separated by ", " ({"a": 1, "b": [1, 2]}).
/// - Lines: each member on its own line, indented by two spaces per open container, the closing
///   bracket on a line of its own at the container's indent; an empty one is {} or [].
///
/// Numbers are written in the shortest form that reads back to the same float or double
/// (std::to_chars); a value that is not finite is written as null. Strings are UTF-8 with ",
/// \ and the control characters U+0000..U+001F escaped (\b \f \n \r \t, else \u00XX), every
/// other character as itself; a lone surrogate, which UTF-8 cannot hold, is written as \uXXXX.
class JsonWriter {
public:
    enum class Layout { Inline, Lines };

    /// `reserve`: bytes to allocate at once, so that a text of about that size is written
    /// without growing the buffer.
    explicit JsonWriter(qsizetype reserve = 0);

    void beginObject(Layout layout = Layout::Inline);
    void endObject();
    void beginArray(Layout layout = Layout::Inline);
    void endArray();

    /// The key of the next member of the open object, escaped as a string is.
    /// `name`: UTF-8.
    void key(std::string_view name);

    void string(QStringView text);
    void number(float value);
    void number(double value);
    void integer(int64_t value);
    void boolean(bool value);
    void null();
    /// A member of the open object: its key, then the number, as key() and number() write them.
    void member(std::string_view name, float value);
    void member(std::string_view name, double value);

    /// The text written so far; the writer is left empty.
    QByteArray take();

private:
    struct Level {
        Layout layout;
        bool empty = true;
    };
    void beforeValue();
    void open(char bracket, Layout layout);
    void close(char bracket);
    void newLine(qsizetype depth);
    void raw(std::string_view text);
    void put(char c);
    char* extend(qsizetype bytes); ///< room for `bytes` more at the end, where writing goes on
    void endAt(const char* end);   ///< what is written ends at `end`

    QByteArray out_;
    char* base_ = nullptr;
    qsizetype size_ = 0;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};

} // namespace common
