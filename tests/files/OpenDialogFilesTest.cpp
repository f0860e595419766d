/*
 * Checks how file names are sorted into kinds by extension and how a dialog filter is turned into
 * type items, joined back and reduced to the pattern list for a file list. The tests feed literals
 * and tables to free functions and share no state.
 */
#include "files/OpenDialogFiles.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// A name without an extension, such as README, belongs to no kind. A .lnk is both a shortcut and
// never previewed, while .url, .exe and .dll are just never previewed.
TEST(OpenDialogFilesTest, FileKindsFollowTheExtensionLists)
{
    const struct {
        const char* name;
        bool drawing, shortcut, neverPreviewed;
    } cases[] = {
        {"/plans/A101.pdf", true, false, false},
        {"/plans/scan.TIF", true, false, false}, // ".TIF" occurs inside ".TIFF"
        {"/plans/scan.tiff", true, false, false},
        {"/plans/old.cal", true, false, false}, // ".CAL" occurs inside ".CALS"
        {"/plans/site.Dxf", true, false, false},
        {"/plans/site.dwg", true, false, false},
        {"/plans/photo.jpeg", true, false, false},
        {"/plans/cover.ps", false, false, false}, // listed under PostScript, not a drawing
        {"/plans/notes.txt", false, false, false},
        {"/plans/README", false, false, false},
        {"/plans/Plans.LNK", false, true, true},
        {"/plans/site.url", false, false, true},
        {"/plans/setup.exe", false, false, true},
        {"/plans/helper.dll", false, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.drawing, IsDrawingFile(c.name)) << c.name;
        EXPECT_EQ(c.shortcut, IsShortcutFile(c.name)) << c.name;
        EXPECT_EQ(c.neverPreviewed, IsNeverPreviewed(c.name)) << c.name;
    }
}

// The way back is no inverse: the joined text keeps the parentheses and has no closing bar, unlike
// the filter it came from.
TEST(OpenDialogFilesTest, FilterTextBecomesTypeItemsAndReadsBackJoined)
{
    const std::string filter = "AutoCAD DWG |*.dwg|Tagged Image File (TIFF) |*.tif;*.tiff|"
                               "Adobe PDF |*.pdf|";
    const std::vector<std::string> items = FilterToTypeItems(filter);
    const std::vector<std::string> expected{
        "AutoCAD DWG (*.dwg)", "Tagged Image File (TIFF) (*.tif;*.tiff)", "Adobe PDF (*.pdf)"};
    EXPECT_EQ(expected, items);
    EXPECT_EQ("AutoCAD DWG (*.dwg)|Tagged Image File (TIFF) (*.tif;*.tiff)|Adobe PDF (*.pdf)",
              TypeItemsToFilter(items));
    EXPECT_TRUE(FilterToTypeItems("").empty());
}

// The patterns come from the last pair of parentheses, so "(TIFF)" in a description is passed
// over. "*.lnk" is added even after "*.*".
TEST(OpenDialogFilesTest, EveryTypeItemGivesItsPatternsWithShortcuts)
{
    const struct {
        const char* item;
        const char* listFilter;
    } cases[] = {
        {"AutoCAD DWG (*.dwg)", "*.dwg;*.lnk"},
        {"Tagged Image File (TIFF) (*.tif;*.tiff)", "*.tif;*.tiff;*.lnk"},
        {"All Drawings (*.pdf;*.tif;*.dxf)", "*.pdf;*.tif;*.dxf;*.lnk"},
        {"All Files (*.*)", "*.*;*.lnk"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.listFilter, TypeItemListFilter(c.item)) << c.item;
}

} // namespace
} // namespace tarn
