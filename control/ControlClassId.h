#pragma once
// The class id of the control, fixed once chosen: registration writes the module's path under
// HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32, and the main form reads its install folder
// back from there.

namespace tarn {

inline constexpr const char* CLASS_ISirvella_IF = "{6F2B8C41-3D9A-4E57-9B1C-5A7E0D2F8C63}";

} // namespace tarn
