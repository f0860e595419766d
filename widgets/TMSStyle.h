#pragma once
// The user-interface styles that forms, stylers and styled controls pass around, numbered as
// the main form and the controller pass them on (0 tsOffice2003Blue to 26 tsOffice2019Black),
// and the interface every styled control implements.

#include "model/TarnBaseConst.h"

#include <cstdint>

class QPalette;
class QWidget;

namespace tarn {

enum TTMSStyle : uint8_t {
    tsOffice2003Blue,
    tsOffice2003Silver,
    tsOffice2003Olive,
    tsOffice2003Classic,
    tsOffice2007Luna,
    tsOffice2007Obsidian,
    tsWindowsXP,
    tsWhidbey,
    tsCustom,
    tsOffice2007Silver,
    tsWindowsVista,
    tsWindows7,
    tsTerminal,
    tsOffice2010Blue,
    tsOffice2010Silver,
    tsOffice2010Black,
    tsWindows8,
    tsOffice2013White,
    tsOffice2013LightGray,
    tsOffice2013Gray,
    tsWindows10,
    tsOffice2016White,
    tsOffice2016Gray,
    tsOffice2016Black,
    tsOffice2019White,
    tsOffice2019Gray,
    tsOffice2019Black
};
constexpr int TMSStyleCount = 27;

// The colour-table style of the same name (the two orders differ for Silver and Olive).
TAdvTarnStyle ToAdvTarnStyle(TTMSStyle style);

// Implemented by every control that follows the form's style; the form styler calls it on
// each such control when its style changes.
class ITMSStyle {
public:
    virtual ~ITMSStyle() = default;
    virtual void SetComponentStyle(TTMSStyle style) = 0;
};

// The widget palette of a style: window and button colours from the style's base colour,
// text dark on light styles and light on the black ones.
QPalette StylePalette(TTMSStyle style);

// Calls SetComponentStyle on the widget (when it is styled) and on every styled descendant,
// then gives the tab pages and drop-down boxes their look of the style's body and fields
// (FieldLook.h).
void ApplyStyleToChildren(QWidget* root, TTMSStyle style);

} // namespace tarn
