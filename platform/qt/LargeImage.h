#pragma once
// Images of whole pages: a construction sheet's bitmap or render holds tens to hundreds of
// megabytes, and on first touch the kernel hands them over a 4 KiB page at a time, which
// costs more than decoding the page on a virtual machine. Images from NewImage of that size
// sit in memory the kernel may back with 2 MiB pages where it allows them on request
// (transparent huge pages in "madvise" mode, the default of many distributions).

#include <QImage>

namespace tarn {

// An uninitialised image like QImage(width, height, format): the same format, size and bytes
// per line; null when the memory cannot be had. Copies share it as any QImage does, and
// writing to a shared copy detaches into ordinary memory.
QImage NewImage(int width, int height, QImage::Format format);

} // namespace tarn
