#pragma once
// Hand-written PDF files for tests: objects are numbered from 1 in the order they are added,
// and Bytes() writes them with a correct cross-reference table.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace tarn::test {

class TPdfTestFile {
public:
    // Reserves the next object number; fill it with Set.
    int Reserve()
    {
        objects_.emplace_back();
        return static_cast<int>(objects_.size());
    }
    void Set(int number, const std::string& body) { objects_[number - 1] = body; }
    int Add(const std::string& body)
    {
        objects_.push_back(body);
        return static_cast<int>(objects_.size());
    }
    // A stream object; dictEntries go into its dictionary next to /Length.
    int AddStream(const std::string& dictEntries, const std::string& data)
    {
        return Add("<< " + dictEntries + " /Length " + std::to_string(data.size()) +
                   " >>\nstream\n" + data + "\nendstream");
    }
    void SetStream(int number, const std::string& dictEntries, const std::string& data)
    {
        Set(number, "<< " + dictEntries + " /Length " + std::to_string(data.size()) +
                        " >>\nstream\n" + data + "\nendstream");
    }

    std::string Bytes(int root) const
    {
        std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
        std::vector<size_t> offsets;
        for (size_t i = 0; i < objects_.size(); ++i) {
            offsets.push_back(out.size());
            out += std::to_string(i + 1) + " 0 obj\n" + objects_[i] + "\nendobj\n";
        }
        size_t xref = out.size();
        out += "xref\n0 " + std::to_string(objects_.size() + 1) + "\n0000000000 65535 f \n";
        for (size_t off : offsets) {
            char line[32];
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
            out += line;
        }
        out += "trailer\n<< /Size " + std::to_string(objects_.size() + 1) + " /Root " +
               std::to_string(root) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return out;
    }

private:
    std::vector<std::string> objects_;
};

// A document of one page per content stream, every page with the same page entries
// (boxes, rotation, resources as PDF text). catalogEntries go into the catalog.
struct TPdfTestPages {
    std::vector<std::string> Contents;
    std::string PageEntries = "/MediaBox [0 0 612 792]";
    std::string CatalogEntries;
};

inline TPdfTestPages Pages(std::vector<std::string> contents)
{
    TPdfTestPages pages;
    pages.Contents = std::move(contents);
    return pages;
}

inline std::string MakeTestPdf(TPdfTestFile& file, const TPdfTestPages& layout)
{
    int catalog = file.Reserve();
    int pages = file.Reserve();
    std::string kids;
    for (const auto& content : layout.Contents) {
        int stream = file.AddStream("", content);
        int page =
            file.Add("<< /Type /Page /Parent " + std::to_string(pages) + " 0 R " +
                     layout.PageEntries + " /Contents " + std::to_string(stream) + " 0 R >>");
        kids += std::to_string(page) + " 0 R ";
    }
    file.Set(pages, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                        std::to_string(layout.Contents.size()) + " >>");
    file.Set(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R " +
                          layout.CatalogEntries + " >>");
    return file.Bytes(catalog);
}

inline std::string MakeTestPdf(const TPdfTestPages& layout)
{
    TPdfTestFile file;
    return MakeTestPdf(file, layout);
}

// `pdf` (a file TPdfTestFile wrote) with an incremental update appended: object `number`
// replaced by a content stream of `content`, a cross-reference section for it, and a trailer
// that points back to the file's own section and ends with "%%EOF".
inline std::string WithStreamUpdate(const std::string& pdf, int number, const std::string& content)
{
    const auto valueAfter = [&pdf](const std::string& key, size_t from) {
        return std::stoul(pdf.substr(pdf.find_first_of("0123456789", pdf.find(key, from))));
    };
    const size_t trailer = pdf.rfind("trailer");
    std::string out = pdf;
    const size_t offset = out.size();
    out += std::to_string(number) + " 0 obj\n<< /Length " + std::to_string(content.size()) +
           " >>\nstream\n" + content + "\nendstream\nendobj\n";
    const size_t xref = out.size();
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    out += "xref\n0 1\n0000000000 65535 f \n" + std::to_string(number) + " 1\n" + entry;
    out += "trailer\n<< /Size " + std::to_string(valueAfter("/Size", trailer)) + " /Root " +
           std::to_string(valueAfter("/Root", trailer)) + " 0 R /Prev " +
           std::to_string(valueAfter("startxref", trailer)) + " >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// One-page files ending in each of the ways that tell a complete file from one cut short:
// padding after the last "%%EOF" is not a cut, data of an update after it is.
struct TPdfEnding {
    std::string Name;
    std::string Bytes;
    bool CutShort;
};

inline std::vector<TPdfEnding> PdfEndings()
{
    const std::string base = MakeTestPdf(Pages({"0 0 m 100 100 l S"}));
    // The update draws another line; a comment makes it long enough to be cut 200 bytes in.
    const std::string updated =
        WithStreamUpdate(base, 3, "0 0 m 612 792 l S\n%" + std::string(400, 'u'));
    const size_t updateXref = updated.find("\nxref\n", base.size()) + 1;
    std::string blanks;
    while (blanks.size() < 2048)
        blanks += " \r\n\t\f";
    return {
        {"complete.pdf", base, false},
        {"updated.pdf", updated, false},
        {"nul-padded.pdf", base + std::string(2048, '\0'), false},
        {"blank-padded.pdf", base + blanks, false},
        {"cut-in-update.pdf", updated.substr(0, base.size() + 200), true},
        {"cut-in-update-xref.pdf", updated.substr(0, updateXref + 20), true},
        {"cut-in-only-revision.pdf", base.substr(0, base.rfind("startxref")), true},
    };
}

inline void WriteTestFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

} // namespace tarn::test
