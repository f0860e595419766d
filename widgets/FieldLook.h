#pragma once
// One body colour and one field colour for every window of a style: tab pages are filled in
// the body colour (the platform style would tint them from the button colour), drop-down boxes
// are drawn as fields (the field colour inside a frame, the arrow at the right) like the edits
// beside them rather than as push buttons, and their lists open in the boxes' colours (a list is
// a window of its own, which a form's palette does not reach).

class QWidget;

namespace tarn {

// Gives the tab pages, drop-down boxes and drop-down lists under `root` that look; run after
// the form's palette and its controls' own colours are set.
void ApplyFieldLook(QWidget* root);

} // namespace tarn
