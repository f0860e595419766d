// Our renderer as a process of its own, the counterpart of `pdftoppm -r 150` and `mutool draw
// -r 150` in pdf_bench's full-page rows: it links the PDF layer alone, loads the file, draws
// the page at 150 dpi the way the component draws a page-sized render (full-width bands on
// threads, each thread a few rows at a time into memory it reuses) and writes the page as a
// binary PPM, strip by strip, to the output file (/dev/null in the benchmark, as the other
// programs' output is discarded). Prints the process's peak resident megabytes.
//   pdf_render FILE PAGE OUTPUT      page 0: start up and exit (the start-up alone)

#include "platform/pdf/PdfLibrary.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

namespace {

double PeakResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024;
    return 0;
}

// Pixels of a page side of `points` at `resolution`, as the component sizes its page
// renders.
int PagePixels(double points, int resolution)
{
    return static_cast<int>(std::nearbyint(points * resolution / 72.0 + 0.4999));
}

bool WriteAll(int fd, const char* data, size_t bytes, off_t at)
{
    while (bytes > 0) {
        const ssize_t written = ::pwrite(fd, data, bytes, at);
        if (written <= 0)
            return false;
        data += written;
        bytes -= static_cast<size_t>(written);
        at += written;
    }
    return true;
}

int Render(const char* path, int page, const char* output)
{
    tarn::TPdfLibrary lib;
    if (lib.LoadFromFile(path, "") != 1 || lib.SelectPage(page) != 1) {
        std::fprintf(stderr, "%s: cannot open page %d\n", path, page);
        return 1;
    }
    int w = PagePixels(lib.PageWidth(), 150), h = PagePixels(lib.PageHeight(), 150);
    if (lib.PageRotation() == 90 || lib.PageRotation() == 270)
        std::swap(w, h);
    const tarn::TPdfPageListPtr list = lib.PageList(page);
    if (!list) {
        std::fprintf(stderr, "%s\n", lib.LastRenderError().c_str());
        return 1;
    }
    const int fd = ::open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        std::perror(output);
        return 1;
    }
    const std::string header = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    const size_t rowBytes = size_t(w) * 3;
    bool written = WriteAll(fd, header.data(), header.size(), 0);
    std::string error;
    // Each drawing thread packs its rows a few at a time into a small buffer of its own (it
    // stays in the cache) and writes them where they go in the file.
    constexpr int PackedRows = 16;
    const bool drawn =
        written &&
        list->DrawStrips(
            QSize(w, h), QRect(0, 0, w, h),
            [&](int firstRow, int rows, const uchar* bits, qsizetype line) {
                thread_local std::unique_ptr<char[]> packed;
                thread_local size_t packedBytes = 0;
                if (packedBytes < rowBytes * PackedRows) {
                    packedBytes = rowBytes * PackedRows;
                    packed.reset(new char[packedBytes]);
                }
                for (int done = 0; done < rows; done += PackedRows) {
                    const int n = std::min(PackedRows, rows - done);
                    for (int y = done; y < done + n; ++y)
                        tarn::PackRgb888(bits + y * line,
                                         reinterpret_cast<uchar*>(packed.get()) +
                                             size_t(y - done) * rowBytes,
                                         w);
                    if (!WriteAll(fd, packed.get(), rowBytes * size_t(n),
                                  off_t(header.size() + rowBytes * size_t(firstRow + done))))
                        return false;
                }
                return true;
            },
            error);
    written = ::close(fd) == 0 && written;
    if (!drawn || !written) {
        std::fprintf(stderr, "%s\n", drawn ? "cannot write the page" : error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: pdf_render FILE PAGE OUTPUT (page 0: start-up only)\n");
        return 2;
    }
    const int page = std::atoi(argv[2]);
    if (page != 0) {
        const int rc = Render(argv[1], page, argv[3]);
        if (rc != 0)
            return rc;
    }
    std::printf("%.3f\n", PeakResidentMegabytes());
    return 0;
}
