#pragma once
// A program folder with the shipped stage file, a scripted platform and the main window.
#include "app/game.h"
#include "board/frmMain.h"
#include "support/scriptedplatform.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace tarvu::test {

struct AppFixture {
    QTemporaryDir dir;
    Game game;
    ScriptedPlatform platform;
    std::unique_ptr<frmMain> w;

    AppFixture() {
        const QString src =
            qEnvironmentVariable("TARVU_SOURCE_DIR") + QStringLiteral("/data/tarvu.dat");
        QFile::copy(src, path(QStringLiteral("tarvu.dat")));
        game.appPath = dir.path() + u'/';
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Builds the main window over the current store and runs its start-up.
    frmMain& start() {
        w = std::make_unique<frmMain>(game, platform);
        w->Form_Load();
        w->Timer1->stop(); // the test drives the ticks
        return *w;
    }
};

// The picture a label shows, as an image to compare pixels.
inline QImage shown(const QLabel* label) {
    return label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

// A picture file of one colour.
inline QString writePicture(const QString& path, const QSize& size, const QColor& colour) {
    QImage img(size, QImage::Format_ARGB32);
    img.fill(colour);
    if (!img.save(path))
        return {};
    return path;
}

} // namespace tarvu::test
