/*
 * Carries file names between Qt text and the system's raw bytes without losing bytes that are not
 * valid UTF-8. ArgumentText turns such a byte into a lone low surrogate and the FilePath
 * constructor turns it back, so both must use the same range. native_ holds the resulting bytes,
 * from which the other FilePath methods derive their answers. KindName supplies wording for the
 * kinds of file.
 */
#include "common/platformfile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace common {

namespace {

constexpr char16_t FirstEscape = 0xDC80; // ArgumentText's stand-ins for the bytes 0x80..0xFF
constexpr char16_t LastEscape = 0xDCFF;

// An escape is a lone low surrogate of the range: the same code unit after a high surrogate is
// the second half of a character beyond U+FFFF (U+22 8A2 is D84A DCA2).
bool IsEscapeAt(const QString& text, qsizetype i) {
    const char16_t c = text[i].unicode();
    return c >= FirstEscape && c <= LastEscape && !(i > 0 && text[i - 1].isHighSurrogate());
}

// The length of the valid UTF-8 sequence at `at`, or 0.
qsizetype Utf8SequenceAt(const QByteArray& bytes, qsizetype at) {
    const uchar lead = uchar(bytes[at]);
    const qsizetype length = lead < 0x80         ? 1
                             : (lead >> 5) == 6  ? 2
                             : (lead >> 4) == 14 ? 3
                             : (lead >> 3) == 30 ? 4
                                                 : 0;
    if (length == 0 || at + length > bytes.size())
        return 0;
    // The lead byte gives only the length; the decoder rejects wrong continuation bytes, overlong
    // forms and encoded surrogates.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = utf8(QByteArrayView(bytes).sliced(at, length));
    return utf8.hasError() ? 0 : length;
}

} // namespace

QString ArgumentText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    text.clear();
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = Utf8SequenceAt(bytes, at);
        if (length == 0) {
            // The byte is never ASCII here, since one below 0x80 counts as a valid sequence of
            // length 1. 0xFF becomes 0xDC80 + 0x7F = 0xDCFF.
            text += QChar(char16_t(FirstEscape + (uchar(bytes[at]) - 0x80)));
            ++at;
        } else {
            text += QString::fromUtf8(bytes.constData() + at, length);
            at += length;
        }
    }
    return text;
}

FilePath::FilePath(const QString& path) {
    qsizetype start = 0;
    // Runs one step past the end so that the text after the last escape is encoded too: "a",
    // U+DCFF, "b" gives the bytes 61 FF 62.
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsEscapeAt(path, i))
            continue;
        native_ += QFile::encodeName(path.sliced(start, i - start));
        if (i < path.size())
            native_ += char(0x80 + (path[i].unicode() - FirstEscape));
        start = i + 1;
    }
}

FilePath FilePath::FromNative(const QByteArray& bytes) {
    FilePath p;
    p.native_ = bytes;
    return p;
}

QString FilePath::shown() const {
    return QDir::toNativeSeparators(QFile::decodeName(native_));
}

bool FilePath::hasQtName() const {
    // A byte that decodes to the replacement character U+FFFD encodes back as different bytes;
    // qtName would then not lead to this file.
    return QFile::encodeName(QFile::decodeName(native_)) == native_;
}

QString FilePath::qtName() const {
    return QFile::decodeName(native_);
}

FilePath FilePath::folder() const {
    // "/tmp/a" gives "/tmp", "/a" gives "/" and "a" gives ".".
    const qsizetype slash = native_.lastIndexOf('/');
    if (slash < 0)
        return FromNative(".");
    return FromNative(slash == 0 ? QByteArray("/") : native_.left(slash));
}

QByteArray FilePath::fileNameBytes() const {
    return native_.mid(native_.lastIndexOf('/') + 1);
}

QString KindName(FileKind kind) {
    switch (kind) {
    case FileKind::Missing:
        return QStringLiteral("a missing file");
    case FileKind::Regular:
        return QStringLiteral("a file");
    case FileKind::Folder:
        return QStringLiteral("a folder");
    case FileKind::Fifo:
        return QStringLiteral("a FIFO (named pipe)");
    case FileKind::CharDevice:
        return QStringLiteral("a character device");
    case FileKind::BlockDevice:
        return QStringLiteral("a block device");
    case FileKind::Socket:
        return QStringLiteral("a socket");
    // Shares the final return with values outside the enumerators. With no default label,
    // compilers can warn about an enumerator left out.
    case FileKind::Other:
        break;
    }
    return QStringLiteral("a special file");
}

} // namespace common
