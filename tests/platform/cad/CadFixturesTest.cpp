// Real drawings made by other programs, read-only in the shared fixtures folder.
#include "platform/cad/CadFileLoader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>

namespace tarn {
namespace {

std::string Fixture(const std::string& name)
{
    return std::string(TARN_FIXTURES_DIR) + "/" + name;
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which has
// to be the test itself. The caller's semicolon ends the statement.
#define SKIP_WITHOUT(file)                                                                         \
    if (!std::filesystem::exists(Fixture(file)))                                                   \
    GTEST_SKIP() << "fixture " << (file) << " not found under " << TARN_FIXTURES_DIR

std::map<TsgEntityKind, int> Kinds(const TsgDXFBlock& block)
{
    // A kind that does not occur gets no entry, so two equal maps agree both on which kinds are
    // present and on how many there are of each.
    std::map<TsgEntityKind, int> kinds;
    for (const auto& e : block.Entities)
        ++kinds[e->Kind()];
    return kinds;
}

// The numbers are exact: a reader that learns a new entity kind or drops one changes ModelEntities
// for the files that contain it. Layouts includes the model space, so 1 means a drawing without
// paper layouts.
struct TDxfFixture {
    const char* File;
    const char* Version;
    int Layers;
    int Layouts;
    size_t ModelEntities;
};

// Adds nothing to the gtest base; it exists so that the test body and the list of files can be
// joined under one name.
class DxfFixtures : public testing::TestWithParam<TDxfFixture> {};

TEST_P(DxfFixtures, LoadWithTheirTablesLayoutsAndEntities)
{
    const TDxfFixture& f = GetParam();
    SKIP_WITHOUT(std::string("dxf/") + f.File);
    auto image = LoadCADImage(Fixture(std::string("dxf/") + f.File));
    const TsgDXFConverter& db = image->Converter();
    EXPECT_EQ(db.Version, f.Version);
    EXPECT_EQ(db.LayersCount(), f.Layers);
    EXPECT_EQ(db.LayoutsCount(), f.Layouts);
    EXPECT_EQ(db.ModelLayout().Block->Entities.size(), f.ModelEntities);
    EXPECT_TRUE(db.LayoutBox(db.ModelLayout()).Valid());
    TFRect e = image->Extents();
    // Y grows upwards in a drawing, so the top edge has the larger value, unlike in pixel
    // rectangles.
    EXPECT_GT(e.BottomRight.X, e.TopLeft.X);
    EXPECT_GT(e.TopLeft.Y, e.BottomRight.Y);
}

// Entity counts of the model space, as counted in the files' entities sections: kinds this
// reader does not know (ACIS solids, a MESH without a drawing of its own) left out, a
// multileader's block content counted as an insert of its own.
std::string FixtureName(const std::string& file)
{
    // Test names may hold only letters, digits and underscores. The last dot and what follows are
    // cut and other characters replaced, so hp2xx_286x192.5_qh2.hpg becomes hp2xx_286x192_5_qh2.
    // Two files of one list that differ only in extension would get the same name, which gtest
    // does not accept.
    std::string name;
    for (char c : file.substr(0, file.rfind('.')))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// The libredwg drawing has 64 model entities in its R12 and R14 files and 65 from 2000 on, so the
// comparison between versions below starts at 2000.
INSTANTIATE_TEST_SUITE_P(
    All, DxfFixtures,
    testing::Values(TDxfFixture{"acadsharp_sample_AC1009_ascii.dxf", "AC1009", 21, 2, 156},
                    TDxfFixture{"acadsharp_sample_AC1015_binary.dxf", "AC1015", 21, 4, 159},
                    TDxfFixture{"ezdxf_POLI-ALL210_12.dxf", "AC1009", 2, 1, 31},
                    TDxfFixture{"ezdxf_VP4_paperspace_5viewports.dxf", "AC1027", 2, 3, 6},
                    TDxfFixture{"ezdxf_hatches_1.dxf", "AC1032", 1, 3, 32},
                    TDxfFixture{"ezdxf_uncommon_dims_mleader.dxf", "AC1032", 2, 3, 81},
                    TDxfFixture{"ezdxf_viewport_frozen_layers.dxf", "AC1027", 5, 2, 4},
                    TDxfFixture{"libredwg_example_r12_AC1009.dxf", "AC1009", 5, 2, 64},
                    TDxfFixture{"libredwg_example_r14_AC1014.dxf", "AC1014", 5, 2, 64},
                    TDxfFixture{"libredwg_example_2000_AC1015.dxf", "AC1015", 5, 3, 65},
                    TDxfFixture{"libredwg_example_2004_AC1018.dxf", "AC1018", 5, 3, 65},
                    TDxfFixture{"libredwg_example_2007_AC1021.dxf", "AC1021", 5, 3, 65},
                    TDxfFixture{"libredwg_example_2010_AC1024.dxf", "AC1024", 5, 3, 65},
                    TDxfFixture{"libredwg_example_2013_AC1027.dxf", "AC1027", 5, 3, 65},
                    TDxfFixture{"netdxf_sample_AC1032.dxf", "AC1032", 7, 2, 58},
                    TDxfFixture{"qcad_flange_layouts_viewports.dxf", "AC1027", 13, 3, 217}),
    [](const auto& info) { return FixtureName(info.param.File); });

TEST(DxfFixtureDetails, OneDrawingSavedInEveryVersionReadsTheSame)
{
    const char* files[] = {"libredwg_example_2000_AC1015.dxf", "libredwg_example_2004_AC1018.dxf",
                           "libredwg_example_2007_AC1021.dxf", "libredwg_example_2010_AC1024.dxf",
                           "libredwg_example_2013_AC1027.dxf"};
    // Only the first file is looked for, so the five have to be supplied together.
    SKIP_WITHOUT(std::string("dxf/") + files[0]);
    auto first = LoadCADImage(Fixture(std::string("dxf/") + files[0]));
    // The first file is in the loop as well, so it is loaded a second time and must give the same
    // result.
    for (const char* f : files) {
        auto image = LoadCADImage(Fixture(std::string("dxf/") + f));
        const TsgDXFConverter& db = image->Converter();
        EXPECT_EQ(Kinds(*db.ModelLayout().Block), Kinds(*first->Converter().ModelLayout().Block))
            << f;
        // The boxes are compared without a tolerance of this test's own, next to the counts, which
        // alone would miss entities that were read but misplaced.
        EXPECT_EQ(db.LayoutBox(db.ModelLayout()),
                  first->Converter().LayoutBox(first->Converter().ModelLayout()))
            << f;
    }
}

TEST(DxfFixtureDetails, ViewportsFreezeTheirOwnLayers)
{
    SKIP_WITHOUT("dxf/ezdxf_viewport_frozen_layers.dxf");
    auto image = LoadCADImage(Fixture("dxf/ezdxf_viewport_frozen_layers.dxf"));
    const TsgDXFConverter& db = image->Converter();
    // Index 0 is not the default here: this drawing opens on its first paper layout, the one whose
    // viewports are examined next.
    EXPECT_EQ(db.DefaultLayoutIndex(), 1);
    // Lists are gathered by viewport id, so the order of the viewports in the file does not
    // matter, while the order of the layers within one viewport does.
    std::map<int, std::vector<std::string>> frozen;
    for (const auto& e : db.Layouts(1).Block->Entities)
        if (e->Kind() == ekViewport) {
            const auto& vp = static_cast<const TsgDXFViewport&>(*e);
            for (const TsgDXFLayer* l : vp.FrozenLayers)
                frozen[vp.Id].push_back(l->Name);
        }
    EXPECT_EQ(frozen[4], (std::vector<std::string>{"Layer1"}));
    EXPECT_EQ(frozen[5], (std::vector<std::string>{"Layer2"}));
    // Indexing the map creates an empty list for an id that gathered nothing, so this holds when
    // viewport 3 freezes no layer.
    EXPECT_TRUE(frozen[3].empty());
}

TEST(DxfFixtureDetails, HatchesKeepTheirHoles)
{
    SKIP_WITHOUT("dxf/ezdxf_hatches_1.dxf");
    auto image = LoadCADImage(Fixture("dxf/ezdxf_hatches_1.dxf"));
    int hatches = 0;
    size_t mostLoops = 0;
    for (const auto& e : image->Converter().ModelLayout().Block->Entities)
        if (e->Kind() == ekHatch) {
            ++hatches;
            // The kind is tested before the cast because static_cast does not check the type. The
            // largest number of loops is kept, not the sum.
            mostLoops = std::max(mostLoops, static_cast<const TsgCADHatch&>(*e).Boundaries.size());
        }
    EXPECT_EQ(hatches, 10);
    // At least one hatch has four separate boundaries; if the loops were merged or only the outer
    // one kept, the maximum would be lower.
    EXPECT_EQ(mostLoops, 4u);
}

TEST(DxfFixtureDetails, PaperLayoutsShowTheirViewports)
{
    SKIP_WITHOUT("dxf/ezdxf_VP4_paperspace_5viewports.dxf");
    auto image = LoadCADImage(Fixture("dxf/ezdxf_VP4_paperspace_5viewports.dxf"));
    // Paper entities belong to the layout's own block, so they are not among the 6 model entities
    // listed for this file above.
    const TsgDXFLayout& layout = image->Converter().Layouts(1);
    EXPECT_EQ(layout.Name, "Layout1");
    int viewports = 0, lines = 0;
    for (const auto& e : layout.Block->Entities) {
        // Each comparison adds 0 or 1, so one pass counts both kinds.
        viewports += e->Kind() == ekViewport;
        lines += e->Kind() == ekLine;
    }
    EXPECT_EQ(viewports, 5);
    EXPECT_EQ(lines, 16);
}

// Unlike the DXF table this one gives a lower bound for the entities, so a change in how strokes
// are split into entities does not break it unless the count falls below. The number of layouts,
// one for each page, is still exact.
struct THpglFixture {
    const char* File;
    size_t MinEntities;
    int Layouts;
};

class HpglFixtures : public testing::TestWithParam<THpglFixture> {};

TEST_P(HpglFixtures, LoadWithPensAsLayers)
{
    const THpglFixture& f = GetParam();
    SKIP_WITHOUT(std::string("hpgl/") + f.File);
    auto image = LoadCADImage(Fixture(std::string("hpgl/") + f.File));
    const TsgDXFConverter& db = image->Converter();
    EXPECT_GE(db.ModelLayout().Block->Entities.size(), f.MinEntities);
    EXPECT_EQ(db.LayoutsCount(), f.Layouts);
    // In DXF's unit codes 4 is millimetres, so every plot is expected to come out in the same
    // unit.
    EXPECT_EQ(db.InsUnits, 4);
    // The layer at index 0 is passed over, as it is not named after a pen. Searching backwards
    // from position 0 can match only at the start, so this is a test for the prefix.
    for (int i = 1; i < db.LayersCount(); ++i)
        EXPECT_EQ(db.Layers(i).Name.rfind("Pen ", 0), 0u) << db.Layers(i).Name;
}

// hp2xx_pages.hp is the one plot here with several pages, and so with 3 layouts.
INSTANTIATE_TEST_SUITE_P(
    All, HpglFixtures,
    testing::Values(THpglFixture{"ezdxf_BF_ISO.plt", 20000, 1},
                    THpglFixture{"ezdxf_HSG_ISO.plt", 5000, 1},
                    THpglFixture{"hp2xx_286x192.5_qh2.hpg", 100, 1},
                    THpglFixture{"hp2xx_acad.hp", 300, 1}, THpglFixture{"hp2xx_fill.plt", 60, 1},
                    THpglFixture{"hp2xx_inter.hp", 900, 1}, THpglFixture{"hp2xx_pages.hp", 2, 3},
                    THpglFixture{"hp2xx_pw.hpg", 30, 1}, THpglFixture{"hp2xx_spectrum.plt", 400, 1},
                    THpglFixture{"hp2xx_win_1.hp", 150, 1}),
    [](const auto& info) { return FixtureName(info.param.File); });

TEST(HpglFixtureDetails, EveryPageHasItsLabel)
{
    SKIP_WITHOUT("hpgl/hp2xx_pages.hp");
    auto image = LoadCADImage(Fixture("hpgl/hp2xx_pages.hp"));
    const TsgDXFConverter& db = image->Converter();
    for (int page = 0; page < 3; ++page) {
        // The list is compared as a whole, so a page must hold exactly one text: a label repeated,
        // missing or put on the neighbouring page fails. Page index 0 expects "Page 1".
        std::vector<std::string> texts;
        for (const auto& e : db.Layouts(page).Block->Entities)
            if (e->Kind() == ekText)
                texts.push_back(static_cast<const TsgDXFText&>(*e).Text);
        EXPECT_EQ(texts, std::vector<std::string>{"Page " + std::to_string(page + 1)});
    }
}

TEST(HpglFixtureDetails, PlotsWrappedInPrinterCommandsKeepTheirLabels)
{
    SKIP_WITHOUT("hpgl/hp2xx_spectrum.plt");
    auto image = LoadCADImage(Fixture("hpgl/hp2xx_spectrum.plt"));
    // One match among all the texts is enough. The label is compared complete with its spaces, so
    // one broken into several texts would not be found.
    bool found = false;
    for (const auto& e : image->Converter().ModelLayout().Block->Entities)
        if (e->Kind() == ekText && static_cast<const TsgDXFText&>(*e).Text == "C16 H18 Cl N3 O3 S")
            found = true;
    EXPECT_TRUE(found);
}

} // namespace
} // namespace tarn
