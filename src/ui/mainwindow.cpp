// SPDX-License-Identifier: MIT
#include "ui/mainwindow.h"

#include "ui/boardaccessible.h"
#include "ui/boardview.h"
#include "ui/characterpicture.h"
#include "ui/dialogs/aboutdialog.h"
#include "ui/dialogs/completiondialog.h"
#include "ui/dialogs/stagedialog.h"
#include "ui/language.h"
#include "ui/platform/platform.h"
#include "ui/programicon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace tarvu {

namespace {

// Positions are stored in 1/1440 inch; one conversion for reading and writing, so a position
// survives the round trip unchanged.
QSizeF screenDpi() {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return {96.0, 96.0};
    return {s->logicalDotsPerInchX(), s->logicalDotsPerInchY()};
}

// The free areas (without panels and docks) of every screen there is.
QList<QRect> freeScreenAreas() {
    QList<QRect> areas;
    for (const QScreen* s : QGuiApplication::screens())
        areas.push_back(s->availableGeometry());
    return areas;
}

QRect primaryFreeArea() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry() : QRect();
}

} // namespace

QPoint frameCornerOnScreens(const QRect& frame, const QList<QRect>& freeAreas,
                            const QRect& primaryArea) {
    const QRect* best = nullptr;
    qint64 bestOverlap = 0;
    for (const QRect& area : freeAreas) {
        if (area.contains(frame))
            return frame.topLeft();
        const QRect seen = area.intersected(frame);
        const qint64 overlap = qint64(seen.width()) * seen.height();
        if (overlap > bestOverlap) {
            best = &area;
            bestOverlap = overlap;
        }
    }
    if (!best)
        return primaryArea.isValid() ? primaryArea.topLeft() : frame.topLeft();
    // Moved in only as far as it must be, so that a window left near an edge stays near it.
    // The right and bottom edges first: a frame too large for the area keeps its top-left corner,
    // with the title bar, on it.
    const QRect& area = *best;
    int x = qMin(frame.x(), area.x() + area.width() - frame.width());
    int y = qMin(frame.y(), area.y() + area.height() - frame.height());
    x = qMax(x, area.x());
    y = qMax(y, area.y());
    return {x, y};
}

