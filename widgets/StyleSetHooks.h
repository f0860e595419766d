#pragma once
// What the style set component needs of the two windows that show style sets and live above
// this layer: the style-set editor dialog and the style palette of the takeoff window. They
// implement these interfaces; the style set fills and runs them.

#include "platform/core/Object.h"
#include "widgets/StyleInfo.h"

#include <string>

namespace tarn {

class TdlgAdvBaseNP;
class TImageList;
class TSelectColorDlg;
class TStyleStringList;

// The style-set editor dialog.
class IStyleSetEditor {
public:
    virtual ~IStyleSetEditor() = default;
    // The dialog form the style set runs (owned by whoever owns the editor).
    virtual TdlgAdvBaseNP* EditorForm() = 0;
    // The list the editor writes into on OK (not owned).
    virtual void SetSetList(TStyleStringList* list) = 0;
    virtual void SetStyleImages(TImageList* images) = 0;
    virtual void SetTreeImages(TImageList* images) = 0;
    virtual void SetSelectColorDialog(TSelectColorDlg* dialog) = 0;
    // Builds the tree from the list.
    virtual void Initialize() = 0;
    // The selected style's index; -1 when a set or nothing is selected.
    virtual int StyleIndex() const = 0;
    virtual void SetStyleIndex(int index) = 0;
    virtual bool StylesChanged() const = 0;
    // The Backup and Restore buttons.
    virtual void SetOnBackup(TNotifyEvent handler) = 0;
    virtual void SetOnRestore(TNotifyEvent handler) = 0;
};

// The style palette.
class IStylePalette {
public:
    virtual ~IStylePalette() = default;
    virtual void Clear() = 0;
    // `caption` is the header's name part, brackets included.
    virtual void AddGroup(const std::string& caption) = 0;
    // `caption` is the style line's name part, its two leading blanks included.
    virtual void AddStyle(const std::string& caption, const TTarnStyleInfo& info) = 0;
    virtual void CompleteGroup() = 0;
    virtual void CompleteGroups() = 0;
    // The width of the palette, of its buttons, and of the plain panel holding it (pixels).
    virtual void SetPaletteWidth(int width) = 0;
};

} // namespace tarn
