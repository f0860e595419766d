#pragma once
// Paths of the files a CAD drawing refers to. A reference the user located is stored relative
// to the drawing's folder (the base folder) when that is shorter, as "./" plus the path below
// the base, with "../" steps where the file lies elsewhere:
//
//   base /jobs/A, file /jobs/A/Refs/site.dxf  ->  ./Refs/site.dxf
//   base /jobs/A, file /jobs/AB/site.dxf      ->  ./../AB/site.dxf
//
// Every relative name is resolved against that base folder, never the working folder. Paths
// are cleaned lexically (no file system access, no length limit); names stored by Windows may
// use "\" as well as "/".

#include <string>

namespace tarn {

// The relative form of `fileName` against `basePath`, in native separators; empty when the
// two share no root.
std::string RelativeReferencePath(const std::string& basePath, const std::string& fileName);
// The relative form when it is shorter than the full path, else the full path.
std::string ShortestReferencePath(const std::string& basePath, const std::string& fileName);
// A name starting with "." made absolute against `basePath` and cleaned; others unchanged.
std::string ResolveReferencePath(const std::string& basePath, const std::string& fileName);

} // namespace tarn