MainWindow::MainWindow(Session& session, Platform& platform, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_platform(platform) {
    setObjectName(QStringLiteral("mainWindow"));
    // The Japanese caption keeps its leading blank; an English title has none, as taskbars and
    // window lists show it.
    setWindowTitle(uiLanguageIsJapanese() ? QStringLiteral(" Tarvu for Windows")
                                          : QStringLiteral("Tarvu for Windows"));
    setWindowIcon(programIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFocusPolicy(Qt::StrongFocus);

    m_view = new BoardView(this);
    setCentralWidget(m_view);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    m_view->installEventFilter(this);

    m_animation = new QTimer(this);
    m_animation->setObjectName(QStringLiteral("animationTimer"));
    m_animation->setTimerType(Qt::PreciseTimer);
    m_animation->setInterval(kAnimationTickMs);
    connect(m_animation, &QTimer::timeout, this, &MainWindow::onAnimationTick);
    m_replay = new QTimer(this);
    m_replay->setObjectName(QStringLiteral("replayTimer"));
    m_replay->setTimerType(Qt::PreciseTimer);
    m_replay->setInterval(kReplayTickMs);
    connect(m_replay, &QTimer::timeout, this, &MainWindow::onReplayTick);

    buildMenus();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setFocusPolicy(Qt::NoFocus);
    auto item = [this](QMenu* menu, const char* name, const QString& caption,
                       void (MainWindow::*command)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, command);
    };
    QMenu* file = bar->addMenu(tr("ファイル"));
    file->setObjectName(QStringLiteral("fileMenu"));
    item(file, "retry", tr("やり直し"), &MainWindow::retry);
    item(file, "nextStage", tr("次の面へ"), &MainWindow::nextStage);
    item(file, "chooseStage", tr("任意の面へ"), &MainWindow::chooseStage);
    file->addSeparator();
    item(file, "savePosition", tr("現在の状態を記録"), &MainWindow::savePosition);
    item(file, "restorePosition", tr("記録からの回復"), &MainWindow::restorePosition);
    file->addSeparator();
    item(file, "end", tr("終了"), &MainWindow::endGame);

    QMenu* replay = bar->addMenu(tr("再現"));
    replay->setObjectName(QStringLiteral("replayMenu"));
    item(replay, "startReplay", tr("開始"), &MainWindow::startReplay);
    item(replay, "stopReplay", tr("中止"), &MainWindow::stopReplay);
    replay->addSeparator();
    item(replay, "replaySolutionFile", tr("手順記録ファイルから再現"),
         &MainWindow::replaySolutionFile);

    // A command on the bar itself, without a drop-down.
    QAction* settings = bar->addAction(tr("設定"));
    settings->setObjectName(QStringLiteral("settings"));
    connect(settings, &QAction::triggered, this, &MainWindow::openSettings);

    QMenu* help = bar->addMenu(tr("ヘルプ"));
    help->setObjectName(QStringLiteral("helpMenu"));
    item(help, "openHelp", tr("ヘルプを開く"), &MainWindow::openHelp);
    item(help, "version", tr("バージョン"), &MainWindow::showVersion);
}

// -- start-up -----------------------------------------------------------------------------------

void MainWindow::startUp() {
    const Settings& settings = m_session.settings();
    tell(m_session.checkSettingsStore());

    // The window's outer top-left corner where the last End command left it.
    const QSizeF dpi = screenDpi();
    // With none stored yet, the top-left corner of the primary screen's free area, so that the
    // whole frame is on the screen and clear of any panel. A stored position is where End left
    // the frame; it is moved onto a screen here and again once the frame's size is known
    // (onFirstExpose), but stored only by the next End.
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (settings.hasWindowPosition() || !primary)
        placeFrameAt(QPoint(twipsToPixels(settings.windowLeft(), dpi.width()),
                            twipsToPixels(settings.windowTop(), dpi.height())));
    else
        placeFrameAt(primary->availableGeometry().topLeft());

    tell(m_session.loadPreferences(m_platform.ownerName()));
    loadCharacterSetting();
    tell(m_session.loadRecords());
    apply(m_session.resumeOrStart());
    // The animation timer stays off until there is a move to show: each move starts it and its
    // tenth tick stops it.
}

void MainWindow::placeFrameAt(const QPoint& corner) {
    // Until the window is shown it has no frame: a move puts the client area on the point, as is
    // right without a window manager. Once a manager has framed the window, the frame is moved
    // onto the point (onFirstExpose). Either way the window, as large as it is without a frame,
    // is on a screen from the start.
    m_frameCorner = corner;
    move(frameCornerOnScreens(QRect(corner, sizeHint()), freeScreenAreas(), primaryFreeArea()));
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (QWindow* w = windowHandle(); w && m_frameCorner)
        w->installEventFilter(this);
}

void MainWindow::onFirstExpose() {
    // A manager that frames windows reparents the window into its frame before it maps it, so
    // the frame is known by the time the window is first on the screen; the client area then
    // goes inside the frame's margins from the corner. Without a manager, or under one that draws
    // no frame, the margins are nil and the window stays where it is.
    QWindow* w = windowHandle();
    const QPoint corner = *m_frameCorner;
    m_frameCorner.reset();
    w->removeEventFilter(this);
    // The margins as the window system reports them now: the widget's own idea of its frame may
    // not have caught up yet. With them, the whole frame goes onto a screen.
    const QMargins frame = w->frameMargins();
    const QRect outer(corner, size().grownBy(frame));
    const QPoint placed = frameCornerOnScreens(outer, freeScreenAreas(), primaryFreeArea());
    const QPoint client = placed + QPoint(frame.left(), frame.top());
    if (client != pos() || !frame.isNull())
        setGeometry(QRect(client, size()));
}

void MainWindow::loadCharacterSetting() {
    // A file that is gone clears the setting; one that is there but is no picture just gives the
    // built-in picture, unreported. One that is no regular file or is far too large is not read
    // at all: the box says why, and the setting stays for the player to mend.
    QPixmap picture;
    const QString file = m_session.settings().characterFile();
    if (!file.isEmpty()) {
        if (const QString problem = characterFileProblem(file); !problem.isEmpty())
            warn(characterFileMessage(file, problem));
        else if (namesExistingFile(file)) {
            // A picture past the decoding limits is said, and the built-in one is used.
            QString tooLarge;
            picture = loadCharacterPicture(file, &tooLarge);
            if (!tooLarge.isEmpty())
                warn(characterFileMessage(file, tooLarge));
        } else
            tell(m_session.forgetCharacterFile());
    }
    m_view->setCharacterPicture(picture.isNull() ? builtInCharacter() : picture);
}

// -- drawing ------------------------------------------------------------------------------------

void MainWindow::showGame() {
    m_view->showStage(m_session.stage());
    if (m_session.board().hasBoard())
        m_view->showPlay(m_session.play());
    else
        m_view->showMoveCount(m_session.moveCount());
    m_view->showBestRecord(m_session.bestRecord());
    showReplay();
}

void MainWindow::showMoveMade() {
    // The frame of the move's start is the frame before it; the ticks take it on from there.
    m_view->showPlay(m_session.play());
    if (!m_animation->isActive())
        m_animation->start();
}

void MainWindow::showReplay() {
    const bool running = m_session.replaying();
    m_view->showReplayMarker(running);
    if (!running)
        m_replay->stop();
    else if (!m_replay->isActive())
        m_replay->start();
}

void MainWindow::apply(const Outcome& outcome) {
    // A command that did not get done has changed nothing on the board; with no board yet the
    // labels show the stage asked for all the same.
    if (outcome.done || !m_session.board().hasBoard())
        showGame();
    else
        showReplay();
    // Before the window is first shown nobody can hear it, and the question alone would set up
    // Qt's accessibility bridge ahead of the first frame.
    if (outcome.done && m_session.board().hasBoard() && isVisible() &&
        m_platform.assistiveTechnologyActive())
        announceGame(*m_view, m_session.stage(), m_session.moveCount(), m_session.bestRecord(),
                     m_session.replaying());
    tell(outcome);
}

void MainWindow::tell(const Outcome& outcome) {
    tarvu::tell(m_platform, this, outcome.messages);
}

void MainWindow::warn(const QString& text) {
    m_platform.message(this, text, titleOf(Message::Kind::Error));
}

// -- keys and timers ----------------------------------------------------------------------------

GameKey MainWindow::gameKeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Escape:
        return GameKey::Escape;
    case Qt::Key_Left:
        return GameKey::Left;
    case Qt::Key_Up:
        return GameKey::Up;
    case Qt::Key_Right:
        return GameKey::Right;
    case Qt::Key_Down:
        return GameKey::Down;
    default:
        return GameKey::Other;
    }
}

