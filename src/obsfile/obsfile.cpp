/*
 * Turns the bytes of an observation file into a header line and list lines, and back. Reading goes
 * from ReadObservationFile through ParseObservationFile to DecodeText and SplitLines, and the
 * encoding and byte-order mark found on the way are kept in the ObservationFile. Saving goes
 * through serialize, which uses them to choose the bytes, and falls back to UTF-8 when
 * Windows-1252 cannot hold the text. Failures come back as empty results or a SaveResult with a
 * reason, not as exceptions thrown here.
 */
#include "obsfile/obsfile.h"

#include "obsfile/records.h"

#include "common/columns.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringEncoder>

namespace obsfile {

namespace {

// The codec is looked up by name and a Qt build may lack it, hence the isValid() checks before
// each encoding or first decoding with it.
const char windows1252[] = "windows-1252";
const QByteArray utf8Bom("\xEF\xBB\xBF");

} // namespace

std::optional<DecodedText> DecodeText(const QByteArray& bytes) {
    // Stateless: an incomplete sequence at the end counts as an error. ConvertInitialBom: the
    // mark stays in the text, so it is seen (and only the first one is removed below).
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    DecodedText d;
    d.text = utf8(bytes);
    // UTF-8 has to be tried first: it can fail, which tells the two apart, while the fallback
    // takes what is left. A lone byte E9, for example, is not valid UTF-8 and becomes "é" in
    // Windows-1252.
    if (!utf8.hasError()) {
        d.bom = d.text.startsWith(QChar(0xFEFF));
        if (d.bom)
            d.text.remove(0, 1);
        return d;
    }
    QStringDecoder cp1252(windows1252, QStringConverter::Flag::Stateless);
    if (!cp1252.isValid())
        return std::nullopt;
    // Replaces what the failed UTF-8 attempt left in the text; bom keeps its default false.
    d.text = cp1252(bytes);
    d.encoding = TextEncoding::Windows1252;
    return d;
}

// An empty line counts as a line: "a\r\n\r\nb" gives "a", "" and "b". A text of one line end gives
// one empty line, and an empty text gives none.
QStringList SplitLines(QStringView text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(start, i - start).toString());
        // CR LF is a single line end; without the skip its LF would add an empty line.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Reached with text left over only when the last line has no line end.
    if (start < text.size())
        lines.append(text.sliced(start).toString());
    return lines;
}

