/*
 * Turns a file name into a loaded drawing. The extension gives a first guess at the format, the
 * first bytes may override it, and the DXF or HP-GL reader then fills a new converter. A second
 * pass finds and reads the drawings that blocks refer to, descending into their own references
 * before their layers join the parent. Images not yet loaded are then tried in the search folders.
 * A main drawing in a refused format raises an exception, while an unreadable reference is passed
 * over.
 */
#include "platform/cad/CadFileLoader.h"

#include "platform/cad/CadExceptions.h"
#include "platform/cad/DxfGroupReader.h"
#include "platform/cad/DxfReader.h"
#include "platform/cad/HpglReader.h"
#include "platform/cad/MappedFile.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace tarn {
namespace {

namespace fs = std::filesystem;

// Nested references deeper than this are not loaded (a reference that refers to itself).
constexpr int MaxReferenceDepth = 8;

std::string LowerExtension(const std::string& fileName)
{
    std::string ext = fs::path(fileName).extension().string();
    // std::tolower is undefined for most negative values, so a char from a non-ASCII name must be
    // made unsigned first.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// Stored paths may come from Windows: both separators count.
fs::path StoredPath(std::string path)
{
    // Outside Windows a backslash is an ordinary character, and filename() of "C:\proj\a.dxf"
    // would be the whole string instead of a.dxf.
    std::replace(path.begin(), path.end(), '\\', '/');
    return fs::path(path);
}

[[noreturn]] void Refuse(const std::string& fileName, const std::string& format)
{
    throw eCADReadException("The drawing \"" + fileName + "\" is in the " + format +
                            " format, which this system cannot read. Save it as a DXF "
                            "file in the program that made it and open that file.");
}

enum class TCadFormat { Dxf, Hpgl, Unknown };

TCadFormat FormatOf(const std::string& fileName)
{
    std::string ext = LowerExtension(fileName);
    if (ext == ".dwg" || ext == ".dwt")
        Refuse(fileName, "AutoCAD DWG");
    if (ext == ".dwf")
        Refuse(fileName, "Design Web Format (DWF)");
    if (ext == ".dwfx")
        Refuse(fileName, "Design Web Format (DWFX)");
    if (ext == ".w2d")
        Refuse(fileName, "WHIP! (W2D)");
    if (ext == ".cgm")
        Refuse(fileName, "Computer Graphics Metafile (CGM)");
    if (ext == ".dxf")
        return TCadFormat::Dxf;
    // Plots are told by name alone: ReadCADFile does not look at the first bytes once one of these
    // matches.
    static const char* const plots[] = {".plt", ".hgl",  ".hg",    ".hpg", ".plo", ".hp",
                                        ".hp1", ".hpgl", ".hpgl2", ".gl2", ".prn", ".spl"};
    for (const char* p : plots)
        if (ext == p)
            return TCadFormat::Hpgl;
    return TCadFormat::Unknown;
}

// The first bytes say what a file holds whatever its name.
TCadFormat SniffFormat(std::string_view data, const std::string& fileName)
{
    if (TDxfGroupReader::IsBinary(data))
        return TCadFormat::Dxf;
    // Catches a DWG drawing whose name ends in .dxf or in nothing known. The size test comes first
    // because data[4] is read.
    if (data.size() >= 6 && data.substr(0, 4) == "AC10" && data[4] >= '0' && data[4] <= '9')
        Refuse(fileName, "AutoCAD DWG");
    size_t i = 0;
    while (i < data.size() &&
           (data[i] == ' ' || data[i] == '\r' || data[i] == '\n' || data[i] == '\t'))
        ++i;
    std::string_view rest = data.substr(i);
    // ASCII DXF starts with a group code line: 0 followed by SECTION, or 999, a comment with any
    // text after it. nl + 1 is at most the size, so substr cannot throw.
    if (rest.substr(0, 1) == "0" || rest.substr(0, 3) == "999") {
        size_t nl = rest.find('\n');
        if (nl != std::string_view::npos) {
            std::string_view next = rest.substr(nl + 1, 16);
            if (next.substr(0, 7) == "SECTION" || rest.substr(0, 3) == "999")
                return TCadFormat::Dxf;
        }
    }
    return TCadFormat::Unknown;
}

bool Exists(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

class TReferenceResolver {
public:
    explicit TReferenceResolver(const std::string& rootFile)
    {
        std::error_code ec;
        if (!rootFile.empty())
            open_.insert(fs::weakly_canonical(rootFile, ec).string());
    }
    void Resolve(TsgDXFConverter& db, int depth);

private:
    std::string Find(const TsgDXFConverter& db, const std::string& stored) const;
    void LoadXRef(TsgDXFConverter& db, TsgDXFBlock& block, const std::string& path, int depth);

    // Canonical paths of the root drawing and of the references being resolved above the current
    // one. LoadXRef removes a path when its subtree is done, so two blocks may refer to the same
    // file, but a chain cannot lead back into itself.
    std::set<std::string> open_;
};

// The first existing candidate wins: the stored path, its bare file name in the drawing's folder,
// then that name in each search folder. Outside Windows "C:\proj\a.dxf" counts as relative, so it
// is normally the bare a.dxf that is found.
std::string TReferenceResolver::Find(const TsgDXFConverter& db, const std::string& stored) const
{
    if (stored.empty())
        return {};
    fs::path path = StoredPath(stored);
    fs::path base = fs::path(db.FileName).parent_path();
    std::vector<fs::path> candidates;
    candidates.push_back(path.is_absolute() ? path : base / path);
    candidates.push_back(base / path.filename());
    for (const std::string& folder : db.XRefSearchPaths) {
        fs::path f = StoredPath(folder);
        candidates.push_back((f.is_absolute() ? f : base / f) / path.filename());
    }
    for (const fs::path& c : candidates)
        if (Exists(c))
            return c.lexically_normal().string();
    return {};
}

void TReferenceResolver::LoadXRef(TsgDXFConverter& db, TsgDXFBlock& block, const std::string& path,
                                  int depth)
{
    std::error_code ec;
    std::string key = fs::weakly_canonical(path, ec).string();
    // Depth is 0 for references of the root drawing, so eight nested levels load and a ninth does
    // not.
    if (LowerExtension(path) != ".dxf" || open_.count(key) || depth >= MaxReferenceDepth)
        return;
    auto ref = std::make_shared<TsgDXFConverter>();
    ref->XRefSearchPaths = db.XRefSearchPaths;
    ref->OnXRefResolve = db.OnXRefResolve;
    try {
        ReadDxfFile(path, *ref);
    } catch (const eCADReadException&) {
        return;
    }
    open_.insert(key);
    // Nested references come first so that their layers are already in ref when it is emptied:
    // layer Walls of block B inside block A becomes B|Walls, then A|B|Walls.
    Resolve(*ref, depth + 1);
    open_.erase(key);
    for (auto& layer : ref->ExtractLayers()) {
        layer->Name = block.Name + "|" + layer->Name;
        db.AdoptLayer(std::move(layer));
    }
    block.XRef = std::move(ref);
    block.XRefResolvedPath = path;
    block.Changed();
}

void TReferenceResolver::Resolve(TsgDXFConverter& db, int depth)
{
    for (int i = 0; i < db.BlocksCount(); ++i) {
        TsgDXFBlock& block = db.Blocks(i);
        // A block that already has its drawing is skipped, so a second call tries only what is
        // still unresolved.
        if (!block.IsXRef() || block.XRef)
            continue;
        std::string found = Find(db, block.XRefPath);
        if (found.empty() && db.OnXRefResolve) {
            std::string name = block.XRefPath;
            bool resolved = false;
            // The handler may rewrite name. Its answer counts only if it sets resolved and the
            // file exists, a relative name being taken from the drawing's folder.
            db.OnXRefResolve(block, name, resolved);
            if (resolved) {
                fs::path p = StoredPath(name);
                if (p.is_relative())
                    p = fs::path(db.FileName).parent_path() / p;
                if (Exists(p))
                    found = p.string();
            }
        }
        if (!found.empty())
            LoadXRef(db, block, found, depth);
    }
    fs::path base = fs::path(db.FileName).parent_path();
    for (int i = 0; i < db.ImageDefsCount(); ++i) {
        TsgDXFImageDef& def = db.ImageDefs(i);
        if (def.Loaded() || def.Loads(base.string()))
            continue;
        fs::path name = StoredPath(def.FileName).filename();
        for (const std::string& folder : db.XRefSearchPaths) {
            fs::path f = StoredPath(folder);
            if (def.LoadFrom(((f.is_absolute() ? f : base / f) / name).string()))
                break;
        }
    }
    // Loaded references change what the inserts of their blocks cover.
    for (int i = 0; i < db.BlocksCount(); ++i)
        db.Blocks(i).Changed();
}

} // namespace

std::unique_ptr<TsgDXFConverter> ReadCADFile(const std::string& fileName)
{
    // Runs before the file is mapped, so a refused extension is turned down without opening the
    // file.
    TCadFormat format = FormatOf(fileName);
    TMappedFile file(fileName);
    if (format == TCadFormat::Unknown || format == TCadFormat::Dxf) {
        TCadFormat sniffed = SniffFormat(file.Data(), fileName);
        if (sniffed == TCadFormat::Unknown && format == TCadFormat::Unknown)
            throw eCADReadException("The file \"" + fileName +
                                    "\" is not a CAD drawing this system can read (DXF or "
                                    "HP-GL/2).");
        // Content beats the name, but a .dxf file whose start is not recognised still goes to the
        // DXF reader. From here on format is Dxf or Hpgl, so the else below means a plot.
        if (sniffed != TCadFormat::Unknown)
            format = sniffed;
    }
    auto db = std::make_unique<TsgDXFConverter>();
    if (format == TCadFormat::Dxf)
        ReadDxfData(file.Data(), fileName, *db);
    else
        ReadHpglData(file.Data(), fileName, *db);
    return db;
}

void ResolveReferences(TsgDXFConverter& db)
{
    TReferenceResolver resolver(db.FileName);
    resolver.Resolve(db, 0);
}

std::shared_ptr<TsgCADImage> LoadCADImage(const std::string& fileName)
{
    std::unique_ptr<TsgDXFConverter> db = ReadCADFile(fileName);
    // Must come before the move, which leaves db empty.
    ResolveReferences(*db);
    return std::make_shared<TsgCADImage>(std::move(db));
}

} // namespace tarn
