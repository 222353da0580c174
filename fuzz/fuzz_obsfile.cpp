// Reading an observation file as Open does: bytes in, the header decoded into the 14 event texts
// and the list lines as the window holds them. Saving what was read and reading it again must
// give the same header and lines, and saving that again the same bytes.
#include "obsfile/obsfile.h"
#include "obsfile/records.h"

#include "common/columns.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace obsfile;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const std::optional<ObservationFile> file = ParseObservationFile(bytes, &error);
    if (!file) {
        // Only a file without any line is refused, and always with a reason.
        check(bytes.isEmpty() || bytes == "\xEF\xBB\xBF");
        check(!error.isEmpty());
        return 0;
    }

    // What the window holds after Open: the event boxes and, for the selected first line, the
    // observer boxes. A 57-character record line is never left without its number.
    const EventHeader header = DecodeHeader(file->headerLine);
    for (const QString& line : file->lines)
        check(common::CharCount(line) != RecordLength);
    if (!file->lines.isEmpty())
        DecodeObservation(file->lines.first());

    // Save, then Open again: every line comes back, in the encoding Save picked.
    const QByteArray saved = SerializeObservationFile(*file);
    const std::optional<ObservationFile> again = ParseObservationFile(saved, nullptr);
    check(again.has_value());
    check(again->encoding == EncodingForSave(*file));
    check(again->headerLine == file->headerLine);
    check(DecodeHeader(again->headerLine) == header);
    check(again->lines == file->lines);
    check(again->utf8Bom == (file->utf8Bom && again->encoding == TextEncoding::Utf8));
    check(SerializeObservationFile(*again) == saved);
    return 0;
}
