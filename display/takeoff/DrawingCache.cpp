/*
 * Keeps the cached drawings in a vector of owned items, searched from the front by key or drawing
 * number. Lookups give an index or -1, and the removing calls act on that result. Erasing shifts
 * later entries down, so an index holds only until the next removal.
 */
#include "display/takeoff/DrawingCache.h"

namespace tarn {

TDrawingCache::~TDrawingCache()
{
    Clear();
}

TDrawingCacheItem& TDrawingCache::Add()
{
    // Each item has its own heap allocation, so references handed out earlier stay valid when the
    // vector grows.
    fItems.push_back(std::make_unique<TDrawingCacheItem>());
    Touch(*fItems.back());
    return *fItems.back();
}

int TDrawingCache::IsInCache(const std::string& AFileName, int APage) const
{
    for (size_t i = 0; i < fItems.size(); ++i)
        if (fItems[i]->fFileName == AFileName && fItems[i]->fPage == APage)
            return static_cast<int>(i);
    return -1;
}

int TDrawingCache::IsInCache(int ADrawingIndex) const
{
    for (size_t i = 0; i < fItems.size(); ++i)
        if (fItems[i]->fDrawingIndex == ADrawingIndex)
            return static_cast<int>(i);
    return -1;
}

int TDrawingCache::Oldest() const
{
    // Access counts 5, 3 and 9 give index 1; on a tie the strict comparison keeps the earlier
    // entry.
    int oldest = -1;
    for (size_t i = 0; i < fItems.size(); ++i)
        if (oldest == -1 ||
            fItems[i]->fLastAccess < fItems[static_cast<size_t>(oldest)]->fLastAccess)
            oldest = static_cast<int>(i);
    return oldest;
}

void TDrawingCache::ReleaseAt(int i)
{
    // A failed lookup or an empty cache arrives as -1, so DeleteEntry and RemoveOldest then do
    // nothing.
    if (i == -1)
        return;
    fItems[static_cast<size_t>(i)]->Release();
    fItems.erase(fItems.begin() + i);
}

void TDrawingCache::RemoveOldest()
{
    ReleaseAt(Oldest());
}

void TDrawingCache::DeleteEntry(const std::string& AFileName, int APage)
{
    ReleaseAt(IsInCache(AFileName, APage));
}

void TDrawingCache::RemoveEntry(const std::string& AFileName, int APage)
{
    const int i = IsInCache(AFileName, APage);
    if (i != -1)
        fItems.erase(fItems.begin() + i);
}

void TDrawingCache::UpdateDrawingInfo(const std::string& AOldFilename,
                                      const std::string& ANewFilename, int AOldPage, int ANewPage)
{
    const int i = IsInCache(AOldFilename, AOldPage);
    if (i == -1)
        return;
    fItems[static_cast<size_t>(i)]->fFileName = ANewFilename;
    fItems[static_cast<size_t>(i)]->fPage = ANewPage;
}

void TDrawingCache::Clear()
{
    while (!fItems.empty()) {
        fItems.back()->Release();
        fItems.pop_back();
    }
}

} // namespace tarn
