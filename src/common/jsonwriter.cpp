/*
 * Builds JSON text in one growing byte buffer, placing commas, spaces and line breaks itself. A
 * value first calls beforeValue for its separator, then asks extend for the most bytes it could
 * need, writes through the raw pointer and reports the real end with endAt. A stack of open levels
 * holds each bracket's layout and whether it is still empty, and afterKey_ ties a value to the key
 * before it. Callers must pair each begin with its end and follow each key with one value; take
 * hands over the result.
 */
#include "common/jsonwriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace common {

namespace {

constexpr char Hex[] = "0123456789abcdef";
constexpr qsizetype NumberBytes = 32; // the longest shortest form of a double is 24 characters

// The escape of an ASCII character that JSON does not allow as itself, written at p; returns
// the end, or nullptr when the character stands as itself.
char* escapeAscii(char16_t c, char* p) {
    if (c >= 0x20 && c != u'"' && c != u'\\')
        return nullptr;
    *p++ = '\\';
    switch (c) {
    case u'"':
        *p++ = '"';
        break;
    case u'\\':
        *p++ = '\\';
        break;
    case u'\b':
        *p++ = 'b';
        break;
    case u'\f':
        *p++ = 'f';
        break;
    case u'\n':
        *p++ = 'n';
        break;
    case u'\r':
        *p++ = 'r';
        break;
    case u'\t':
        *p++ = 't';
        break;
    default:
        *p++ = 'u';
        *p++ = '0';
        *p++ = '0';
        *p++ = Hex[c >> 4];
        *p++ = Hex[c & 0xF];
    }
    return p;
}

char* escapeUnit(char16_t u, char* p) {
    *p++ = '\\';
    *p++ = 'u';
    // Highest digit first: 0xD83D gives d, 8, 3, d.
    for (int shift = 12; shift >= 0; shift -= 4)
        *p++ = Hex[(u >> shift) & 0xF];
    return p;
}

// One character from U+0080 up, or a surrogate pair, as UTF-8; src is left past what was used.
char* encodeWide(const char16_t*& src, const char16_t* end, char* p) {
    const char16_t u = *src++;
    // Two bytes up to U+07FF: U+00FC gives C3 BC. Other units outside the surrogate range take
    // three.
    if (u < 0x800) {
        *p++ = char(0xC0 | (u >> 6));
        *p++ = char(0x80 | (u & 0x3F));
    } else if (u < 0xD800 || u > 0xDFFF) {
        *p++ = char(0xE0 | (u >> 12));
        *p++ = char(0x80 | ((u >> 6) & 0x3F));
        *p++ = char(0x80 | (u & 0x3F));
    } else if (u < 0xDC00 && src != end && *src >= 0xDC00 && *src <= 0xDFFF) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600, written
        // in four bytes.
        const char32_t c = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(*src++) - 0xDC00);
        *p++ = char(0xF0 | (c >> 18));
        *p++ = char(0x80 | ((c >> 12) & 0x3F));
        *p++ = char(0x80 | ((c >> 6) & 0x3F));
        *p++ = char(0x80 | (c & 0x3F));
    } else {
        // It has no valid UTF-8 form, so the escape keeps the unit and the output stays valid
        // UTF-8.
        p = escapeUnit(u, p); // a lone surrogate
    }
    return p;
}

template <typename T> char* writeNumber(T value, char* p) {
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(value)) {
        for (char c : std::string_view("null"))
            *p++ = c;
        return p;
    }
    // Without a format or precision to_chars gives the shortest text that reads back to the same
    // T, whatever the locale.
    return std::to_chars(p, p + NumberBytes, value).ptr;
}

} // namespace

// The buffer's whole allocation is its size (Qt 6 leaves new bytes uninitialised); size_ says
// how much of it is written, and take() cuts it there.
JsonWriter::JsonWriter(qsizetype reserve) {
    out_.resize(std::max<qsizetype>(reserve, 64));
    base_ = out_.data();
}

// Makes room without counting it as written. At least doubling keeps repeated small appends cheap:
// 60 bytes used of 64 and 10 more wanted gives 128. A resize can move the buffer, so pointers from
// an earlier call are void.
char* JsonWriter::extend(qsizetype bytes) {
    if (size_ + bytes > out_.size()) {
        out_.resize(std::max(2 * out_.size(), size_ + bytes));
        base_ = out_.data();
    }
    return base_ + size_;
}

