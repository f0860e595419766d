#pragma once
// The life ring of the Help buttons: red and white segments between two dark circles, so that
// the ring reads as a ring on a light face as well as on a dark one.

class QIcon;

namespace tarn {

QIcon HelpGlyph();

} // namespace tarn
