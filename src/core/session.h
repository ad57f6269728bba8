// SPDX-License-Identifier: MIT
#pragma once
// The game being played, and what each of the player's commands does to it: loading, retrying
// and choosing stages; the keys and the moves they make; saving and restoring the position, with
// the Esc exit and its resume at the next start; the replay; finishing a run with its record; the
// record merge. The window asks the player what it must ask, calls in here, and draws.
#include "core/formats/recordmerge.h"
#include "core/gamefolder.h"
#include "core/play.h"
#include "core/records.h"
#include "core/settings.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvu {

// Something a command has to tell the player: the text of a box, and which kind of box it is.
struct Message {
    enum class Kind {
        Error,        // "エラー"
        Confirmation, // "確　認"
        Notice,       // "通　知"
        Report,       // "報　告"
    };
    Kind kind = Kind::Error;
    QString text;
    bool operator==(const Message&) const = default;
};

// What a command did: whether it did what it was asked, and what to tell the player, in order.
struct [[nodiscard]] Outcome {
    bool done = true;
    std::vector<Message> messages;

    static Outcome failed(Message m) { return {false, {std::move(m)}}; }
    static Outcome error(const QString& text) { return failed({Message::Kind::Error, text}); }
    void add(Message m) { messages.push_back(std::move(m)); }
    void add(const Outcome& other);
};

class Session {
public:
    Session(GameFolder folder, SettingsStore& store);

    // -- what the game holds ----------------------------------------------------------------------
    [[nodiscard]] const GameFolder& folder() const { return m_folder; }
    // The name the resume flag keeps this game's folder by: the player's folder, resolved.
    [[nodiscard]] QString resumeFolder() const;
    Settings& settings() { return m_settings; }
    // The run on the board: stage, board, count, log, replay and the move being shown.
    [[nodiscard]] const Play& play() const { return m_play; }
    [[nodiscard]] int stage() const { return m_play.stage(); }
    [[nodiscard]] std::int16_t moveCount() const { return m_play.moveCount(); }
    [[nodiscard]] const MoveLog& moveLog() const { return m_play.log(); }
    [[nodiscard]] const PlayField& board() const { return m_play.board(); }
    [[nodiscard]] const RecordTable& records() const { return m_records; }
    [[nodiscard]] const RecordEntry& bestRecord() const { return m_records[m_play.stage()]; }
    [[nodiscard]] const QString& playerName() const { return m_playerName; }
    [[nodiscard]] bool warningSoundOff() const { return m_warningSoundOff; }
    [[nodiscard]] bool replaying() const { return m_play.replaying(); }
    // The letters the replay has issued.
    [[nodiscard]] qsizetype replayedMoves() const { return m_play.replayed(); }

    // -- start-up, in the order it runs -----------------------------------------------------------
    // Says when the settings file cannot be used: the game then starts with the defaults.
    Outcome checkSettingsStore();
    // The player name (on the first start the owner's, stored at once) and the warning sound.
    Outcome loadPreferences(const QString& ownerName);
    // The character file named in the settings is gone: the setting is cleared.
    Outcome forgetCharacterFile();
    // The best records. A file that cannot be read is left as it is, and no record is saved
    // over it; a damaged one is read as far as it can be, and the stages lost are named.
    Outcome loadRecords();
    // After an Esc exit the saved position (the flag is reset first, so a restore that fails is
    // not tried again at the next start); otherwise, or when there is no position to resume, the
    // lowest stage without a record.
    Outcome resumeOrStart();

    // -- stages -----------------------------------------------------------------------------------
    // Puts `stage` on the board and resets the play: move count 0, empty log, no move being
    // shown. The replay is left alone. When the stage cannot be read, the board and the stage
    // stay as they were (with no board yet, the stage number is taken all the same).
    Outcome loadStage(int stage);
    // Moves have been made on the stage and the character is still on the board: a command that
    // would discard them asks first. While the exit move is being shown the character is still on
    // the board as far as the player can see, and the finished run has not yet been judged.
    [[nodiscard]] bool needsClearConfirmation() const;
    // The stage commands stop a running replay first: it would play its letters on the new board.
    Outcome retry();
    Outcome nextStage(); // stage 100 is reloaded
    Outcome chooseStage(int stage);

    // -- keys and moves ---------------------------------------------------------------------------
    // The run's own steps (see Play): a key makes its move at once, the replay timer's tick makes
    // the next letter's, and the animation timer's ticks show the move to its end.
    using KeyResult = tarvu::KeyResult;
    using ReplayStep = tarvu::ReplayStep;
    using AfterMove = tarvu::AfterMove;
    KeyResult press(GameKey key) { return m_play.press(key); }
    ReplayStep replayTick() { return m_play.replayTick(); }
    std::optional<AfterMove> showTick() { return m_play.showTick(); }
    AfterMove moveShown() { return m_play.moveShown(); }
    [[nodiscard]] bool showingMove() const { return m_play.showingMove(); }

    // -- replay -----------------------------------------------------------------------------------
    // Replays the move log from the stage's start. Not done when the log is empty, a replay
    // already runs, or the stage file cannot be read.
    Outcome startReplay();
    // Replays the stage's solution file from the stage's start (after the clear confirmation).
    Outcome replaySolutionFile();
    // Stops a replay; when one was running the log keeps the letters it has issued. Returns
    // whether one was running.
    bool stopReplay() { return m_play.stopReplay(); }

    // -- the saved position -----------------------------------------------------------------------
    // The position as the log describes it: during a replay, the log cut to the letters played.
    [[nodiscard]] SavedPosition currentPosition() const { return m_play.snapshot(); }
    // Writes the saved position. With no stage on the board there is nothing to save, and the
    // position saved earlier is kept.
    Outcome savePosition();
    // Puts the saved position on the board; a running replay stops. The whole file is read and
    // checked before anything changes.
    Outcome restorePosition();
    // The Esc exit: saves the position, then sets the resume flag (with its folder list, in one
    // write), then stops a replay. Not done when the position or the flag cannot be stored: the
    // game must then stay open, or the position would be lost; no resume is left pending. With no
    // board there is nothing to save or resume.
    Outcome exitForResume();

    // -- finishing a run --------------------------------------------------------------------------
    struct Completion {
        RecordEntry previous; // the stage's best record before this run
        RecordEntry run;      // this run, as a record would store it
        Verdict verdict = Verdict::NewRecord;
        std::vector<Message> messages; // a record that could not be saved
    };
    // Compares the run with the stage's best record; a new record is stored and the record file
    // rewritten (it stays in memory when the file cannot be written).
    Completion finishRun(const QDateTime& now);
    // Writes the move log to the stage's solution file.
    Outcome writeSolutionFile();

    // -- records and preferences ------------------------------------------------------------------
    // Merges the record file in the folder the player typed (the answer as typed).
    Outcome mergeRecords(const QString& folderAnswer, MergeSource source);
    // Takes the player name and the warning-sound switch, and stores them. False when the store
    // did not take them; they hold for this run either way.
    [[nodiscard]] bool storePreferences(const QString& playerName, bool warningSoundOff);
    // The message for a store that did not take a write, and what follows from that.
    [[nodiscard]] QString settingsNotSaved(const QString& consequence) const;

private:
    // A write of start-up's: a store that fails is said once.
    void startupSetting(bool stored, Outcome& outcome);
    GameFolder m_folder;
    Settings m_settings;
    Play m_play;
    RecordTable m_records;
    QString m_playerName;
    bool m_warningSoundOff = false;
    bool m_storeFailureSaid = false;
};

} // namespace tarvu
