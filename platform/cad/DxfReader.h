#pragma once
// Reads DXF drawings, ASCII or binary, of the versions R12 to R2018, into a database.
// Unknown sections, objects, entities and groups are skipped, ACIS solids (REGION, 3DSOLID,
// BODY) among them; an entity of an unknown kind that carries its own drawing (proxy
// graphics) is read as a proxy. A malformed file raises eCADReadException naming the file
// and the line (or byte) where reading stopped.

#include <cstddef>
#include <string>
#include <string_view>

namespace tarn {

class TsgDXFConverter;

// The entities section of an ASCII file larger than twice this is read in parts of about
// this size (split where an entity starts) on worker threads and joined in file order: the
// database is the one a single pass reads. A file the parts cannot read alike (a layer or
// line type missing from its tables, a damaged entity) is read in a single pass.
// Process-wide so that tests can lower it.
inline size_t DxfPartBytes = size_t{4} << 20;

void ReadDxfFile(const std::string& fileName, TsgDXFConverter& db);
// `data` holds the whole file; fileName names it in messages.
void ReadDxfData(std::string_view data, const std::string& fileName, TsgDXFConverter& db);

} // namespace tarn
