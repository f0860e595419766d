/*
 * Turns a numeric error code into display text by scanning a constant table and appending the code
 * itself, so that a code without an entry can still be identified. No state is kept between calls.
 */
#include "display/pdf/PDFErrorText.h"

namespace tarn {

namespace {

struct TPDFErrorTextEntry {
    int Code;
    const char* Text;
};

// Order does not matter to the lookup, but each code should appear once: the scan runs on to the
// end after a match, so a later duplicate would replace the earlier text.
constexpr TPDFErrorTextEntry PDFErrorTexts[] = {
    {101, "The Strength parameter passed to the Encrypt function was invalid"},
    {102, "The Permissions parameter passed to the Encrypt function was invalid. Use the "
          "EncodePermissions function to construct a value for this parameter"},
    {103, "The Encrypt function was used on a document that was already encrypted"},
    {104, "The Encrypt function failed for an unknown reason"},
    {201, "The SetInformation function failed because the document is encrypted"},
    {202, "The Key parameter passed to the SetInformation function was out of range"},
    {301, "An invalid combination of barcode and option was sent to the DrawBarcode function"},
    {302, "Non-numeric characters were sent to DrawBarcode using EAN-13"},
    {303, "The EAN-13 barcode has an invalid checksum character"},
    {401, "Could not open input file"},
    {402, "Output file already exists and could not be deleted"},
    {403, "Could not open output file"},
    {404, "Invalid password"},
    {405, "Document is not encrypted"},
    {406, "Document is already encrypted"},
    {407, "Invalid encryption strength"},
    {408, "Invalid permissions"},
    {409, "Invalid file structure, file is damaged"},
    {410, "One of the input files is encrypted"},
    {411, "File not found"},
    {412, "Invalid page range list"},
    {501, "The specified FileHandle was invalid"},
};

} // namespace

std::string PDFLibraryErrorText(int code)
{
    // Stays in place when no entry matches: 999, which the table lacks, gives "Unknown error
    // (999)".
    std::string text = "Unknown error";
    for (const auto& e : PDFErrorTexts)
        if (e.Code == code)
            text = e.Text;
    return text + " (" + std::to_string(code) + ")";
}

} // namespace tarn
