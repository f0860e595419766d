// The content-stream interpreter under fuzzing: each input is the decoded content of page 1
// of a small document whose resources give the operators something to find.

#include "display/pdf/TarnPDFLibrary.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "tests/display/pdf/PdfParseTestDoc.h"

#include <stdexcept>
#include <string>

namespace tarn::fuzz {
namespace {

std::string StreamObject(const std::string& dictEntries, const std::string& data)
{
    return "<< " + dictEntries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" +
           data + "\nendstream";
}

// Two optional-content groups (objects 1 and 2, /oc1 and /oc2, and an /MC0 membership of
// both), the font /F1 (object 3) and a TrueType /F2 with widths, the colour spaces /CS0 to
// /CS6 (Separation through exponential, sampled and stitching tints, Lab, Indexed, DeviceN
// through a calculator function, ICCBased) and the graphics state /GS0.
const std::string& BaseDocument()
{
    static const std::string bytes = [] {
        test::TOcTestDoc doc;
        doc.Groups = {"Walls", "Doors"};
        doc.Order = "[1 0 R [(Openings) 2 0 R]]";
        doc.ExtraObjects = {
            "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 1 1 0] /N 1 >>", // 4
            StreamObject("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]",
                         "{ 2 copy add 2 div 0 exch }"), // 5
            StreamObject("/FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [2] "
                         "/BitsPerSample 8 /Encode [0 1] /Decode [0 1 0 1 0 1]",
                         std::string("\x00\x80\xFF\xFF\x80\x00", 6)), // 6
            "<< /FunctionType 3 /Domain [0 1] /Functions [4 0 R 4 0 R] /Bounds [0.5] "
            "/Encode [0 1 1 0] >>",                            // 7
            StreamObject("/N 3 /Alternate /DeviceRGB", "icc"), // 8
        };
        doc.FontEntries = "/F2 << /Type /Font /Subtype /TrueType /BaseFont /Arial-BoldMT "
                          "/FirstChar 65 /LastChar 67 /Widths [667 722 722] >>";
        doc.PropertyEntries = "/MC0 << /Type /OCMD /OCGs [1 0 R 2 0 R] /P /AnyOn >>";
        doc.Resources =
            "/ColorSpace << /CS0 [/Separation /Spot /DeviceCMYK 4 0 R] "
            "/CS1 [/Lab << /WhitePoint [0.9505 1 1.089] /Range [-100 100 -100 100] >>] "
            "/CS2 [/Indexed /DeviceRGB 1 <FF000000FF00>] "
            "/CS3 [/DeviceN [/Cyan /Spot] /DeviceCMYK 5 0 R] "
            "/CS4 [/Separation /Sampled /DeviceRGB 6 0 R] "
            "/CS5 [/Separation /Stitched /DeviceCMYK 7 0 R] /CS6 [/ICCBased 8 0 R] >> "
            "/ExtGState << /GS0 << /Type /ExtGState /LW 3 /LC 1 /LJ 2 /D [[4 2] 1] /CA 0.5 "
            "/ca 0.25 /BM /Multiply /Font [3 0 R 12] >> >>";
        return test::MakeOcTestPdf(doc);
    }();
    return bytes;
}

} // namespace

void ParsePdfContent(std::string_view input)
{
    EnsureQtApplication();
    Refusable([&] {
        TTarnPDFLibrary library;
        if (library.LoadFromString(BaseDocument(), "") != 1)
            throw std::logic_error("the base document of the PDF content target does not load");
        const int document = library.SelectedDocument();
        library.SelectDocument(document);
        library.SelectPage(1);
        library.SetPageString(std::string(input));
        library.ParsePage(150, 1, document);
    });
}

} // namespace tarn::fuzz
