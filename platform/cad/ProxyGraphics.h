#pragma once
// The drawing that a CAD program stores with an object of an application other readers do
// not know (a proxy entity): a sequence of primitives, each "size, type, data" in 32-bit
// little-endian words and doubles. Lines, polylines, polygons, circles, arcs and texts (the
// 8-bit ones of earlier versions and the Unicode ones of later versions) become items of
// the proxy, placed by the transforms pushed around them; colour changes apply to the items
// that follow. Primitives that draw nothing on a plan (extents, clip stacks) and unknown
// ones are skipped.

#include <string_view>

namespace tarn {

class TsgDXFProxy;

void DecodeProxyGraphics(std::string_view data, bool ansi, TsgDXFProxy& proxy);

} // namespace tarn