namespace {

// The bytes of `text` in Windows-1252, or nothing when a character has no place in it.
std::optional<QByteArray> encode1252(const QString& text) {
    QStringEncoder encoder(windows1252, QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder(text);
    if (encoder.hasError())
        return std::nullopt;
    // A converter may map a character to a look-alike without calling it an error; only a
    // byte string that reads back as the same text keeps everything.
    QStringDecoder decoder(windows1252, QStringConverter::Flag::Stateless);
    if (decoder(bytes) != text)
        return std::nullopt;
    return bytes;
}

void setError(QString* error, const QString& reason) {
    if (error)
        *error = reason;
}

// The header line and every list line, each followed by CR LF.
QString fileText(const ObservationFile& file) {
    const QLatin1StringView lineEnd("\r\n");
    // The 2 is the CR LF after each line, so the reserved size is exact and the text is not moved
    // while it grows.
    qsizetype size = file.headerLine.size() + 2;
    for (const QString& line : file.lines)
        size += line.size() + 2;
    QString text;
    text.reserve(size);
    text += file.headerLine;
    text += lineEnd;
    for (const QString& line : file.lines) {
        text += line;
        text += lineEnd;
    }
    return text;
}

// The bytes Save writes, and in *used the encoding they are in.
QByteArray serialize(const ObservationFile& file, TextEncoding* used) {
    const QString text = fileText(file);
    if (file.encoding == TextEncoding::Windows1252) {
        if (std::optional<QByteArray> bytes = encode1252(text)) {
            *used = TextEncoding::Windows1252;
            return *bytes;
        }
    }
    *used = TextEncoding::Utf8;
    QByteArray bytes = text.toUtf8();
    // A Windows-1252 file that had to fall back to UTF-8 gets no mark, since only a file already
    // in UTF-8 can ask for one.
    if (file.encoding == TextEncoding::Utf8 && file.utf8Bom)
        bytes.prepend(utf8Bom);
    return bytes;
}

} // namespace

std::optional<ObservationFile> ParseObservationFile(const QByteArray& bytes, QString* error) {
    const std::optional<DecodedText> decoded = DecodeText(bytes);
    if (!decoded) {
        setError(error,
                 QCoreApplication::translate(
                     "obsfile", "The text is not UTF-8 and the Windows-1252 code page is not available."));
        return std::nullopt;
    }
    QStringList lines = SplitLines(decoded->text);
    // A file holding just a line end passes this test, with an empty header line.
    if (lines.isEmpty()) {
        setError(error, QCoreApplication::translate("obsfile", "The file is empty: it has no header line."));
        return std::nullopt;
    }
    ObservationFile file;
    file.encoding = decoded->encoding;
    file.utf8Bom = decoded->bom;
    // Taking the header out first makes index 0 the first record line, so the numbering below
    // starts at 1.
    file.headerLine = lines.takeFirst();
    // The record number of a bare record text is its position among the record lines; past
    // 999 only its last three digits show.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (common::CharCount(lines[i]) == RecordLength)
            lines[i].prepend(RecordNumberText(int(i + 1)));
    file.lines = std::move(lines);
    return file;
}

std::optional<ObservationFile> ReadObservationFile(const common::FilePath& path, QString* error) {
    std::optional<common::WholeFile> read = common::ReadWholeFile(path, common::LargestReadableFile, error);
    if (!read)
        return std::nullopt;
    std::optional<ObservationFile> file = ParseObservationFile(read->bytes, error);
    // The identity comes from the same read as the bytes, so it belongs to exactly the content
    // that was parsed.
    if (file)
        file->identity = read->identity;
    return file;
}

QString CharactersOutside1252(const ObservationFile& file) {
    const QString text = fileText(file);
    // Encoding the whole text once spares the check of each character below when everything fits.
    if (encode1252(text))
        return {};
    QString outside;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond U+FFFF takes two UTF-16 units; they are tested and reported together,
        // and the loop then moves on by both.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString c = text.mid(i, n);
        if (!outside.contains(c) && !encode1252(c))
            outside += c;
        i += n - 1;
    }
    return outside;
}

// Must make the same choice as serialize, or the answer would differ from what is written.
TextEncoding EncodingForSave(const ObservationFile& file) {
    if (file.encoding == TextEncoding::Windows1252 && encode1252(fileText(file)))
        return TextEncoding::Windows1252;
    return TextEncoding::Utf8;
}

QByteArray SerializeObservationFile(const ObservationFile& file) {
    TextEncoding used;
    return serialize(file, &used);
}

common::SaveResult SaveObservationFile(const common::FilePath& path, const ObservationFile& file,
                                       const common::SaveOptions& options, TextEncoding* written) {
    TextEncoding used;
    const QByteArray bytes = serialize(file, &used);
    // The limit is checked on the encoded bytes, because a character can take several of them in
    // UTF-8. A refusal comes before SaveWholeFile, so the file on disk is not touched.
    if (bytes.size() > common::LargestReadableFile) {
        common::SaveResult refused;
        refused.error = QCoreApplication::translate(
                            "obsfile", "The file would be larger than %1 MiB, which Open does not read: "
                                       "it is not written.")
                            .arg(common::LargestReadableFile >> 20);
        return refused;
    }
    common::SaveResult result = common::SaveWholeFile(path, bytes, options);
    // *written changes only after a successful save, so the caller's value still holds after a
    // failure.
    if (result.saved() && written)
        *written = used;
    return result;
}

// On success *error is left alone, so the return value tells the outcome, not an empty text.
bool WriteObservationFile(const common::FilePath& path, const ObservationFile& file, QString* error,
                          TextEncoding* written) {
    const common::SaveResult result = SaveObservationFile(path, file, {}, written);
    if (!result.saved())
        setError(error, result.error);
    return result.saved();
}

} // namespace obsfile
