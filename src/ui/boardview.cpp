// SPDX-License-Identifier: MIT
#include "ui/boardview.h"

#include "ui/boardaccessible.h"
#include "ui/builtinpicture.h"
#include "ui/characterpicture.h"
#include "ui/dialogs/labels.h"
#include "ui/fonts.h"
#include "ui/language.h"
#include "ui/recordtext.h"

#include <QLabel>
#include <QPixmap>

#include <algorithm>

// The pictures are compiled into a static library, so they are registered explicitly.
static void initResources() {
    Q_INIT_RESOURCE(resources);
}

namespace tarvu {

namespace {

// The picture of tile type t is the bitmap resource 100 + t.
constexpr int kTileBitmapBase = 100;

// Tile pictures are decoded once and shared by every stage load.
const QPixmap& tilePicture(int type) {
    static std::array<QPixmap, kTileTypeCount> cache;
    QPixmap& p = cache[std::size_t(type)];
    if (p.isNull())
        p = builtInPixmap(QStringLiteral(":/bitmap/%1.png").arg(kTileBitmapBase + type));
    return p;
}

} // namespace

QString numberForm(int n) {
    return n >= 0 ? QStringLiteral(" ") + QString::number(n) : QString::number(n);
}

QPoint BoardView::cellOrigin(int cell) {
    return {(cell % kBoardSide) * kCellPixels + kBoardOrigin,
            (cell / kBoardSide) * kCellPixels + kBoardOrigin};
}

QPoint BoardView::characterPosition(int cell) {
    constexpr int kInset = (kCellPixels - kCharacterPicturePx) / 2;
    return cellOrigin(cell) + QPoint(kInset, kInset);
}

QPoint BoardView::step(Direction d) {
    switch (d) {
    case Direction::Up:
        return {0, -kStepPixels};
    case Direction::Down:
        return {0, kStepPixels};
    case Direction::Left:
        return {-kStepPixels, 0};
    case Direction::Right:
        break;
    }
    return {kStepPixels, 0};
}

BoardView::BoardView(QWidget* parent) : QWidget(parent) {
    initResources();
    installBoardAccessibility();
    setObjectName(QStringLiteral("board"));
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::NoFocus);

    auto* background = new QLabel(this);
    background->setObjectName(QStringLiteral("background"));
    // The exit's tag is lettered in the picture: ゴール, or GOAL on the English screens.
    background->setPixmap(builtInPixmap(uiLanguageIsJapanese()
                                            ? QStringLiteral(":/bitmap/background.png")
                                            : QStringLiteral(":/bitmap/background_en.png")));
    background->setGeometry(0, 0, kWidth, kHeight);

    for (int k = 0; k < kCellCount; ++k) {
        auto* tile = new QLabel(this);
        tile->setObjectName(QStringLiteral("tile%1").arg(k));
        tile->setGeometry(QRect(cellOrigin(k), QSize(kCellPixels, kCellPixels)));
        tile->hide();
        m_tiles[std::size_t(k)] = tile;
    }
    m_character = new QLabel(this);
    m_character->setObjectName(QStringLiteral("character"));
    m_character->setGeometry(
        QRect(characterPosition(0), QSize(kCharacterPicturePx, kCharacterPicturePx)));
    m_character->hide(); // shown with the first board

    const QColor white(255, 255, 255);
    const QFont caption = gothicFont(kProportionalGothic, 9);
    const QFont number = gothicFont(kProportionalGothic, 15.75);
    const QFont fixed = gothicFont(kFixedGothic, 9);
    // The stage number, the count and the record lines are sized when the game first shows them,
    // before the window appears; the texts they are made with are never seen, so they are not
    // measured.
    const LabelSize later = LabelSize::WhenShown;
    // Made in this order, so that they lie over each other as they always have.
    addLabel(this, {"stageCaption", {276, 12}, tr("面番号"), caption});
    m_stage =
        addLabel(this, {"stageNumber", {282, 24}, QStringLiteral("123"), number, white, later});
    addLabel(this, {"moveCountCaption", {276, 54}, tr("手　数"), caption});
    m_moveCount =
        addLabel(this, {"moveCount", {282, 66}, QStringLiteral("1234"), number, white, later});
    addLabel(this, {"recordCaption", {276, 96}, tr("記　録"), caption});
    m_recordDate =
        addLabel(this, {"recordDate", {282, 114}, QStringLiteral("Date"), fixed, white, later});
    m_recordTime =
        addLabel(this, {"recordTime", {282, 132}, QStringLiteral("Time"), fixed, white, later});
    m_recordMoves = addLabel(this, {"recordMoves", {282, 150}, tr("手数"), caption, white, later});
    m_recordName = addLabel(this, {"recordName", {282, 168}, tr("名前"), caption, white, later});
    // The replay marker is the one label in its size of the face, and most starts never replay:
    // left unsized, it is sized by Qt to its text when it is first shown, which spares every
    // other start one font to load.
    const QFont marker = gothicFont(kProportionalGothic, 11.25);
    m_replayMarker = addLabel(
        this, {"replayMarker", {282, 192}, tr("再現モード"), marker, QColor(255, 0, 0), later});
    m_replayMarker->setAutoFillBackground(true);
    QPalette ground = m_replayMarker->palette();
    ground.setColor(QPalette::Window, QColor(255, 255, 128));
    m_replayMarker->setPalette(ground);
    m_replayMarker->hide();
    m_character->raise(); // the character is drawn above the tiles
}

