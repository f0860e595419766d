/*
 * Holds a fixed table from well-known family names to ordered lists of replacements and searches
 * it from top to bottom. It does not check what is installed; the caller walks the list it gets
 * and picks from it. The returned spans view constant arrays, so they stay valid for the whole
 * run.
 */
#include "platform/canvas/FontStandIns.h"

#include <array>

namespace tarn {
namespace {

constexpr std::array<std::string_view, 2> kSansStandIns = {"Liberation Sans", "DejaVu Sans"};
// The regular sans families follow the narrow one, so text keeps its general look but runs wider
// where the narrow family is not installed.
constexpr std::array<std::string_view, 3> kNarrowStandIns = {"Liberation Sans Narrow",
                                                             "Liberation Sans", "DejaVu Sans"};
constexpr std::array<std::string_view, 2> kSerifStandIns = {"Liberation Serif", "DejaVu Serif"};
constexpr std::array<std::string_view, 2> kMonoStandIns = {"Liberation Mono", "DejaVu Sans Mono"};

struct TKnownFamily {
    std::string_view Name;
    std::span<const std::string_view> StandIns;
};

// The count is part of the type: a 27th row does not compile until the number is raised.
constexpr std::array<TKnownFamily, 26> kKnownFamilies = {{
    {"Arial", kSansStandIns},
    {"Arial Unicode MS", kSansStandIns},
    {"Calibri", kSansStandIns},
    {"Helvetica", kSansStandIns},
    {"Microsoft Sans Serif", kSansStandIns},
    {"MS Sans Serif", kSansStandIns},
    {"MS Shell Dlg", kSansStandIns},
    {"MS Shell Dlg 2", kSansStandIns},
    {"Segoe UI", kSansStandIns},
    {"Small Fonts", kSansStandIns},
    {"System", kSansStandIns},
    {"Tahoma", kSansStandIns},
    {"Verdana", kSansStandIns},
    {"Arial Narrow", kNarrowStandIns},
    {"Book Antiqua", kSerifStandIns},
    {"Cambria", kSerifStandIns},
    {"Georgia", kSerifStandIns},
    {"MS Serif", kSerifStandIns},
    {"Times", kSerifStandIns},
    {"Times New Roman", kSerifStandIns},
    {"Consolas", kMonoStandIns},
    {"Courier", kMonoStandIns},
    {"Courier New", kMonoStandIns},
    {"Fixedsys", kMonoStandIns},
    {"Lucida Console", kMonoStandIns},
    {"Terminal", kMonoStandIns},
}};

bool SameFamilyName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Only the letters A to Z are folded, so the result does not depend on the locale; "ARIAL"
        // equals "arial", while bytes outside ASCII must match exactly.
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

std::span<const std::string_view> FontStandInsFor(std::string_view family)
{
    for (const TKnownFamily& known : kKnownFamilies)
        if (SameFamilyName(known.Name, family))
            return known.StandIns;
    // An empty span makes the caller's search find nothing and move on to its next choice.
    return {};
}

std::span<const std::string_view> DefaultFontStandIns()
{
    return kSansStandIns;
}

} // namespace tarn
