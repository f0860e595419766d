/*
 * Reads and writes layer texts by position counted from 1, where padding counts as shown and any
 * character but "1" reads as off.
 */
#include "display/layers/LayerTexts.h"

namespace tarn {

void ExtendLayerText(std::string& text, int layerCount)
{
    // With layerCount 3, the text "10" is shorter than 4 and gets 4 + 1 - 2 = 3 characters, giving
    // "10111".
    const size_t needed = static_cast<size_t>(layerCount < 0 ? 0 : layerCount) + 1;
    if (text.size() < needed)
        text.append(needed + 1 - text.size(), '1');
}

bool LayerCharOn(const std::string& text, int position, bool missing)
{
    if (position < 1 || static_cast<size_t>(position) > text.size())
        return missing;
    return text[static_cast<size_t>(position) - 1] == '1';
}

void SetLayerChar(std::string& text, int position, bool on)
{
    if (position < 1)
        return;
    if (text.size() < static_cast<size_t>(position))
        text.append(static_cast<size_t>(position) - text.size(), '1');
    text[static_cast<size_t>(position) - 1] = on ? '1' : '0';
}

} // namespace tarn