void BoardView::setText(QLabel* l, const QString& text) {
    l->setText(text);
    l->adjustSize();
}

void BoardView::showTile(int cell, TileType type, const QPoint& at) {
    QLabel* tile = m_tiles[std::size_t(cell)];
    tile->move(at);
    TileType& shown = m_tileShown[std::size_t(cell)];
    if (type == shown)
        return;
    shown = type;
    if (type > 0 && isTileType(type)) {
        tile->setPixmap(tilePicture(type));
        tile->show();
    } else {
        tile->hide();
    }
}

void BoardView::drawFrame(const PlayField& board, const std::optional<ShownMove>& shown) {
    // Part way through a move the pictures show the board before it, with the character and a
    // sliding tile as far along as the ticks have taken them. The cell a tile slides into is
    // empty until the last tick, when the tile's picture there takes it over.
    CellTypes types = board.cellTypes();
    int cell = board.characterCell();
    m_midMove.reset();
    if (shown && !shown->shownToEnd()) {
        const Move& move = shown->move;
        if (move.slide) {
            types[std::size_t(move.from)] = move.tile;
            types[std::size_t(move.to)] = kEmpty;
        }
        cell = move.from;
        m_midMove = shown;
    }
    const QPoint travelled =
        shown ? step(shown->move.direction) * std::min(shown->ticks, kTicksPerMove) : QPoint();
    for (int c = 0; c < kCellCount; ++c) {
        const bool sliding = m_midMove && m_midMove->move.slide && c == m_midMove->move.from;
        showTile(c, types[std::size_t(c)], cellOrigin(c) + (sliding ? travelled : QPoint()));
    }
    // After a move the character stands where the move took it, which past the exit is beside
    // the exit cell; put on the board, it stands where its cell's formula puts it.
    m_character->move(shown ? characterPosition(shown->move.from) + travelled
                            : characterPosition(cell));
    m_character->setVisible(board.hasBoard());
    m_character->raise();
    if (m_midMove)
        m_board.setUp(types, cell);
    else
        m_board = board;
}

void BoardView::showPlay(const Play& play) {
    drawFrame(play.board(), play.shownMove());
    // The game has counted the move already; the counter shows it from the move's first tick.
    const std::optional<ShownMove>& shown = play.shownMove();
    showMoveCount(shown && shown->ticks == 0 ? shown->countBefore : play.moveCount());
}

void BoardView::showStage(int stage) {
    m_stageShown = stage;
    setText(m_stage, numberForm(stage));
}

void BoardView::showMoveCount(int count) {
    m_moveCountShown = count;
    setText(m_moveCount, numberForm(count));
}

void BoardView::showBestRecord(const RecordEntry& best) {
    m_bestShown = best;
    const RecordLines lines = recordLines(best);
    setText(m_recordDate, lines.date);
    setText(m_recordTime, lines.time);
    setText(m_recordMoves, lines.moves);
    setText(m_recordName, lines.name);
}

void BoardView::showReplayMarker(bool shown) {
    m_replayMarker->setVisible(shown);
}

void BoardView::setCharacterPicture(const QPixmap& picture) {
    m_character->setPixmap(picture);
}

bool BoardView::picturesMatch(const PlayField& board, QString* why) const {
    auto fail = [why](const QString& w) {
        if (why)
            *why = w;
        return false;
    };
    if (m_midMove)
        return fail(QStringLiteral("a move is still being shown"));
    const int cell = board.characterCell();
    const QPoint at = m_character->pos();
    const bool placed =
        at == characterPosition(cell) ||
        (cell == kOutside && at == characterPosition(kExitCell) + QPoint(kCellPixels, 0));
    if (!placed)
        return fail(QStringLiteral("the character's picture is not at its cell"));
    for (int c = 0; c < kCellCount; ++c) {
        const QLabel* tile = m_tiles[std::size_t(c)];
        const bool tiled = board.typeAt(c) != kEmpty;
        if (tile->pos() != cellOrigin(c) || tile->isHidden() == tiled)
            return fail(QStringLiteral("the tile picture of cell %1 does not show it").arg(c));
    }
    return true;
}

} // namespace tarvu
