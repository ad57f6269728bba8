// SPDX-License-Identifier: MIT
#pragma once
// The pictures compiled into the program: the board's background and tiles, the built-in
// character and the program icon.
#include <QImage>
#include <QPixmap>
#include <QString>

namespace tarvu {

// A picture of the program's resources, every one of which is a PNG. It is decoded by Qt's own PNG
// reader with the format named and detection off: left to find the format itself, Qt loads every
// image-format plugin installed and asks each whether it reads the file, at every start.
QImage builtInImage(const QString& resource);
QPixmap builtInPixmap(const QString& resource);

} // namespace tarvu
