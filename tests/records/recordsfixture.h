#pragma once
// A main window over a program folder of 100 stages, each a straight road along the bottom row
// (the character starts in cell 12; four rights leave the board), with the ticks driven by hand.
#include "board/frmMain.h"
#include "board/tiles.h"
#include "support/scriptedplatform.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace recordstest {

struct Fixture {
    QTemporaryDir dir;
    tarvu::Game game;
    tarvu::test::ScriptedPlatform platform;
    std::unique_ptr<tarvu::frmMain> w;

    // `prepare` may put files into the program folder before the start-up reads it.
    explicit Fixture(const std::function<void(const QTemporaryDir&)>& prepare = {}) {
        QFile f(dir.filePath(QStringLiteral("tarvu.dat")));
        if (f.open(QIODevice::WriteOnly))
            for (int n = 1; n <= 100; ++n)
                f.write("12,12,12,12,12,12,12,12,12,12,12,12,5,5,5,5,12\r\n");
        f.close();
        if (prepare)
            prepare(dir);
        game.appPath = dir.path() + u'/';
        game.playerName = QStringLiteral("山田太郎");
        w = std::make_unique<tarvu::frmMain>(game, platform);
        w->Form_Load();
        w->Timer1->stop(); // the test drives the ticks
        w->show();
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // One arrow key and the ten ticks of its move.
    void move(int vk) {
        w->Form_KeyDown(vk);
        for (int i = 0; i < tarvu::kTicksPerMove; ++i)
            w->Timer1_Timer();
    }
};

} // namespace recordstest