void MainWindow::keyPressEvent(QKeyEvent* e) {
    const GameKey key = gameKeyOf(e->key());
    if (key == GameKey::Other) {
        QMainWindow::keyPressEvent(e);
        return;
    }
    handleKey(key);
    e->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The window sees the keys before any of its controls.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    if (m_frameCorner && watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed())
        onFirstExpose();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::handleKey(GameKey key) {
    const Session::KeyResult pressed = m_session.press(key);
    switch (pressed.kind) {
    case Session::KeyResult::Kind::Exit:
        exitAtOnce();
        break;
    case Session::KeyResult::Kind::Refused:
        beep();
        if (m_platform.assistiveTechnologyActive())
            announceRefusal(*m_view, m_session.board(), *directionOf(key));
        break;
    case Session::KeyResult::Kind::Moved:
        showMoveMade();
        break;
    case Session::KeyResult::Kind::Ignored:
        break;
    }
}

void MainWindow::beep() {
    // No fallback sound: switched off, or with no sound file, a refusal is silent.
    if (!m_session.warningSoundOff())
        m_platform.playSound(m_session.folder().warningSound());
}

void MainWindow::onAnimationTick() {
    if (!m_session.showingMove()) {
        m_animation->stop(); // nothing to show until the next move
        return;
    }
    const Move move = m_session.play().shownMove()->move;
    const std::optional<Session::AfterMove> after = m_session.showTick();
    m_view->showPlay(m_session.play());
    if (!after)
        return;
    m_animation->stop();
    // Only a move shown to its end lets the game go on: the replay's end, or the finished run.
    if (m_platform.assistiveTechnologyActive())
        announceMoveShown(*m_view, move, m_session.moveCount(), after->replayEnded);
    if (after->replayEnded)
        showReplay();
    else if (after->cleared)
        showCompletion();
}

void MainWindow::onReplayTick() {
    const bool wasRunning = m_session.replaying();
    const Session::ReplayStep step = m_session.replayTick();
    if (step.kind == Session::ReplayStep::Kind::Issued)
        showMoveMade();
    else if (step.kind == Session::ReplayStep::Kind::Ended) {
        showReplay();
        if (wasRunning && m_platform.assistiveTechnologyActive())
            announceReplayEnd(*m_view);
    }
}

void MainWindow::showCompletion() {
    {
        const Session::Completion run = m_session.finishRun(m_platform.now());
        CompletionDialog dialog(run, this);
        // A new record that could not be saved is said over the main window, before the dialog
        // shows.
        tarvu::tell(m_platform, this, run.messages);
        connect(&dialog, &CompletionDialog::solutionFileAsked, this, [this, &dialog] {
            tarvu::tell(m_platform, &dialog, m_session.writeSolutionFile().messages);
        });
        m_platform.runModal(&dialog);
    }
    m_view->showBestRecord(m_session.bestRecord());
}

// -- commands -----------------------------------------------------------------------------------

bool MainWindow::confirmClear() {
    return !m_session.needsClearConfirmation() ||
           m_platform.askYesNo(this, tr("現在の面をクリアしてよいですか？"),
                               titleOf(Message::Kind::Confirmation));
}

void MainWindow::retry() {
    apply(m_session.retry());
}

void MainWindow::nextStage() {
    // A running replay goes on while the question is open and after No; the command stops it
    // only once it goes ahead.
    if (confirmClear())
        apply(m_session.nextStage());
}

void MainWindow::chooseStage() {
    if (!confirmClear())
        return;
    // Yes clears the stage: the replay stops before the stage dialog, not to play on under it.
    m_session.stopReplay();
    showReplay();
    std::optional<int> chosen;
    {
        StageDialog dialog(m_session.records(), m_session.folder(), this);
        m_platform.runModal(&dialog);
        chosen = dialog.chosenStage();
    }
    // Cancel, Esc or the header: the stage stays as it was.
    if (chosen)
        apply(m_session.chooseStage(*chosen));
}

void MainWindow::savePosition() {
    tell(m_session.savePosition());
}

void MainWindow::restorePosition() {
    apply(m_session.restorePosition());
}

void MainWindow::exitAtOnce() {
    if (!m_session.board().hasBoard()) {
        endGame(); // nothing to save or resume
        return;
    }
    // Esc is taken only once the last move has been shown, so no frame is left to draw.
    const Outcome exit = m_session.exitForResume();
    showReplay();
    if (!exit.done) {
        // Ending now would lose the position: stay open and play on.
        tell(exit);
        return;
    }
    m_animation->stop();
    endGame();
}

void MainWindow::endGame() {
    m_platform.stopSounds();
    const QSizeF dpi = screenDpi();
    // The frame's corner from the window system's own report of the frame.
    const QWindow* w = windowHandle();
    const QPoint corner = w ? w->framePosition() : frameGeometry().topLeft();
    if (!m_session.settings().setWindowPosition(pixelsToTwipsText(corner.y(), dpi.height()),
                                                pixelsToTwipsText(corner.x(), dpi.width())))
        warn(m_session.settingsNotSaved(tr("ウィンドウの位置は保存されません。")));
    m_platform.endProgram();
}

void MainWindow::startReplay() {
    const Outcome started = m_session.startReplay();
    if (started.done || !started.messages.empty())
        apply(started);
}

void MainWindow::stopReplay() {
    if (m_session.stopReplay() && m_platform.assistiveTechnologyActive())
        announceReplayEnd(*m_view);
    showReplay();
}

void MainWindow::replaySolutionFile() {
    if (m_session.replaying() || !confirmClear())
        return;
    apply(m_session.replaySolutionFile());
}

SettingsDialog::Choice MainWindow::settingsInForce() {
    const QString file = m_session.settings().characterFile();
    return {m_session.playerName(), m_session.warningSoundOff(), !file.isEmpty(), file};
}

void MainWindow::openSettings() {
    std::optional<SettingsDialog::Choice> choice;
    {
        SettingsDialog dialog(settingsInForce(), m_platform, this);
        connect(&dialog, &SettingsDialog::mergeAsked, this,
                [this, &dialog](const QString& folderAnswer, MergeSource source) {
                    const Outcome merged = m_session.mergeRecords(folderAnswer, source);
                    // The record panel shows the merged record of the current stage before the
                    // report.
                    if (merged.done)
                        m_view->showBestRecord(m_session.bestRecord());
                    tarvu::tell(m_platform, &dialog, merged.messages);
                });
        m_platform.runModal(&dialog);
        choice = dialog.choice();
    }
    if (!choice)
        return; // Cancel and the close box change nothing
    // Stored in this order: the name, the switch, no character file, then a usable one.
    bool stored = m_session.storePreferences(choice->playerName, choice->warningSoundOff);
    Settings& settings = m_session.settings();
    stored = settings.setCharacterFile({}) && stored;
    m_view->setCharacterPicture(builtInCharacter());
    if (choice->characterFromFile) {
        // A path that names no file, or no picture, leaves the built-in picture in force.
        const QString& path = choice->characterFile;
        if (const QString problem = characterFileProblem(path); !problem.isEmpty())
            warn(characterFileMessage(path, problem));
        QString tooLarge;
        const QPixmap picture = loadCharacterPicture(path, &tooLarge);
        if (!tooLarge.isEmpty())
            warn(characterFileMessage(path, tooLarge));
        if (!picture.isNull()) {
            stored = settings.setCharacterFile(path) && stored;
            m_view->setCharacterPicture(picture);
        }
    }
    if (!stored)
        warn(m_session.settingsNotSaved(tr("変えた設定は、ゲームを終えるまでの間だけ有効です。")));
}

void MainWindow::openHelp() {
    m_platform.openHelp(this, m_session.folder().dataFolder());
}

void MainWindow::showVersion() {
    AboutDialog dialog(this);
    m_platform.runModal(&dialog);
}

} // namespace tarvu
