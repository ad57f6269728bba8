// SPDX-License-Identifier: MIT
#pragma once
// What system.cpp and the two halves of the system layer share. Nothing outside this folder
// includes it.
#include "core/formats/result.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace tarvu::systemlayer {

// The reasons both halves give the player, in the words of the file readers and writers.
QString notRegularReason();
QString linkReason();

// What both systems refuse to write over: a link (on Windows also a shortcut, which the toolkit
// takes for one) and anything that is there but is no regular file.
Result<void> linkOrOddFileRefusal(const QString& path);

// The system's own part of writeFileAtomic, called once the size and the refusals were checked:
// the temporary file, its checked flush and the change of name.
Result<void> replaceFile(const QString& path, const QByteArray& bytes,
                         QFileDevice::Permissions noLooserThan);

} // namespace tarvu::systemlayer
