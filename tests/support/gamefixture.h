// SPDX-License-Identifier: MIT
#pragma once
// The game fixture with the scripted platform and the main window on top, for the headless window
// tests. The test drives the animation ticks itself: start() stops the timer once start-up has
// switched it on.
#include "core/formats/positionfile.h"
#include "support/scriptedplatform.h"
#include "support/sessionfixture.h"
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

struct GameFixture : SessionFixture {
    ScriptedPlatform platform;
    std::unique_ptr<MainWindow> window;
    // Whether the last start-up left the animation timer running before start() stopped it.
    bool animationRanAtStart = false;

    // 100 stages, each a straight road along the bottom row: the character starts in cell 12,
    // and four presses of the right arrow leave the board.
    void writeStraightRoads() const {
        writeStages(QList<QByteArray>(100, stageFileLine(straightRoad())));
    }

    // A new game and main window over the folder (the fixture's unless another is named) and the
    // store as they are now, with its start-up run; the animation timer is stopped so that the
    // test drives the ticks.
    MainWindow& start(const QString& programFolder = QString()) {
        window.reset();
        open(programFolder);
        window = std::make_unique<MainWindow>(*session, platform);
        window->startUp();
        animationRanAtStart = timer("animationTimer")->isActive();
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
    [[nodiscard]] BoardView* view() const { return child<BoardView>("board"); }
    // The window is still showing a move: keys and replay letters wait for its tenth tick.
    [[nodiscard]] bool moving() const { return view()->showingMove(); }
    // How many of the ticks of the move being shown have run, 0..9.
    [[nodiscard]] int ticksShown() const { return view()->ticksShown(); }
};

// The board of writeStraightRoads(): grass, with a road along the bottom row.
inline CellTypes straightRoadCells() {
    return straightRoad().types;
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
