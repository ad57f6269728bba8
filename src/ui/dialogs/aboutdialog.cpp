// SPDX-License-Identifier: MIT
#include "ui/dialogs/aboutdialog.h"

#include "ui/dialogs/dialogframe.h"
#include "ui/dialogs/labels.h"
#include "ui/fonts.h"
#include "version.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace tarvu {

// Builds a fixed-size version box whose one button accepts it. The constructor frames the dialog
// first, places its children by hand at client coordinates, and centres it over the parent last;
// the parent must not be null, since its geometry is read. The file name is handed in, by default
// from programFileName(), and versionLine() turns it into the second label's text.
AboutDialog::AboutDialog(QWidget* parent, const QString& fileName) : FixedDialog(parent) {
    setObjectName(QStringLiteral("about"));
    frameDialog(this, tr("  バ ー ジ ョ ン"), {270, 157}, QColor(255, 255, 192));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setGeometry(16, 24, 32, 32);
    icon->setPixmap(QIcon(QStringLiteral(":/icon/tarvu.png")).pixmap(32, 32));
    const QColor blue(0, 0, 255);
    const QString title = QStringLiteral("Tarvu for Windows");
    addLabels(this, {
                        {"title", {64, 24}, title, proportionalGothic(11.25), blue},
                        {"version", {78, 48}, versionLine(fileName), proportionalGothic(12), blue},
                    });

    auto* close = new QPushButton(tr("閉じる"), this);
    close->setObjectName(QStringLiteral("close"));
    close->setGeometry(156, 120, 79, 27);
    close->setFont(proportionalGothic(9.75));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    centreOver(this, parent);
}

QString AboutDialog::programFileName() {
    // Only the last suffix goes: tarvu.beta.exe gives tarvu.beta.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString AboutDialog::versionLine(const QString& fileName) {
    // The name is joined on, not passed to arg(), so a % in it stays as it is.
    return fileName + QStringLiteral(".exe  Ver. ") +
           QStringLiteral("%1.%2.%3")
               .arg(QString::number(kVersionMajor), QString::number(kVersionMinor),
                    QString::number(kVersionRevision));
}

} // namespace tarvu
