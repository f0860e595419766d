#pragma once
// Form-level vocabulary of the class library that the dialogs keep: window states with their
// stored ordinals ("WindowState" 0 normal, 1 minimised, 2 maximised), form styles, border
// styles and the alignment of child controls.

#include <cstdint>

namespace tarn {

enum TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };

enum TFormStyle : uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };

enum TFormBorderStyle : uint8_t {
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin
};

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

} // namespace tarn
