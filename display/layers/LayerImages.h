#pragma once
// The pictures of the layer panel and the layers dialog, drawn rather than loaded so that
// they scale: a bulb off and on (hidden, shown), a thawed and a frozen symbol, and the
// panel's close symbol, each 20 x 20 on white, which the image lists make transparent.

#include "display/ImageList.h"

#include <QImage>
#include <string>

namespace tarn {

// Image list positions.
enum TLayerImage : int { liBulbOff, liBulbOn, liThawed, liFrozen, liClosePanel };

// The picture of a resource name: "BULB_OFF", "BULB_ON", "THAWED", "FROZEN", "CLOSEPANEL";
// a white square for any other name.
QImage LayerResourceImage(const std::string& name);

// Fills a 20 x 20 list with the first `count` pictures in list order, white transparent,
// resampled from 96 dpi to the screen's.
void LoadLayerImages(TImageList& list, int count);

} // namespace tarn
