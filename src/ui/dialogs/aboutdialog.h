// SPDX-License-Identifier: MIT
#pragma once
// The version dialog "  バ ー ジ ョ ン": the program's icon, title, file name and version.
#include "ui/dialogs/dialogframe.h"

#include <QString>

namespace tarvu {

// "閉じる" is the only way out: Esc and the window manager's close do nothing.
class AboutDialog : public FixedDialog {
    Q_OBJECT
public:
    // `fileName` is the one the version line shows: the running program's unless a caller (a
    // test) names another.
    explicit AboutDialog(QWidget* parent, const QString& fileName = programFileName());

    // The running program's file name without its extension ("tarvu" when installed).
    static QString programFileName();
    // The file name and version line: file name, ".exe  Ver. ", major.minor.revision.
    static QString versionLine(const QString& fileName);
};

} // namespace tarvu
