// SPDX-License-Identifier: MIT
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

// Why a character file that is there cannot be used: something other than a regular file (a pipe
// or a device would hang or flood the reader), or larger than any icon. Empty when it can be
// read, and when nothing (or only a folder) is there.
QString characterFileProblem(const QString& path);

// The message for an "エラー" box about that file.
QString characterFileMessage(const QString& path, const QString& problem);

} // namespace tarvu
