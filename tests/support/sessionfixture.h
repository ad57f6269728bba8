// SPDX-License-Identifier: MIT
#pragma once
// The one fixture of the game tests: a program folder in a temporary directory, a settings store
// in memory and the game over them. The core tests play the part of the window through it,
// reporting each move shown and collecting what the commands tell the player; the window tests
// (support/gamefixture.h) put the main window on top of it. Every file it writes is checked: a
// write that fails fails the test.
#include "core/formats/positionfile.h"
#include "core/formats/stagefile.h"
#include "core/formats/textio.h"
#include "core/session.h"
#include "support/boards.h"
#include "support/coretest.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace tarvu::test {

struct SessionFixture {
    QTemporaryDir dir;
    MemorySettingsStore store;
    std::unique_ptr<Session> session;
    std::vector<Message> messages; // what start() told the player, in order

    SessionFixture() = default;
    // A game whose stage 1 is the given board. Nothing is on the board until the test loads the
    // stage or restores a position.
    explicit SessionFixture(const Stage& stage) {
        writeStages({stage});
        open();
    }

    [[nodiscard]] QString path(const QString& name) const { return dir.filePath(name); }
    [[nodiscard]] GameFolder folder() const { return GameFolder(dir.path()); }

    // The stage file: the given lines, each ended by CR LF.
    void writeStages(const QList<QByteArray>& lines) const {
        QByteArray bytes;
        for (const QByteArray& l : lines)
            bytes += l + "\r\n";
        writeFile(QLatin1StringView(kStageFileName), bytes);
    }
    // The stage file holding the given stages, stage 1 first.
    void writeStages(std::initializer_list<Stage> stages) const {
        QList<QByteArray> lines;
        for (const Stage& s : stages)
            lines << stageFileLine(s);
        writeStages(lines);
    }
    // The stage file that comes with the game.
    void copyShippedStages() const {
        const QString shipped =
            qEnvironmentVariable("TARVU_SOURCE_DIR") + QStringLiteral("/data/tarvu.dat");
        QVERIFY2(QFile::copy(shipped, path(QLatin1StringView(kStageFileName))),
                 qPrintable(shipped));
    }
    void writeFile(const QString& name, const QByteArray& bytes) const {
        QVERIFY2(coretest::writeBytes(path(name), bytes), qPrintable(path(name)));
    }
    [[nodiscard]] QByteArray readFile(const QString& name) const {
        return coretest::readBytes(path(name));
    }

    // A new game over the folder (the fixture's unless another is named) and the store as they
    // are now, with nothing run yet: no board until a stage is loaded.
    Session& open(const QString& programFolder = QString()) {
        session = std::make_unique<Session>(
            GameFolder(programFolder.isEmpty() ? dir.path() : programFolder), store);
        return *session;
    }
    // A program start over the folder and the store, in the order the window runs it: the store
    // check, the preferences, the records, then the resumed position or the start stage.
    Session& start(const QString& programFolder = QString()) {
        messages.clear();
        open(programFolder);
        for (const Outcome& o :
             {session->checkSettingsStore(), session->loadPreferences(QStringLiteral("owner")),
              session->loadRecords(), session->resumeOrStart()})
            messages.insert(messages.end(), o.messages.begin(), o.messages.end());
        return *session;
    }

    Session* operator->() const { return session.get(); }
    [[nodiscard]] const PlayField& board() const { return session->board(); }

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
    // What the game makes of a key.
    [[nodiscard]] Session::KeyResult::Kind press(GameKey key) const {
        return session->press(key).kind;
    }
    // Reports the move just made as shown, as the window does after its last tick.
    [[nodiscard]] Session::AfterMove finishMove() const { return session->moveShown(); }
    // Presses the arrow key of each letter and shows its move to its end, as the window does.
    // False as soon as a key makes no move.
    [[nodiscard]] bool play(const QString& letters) const {
        for (const QChar c : letters) {
            if (press(keyOf(c)) != Session::KeyResult::Kind::Moved)
                return false;
            (void)finishMove();
        }
        return true;
    }
    // Runs a replay to its end: each replay tick issues a letter, and its move is shown at once.
    void runReplay() const {
        for (int guard = 0; guard < 1000 && session->replaying(); ++guard) {
            if (session->replayTick().kind == Session::ReplayStep::Kind::Issued)
                (void)finishMove();
        }
    }
    // Loads a stage as a stage change does.
    void goToStage(int stage) const {
        QVERIFY(session->loadStage(stage).done);
        QCOMPARE(session->stage(), stage);
    }

    // Puts the position on the board as a restore from the saved-position file does.
    [[nodiscard]] bool restore(const SavedPosition& p) const {
        return coretest::writeBytes(session->folder().positionFile(),
                                    encodeText(formatPosition(p))) &&
               session->restorePosition().done;
    }
    // Stage 1 at its start, the move count at `moveCount` and the log holding `letters`.
    [[nodiscard]] bool restoreStart(const QString& letters, std::int16_t moveCount = 0) const {
        const Result<Stage> first = readStage(session->folder().stageFile(), 1);
        SavedPosition p;
        p.moveCount = moveCount;
        p.types = first.value.types;
        p.characterCell = first.value.start;
        p.log = MoveLog(letters);
        return first.ok() && restore(p);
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
    // Everything a restore or a refused command may change in the game, as comparable text.
    [[nodiscard]] QString state() const {
        return formatPosition(position()) +
               QStringLiteral("showing=%1 replay=%2/%3")
                   .arg(session->showingMove())
                   .arg(session->replaying())
                   .arg(session->replaying() ? session->replayedMoves() : 0);
    }
};

} // namespace tarvu::test
