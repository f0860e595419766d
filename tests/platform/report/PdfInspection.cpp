/*
 * Opens a written PDF anew for each question and reduces it to plain numbers, either counts of its
 * streams or the boxes of its pages. Nothing is caught here, so an unreadable file reaches the
 * test as an exception from qpdf.
 */
#include "tests/platform/report/PdfInspection.h"

#include <qpdf/QPDF.hh>

namespace tarn::test {

TStreamCount CountStreams(const std::string& fileName)
{
    QPDF pdf;
    pdf.processFile(fileName.c_str());
    TStreamCount count;
    for (QPDFObjectHandle& o : pdf.getAllObjects()) {
        if (!o.isStream())
            continue;
        ++count.Streams;
        QPDFObjectHandle filter = o.getDict().getKey("/Filter");
        if (filter.isNull())
            continue;
        ++count.Filtered;
        // A filter may be one name or an array of names; searching its printed form covers both.
        if (filter.unparse().find("/FlateDecode") != std::string::npos)
            ++count.Flate;
    }
    return count;
}

std::vector<std::vector<double>> PageMediaBoxes(const std::string& fileName)
{
    QPDF pdf;
    pdf.processFile(fileName.c_str());
    std::vector<std::vector<double>> boxes;
    for (QPDFObjectHandle page : pdf.getAllPages()) {
        QPDFObjectHandle box = page.getKey("/MediaBox");
        // The reference is filled before the next page is added, since growing the outer vector
        // may move its elements.
        std::vector<double>& numbers = boxes.emplace_back();
        for (int i = 0; i < box.getArrayNItems(); ++i)
            numbers.push_back(box.getArrayItem(i).getNumericValue());
    }
    return boxes;
}

} // namespace tarn::test
