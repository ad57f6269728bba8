#pragma once
// The character's picture: the built-in one, or one loaded from a file the player chose.
#include <QPixmap>
#include <QString>

namespace tarvu {

inline constexpr int kCharacterPicturePx = 32;

// The built-in character (icon resource 101).
QPixmap builtInCharacter();

// The picture in a file, in any format Qt reads; a picture larger than 32 x 32 is scaled down to
// fit, keeping its aspect. A null pixmap when the file cannot be read as a picture.
QPixmap loadCharacterPicture(const QString& path);

// True when the path names an existing file (not a folder); relative paths are taken from the
// current folder.
bool namesExistingFile(const QString& path);

} // namespace tarvu
