// SPDX-License-Identifier: MIT
#include "core/session.h"

#include "core/formats/positionfile.h"
#include "core/formats/solutionfile.h"
#include "core/formats/stagefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <limits>

namespace tarvu {

namespace {

constexpr std::int16_t kMaxMoveCount = std::numeric_limits<std::int16_t>::max();

} // namespace

std::optional<Direction> directionOf(GameKey key) {
    switch (key) {
    case GameKey::Up:
        return Direction::Up;
    case GameKey::Down:
        return Direction::Down;
    case GameKey::Left:
        return Direction::Left;
    case GameKey::Right:
        return Direction::Right;
    case GameKey::Escape:
    case GameKey::Other:
        break;
    }
    return std::nullopt;
}

QString Session::resumeFolder() const {
    // The folder as the system resolves it, so that two ways of naming one folder (a link to
    // it, a relative program path) share their resume.
    const QFileInfo info(m_folder.playerFolder());
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

void Outcome::add(const Outcome& other) {
    messages.insert(messages.end(), other.messages.begin(), other.messages.end());
}

Session::Session(GameFolder folder, SettingsStore& store)
    : m_folder(std::move(folder)), m_settings(store) {}

// -- start-up -----------------------------------------------------------------------------------

Outcome Session::checkSettingsStore() {
    const QString problem = m_settings.openProblem();
    if (problem.isEmpty())
        return {};
    m_storeFailureSaid = true;
    return Outcome::error(QCoreApplication::translate(
                              "tarvu::Session",
                              "設定ファイル「%1」を使えません。\n（%2）\n設定は既定の値で始めます。"
                              "このファイルが使えるようになるまで、設定は保存されません。")
                              .arg(m_settings.location(), problem));
}

void Session::startupSetting(bool stored, Outcome& outcome) {
    if (stored || m_storeFailureSaid)
        return;
    m_storeFailureSaid = true;
    outcome.add({Message::Kind::Error, settingsNotSaved({})});
}

Outcome Session::loadPreferences(const QString& ownerName) {
    Outcome o;
    // On the first start the owner's name, stored at once so that it is asked for only once
    // (also when it came out as "不明").
    // A name from the file is held to the length the settings dialog takes.
    m_playerName = cappedText(m_settings.playerName());
    if (m_playerName == QStringView(kUnregisteredName)) {
        m_playerName = cappedText(ownerName);
        startupSetting(m_settings.setPlayerName(m_playerName), o);
    }
    m_warningSoundOff = m_settings.warningSoundOff();
    return o;
}

Outcome Session::forgetCharacterFile() {
    Outcome o;
    startupSetting(m_settings.setCharacterFile({}), o);
    return o;
}

Outcome Session::loadRecords() {
    const Result<RecordText> r = readRecordFile(m_folder.recordFile());
    m_records = r.value.table;
    if (r.status == Status::Unreadable)
        return Outcome::error(r.error + QCoreApplication::translate(
                                            "tarvu::Session",
                                            "\n記録なしで始めます。このファイルを読み込めるように"
                                            "なるまで、記録はファイルに保存されません。"));
    if (!r.value.unreadStages.empty())
        return Outcome::error(
            QCoreApplication::translate("tarvu::Session",
                                        "記録ファイル「%1」の一部が壊れているため、第 %2 面の記録を"
                                        "読み込めませんでした。\n元のファイルは、記録を書き直す前に"
                                        "「%3.bak」などの名前で同じフォルダに残します。")
                .arg(GameFolder::shown(m_folder.recordFile()), stageRanges(r.value.unreadStages),
                     QLatin1StringView(kRecordFileName)));
    return {};
}

Outcome Session::resumeOrStart() {
    if (m_settings.resumeAtStart(resumeFolder())) {
        Outcome o;
        // Reset first, so that a restore that fails is not tried again at every start.
        startupSetting(m_settings.setResumeAtStart(resumeFolder(), false), o);
        const Outcome restored = restorePosition();
        o.add(restored);
        if (restored.done)
            return o;
        // No position to resume: the game opens where a normal start would.
        o.add(loadStage(m_records.firstStageWithoutRecord()));
        return o;
    }
    return loadStage(m_records.firstStageWithoutRecord());
}

// -- stages -------------------------------------------------------------------------------------

void Session::putOnBoard(int stage, std::int16_t moveCount, const CellTypes& types, int cell,
                         MoveLog log) {
    m_stage = stage;
    m_loadedStage = stage;
    m_moveCount = moveCount;
    m_log = std::move(log);
    m_board.setUp(types, cell);
    // A move still being shown belongs to the board that has just been replaced.
    m_showingMove = false;
}

Outcome Session::loadStage(int stage) {
    const Result<Stage> r = readStage(m_folder.stageFile(), stage);
    if (!r.ok()) {
        // The board and the stage stay as they were.
        m_stage = m_board.hasBoard() ? m_loadedStage : stage;
        if (r.status == Status::Missing)
            return Outcome::error(QCoreApplication::translate(
                                      "tarvu::Session", "面データファイル「%1」が見つかりません。")
                                      .arg(GameFolder::shown(m_folder.stageFile())));
        return Outcome::error(r.error);
    }
    putOnBoard(stage, 0, r.value.types, r.value.start, {});
    return {};
}

bool Session::needsClearConfirmation() const {
    return m_moveCount > 0 && (!m_board.characterHasLeft() || m_showingMove);
}

Outcome Session::retry() {
    stopReplay();
    return loadStage(m_stage);
}

Outcome Session::nextStage() {
    stopReplay();
    return loadStage(m_stage < kStageCount ? m_stage + 1 : m_stage);
}

Outcome Session::chooseStage(int stage) {
    stopReplay();
    return loadStage(stage);
}

// -- keys and moves -----------------------------------------------------------------------------

Session::KeyResult Session::press(GameKey key) {
    using Kind = KeyResult::Kind;
    // The guards, in their order: a move still being shown drops every key, Esc included.
    if (m_showingMove)
        return {Kind::Ignored, {}};
    if (key == GameKey::Escape)
        return {Kind::Exit, {}};
    if (m_replaying || !m_board.hasBoard() || m_board.characterHasLeft())
        return {Kind::Ignored, {}};
    const std::optional<Direction> d = directionOf(key);
    if (!d)
        return {Kind::Ignored, {}};
    const MoveDecision decision = m_board.decide(*d);
    // The log stops growing where a file holding it could no longer be read back.
    if (decision.kind == MoveKind::Refused || !m_log.canRecord(*d))
        return {Kind::Refused, {}};
    m_log.record(*d);
    return {Kind::Moved, makeMove(*d, decision)};
}

Move Session::makeMove(Direction d, const MoveDecision& decision) {
    // The counter saturates instead of overflowing; play goes on.
    if (m_moveCount < kMaxMoveCount)
        ++m_moveCount;
    m_showingMove = true;
    return m_board.apply(d, decision);
}

Session::AfterMove Session::moveShown() {
    AfterMove after;
    if (!m_showingMove)
        return after;
    m_showingMove = false;
    // A replay ends with its last letter, and also when it has taken the character out: no letter
    // can follow the exit move, and a replayed clearance must never make a record.
    if (m_replaying && (m_replayed == m_log.size() || m_board.characterHasLeft())) {
        m_log.truncate(m_replayed); // letters after the exit can never be played
        m_replaying = false;
        after.replayEnded = true;
    } else if (m_board.characterHasLeft()) {
        after.cleared = true;
    }
    return after;
}

Session::ReplayStep Session::replayTick() {
    using Kind = ReplayStep::Kind;
    if (!m_replaying)
        return {Kind::Ended, {}};
    if (m_showingMove)
        return {Kind::Waiting, {}};
    if (m_replayed >= m_log.size() || m_board.characterHasLeft()) {
        stopReplay();
        return {Kind::Ended, {}};
    }
    const Direction d = m_log.at(m_replayed);
    const MoveDecision decision = m_board.decide(d);
    if (decision.kind == MoveKind::Refused) {
        // A hand-edited sequence must never put the board into an impossible state: the replay
        // ends before the refused letter, as a stop would.
        stopReplay();
        return {Kind::Ended, {}};
    }
    ++m_replayed;
    return {Kind::Issued, makeMove(d, decision)};
}

// -- replay -------------------------------------------------------------------------------------

void Session::beginReplay() {
    m_replaying = true;
    m_replayed = 0;
}

Outcome Session::startReplay() {
    if (m_log.isEmpty() || m_replaying)
        return {false, {}};
    const MoveLog sequence = m_log;
    Outcome loaded = loadStage(m_stage);
    if (!loaded.done)
        return loaded; // a damaged stage file: the board stays as it is
    m_log = sequence;
    beginReplay();
    return {};
}

Outcome Session::replaySolutionFile() {
    if (m_replaying)
        return {false, {}};
    const Result<MoveLog> sequence = readSolutionFile(m_folder.solutionFile(m_stage));
    if (sequence.status == Status::Missing)
        return Outcome::error(
            QCoreApplication::translate("tarvu::Session", "指定の面の手順は記録されていません。"));
    if (!sequence.ok())
        return Outcome::error(sequence.error);
    Outcome loaded = loadStage(m_stage);
    if (!loaded.done)
        return loaded;
    m_log = sequence.value;
    beginReplay();
    return {};
}

bool Session::stopReplay() {
    const bool wasRunning = m_replaying;
    m_replaying = false;
    if (wasRunning)
        m_log.truncate(m_replayed);
    return wasRunning;
}

// -- the saved position -------------------------------------------------------------------------

SavedPosition Session::currentPosition() const {
    // During a replay the log still holds the letters not yet played: the file always holds a
    // position its log leads to.
    SavedPosition p;
    p.stage = m_stage;
    p.moveCount = m_moveCount;
    p.types = m_board.cellTypes();
    p.characterCell = std::int16_t(m_board.characterCell());
    p.log = m_log;
    if (m_replaying)
        p.log.truncate(m_replayed);
    return p;
}

Outcome Session::savePosition() {
    // With no stage on the board (the stage file could not be read) there is no position, and the
    // one saved earlier is worth more than an empty board.
    if (!m_board.hasBoard())
        return {};
    const Result<void> w = writePositionFile(m_folder.positionFile(), currentPosition());
    if (w.ok())
        return {};
    return Outcome::error(w.error);
}

Outcome Session::restorePosition() {
    const Result<SavedPosition> r = readPositionFile(m_folder.positionFile());
    if (r.status == Status::Missing)
        return Outcome::failed(
            {Message::Kind::Confirmation,
             QCoreApplication::translate("tarvu::Session", "記録されたことがありません")});
    if (!r.ok())
        return Outcome::error(r.error);
    // A running replay would go on playing its letters on a board they do not belong to.
    stopReplay();
    const SavedPosition& p = r.value;
    putOnBoard(p.stage, p.moveCount, p.types, p.characterCell, p.log);
    return {};
}

Outcome Session::exitForResume() {
    if (!m_board.hasBoard())
        return {}; // nothing to save or resume
    // The position first, then the mark that asks for it at the next start, each in one write:
    // killed between the two, the game resumes nothing, never an older position.
    Outcome saved = savePosition();
    if (!saved.done)
        return saved; // ending now would lose the position: the game stays open
    if (!m_settings.setResumeAtStart(resumeFolder(), true)) {
        const QString message = settingsNotSaved(QCoreApplication::translate(
            "tarvu::Session", "続きから始めるための印を残せないため、ゲームを終了しません。"));
        // The store keeps the mark to write with its next write; the game stays open, so no
        // resume may be left pending.
        (void)m_settings.setResumeAtStart(resumeFolder(), false);
        return Outcome::error(message);
    }
    // The saved log ends with the letters the board has played.
    stopReplay();
    return {};
}

// -- finishing a run ----------------------------------------------------------------------------

Session::Completion Session::finishRun(const QDateTime& now) {
    Completion c;
    c.previous = m_records[m_stage];
    c.verdict = judge(c.previous, m_moveCount);
    // One reading of the clock, so the date and the time belong to the same moment.
    c.run = makeRecord(now, m_moveCount, m_playerName);
    if (c.verdict != Verdict::NewRecord)
        return c;
    m_records[m_stage] = c.run;
    // On failure the table keeps the record; the next successful save writes it. On success the
    // table takes any better entry that the file held (from another copy of the game).
    const Result<SavedRecords> save = saveRecordFile(m_folder.recordFile(), m_records);
    if (save.ok())
        m_records = save.value.table;
    else
        c.messages.push_back({Message::Kind::Error, save.error});
    return c;
}

Outcome Session::writeSolutionFile() {
    const Result<void> w = tarvu::writeSolutionFile(m_folder.solutionFile(m_stage), m_log);
    if (!w.ok())
        return Outcome::error(w.error);
    return {true,
            {{Message::Kind::Notice,
              QCoreApplication::translate("tarvu::Session", "指定の処理が終了しました。")}}};
}

// -- records and preferences --------------------------------------------------------------------

Outcome Session::mergeRecords(const QString& folderAnswer, MergeSource source) {
    const QString path = mergeSourcePath(folderAnswer, source);
    const QString missing =
        QCoreApplication::translate("tarvu::Session", "指定のファイルは存在しません。");
    // A folder of that name is no file either; a device, a pipe or a file too large to be a
    // record file is refused by the reader, which names it.
    if (QFileInfo(path).isDir())
        return Outcome::error(missing);
    const Result<void> merged = mergeRecordFile(m_folder.recordFile(), m_records, path, source);
    if (merged.status == Status::Missing)
        return Outcome::error(missing);
    if (!merged.ok())
        return Outcome::error(merged.error); // the local table and file are unchanged
    return {true,
            {{Message::Kind::Report,
              QCoreApplication::translate("tarvu::Session", "指定の処理を終了しました。")}}};
}

bool Session::storePreferences(const QString& playerName, bool warningSoundOff) {
    m_playerName = cappedText(playerName);
    const bool nameStored = m_settings.setPlayerName(m_playerName);
    m_warningSoundOff = warningSoundOff;
    const bool soundStored = m_settings.setWarningSoundOff(warningSoundOff);
    return nameStored && soundStored;
}

bool Session::storeCharacterFile(const QString& path) {
    return m_settings.setCharacterFile(path);
}

bool Session::storeWindowPosition(const QString& top, const QString& left) {
    return m_settings.setWindowPosition(top, left);
}

QString Session::settingsNotSaved(const QString& consequence) const {
    // Why, as the store found it: a store that could not be opened never writes.
    QString reason = m_settings.writeProblem();
    if (reason.isEmpty())
        reason = m_settings.openProblem();
    QString detail = reason;
    if (!consequence.isEmpty())
        detail += (detail.isEmpty() ? QString() : QStringLiteral("\n")) + consequence;
    return writeFailedMessage(m_settings.location(), detail,
                              QCoreApplication::translate("tarvu::Session", "設定"));
}

} // namespace tarvu
