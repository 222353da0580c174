// The plot-file writers on a fuzzed reduction, format, size and file name (any bytes but '/'
// and NUL, up to 300 of them), in a folder of our own. A file that can be named is written
// whole and reads as its format; a refusal leaves the old file as it was; and no temporary file
// is ever left behind.
#include "plotinput.h"

#include "common/platformfile.h"
#include "plot/plotfile.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

QTemporaryDir* folder = nullptr;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

bool LooksLike(plot::FileFormat format, const std::string& bytes) {
    switch (format) {
    case plot::FileFormat::Png:
        return bytes.rfind("\x89PNG", 0) == 0;
    case plot::FileFormat::Bmp:
        return bytes.rfind("BM", 0) == 0;
    case plot::FileFormat::Svg:
        return bytes.find("<svg") != std::string::npos;
    case plot::FileFormat::Pdf:
        return bytes.rfind("%PDF", 0) == 0;
    }
    return false;
}

std::size_t Entries(const std::filesystem::path& dir) {
    return std::size_t(std::distance(std::filesystem::directory_iterator(dir), {}));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzplot::StartApplication();
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const auto format = plot::FileFormat(in.ConsumeIntegralInRange(0, 3));
    // PDF pages are A4 whatever the size; the other formats stay small, or take a size out of range.
    const int side =
        in.ConsumeIntegralInRange(0, 15) == 0 ? in.ConsumeIntegral<int>() : in.ConsumeIntegralInRange(1, 48);
    std::string name = in.ConsumeRandomLengthString(300);
    std::erase(name, '/');
    std::erase(name, '\0');
    const bool old = in.ConsumeBool();
    const fuzzplot::Input p = fuzzplot::Read(in);

    const std::filesystem::path dir = QFile::encodeName(folder->path()).toStdString();
    const std::filesystem::path file = dir / name;
    const bool nameable = !name.empty() && name != "." && name != ".." && name.size() <= 255;
    if (old && nameable)
        std::ofstream(file, std::ios::binary) << "old";
    // The request names the file by text; a name that is not UTF-8 goes in as the escapes of a
    // command-line argument, as tessarc-reduce hands it on.
    const QByteArray native = QByteArray::fromStdString(file.string());
    const plot::PlotFileRequest request{common::ArgumentText(native), format, side, p.view, p.ellipse};
    const std::optional<QString> error = plot::WritePlotFile(request, p.reduction, p.centre, p.rowCount);

    const bool sizeOk = format == plot::FileFormat::Pdf || (side >= 1 && side <= 20000);
    if (nameable && sizeOk) {
        check(!error);
        check(LooksLike(format, ReadFile(file)));
    }
    if (error) {
        check(!error->isEmpty());
        if (old && nameable)
            check(ReadFile(file) == "old");
    }
    check(Entries(dir) == (nameable && (old || !error) ? 1u : 0u));
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(entry.path());
    return 0;
}
