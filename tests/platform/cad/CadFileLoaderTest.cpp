/*
 * Writes small drawings into a temporary folder, opens them by path and checks either the exact
 * refusal or the objects that come out. ReadCADFile only parses, leaving references and pictures
 * for ResolveReferences, so tests set search folders or a resolver callback between the two calls.
 * LoadCADImage does both steps at once, which the test of circular references relies on. Refusals
 * arrive as exceptions, whose text is compared in full or searched for the format's name.
 */
#include "platform/cad/CadFileLoader.h"
#include "platform/cad/CadExceptions.h"
#include "tests/platform/cad/DxfTestFile.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

namespace tarn {
namespace {

using test::TDxfTestFile;
using test::TTempFolder;

// Only eCADReadException is turned into text; another exception type escapes and fails the test. A
// file that is accepted yields "(no error)", which matches none of the expected messages.
std::string Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const eCADReadException& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(CadFileLoader, FormatsWithoutAReaderAreRefusedByName)
{
    TTempFolder dir;
    // The contents are the same meaningless word each time, so the extension alone picks the
    // format. Its case does not matter, and a DWT template is reported as DWG.
    struct Case {
        std::string Name;
        std::string Format;
    } cases[] = {{"plan.dwg", "AutoCAD DWG"},
                 {"PLAN.DWT", "AutoCAD DWG"},
                 {"sheet.dwf", "Design Web Format (DWF)"},
                 {"sheet.DWFX", "Design Web Format (DWFX)"},
                 {"old.w2d", "WHIP! (W2D)"},
                 {"chart.cgm", "Computer Graphics Metafile (CGM)"}};
    for (const Case& c : cases) {
        std::string path = dir.Write(c.Name, "whatever");
        EXPECT_EQ(Message([&] { ReadCADFile(path); }),
                  "The drawing \"" + path + "\" is in the " + c.Format +
                      " format, which this system cannot read. Save it as a DXF file in the "
                      "program that made it and open that file.");
    }
    // A DWG file renamed to DXF is recognised by its first bytes.
    std::string disguised = dir.Write("renamed.dxf", "AC1018\0\0\0\0\0\0");
    EXPECT_NE(Message([&] { ReadCADFile(disguised); }).find("AutoCAD DWG"), std::string::npos);
}

TEST(CadFileLoader, MissingAndUnknownFilesGiveAClearMessage)
{
    TTempFolder dir;
    // The extension is a known one here, so the refusal must come from opening the file; the next
    // file exists, but neither its name nor its content is recognised.
    std::string missing = (dir.Path() / "gone.dxf").string();
    EXPECT_EQ(Message([&] { ReadCADFile(missing); }),
              "The drawing file \"" + missing + "\" cannot be opened: No such file or directory.");
    std::string text = dir.Write("notes.txt", "hello");
    EXPECT_EQ(Message([&] { ReadCADFile(text); }),
              "The file \"" + text +
                  "\" is not a CAD drawing this system can read (DXF or HP-GL/2).");
}

TEST(CadFileLoader, ContentDecidesWhenTheNameDoesNot)
{
    TTempFolder dir;
    TDxfTestFile f;
    // One line makes exactly one entity. The same drawing is written as text and as binary under
    // names that say nothing about the format.
    f.Begin("ENTITIES").Line("0", 0, 0, 1, 1).End().Eof();
    std::string dxf = dir.Write("export.tmp", f.Ascii());
    EXPECT_EQ(ReadCADFile(dxf)->ModelLayout().Block->Entities.size(), 1u);
    std::string binary = dir.Write("export.bin", f.Binary());
    EXPECT_EQ(ReadCADFile(binary)->ModelLayout().Block->Entities.size(), 1u);
    // The pen goes to 0,0 raised and to 40,0 lowered, so this plot also holds a single line.
    std::string plot = dir.Write("plot.prn", "IN;SP1;PU0,0;PD40,0;");
    EXPECT_EQ(ReadCADFile(plot)->ModelLayout().Block->Entities.size(), 1u);
}

// Files of other kinds named like a plot, as they reach the reader by their name: each has
// letters side by side within its first bytes, none opens with a plot instruction.
TEST(CadFileLoader, FilesNamedLikeAPlotOpenOnlyWhenTheyHoldOne)
{
    TTempFolder dir;
    TDxfTestFile dxf;
    dxf.Begin("ENTITIES").Line("0", 0, 0, 1, 1).End().Eof();
    // The TIFF and PNG samples state their length because a plain literal would end at its first
    // zero byte. Both TIFFs contain letters such as PD or PA that look like instructions, and the
    // last sample starts with IN, so a matching pair of letters is not enough to open a file.
    const std::pair<const char*, std::string> foreign[] = {
        {"pdf.plt", "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                    "2 0 obj\n<< /Type /Page /MediaBox [0 0 612 792] >>\nendobj\n%%EOF\n"},
        {"dxf.plt", dxf.Ascii()},
        {"tiff.plt", std::string("II*\0\x08\0\0\0\x01\0\x00\x01\x03\0\x01\0\0\0PD12AB", 24)},
        {"tiff_big_endian.plt", std::string("MM\0*\0\0\0\x08PA10,10;", 17)},
        {"png.hpg", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10", 20)},
        {"words.plt", "IN THE BEGINNING PD"},
    };
    for (const auto& [name, bytes] : foreign) {
        SCOPED_TRACE(name);
        const std::string path = dir.Write(name, bytes);
        // The extension has already chosen the plot reader, so the message is about missing
        // commands and not about an unknown kind of file.
        EXPECT_EQ(Message([&] { ReadCADFile(path); }),
                  "Cannot read the drawing \"" + path + "\": it holds no HP-GL commands.");
    }
    // Plots open after the job language and printer commands that wrap them, with their
    // instructions in either case and run together.
    const std::pair<const char*, std::string> plots[] = {
        {"job.plt", "\x1b%-12345X@PJL JOB NAME=\"A\"\r\n@PJL ENTER LANGUAGE=HPGL2\r\n"
                    "\x1b" "E\x1b%1BBPINSP1PU0,0PD40,0;\x1b%-12345X"},
        {"lower.plt", "in;sp1;pu0,0;pd40,0;"},
        {"label_first.plt", "\x03LBA\x03SP1;PU0,0;PD40,0;"},
    };
    // In job.plt the literal is split before the E because E is a hex digit and would otherwise be
    // taken into the escape before it. Only the presence of entities is checked, since a label
    // adds to their number.
    for (const auto& [name, bytes] : plots) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ReadCADFile(dir.Write(name, bytes))->ModelLayout().Block->Entities.empty());
    }
}

TDxfTestFile HostReferring(const std::string& path)
{
    TDxfTestFile f;
    // The 4 in group 70 marks the block as an external reference and group 1 holds its path. The
    // block has no entities of its own, so whatever the insert at (100, 0) shows must come from
    // the other file.
    f.Begin("BLOCKS").G(0, "BLOCK").G(2, "SITE").G(70, 4).Point(10, 0, 0).G(1, path);
    f.G(0, "ENDBLK").End();
    f.Begin("ENTITIES").G(0, "INSERT").G(8, "0").G(2, "SITE").Point(10, 100, 0).End().Eof();
    return f;
}

TEST(CadFileLoader, ExternalReferencesAreLoadedWithTheirLayers)
{
    TTempFolder dir;
    TDxfTestFile site;
    site.Begin("ENTITIES").Line("Road", 0, 0, 10, 10).End().Eof();
    std::filesystem::create_directories(dir.Path() / "refs");
    dir.Write("refs/site.dxf", site.Ascii());
    // Stored as a Windows path from another machine: found by its name in a search folder.
    std::string host = dir.Write("host.dxf", HostReferring("C:\\Projects\\site.dxf").Ascii());
    auto db = ReadCADFile(host);
    // The folder is given relative to the host drawing, as the resolved path below shows.
    db->XRefSearchPaths = {"refs"};
    ResolveReferences(*db);
    TsgDXFBlock* block = db->FindBlock("SITE");
    ASSERT_NE(block->XRef, nullptr);
    EXPECT_EQ(block->XRefResolvedPath, (dir.Path() / "refs" / "site.dxf").string());
    // Layers of a referenced drawing are entered in the host under the block's name and a bar, so
    // Road cannot collide with a host layer called Road.
    ASSERT_NE(db->FindLayer("SITE|Road"), nullptr);
    EXPECT_EQ(block->DrawnEntities().front()->Layer, db->FindLayer("SITE|Road"));
    // The site's line from (0, 0) to (10, 10) is moved by the insert point, giving 100 to 110
    // across.
    EXPECT_EQ(db->LayoutBox(db->ModelLayout()), TCadBox::Of(100, 0, 110, 10));
}

TEST(CadFileLoader, AMissingReferenceIsOfferedToTheResolverAndMayStayUnloaded)
{
    TTempFolder dir;
    TDxfTestFile site;
    site.Begin("ENTITIES").Line("0", 0, 0, 5, 5).End().Eof();
    std::string elsewhere = dir.Write("moved.dxf", site.Ascii());
    std::string host = dir.Write("host.dxf", HostReferring("gone\\site.dxf").Ascii());
    struct Case {
        bool Answer;
        bool Loaded;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        // The host is read anew for each answer, so a reference loaded in the first round cannot
        // count in the second.
        auto db = ReadCADFile(host);
        std::vector<std::string> asked;
        db->OnXRefResolve = [&](TsgDXFBlock& b, std::string& name, bool& resolved) {
            asked.push_back(b.Name + ":" + name);
            // A usable path is supplied in both cases; only the flag decides, and with false the
            // new name is not used.
            name = elsewhere;
            resolved = c.Answer;
        };
        ResolveReferences(*db);
        // The callback runs once, with the path exactly as the host stores it.
        EXPECT_EQ(asked, std::vector<std::string>{"SITE:gone\\site.dxf"});
        EXPECT_EQ(db->FindBlock("SITE")->XRef != nullptr, c.Loaded);
        // Without the reference the drawing still opens (its insert covers nothing).
        EXPECT_EQ(db->LayoutBox(db->ModelLayout()).Valid(), c.Loaded);
    }
}

TEST(CadFileLoader, ReferencesThatReferToEachOtherStopLoading)
{
    TTempFolder dir;
    dir.Write("a.dxf", HostReferring("b.dxf").Ascii());
    dir.Write("b.dxf", HostReferring("a.dxf").Ascii());
    auto image = LoadCADImage((dir.Path() / "a.dxf").string());
    const TsgDXFBlock* block = image->Converter().FindBlock("SITE");
    int depth = 0;
    // Both files name their block SITE, so one lookup follows the chain from drawing to drawing.
    while (block && block->XRef) {
        ++depth;
        block = block->XRef->FindBlock("SITE");
    }
    EXPECT_EQ(depth, 1); // a loads b; b's reference to a, already open, stays unloaded
}

TEST(CadFileLoader, ImageDefinitionsLoadTheirPictures)
{
    TTempFolder dir;
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    // The folder has to exist first, because saving a picture does not create it.
    std::filesystem::create_directories(dir.Path() / "img");
    picture.save(QString::fromStdString((dir.Path() / "img" / "photo.png").string()));
    TDxfTestFile f;
    f.Begin("ENTITIES").G(0, "IMAGE").G(8, "0").Point(10, 0, 0).Point(11, 1, 0).Point(12, 0, 1);
    // Handle 7A links the entity to a definition that comes later in the file, so the link cannot
    // be made while the entity is being read. Its size is 4 by 2 pixels at one unit each, hence
    // the box of 4 by 2 below.
    f.G(13, 4.0).G(23, 2.0).G(340, "7A").End();
    f.Begin("OBJECTS")
        .G(0, "IMAGEDEF")
        .G(5, "7A")
        .G(1, "D:\\scans\\photo.png")
        .G(10, 4.0)
        .G(20, 2.0);
    f.G(0, "IMAGEDEF").G(5, "7B").G(1, "img/missing.png").End().Eof();
    std::string path = dir.Write("plan.dxf", f.Ascii());
    auto db = ReadCADFile(path);
    db->XRefSearchPaths = {"img"};
    ResolveReferences(*db);
    ASSERT_EQ(db->ImageDefsCount(), 2);
    // The stored path names another drive, so the picture is found by its file name in the search
    // folder.
    EXPECT_TRUE(db->ImageDefs(0).Loaded());
    EXPECT_EQ(db->ImageDefs(0).Picture()->size(), QSize(4, 2));
    // A missing picture raises no error: the definition stays in the list, unloaded.
    EXPECT_FALSE(db->ImageDefs(1).Loaded());
    const auto& image = static_cast<const TsgDXFImageEnt&>(*db->ModelLayout().Block->Entities[0]);
    EXPECT_EQ(image.ImageDef, &db->ImageDefs(0));
    EXPECT_EQ(image.Box(), TCadBox::Of(0, 0, 4, 2));
}

} // namespace
} // namespace tarn
