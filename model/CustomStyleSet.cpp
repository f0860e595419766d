/*
 * Keeps one callback per holder and calls them when the style set is destroyed, so holders can
 * drop their pointers to it.
 */
#include "model/CustomStyleSet.h"

#include <algorithm>

namespace tarn {

TTarnCustomStyleSet::~TTarnCustomStyleSet()
{
    // Moved out first, so a callback that removes its own registration doesn't alter the list
    // being walked.
    auto holders = std::move(fHolders);
    for (auto& h : holders)
        h.second();
}

void TTarnCustomStyleSet::FreeNotification(const void* holder, std::function<void()> onDestroyed)
{
    RemoveFreeNotification(holder);
    fHolders.emplace_back(holder, std::move(onDestroyed));
}

void TTarnCustomStyleSet::RemoveFreeNotification(const void* holder)
{
    std::erase_if(fHolders, [holder](const auto& h) { return h.first == holder; });
}

} // namespace tarn
