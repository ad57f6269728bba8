// SPDX-License-Identifier: MIT
#pragma once
// The pictures compiled into the program: the board's background and tiles, the built-in
// character and the program icon.
#include <QImage>
#include <QPixmap>
#include <QString>

namespace tarvu {

// A picture of the program's resources, named by its PNG (":/bitmap/background.png"), every one
// of which the build also stores as its palette and indices. That form is read here: a copy, with
// no image reader and no plugin, where Qt's PNG reader would inflate, checksum and filter every
// row. The pixels and the palette are the PNG's. A null image for a name the resources lack.
QImage builtInImage(const QString& resource);
QPixmap builtInPixmap(const QString& resource);

} // namespace tarvu
