// SPDX-License-Identifier: MIT
#pragma once
// A program folder in a temporary directory, the scripted platform, the game and its main window,
// for the headless window tests. The test drives the animation ticks itself: start() stops the
// timer once start-up has switched it on.
#include "core/formats/positionfile.h"
#include "core/session.h"
#include "support/memorysettingsstore.h"
#include "support/scriptedplatform.h"
#include "ui/boardview.h"
#include "ui/mainwindow.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace tarvu::test {

struct GameFixture {
    QTemporaryDir dir;
    ScriptedPlatform platform;
    // The settings store the game is handed, as main hands it the player's settings file.
    MemorySettingsStore store;
    std::unique_ptr<Session> session;
    std::unique_ptr<MainWindow> window;

    QString path(const QString& name) const { return dir.filePath(name); }
    GameFolder folder() const { return GameFolder(dir.path()); }

    // The stage file: the given lines, each ended by CR LF.
    void writeStages(const QList<QByteArray>& lines) {
        QFile f(path(QStringLiteral("tarvu.dat")));
        if (f.open(QIODevice::WriteOnly))
            for (const QByteArray& l : lines)
                f.write(l + "\r\n");
    }
    // 100 stages, each a straight road along the bottom row: the character starts in cell 12,
    // and four presses of the right arrow leave the board.
    void writeStraightRoads() {
        writeStages(QList<QByteArray>(100, "12,12,12,12,12,12,12,12,12,12,12,12,5,5,5,5,12"));
    }
    // The stage file that comes with the game.
    void copyShippedStages() {
        QFile::copy(qEnvironmentVariable("TARVU_SOURCE_DIR") + QStringLiteral("/data/tarvu.dat"),
                    path(QStringLiteral("tarvu.dat")));
    }
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }

    // A new game and main window over the folder and the store as they are now, with its
    // start-up run; the animation timer is stopped so that the test drives the ticks.
    MainWindow& start() {
        window.reset();
        session = std::make_unique<Session>(folder(), store);
        window = std::make_unique<MainWindow>(*session, platform);
        window->startUp();
        timer("animationTimer")->stop();
        return *window;
    }

    // Puts a position on the board as the restore command does, from a saved-position file that
    // is removed again.
    void putPosition(const SavedPosition& p) {
        writeFile(QStringLiteral("tarvu.bku"), formatPosition(p).toUtf8());
        window->restorePosition();
        QFile::remove(folder().positionFile());
    }

    template <class T = QWidget> T* child(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    QLabel* label(const char* name) const { return child<QLabel>(name); }
    QTimer* timer(const char* name) const { return child<QTimer>(name); }
    // Runs a menu command as the player would.
    void trigger(const char* action) const { child<QAction>(action)->trigger(); }

    // A key pressed on the main window.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        QTest::keyClick(window.get(), k, modifiers);
    }
    void tick(int n = 1) const {
        for (int i = 0; i < n; ++i)
            window->onAnimationTick();
    }
    // A key and the ten ticks that show the move it makes.
    void move(Qt::Key k) const {
        key(k);
        tick(BoardView::kTicksPerMove);
    }
    BoardView* view() const { return child<BoardView>("board"); }
    // The window is still showing a move: keys and replay letters wait for its tenth tick.
    bool moving() const { return view()->showingMove(); }
    // How many of the ticks of the move being shown have run, 0..9.
    int ticksShown() const { return view()->ticksShown(); }
};

// The board of writeStraightRoads(): grass, with a road along the bottom row.
inline CellTypes straightRoadCells() {
    CellTypes types{};
    for (int cell = 0; cell < kCellCount; ++cell)
        types[std::size_t(cell)] = cell >= 12 ? TileType(5) : kGrass;
    return types;
}

// 100 straight-road stages and the main window over them, shown, with the ticks driven by hand.
// `prepare` may put files into the folder before the start-up reads it.
struct StraightRoadGame : GameFixture {
    explicit StraightRoadGame(const std::function<void(StraightRoadGame&)>& prepare = {}) {
        writeStraightRoads();
        if (prepare)
            prepare(*this);
        start();
        window->show();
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
