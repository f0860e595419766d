#pragma once
// Screen-resolution helpers shared by forms and viewers.

#include "display/ImageList.h"
#include "platform/core/Geometry.h"

#include <functional>
#include <string>

class QWidget;

namespace tarn {

// True when p (in the coordinates of the control's parent) lies within the control's
// bounds, both edges included; p then becomes relative to the control's top-left corner.
bool PointToControl(const QWidget* control, TPoint& p);

// Shows the information text of ResampleImagesForDpi; the default opens a message box.
using TInfoMessageHandler = std::function<void(const std::string& text)>;
void SetResampleInfoHandler(TInfoMessageHandler handler);

// Rebuilds an image list drawn for fromDpi so it suits toDpi (-1: the primary screen's).
// Lists are only enlarged: up to a ratio of 1.2 the images are centred at their old size on
// the larger images, above it they are stretched.
void ResampleImagesForDpi(TImageList& list, int fromDpi, int toDpi, bool showInfo);

} // namespace tarn
