// SPDX-License-Identifier: MIT
#pragma once
// A game over a program folder in a temporary directory and a settings store in memory, with no
// window: the test plays the part of the window, reporting each move shown and collecting what
// the commands tell the player.
#include "core/formats/positionfile.h"
#include "core/session.h"
#include "support/coretest.h"

#include <QByteArray>
#include <QList>
#include <QTemporaryDir>

#include <memory>

namespace tarvu::test {

struct SessionFixture {
    QTemporaryDir dir;
    coretest::MemorySettingsStore store;
    std::unique_ptr<Session> session;
    std::vector<Message> messages; // what start() told the player, in order

    [[nodiscard]] QString path(const QString& name) const { return dir.filePath(name); }
    [[nodiscard]] GameFolder folder() const { return GameFolder(dir.path()); }

    // The stage file: the given lines, each ended by CR LF.
    void writeStages(const QList<QByteArray>& lines) const {
        QByteArray bytes;
        for (const QByteArray& l : lines)
            bytes += l + "\r\n";
        writeFile(QStringLiteral("tarvu.dat"), bytes);
    }
    void writeFile(const QString& name, const QByteArray& bytes) const {
        QVERIFY(coretest::writeBytes(path(name), bytes));
    }
    [[nodiscard]] QByteArray readFile(const QString& name) const {
        return coretest::readBytes(path(name));
    }

    // A program start over the folder (the fixture's unless another is named) and the store as
    // they are now, in the order the window runs it: the store check, the preferences, the
    // records, then the resumed position or the start stage.
    Session& start(const QString& programFolder = QString()) {
        messages.clear();
        session = std::make_unique<Session>(
            GameFolder(programFolder.isEmpty() ? dir.path() : programFolder), store);
        for (const Outcome& o :
             {session->checkSettingsStore(), session->loadPreferences(QStringLiteral("owner")),
              session->loadRecords(), session->resumeOrStart()})
            messages.insert(messages.end(), o.messages.begin(), o.messages.end());
        return *session;
    }

    static GameKey keyOf(QChar letter) {
        switch (letter.unicode()) {
        case 'U':
            return GameKey::Up;
        case 'D':
            return GameKey::Down;
        case 'L':
            return GameKey::Left;
        default:
            return GameKey::Right;
        }
    }
    // Presses the arrow key of each letter and shows its move to its end, as the window does.
    // False as soon as a key makes no move.
    [[nodiscard]] bool play(const QString& letters) const {
        for (const QChar c : letters) {
            if (session->press(keyOf(c)).kind != Session::KeyResult::Kind::Moved)
                return false;
            (void)session->moveShown();
        }
        return true;
    }
    // Runs a replay to its end: each replay tick issues a letter, and its move is shown at once.
    void runReplay() const {
        for (int guard = 0; guard < 1000 && session->replaying(); ++guard) {
            if (session->replayTick().kind == Session::ReplayStep::Kind::Issued)
                (void)session->moveShown();
        }
    }
    // Loads a stage as a stage change does.
    void goToStage(int stage) const {
        QVERIFY(session->loadStage(stage).done);
        QCOMPARE(session->stage(), stage);
    }

    // The board, the counts and the log as they stand, as a saved position would hold them.
    [[nodiscard]] SavedPosition position() const {
        SavedPosition p;
        p.stage = session->stage();
        p.moveCount = session->moveCount();
        p.types = session->board().cellTypes();
        p.characterCell = std::int16_t(session->board().characterCell());
        p.log = session->moveLog();
        return p;
    }
    // Everything a restore or a refused command may change, as comparable text.
    [[nodiscard]] QString state() const {
        return formatPosition(position()) +
               QStringLiteral("showing=%1 replay=%2/%3")
                   .arg(session->showingMove())
                   .arg(session->replaying())
                   .arg(session->replaying() ? session->replayedMoves() : 0);
    }
};

} // namespace tarvu::test