// The pointer must stem from the latest extend, or the difference from base_ means nothing.
void JsonWriter::endAt(const char* end) {
    size_ = end - base_;
}

void JsonWriter::raw(std::string_view text) {
    char* p = extend(qsizetype(text.size()));
    endAt(std::copy(text.begin(), text.end(), p));
}

void JsonWriter::put(char c) {
    *extend(1) = c;
    ++size_;
}

void JsonWriter::newLine(qsizetype depth) {
    char* p = extend(1 + 2 * depth);
    *p++ = '\n';
    endAt(std::fill_n(p, 2 * depth, ' '));
}

// The separator in front of a member: none after its key, else ", " or a new line.
void JsonWriter::beforeValue() {
    // The key has already placed the separator for the whole member, so its value only clears the
    // flag.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty())
        return;
    Level& level = levels_.back();
    if (!level.empty)
        put(',');
    // In Lines layout the first member gets a line break too; otherwise only later ones get a
    // space, as in [1, 2].
    if (level.layout == Layout::Lines)
        newLine(qsizetype(levels_.size()));
    else if (!level.empty)
        put(' ');
    level.empty = false;
}

void JsonWriter::open(char bracket, Layout layout) {
    // Runs before the push, so that the separator and the indent are those of the enclosing level.
    beforeValue();
    put(bracket);
    levels_.push_back({layout});
}

void JsonWriter::close(char bracket) {
    // Needs an open level. It is popped before the line break, so the bracket lines up with its
    // parent's members; an empty level closes at once, as {} or [].
    const Level level = levels_.back();
    levels_.pop_back();
    if (level.layout == Layout::Lines && !level.empty)
        newLine(qsizetype(levels_.size()));
    put(bracket);
}

void JsonWriter::beginObject(Layout layout) {
    open('{', layout);
}
void JsonWriter::endObject() {
    close('}');
}
void JsonWriter::beginArray(Layout layout) {
    open('[', layout);
}
void JsonWriter::endArray() {
    close(']');
}

void JsonWriter::key(std::string_view name) {
    beforeValue();
    char* p = extend(qsizetype(name.size()) * 6 + 4);
    *p++ = '"';
    for (char c : name) {
        char* escaped = escapeAscii(char16_t(static_cast<unsigned char>(c)), p);
        // Bytes from 0x80 up are copied unchanged, so a name beyond ASCII must already be UTF-8.
        p = escaped ? escaped : (*p = c, p + 1);
    }
    *p++ = '"';
    *p++ = ':';
    *p++ = ' ';
    endAt(p);
    afterKey_ = true;
}

void JsonWriter::string(QStringView text) {
    beforeValue();
    const char16_t* src = text.utf16();
    const char16_t* const end = src + text.size();
    char* p = extend(text.size() * 6 + 2);
    *p++ = '"';
    while (src != end) {
        if (*src >= 0x80) {
            p = encodeWide(src, end, p);
        } else if (char* escaped = escapeAscii(*src, p)) {
            p = escaped;
            ++src;
        } else {
            *p++ = char(*src++);
        }
    }
    *p++ = '"';
    endAt(p);
}

void JsonWriter::number(float value) {
    // Must come before extend, as writing the separator may itself move the buffer.
    beforeValue();
    endAt(writeNumber(value, extend(NumberBytes)));
}

void JsonWriter::number(double value) {
    beforeValue();
    endAt(writeNumber(value, extend(NumberBytes)));
}

void JsonWriter::member(std::string_view name, float value) {
    key(name);
    number(value);
}

void JsonWriter::member(std::string_view name, double value) {
    key(name);
    number(value);
}

void JsonWriter::integer(int64_t value) {
    beforeValue();
    // The longest value, -9223372036854775808, has 20 characters and fits.
    char* p = extend(NumberBytes);
    endAt(std::to_chars(p, p + NumberBytes, value).ptr);
}

void JsonWriter::boolean(bool value) {
    beforeValue();
    raw(value ? "true" : "false");
}

void JsonWriter::null() {
    beforeValue();
    raw("null");
}

QByteArray JsonWriter::take() {
    // Cuts off the unwritten rest. Levels still open are forgotten, not closed. With size and base
    // reset, the next write allocates a new buffer, so the writer can be used again.
    out_.resize(size_);
    levels_.clear();
    afterKey_ = false;
    size_ = 0;
    base_ = nullptr;
    return std::exchange(out_, QByteArray());
}

} // namespace common
