#pragma once

#include "common/wholefile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Reading and writing observation files: the header line, then one line per observation.
namespace obsfile {

enum class TextEncoding { Utf8, Windows1252 };

struct ObservationFile {
    QString headerLine;                         ///< line 1, as read (any length)
    QStringList lines;                          ///< lines 2.., 57-character lines numbered
    TextEncoding encoding = TextEncoding::Utf8; ///< what the file was read in; Save writes it back so
                                                ///< (UTF-8 for a new file)
    bool utf8Bom = false;                       ///< the file began with a UTF-8 byte-order mark; Save
                                                ///< writes it back
    common::FileIdentity identity;              ///< of the file as read (not known for bytes parsed)
};

/// The text of a file's bytes: valid UTF-8 (a first byte-order mark included, and removed) as
/// UTF-8; anything else as Windows-1252, in which every byte stands for one character, so no byte
/// is lost either way. Nothing when this Qt has no Windows-1252 codec.
struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
    bool bom = false;
};
std::optional<DecodedText> DecodeText(const QByteArray& bytes);

/// The lines of a text: they end with CR LF, LF or a lone CR, and a final line end starts no
/// further line.
QStringList SplitLines(QStringView text);

/// Decodes the bytes of a file as Open reads it. Lines end with CR LF, LF or CR; a missing final
/// line end is fine. Valid UTF-8 is read as UTF-8, anything else as Windows-1252. A line of
/// exactly 57 characters gets the record number of its position (1 for the first line after the
/// header; only its last three digits show beyond 999). Every line is read, however many.
/// Every other line, of any length or content (NUL bytes included), is kept as it is. Returns
/// nothing, with a reason in *error, for a file without any line (0 bytes, or a byte-order mark
/// alone). A file of Windows-1252 text that happens to be valid UTF-8 reads as UTF-8; either way
/// Save gives back the same bytes.
std::optional<ObservationFile> ParseObservationFile(const QByteArray& bytes, QString* error);

/// Reads a file as above, with its identity. A file that is missing, not a regular file (a FIFO
/// is never opened), larger than common::LargestReadableFile (refused before reading), or cannot
/// be opened or read gives nothing and the reason in *error (the caller names the file).
std::optional<ObservationFile> ReadObservationFile(const common::FilePath& path, QString* error);

/// The bytes Save writes: the header line and every list line, each followed by CR LF, in the
/// file's encoding. A Windows-1252 file whose text holds a character that code page cannot
/// represent is written as UTF-8 instead, so nothing is lost.
QByteArray SerializeObservationFile(const ObservationFile& file);

/// The characters of the file's text that the Windows-1252 code page cannot hold, each once, in
/// the order they first appear (for the question before such a file is saved as UTF-8).
QString CharactersOutside1252(const ObservationFile& file);

/// The encoding SerializeObservationFile writes `file` in: its own, except that a Windows-1252
/// file whose text that code page cannot hold becomes UTF-8 (without a byte-order mark). After
/// a successful save the window keeps this as the file's encoding.
TextEncoding EncodingForSave(const ObservationFile& file);

/// Saves the file with common::SaveWholeFile (atomic but for a file of several hard links; only
/// regular files; metadata kept; options.expected guards against another program's save). A
/// file that would be larger than common::LargestReadableFile, which Open could not read back,
/// is refused. On success *written (when given) is the encoding the bytes are in,
/// EncodingForSave(file), found without encoding the text a second time.
common::SaveResult SaveObservationFile(const common::FilePath& path, const ObservationFile& file,
                                       const common::SaveOptions& options = {},
                                       TextEncoding* written = nullptr);

/// SaveObservationFile without an expected identity: false, with the reason in *error, when it
/// was not saved.
bool WriteObservationFile(const common::FilePath& path, const ObservationFile& file, QString* error,
                          TextEncoding* written = nullptr);

} // namespace obsfile
