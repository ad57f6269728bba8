// SPDX-License-Identifier: MIT
#include "core/session.h"

#include "core/formats/positionfile.h"
#include "core/formats/solutionfile.h"
#include "core/formats/stagefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tarvu {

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

Outcome Session::loadStage(int stage) {
    const Result<Stage> r = readStage(m_folder.stageFile(), stage);
    if (!r.ok()) {
        // The board and the stage stay as they were.
        if (!m_play.board().hasBoard())
            m_play.setStageWithoutBoard(stage);
        if (r.status == Status::Missing)
            return Outcome::error(QCoreApplication::translate(
                                      "tarvu::Session", "面データファイル「%1」が見つかりません。")
                                      .arg(GameFolder::shown(m_folder.stageFile())));
        return Outcome::error(r.error);
    }
    m_play.setUp(stage, 0, r.value.types, r.value.start, {});
    return {};
}

bool Session::needsClearConfirmation() const {
    return m_play.needsClearConfirmation();
}

Outcome Session::retry() {
    stopReplay();
    return loadStage(stage());
}

Outcome Session::nextStage() {
    stopReplay();
    return loadStage(stage() < kStageCount ? stage() + 1 : stage());
}

Outcome Session::chooseStage(int stage) {
    stopReplay();
    return loadStage(stage);
}

// -- replay -------------------------------------------------------------------------------------

Outcome Session::startReplay() {
    if (moveLog().isEmpty() || replaying())
        return {false, {}};
    const MoveLog sequence = moveLog();
    Outcome loaded = loadStage(stage());
    if (!loaded.done)
        return loaded; // a damaged stage file: the board stays as it is
    m_play.startReplay(sequence);
    return {};
}

Outcome Session::replaySolutionFile() {
    if (replaying())
        return {false, {}};
    const Result<MoveLog> sequence = readSolutionFile(m_folder.solutionFile(stage()));
    if (sequence.status == Status::Missing)
        return Outcome::error(
            QCoreApplication::translate("tarvu::Session", "指定の面の手順は記録されていません。"));
    if (!sequence.ok())
        return Outcome::error(sequence.error);
    Outcome loaded = loadStage(stage());
    if (!loaded.done)
        return loaded;
    m_play.startReplay(sequence.value);
    return {};
}

// -- the saved position -------------------------------------------------------------------------

Outcome Session::savePosition() {
    // With no stage on the board (the stage file could not be read) there is no position, and the
    // one saved earlier is worth more than an empty board.
    if (!board().hasBoard())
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
    m_play.setUp(p.stage, p.moveCount, p.types, p.characterCell, p.log);
    return {};
}

Outcome Session::exitForResume() {
    if (!board().hasBoard())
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
    c.previous = m_records[stage()];
    c.verdict = judge(c.previous, moveCount());
    // One reading of the clock, so the date and the time belong to the same moment.
    c.run = makeRecord(now, moveCount(), m_playerName);
    if (c.verdict != Verdict::NewRecord)
        return c;
    m_records[stage()] = c.run;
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
    const Result<void> w = tarvu::writeSolutionFile(m_folder.solutionFile(stage()), moveLog());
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
