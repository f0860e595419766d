#pragma once
// The layer texts as the layer panel and the layers dialog read and write them: one "0"/"1"
// character per layer, the character at position p counted from 1 (CAD layer i at i + 1, PDF
// layer number n at n + 1). For example, with three CAD layers the text "1011" shows layers
// 0 and 2 and hides layer 1; the fourth character is the spare the extension adds.

#include <string>

namespace tarn {

// A text shorter than layerCount + 1 characters gets "1" characters up to layerCount + 2
// (every position from its length through layerCount + 1); a longer one stays.
void ExtendLayerText(std::string& text, int layerCount);
// Whether the character at `position` is "1"; `missing` when the text is shorter.
bool LayerCharOn(const std::string& text, int position, bool missing);
// Writes "1" or "0" at `position`, padding with "1" when the text is shorter. Positions
// below 1 are ignored.
void SetLayerChar(std::string& text, int position, bool on);

} // namespace tarn
