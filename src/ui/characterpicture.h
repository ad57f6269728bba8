// SPDX-License-Identifier: MIT
#pragma once
// The character's picture: the built-in one, or one loaded from a file the player chose.
#include <QPixmap>
#include <QString>

namespace tarvu {

// The width and height of the character's picture in pixels, as the board draws it in the middle
// of its cell; a larger picture the player chooses is scaled down to fit.
inline constexpr int kCharacterPicturePx = 32;

// The built-in character (icon resource 101).
QPixmap builtInCharacter();

// The most a character picture may be before it is decoded: its width and height each, and the
// memory the decoder may take. A 1024 x 1024 picture is far more than a 32-pixel cell needs and
// decodes in a few milliseconds into 4 MB.
inline constexpr int kMaxPictureSide = 1024;
inline constexpr int kPictureAllocationLimitMb = 8;
// The most directory entries of an icon file looked at: icon files hold a handful of sizes.
inline constexpr int kMaxIconEntries = 64;

// The picture in a file, in any format Qt reads; a picture larger than 32 x 32 is scaled down to
// fit, keeping its aspect. Of an icon file, the one image to use is picked from its directory (the
// largest that fits the cell, else the smallest), and that image alone is decoded. A null pixmap
// when the file cannot be read as a picture; when that is because the picture is past the limits
// above, *problem says so (for the box naming the file), so that no file can hang the program.
QPixmap loadCharacterPicture(const QString& path, QString* problem = nullptr);

// True when the path names an existing file (not a folder); relative paths are taken from the
// current folder.
bool namesExistingFile(const QString& path);

// Why a character file that is there cannot be used: something other than a regular file (a pipe
// or a device would hang or flood the reader), larger than any icon, or not open to the player.
// Empty when it can be read, and when nothing (or only a folder) is there.
QString characterFileProblem(const QString& path);

// The message for an "エラー" box about that file.
QString characterFileMessage(const QString& path, const QString& problem);

} // namespace tarvu
