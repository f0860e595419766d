#pragma once
// The open dialog's rules for file names: which files are drawings, shortcuts or never
// previewed, and the file-type texts. A filter is written as name and pattern pairs, each
// field followed by "|":
//
//   AutoCAD DWG |*.dwg|Tagged Image File (TIFF) |*.tif;*.tiff|
//
// and shows as type items "AutoCAD DWG (*.dwg)", "Tagged Image File (TIFF) (*.tif;*.tiff)".

#include <string>
#include <vector>

namespace tarn {

// The upper-cased extension with its dot occurs in the list of drawing extensions, so ".TIF"
// and ".CAL" count while ".PS" does not. A name without extension is none.
bool IsDrawingFile(const std::string& fileName);
// The extension is ".lnk" in any case.
bool IsShortcutFile(const std::string& fileName);
// The file's own name (after its last separator) holds an equal sign, which the project text
// uses to end a drawing entry's name: such a file can never be a drawing of a project.
bool IsRefusedDrawingName(const std::string& fileName);
// Shortcuts, internet shortcuts and programs: ".LNK", ".URL", ".EXE", ".DLL".
bool IsNeverPreviewed(const std::string& fileName);

// The type items of a filter: name + "(" + patterns + ")" per pair.
std::vector<std::string> FilterToTypeItems(const std::string& filter);
// The type items joined by "|", without a trailing "|".
std::string TypeItemsToFilter(const std::vector<std::string>& items);
// The list filter of a type item: the text inside its last parentheses pair as the item was
// built, with ";*.lnk" appended so that shortcuts stay listed ("*.tif;*.tiff;*.lnk").
std::string TypeItemListFilter(const std::string& item);

} // namespace tarn
