#pragma once
// TDrawingCache: the entries of the drawing cache in the order they were added. Entries are
// found by file name (case counts) and page, or by drawing number; the first match wins.
//
// Access order is a count that only grows: every add or refresh takes the next value. The
// oldest entry is the one with the smallest value, so the order of eviction depends on the
// order of the calls alone, never on a clock (a clock that stands still or steps back would
// leave no entry older than the present and let the cache grow past its limit).

#include "display/takeoff/DrawingCacheItem.h"

#include <memory>
#include <vector>

namespace tarn {

class TDrawingCache {
public:
    TDrawingCache() = default;
    TDrawingCache(const TDrawingCache&) = delete;
    TDrawingCache& operator=(const TDrawingCache&) = delete;
    // Releases every entry's image and graphic.
    ~TDrawingCache();

    int Count() const { return static_cast<int>(fItems.size()); }
    TDrawingCacheItem& Items(int Index) { return *fItems.at(static_cast<size_t>(Index)); }
    const TDrawingCacheItem& Items(int Index) const
    {
        return *fItems.at(static_cast<size_t>(Index));
    }
    // A new entry at the end, accessed now.
    TDrawingCacheItem& Add();
    // Marks the entry accessed now.
    void Touch(TDrawingCacheItem& Item) { Item.fLastAccess = ++fAccessCount; }

    // Index of the first entry of that file (case counts) and page; -1 when none.
    int IsInCache(const std::string& AFileName, int APage) const;
    // Index of the first entry of that drawing number; -1 when none.
    int IsInCache(int ADrawingIndex) const;
    // Index of the entry accessed longest ago; -1 when empty.
    int Oldest() const;
    void RemoveOldest();
    // Releases the entry's image and graphic and deletes it, when found.
    void DeleteEntry(const std::string& AFileName, int APage);
    // Deletes the entry without releasing its graphic first, when found; for an entry whose
    // graphic a viewer still shows.
    void RemoveEntry(const std::string& AFileName, int APage);
    // The entry of the old key, when found, takes the new file name and page.
    void UpdateDrawingInfo(const std::string& AOldFilename, const std::string& ANewFilename,
                           int AOldPage, int ANewPage);
    // Releases and deletes every entry, last to first.
    void Clear();

private:
    // Releases the entry's image and graphic and deletes it; nothing for -1.
    void ReleaseAt(int i);

    std::vector<std::unique_ptr<TDrawingCacheItem>> fItems;
    uint64_t fAccessCount = 0;
};

} // namespace tarn
