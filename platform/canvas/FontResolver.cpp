/*
 * Turns a requested family name into one to draw with, and records whether that counts as drawing
 * the name or only as a fallback. Both public functions read the same cached answer, so they agree
 * about a name.
 */
#include "platform/canvas/FontResolver.h"

#include "platform/canvas/FontStandIns.h"

#include <QFontDatabase>
#include <QString>

#include <mutex>
#include <optional>
#include <unordered_map>

namespace tarn {
namespace {

std::optional<std::string> FirstInstalled(std::span<const std::string_view> families)
{
    for (std::string_view f : families) {
        const QString name = QString::fromUtf8(f.data(), static_cast<qsizetype>(f.size()));
        if (QFontDatabase::hasFamily(name))
            return std::string(f);
    }
    return std::nullopt;
}

struct TResolvedFamily {
    std::string Family;
    bool Drawable = false;
};

TResolvedFamily Lookup(const std::string& family)
{
    if (auto standIn = FirstInstalled(FontStandInsFor(family)))
        return {*standIn, true};
    if (!family.empty() && QFontDatabase::hasFamily(QString::fromStdString(family)))
        return {family, true};
    // From here on there is still a family to draw with, but Drawable is false because the request
    // itself could not be met.
    if (auto fallback = FirstInstalled(DefaultFontStandIns()))
        return {*fallback, false};
    return {QFontDatabase::systemFont(QFontDatabase::GeneralFont).family().toStdString(), false};
}

TResolvedFamily Resolved(const std::string& family)
{
    static std::mutex mutex;
    static std::unordered_map<std::string, TResolvedFamily> cache;
    // The lock also covers the lookup, so threads asking for the same name run it once. Entries
    // are never dropped: a font installed later does not change a name already answered.
    std::lock_guard lock(mutex);
    auto it = cache.find(family);
    if (it == cache.end())
        it = cache.emplace(family, Lookup(family)).first;
    return it->second;
}

} // namespace

std::string ResolveFontFamily(const std::string& family)
{
    return Resolved(family).Family;
}

bool FontFamilyDrawable(const std::string& family)
{
    return Resolved(family).Drawable;
}

} // namespace tarn
