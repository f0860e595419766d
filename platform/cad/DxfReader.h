#pragma once
// Reads DXF drawings, ASCII or binary, of the versions R12 to R2018, into a database.
// Unknown sections, objects, entities and groups are skipped, ACIS solids (REGION, 3DSOLID,
// BODY) among them; an entity of an unknown kind that carries its own drawing (proxy
// graphics) is read as a proxy. A malformed file raises eCADReadException naming the file
// and the line (or byte) where reading stopped.

#include <string>
#include <string_view>

namespace tarn {

class TsgDXFConverter;

void ReadDxfFile(const std::string& fileName, TsgDXFConverter& db);
// `data` holds the whole file; fileName names it in messages.
void ReadDxfData(std::string_view data, const std::string& fileName, TsgDXFConverter& db);

} // namespace tarn
