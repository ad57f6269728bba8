// SPDX-License-Identifier: MIT
#include "ui/boardaccessible.h"

#include "ui/boardview.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

#include <array>

namespace tarvu {

namespace {

// Gives Qt's accessibility layer a tree for the board view, made of a table of cells, four labels
// and one notification, and builds the texts they carry. Qt calls boardFactory when it wants an
// interface for the view or for a label on it. The view's interface makes the table and the
// notification when they are first asked for, and the table makes its cells the same way. Names
// are read from the view at the moment of asking, so the view must show the new state before an
// announce function is called. Where cells have changed, their name events go out before the
// spoken text.
constexpr const char* kContext = "tarvu::BoardAccessible";

// The roads of each tile type as a player names them, type 0 first.
constexpr std::array<const char*, kTileTypeCount> kTileNames = {
    QT_TRANSLATE_NOOP("tarvu::BoardAccessible", "空きマス"),
    QT_TRANSLATE_NOOP("tarvu::BoardAccessible", "上と右をつなぐ道"),
    QT_TRANSLATE_NOOP("tarvu::BoardAccessible", "上と左をつなぐ道"),
    QT_TRANSLATE_NOOP("tarvu::BoardAccessible", "左と下をつなぐ道"),
    QT_TRANSLATE_NOOP("tarvu::BoardAccessible", "右と下をつなぐ道"),
    QT_TRANSLATE_NOOP("tarvu::BoardAccessible", "左右の道"),
    QT_TRANSLATE_NOOP("tarvu::BoardAccessible", "上下の道"),
    QT_TRANSLATE_NOOP("tarvu::BoardAccessible", "上・下・左への分かれ道"),
    QT_TRANSLATE_NOOP("tarvu::BoardAccessible", "上・下・右への分かれ道"),
    QT_TRANSLATE_NOOP("tarvu::BoardAccessible", "上・左・右への分かれ道"),
    QT_TRANSLATE_NOOP("tarvu::BoardAccessible", "下・左・右への分かれ道"),
    QT_TRANSLATE_NOOP("tarvu::BoardAccessible", "十字路"),
    QT_TRANSLATE_NOOP("tarvu::BoardAccessible", "草地"),
};

QString directionName(Direction d) {
    switch (d) {
    case Direction::Up:
        return QCoreApplication::translate("tarvu::BoardAccessible", "上");
    case Direction::Down:
        return QCoreApplication::translate("tarvu::BoardAccessible", "下");
    case Direction::Left:
        return QCoreApplication::translate("tarvu::BoardAccessible", "左");
    // Right leaves the switch and is answered by the last return, so the function returns a value
    // on each path and a value outside the enum reads as right.
    case Direction::Right:
        break;
    }
    return QCoreApplication::translate("tarvu::BoardAccessible", "右");
}

QString noRoadText(Direction d) {
    // Each direction has its own whole sentence, so a translation does not have to fit a direction
    // word into a pattern.
    switch (d) {
    case Direction::Up:
        return QCoreApplication::translate("tarvu::BoardAccessible", "上に道がありません");
    case Direction::Down:
        return QCoreApplication::translate("tarvu::BoardAccessible", "下に道がありません");
    case Direction::Left:
        return QCoreApplication::translate("tarvu::BoardAccessible", "左に道がありません");
    case Direction::Right:
        break;
    }
    return QCoreApplication::translate("tarvu::BoardAccessible", "右に道がありません");
}

// Two parts of a name or a notification, as the language joins them.
QString joined(const QString& first, const QString& second) {
    // The two-argument arg() fills both places in one pass, so a "%1" or "%2" that stands inside
    // the first text is left as it is.
    return QCoreApplication::translate("tarvu::BoardAccessible", "%1、%2").arg(first, second);
}

QString recordText(const RecordEntry& best) {
    // The short form for a spoken stage announcement, with the move count alone; recordLabelName
    // gives the date and the name as well.
    return best.hasRecord()
               ? QCoreApplication::translate("tarvu::BoardAccessible", "記録 %1手").arg(best.moves)
               : QCoreApplication::translate("tarvu::BoardAccessible", "記録なし");
}

// -- the interfaces ----------------------------------------------------------------------------

class BoardTableAccessible;

// The notification: never drawn, it holds the last text spoken and is shown anew for each one,
// which a screen reader speaks as it speaks a desktop notification.
class AnnouncementAccessible : public QAccessibleInterface {
public:
    AnnouncementAccessible(BoardView* view, QAccessibleInterface* parent)
        : m_view(view), m_parent(parent) {}
    // The QPointer turns null when the view is destroyed, and from then on the interface reports
    // itself invalid instead of reaching into a dead widget.
    [[nodiscard]] bool isValid() const override { return !m_view.isNull(); }
    // No QObject stands behind this interface, so Qt knows it by the id it was registered under.
    // The same holds for the table and its cells.
    [[nodiscard]] QObject* object() const override { return nullptr; }
    [[nodiscard]] QWindow* window() const override { return m_parent->window(); }
    [[nodiscard]] QAccessibleInterface* focusChild() const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface* parent() const override { return m_parent; }
    [[nodiscard]] QAccessibleInterface* child(int) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? m_text : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    [[nodiscard]] QRect rect() const override { return {}; }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Notification; }
    [[nodiscard]] QAccessible::State state() const override { return {}; }

    void say(const QString& text) {
        // The text is stored before the events go out, because a screen reader that handles one of
        // them asks for the name and must get the new text.
        m_text = text;
        // Counts calls, not different texts: the same refusal spoken twice raises it by two,
        // though lastText() stays the same.
        ++m_said;
        QAccessibleEvent named(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
        // The name change alone says that the text differs; the show event makes the notification
        // appear again, even when the text is the same as before.
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
    [[nodiscard]] const QString& lastText() const { return m_text; }
    [[nodiscard]] int said() const { return m_said; }

private:
    QPointer<BoardView> m_view;
    // Not owned. The parent deletes this interface in its own destructor, so the pointer holds for
    // as long as this object lives.
    QAccessibleInterface* m_parent;
    QString m_text;
    int m_said = 0;
};

// One cell of the board table.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CellAccessible(BoardView* view, QAccessibleInterface* table, int cell)
        : m_view(view), m_table(table), m_cell(cell) {}
    [[nodiscard]] bool isValid() const override { return !m_view.isNull(); }
    [[nodiscard]] QObject* object() const override { return nullptr; }
    [[nodiscard]] QWindow* window() const override { return m_table->window(); }
    [[nodiscard]] QAccessibleInterface* focusChild() const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface* parent() const override { return m_table; }
    [[nodiscard]] QAccessibleInterface* child(int) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !m_view)
            return {};
        // Built anew from the board the view shows, with nothing kept here, so a cell never has to
        // be told that its tile or the character has moved.
        return cellName(m_view->boardShown(), m_cell);
    }
    void setText(QAccessible::Text, const QString&) override {}
    [[nodiscard]] QRect rect() const override {
        if (!m_view)
            return {};
        // Accessibility rectangles are in screen coordinates, while cellOrigin() is relative to
        // the view, hence the mapping. The table's childAt() relies on this when it tests a screen
        // point.
        return {m_view->mapToGlobal(BoardView::cellOrigin(m_cell)),
                QSize(BoardView::kCellPixels, BoardView::kCellPixels)};
    }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Cell; }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast matters because the result is a void pointer: the table cell interface is the
        // second base and lies at another address than the object's first base, so returning plain
        // "this" would hand Qt a wrong pointer.
        return t == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    [[nodiscard]] bool isSelected() const override { return false; }
    [[nodiscard]] QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    [[nodiscard]] QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // Rows and columns count from 0 here, as Qt expects, but from 1 in the spoken name. With four
    // cells to a side, cell 6 has column index 2 and row index 1, and its name begins with row 2,
    // column 3.
    [[nodiscard]] int columnIndex() const override { return m_cell % kBoardSide; }
    [[nodiscard]] int rowIndex() const override { return m_cell / kBoardSide; }
    [[nodiscard]] int columnExtent() const override { return 1; }
    [[nodiscard]] int rowExtent() const override { return 1; }
    [[nodiscard]] QAccessibleInterface* table() const override { return m_table; }

private:
    QPointer<BoardView> m_view;
    QAccessibleInterface* m_table;
    int m_cell;
};

// The board: a table of four rows and four columns, read row by row.
class BoardTableAccessible : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    BoardTableAccessible(BoardView* view, QAccessibleInterface* parent)
        : m_view(view), m_parent(parent) {}
    ~BoardTableAccessible() override {
        // Registering a cell gave it to Qt's cache, so it is deleted through its id and not with
        // delete. An id of 0 marks a cell that was never asked for. The cells must go with the
        // table, because they hold a plain pointer to it.
        for (QAccessible::Id id : m_cells)
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
    }
    BoardTableAccessible(const BoardTableAccessible&) = delete;
    BoardTableAccessible& operator=(const BoardTableAccessible&) = delete;

    [[nodiscard]] bool isValid() const override { return !m_view.isNull(); }
    [[nodiscard]] QObject* object() const override { return nullptr; }
    [[nodiscard]] QWindow* window() const override { return m_parent->window(); }
    [[nodiscard]] QAccessibleInterface* focusChild() const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override {
        // Cells are made as the search reaches them. Once the view is gone their rectangles are
        // empty, so no point is found in them.
        for (int cell = 0; cell < kCellCount; ++cell)
            if (QAccessibleInterface* c = child(cell); c->rect().contains(x, y))
                return c;
        return nullptr;
    }
    [[nodiscard]] QAccessibleInterface* parent() const override { return m_parent; }
    [[nodiscard]] QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= kCellCount)
            return nullptr;
        // A reference into the array, so that the id assigned below is kept. Later calls then
        // return the same interface, which indexOfChild() needs because it compares pointers.
        QAccessible::Id& id = m_cells[std::size_t(index)];
        if (id == 0) {
            // child() is const in Qt's interface, but the cell needs a non-const parent. The array
            // of ids is mutable for the same reason: making a cell on demand does not change what
            // the table presents.
            auto* cell = new CellAccessible(m_view, const_cast<BoardTableAccessible*>(this), index);
            id = QAccessible::registerAccessibleInterface(cell);
        }
        return QAccessible::accessibleInterface(id);
    }
    [[nodiscard]] int childCount() const override { return kCellCount; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
        // Cells not made yet are passed over rather than made: an interface that does not exist
        // cannot be the one asked about.
        for (int k = 0; k < kCellCount; ++k)
            if (m_cells[std::size_t(k)] != 0 &&
                QAccessible::accessibleInterface(m_cells[std::size_t(k)]) == child)
                return k;
        return -1;
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QCoreApplication::translate("tarvu::BoardAccessible", "盤")
                                      : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    [[nodiscard]] QRect rect() const override {
        if (!m_view)
            return {};
        const int side = kBoardSide * BoardView::kCellPixels;
        return {m_view->mapToGlobal(BoardView::cellOrigin(0)), QSize(side, side)};
    }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Table; }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                : nullptr;
    }

    [[nodiscard]] QAccessibleInterface* caption() const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface* summary() const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface* cellAt(int row, int column) const override {
        // Both indexes are checked before they are combined, as a column past the end would
        // otherwise land in the next row: row 0, column 4 would give cell 4, the first cell of row
        // 1.
        if (row < 0 || row >= kBoardSide || column < 0 || column >= kBoardSide)
            return nullptr;
        return child(row * kBoardSide + column);
    }
    [[nodiscard]] int selectedCellCount() const override { return 0; }
    [[nodiscard]] QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    [[nodiscard]] QString columnDescription(int column) const override {
        return QCoreApplication::translate("tarvu::BoardAccessible", "%1列").arg(column + 1);
    }
    [[nodiscard]] QString rowDescription(int row) const override {
        return QCoreApplication::translate("tarvu::BoardAccessible", "%1行").arg(row + 1);
    }
    [[nodiscard]] int columnCount() const override { return kBoardSide; }
    [[nodiscard]] int rowCount() const override { return kBoardSide; }
    [[nodiscard]] int selectedColumnCount() const override { return 0; }
    [[nodiscard]] int selectedRowCount() const override { return 0; }
    [[nodiscard]] QList<int> selectedColumns() const override { return {}; }
    [[nodiscard]] QList<int> selectedRows() const override { return {}; }
    [[nodiscard]] bool isColumnSelected(int) const override { return false; }
    [[nodiscard]] bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    QPointer<BoardView> m_view;
    QAccessibleInterface* m_parent;
    // Indexed by cell number, with 0 for a cell that has no interface yet. The braces set all of
    // them to 0 at the start.
    mutable std::array<QAccessible::Id, kCellCount> m_cells{};
};

// The labels beside the board that a screen reader reads, in reading order, by object name.
constexpr std::array<const char*, 4> kSpokenLabels = {"stageNumber", "moveCount", "recordCaption",
                                                      "replayMarker"};

// The board view: the table, the spoken labels and the notification. The pictures and the
// captions, whose meaning the labels' names carry, are left out.
class BoardViewAccessible : public QAccessibleWidget {
public:
    explicit BoardViewAccessible(BoardView* view) : QAccessibleWidget(view, QAccessible::Pane) {}
    ~BoardViewAccessible() override {
        // The table and the notification both point back to this object, so they are deleted here
        // before it is gone. The label interfaces are not, since they belong to their own widgets.
        for (QAccessible::Id id : {m_table, m_announcement})
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
    }
    BoardViewAccessible(const BoardViewAccessible&) = delete;
    BoardViewAccessible& operator=(const BoardViewAccessible&) = delete;

    // The children run in reading order: the table at 0, the four labels at 1 to 4 and the
    // notification at 5. child() depends on this layout, so a name added to kSpokenLabels moves
    // the notification along by itself.
    [[nodiscard]] int childCount() const override { return int(kSpokenLabels.size()) + 2; }
    [[nodiscard]] QAccessibleInterface* child(int index) const override {
        auto* view = static_cast<BoardView*>(widget());
        if (index == 0) {
            if (m_table == 0)
                m_table = QAccessible::registerAccessibleInterface(
                    new BoardTableAccessible(view, const_cast<BoardViewAccessible*>(this)));
            return QAccessible::accessibleInterface(m_table);
        }
        if (index > 0 && index <= int(kSpokenLabels.size())) {
            // Labels are looked up by object name among the view's direct children, so a label
            // renamed in the view drops out here with a null result and no other sign.
            const auto* label =
                view->findChild<QLabel*>(QString::fromLatin1(kSpokenLabels[std::size_t(index - 1)]),
                                         Qt::FindDirectChildrenOnly);
            return label ? QAccessible::queryAccessibleInterface(const_cast<QLabel*>(label))
                         : nullptr;
        }
        if (index == childCount() - 1)
            return announcement();
        return nullptr;
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
        // The search goes through child(), so it can make the table or the notification on its
        // way. Comparing pointers works because child() hands out the same interface for an index
        // each time.
        for (int k = 0; k < childCount(); ++k)
            if (this->child(k) == child)
                return k;
        return -1;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* table = child(0);
        // The table's rectangle is tested first, so a point beside the board does not cause all
        // the cells to be made.
        return table->rect().contains(x, y) ? table->childAt(x, y) : nullptr;
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name
                   ? QCoreApplication::translate("tarvu::BoardAccessible", "プレイフィールド")
                   : QAccessibleWidget::text(t);
    }

    [[nodiscard]] AnnouncementAccessible* announcement() const {
        if (m_announcement == 0)
            m_announcement = QAccessible::registerAccessibleInterface(new AnnouncementAccessible(
                static_cast<BoardView*>(widget()), const_cast<BoardViewAccessible*>(this)));
        // The id is set nowhere but here, so the interface behind it is an AnnouncementAccessible
        // and the static cast holds.
        return static_cast<AnnouncementAccessible*>(
            QAccessible::accessibleInterface(m_announcement));
    }
    [[nodiscard]] BoardTableAccessible* table() const {
        return static_cast<BoardTableAccessible*>(child(0));
    }

private:
    mutable QAccessible::Id m_table = 0;
    mutable QAccessible::Id m_announcement = 0;
};

// A label of the board view. Those beside the board are named by what they show: "手数: 4"
// rather than " 4". The interface is made as the label is, before it has its object name, so the
// name is looked at only when the text is asked for.
class SpokenLabelAccessible : public QAccessibleWidget {
public:
    SpokenLabelAccessible(QLabel* label, BoardView* view)
        : QAccessibleWidget(label, QAccessible::StaticText), m_view(view) {}
    [[nodiscard]] QAccessible::Role role() const override {
        // The view shows its pictures in labels too. One that has a pixmap counts as a graphic,
        // and as this is asked each time, a label that gets its picture later changes its role.
        return static_cast<const QLabel*>(widget())->pixmap().isNull() ? QAccessible::StaticText
                                                                       : QAccessible::Graphic;
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !m_view)
            return QAccessibleWidget::text(t);
        const QString name = widget()->objectName();
        // The numbers come from the view and not from the label's text, which is laid out for the
        // screen and may start with a blank.
        if (name == QLatin1String("stageNumber"))
            return stageLabelName(m_view->stageShown());
        if (name == QLatin1String("moveCount"))
            return moveCountLabelName(m_view->moveCountShown());
        // This label shows just a heading, yet it is given the whole record as its name, so the
        // separate date, time, moves and name labels need not be among the spoken ones.
        if (name == QLatin1String("recordCaption"))
            return recordLabelName(m_view->bestShown());
        return static_cast<const QLabel*>(widget())->text();
    }

private:
    QPointer<BoardView> m_view;
};

QAccessibleInterface* boardFactory(const QString& className, QObject* object) {
    // A null result tells Qt that this factory has nothing for the object, and Qt goes on to its
    // other factories.
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("tarvu::BoardView"))
        return new BoardViewAccessible(static_cast<BoardView*>(object));
    if (className != QLatin1String("QLabel"))
        return nullptr;
    // Labels elsewhere in the program must keep Qt's own interface, so a QLabel is taken on only
    // when its direct parent is a board view.
    auto* view = qobject_cast<BoardView*>(object->parent());
    return view ? new SpokenLabelAccessible(static_cast<QLabel*>(object), view) : nullptr;
}

BoardViewAccessible* viewInterface(const BoardView& view) {
    // The cast holds only if boardFactory was installed before Qt first made an interface for this
    // view; the view's constructor sees to that. Qt keeps one interface per object, which is why
    // the last text and the count survive from call to call.
    return static_cast<BoardViewAccessible*>(
        QAccessible::queryAccessibleInterface(const_cast<BoardView*>(&view)));
}

void say(BoardView& view, const QString& text) {
    viewInterface(view)->announcement()->say(text);
}

} // namespace

// The cell must be on the board, 0 to 15, as it is not checked here. Cell 6 with tile type 5 gives
// row 6 / 4 + 1 = 2 and column 6 % 4 + 1 = 3, so the name is "2行3列: 左右の道"; with the character
// there, "、キャラクターがいます" follows.
QString cellName(const PlayField& board, int cell) {
    const int row = cell / kBoardSide + 1;
    const int column = cell % kBoardSide + 1;
    const TileType type = board.typeAt(cell);
    // The tile names are marked for translation in their table and translated here, so kContext
    // must stay the same as the context written there. A type outside the table is read as an
    // empty cell, which keeps the index in range.
    QString name = QCoreApplication::translate(
        kContext, kTileNames[std::size_t(isTileType(type) ? type : kEmpty)]);
    // Before the first board is set up the view hides the character, so its cell is not mentioned
    // either.
    if (board.hasBoard() && board.characterCell() == cell)
        name = joined(
            name, QCoreApplication::translate("tarvu::BoardAccessible", "キャラクターがいます"));
    if (cell == kExitCell)
        name = joined(name, QCoreApplication::translate("tarvu::BoardAccessible", "右に出口"));
    return QCoreApplication::translate("tarvu::BoardAccessible", "%1行%2列: %3")
        .arg(row)
        .arg(column)
        .arg(name);
}

QString stageLabelName(int stage) {
    return QCoreApplication::translate("tarvu::BoardAccessible", "面番号: %1").arg(stage);
}

QString moveCountLabelName(int moveCount) {
    return QCoreApplication::translate("tarvu::BoardAccessible", "手数: %1").arg(moveCount);
}

QString recordLabelName(const RecordEntry& best) {
    if (!best.hasRecord())
        return QCoreApplication::translate("tarvu::BoardAccessible", "記録: なし");
    // The date and the player's name are filled in together with the number, so a name that
    // contains "%2" or "%3" is read out unchanged.
    return QCoreApplication::translate("tarvu::BoardAccessible", "記録: %1手、%2、%3")
        .arg(QString::number(best.moves), best.date, best.name);
}

QString moveAnnouncement(const Move& move, int moveCount) {
    QString what;
    // Leaving the board is tested first, as such a move would otherwise be told as an ordinary
    // step to the right. A walk upwards that is the fourth move gives "上へ歩きました、4手目".
    if (move.to == kOutside)
        what = QCoreApplication::translate("tarvu::BoardAccessible", "出口から盤を出ました");
    else if (move.slide)
        what = QCoreApplication::translate("tarvu::BoardAccessible", "%1へ滑りました")
                   .arg(directionName(move.direction));
    else
        what = QCoreApplication::translate("tarvu::BoardAccessible", "%1へ歩きました")
                   .arg(directionName(move.direction));
    return joined(what,
                  QCoreApplication::translate("tarvu::BoardAccessible", "%1手目").arg(moveCount));
}

// Meant for a direction the board has turned down. It does not check this: for a move that is
// allowed it would still say that there is no road.
QString refusalAnnouncement(const PlayField& board, Direction d) {
    // The rules look at the neighbour cell only when there is one: without, it is the edge.
    const MoveDecision decision = board.decide(d);
    return decision.destination < 0
               ? QCoreApplication::translate("tarvu::BoardAccessible", "盤の端です")
               : noRoadText(d);
}

QString stageAnnouncement(int stage, int moveCount, const RecordEntry& best) {
    // Stage 5 after 0 moves with a record of 12 gives "面番号 5、0手、記録 12手".
    return joined(
        joined(QCoreApplication::translate("tarvu::BoardAccessible", "面番号 %1").arg(stage),
               QCoreApplication::translate("tarvu::BoardAccessible", "%1手").arg(moveCount)),
        recordText(best));
}

QString replayStartAnnouncement(int stage) {
    return QCoreApplication::translate("tarvu::BoardAccessible", "面番号 %1の再現を始めます")
        .arg(stage);
}

QString replayEndAnnouncement() {
    return QCoreApplication::translate("tarvu::BoardAccessible", "再現が終わりました");
}

void installBoardAccessibility() {
    // The initialiser of a function static runs once in the process, so each board view can call
    // this from its constructor.
    static const bool installed = [] {
        QAccessible::installFactory(boardFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void announceMoveShown(BoardView& view, const Move& move, int moveCount, bool replayEnded) {
    // Both ends of the move get a new name: the character leaves one cell for the other, and a
    // sliding tile goes with it. Past the exit there is no cell to rename.
    cellChanged(view, move.from);
    if (move.to != kOutside)
        cellChanged(view, move.to);
    const QString text = moveAnnouncement(move, moveCount);
    // The notification holds one text at a time, so a second message sent straight after would
    // replace the move before it could be read. Hence the two are joined.
    say(view, replayEnded ? joined(text, replayEndAnnouncement()) : text);
}

void announceRefusal(BoardView& view, const PlayField& board, Direction d) {
    say(view, refusalAnnouncement(board, d));
}

void announceGame(BoardView& view, int stage, int moveCount, const RecordEntry& best,
                  bool replayStarted) {
    // A new position can change any cell, so all of them are renamed before the text is spoken. At
    // the start of a replay the move count and the record are left out of that text.
    boardChanged(view);
    say(view,
        replayStarted ? replayStartAnnouncement(stage) : stageAnnouncement(stage, moveCount, best));
}

void announceReplayEnd(BoardView& view) {
    say(view, replayEndAnnouncement());
}

void cellChanged(BoardView& view, int cell) {
    // The event needs a real interface, and child() returns null outside 0 to 15, so callers must
    // pass a cell on the board. A cell that has no interface yet is given one here.
    QAccessibleEvent named(viewInterface(view)->table()->child(cell), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
}

void boardChanged(BoardView& view) {
    for (int cell = 0; cell < kCellCount; ++cell)
        cellChanged(view, cell);
}

QString lastAnnouncement(const BoardView& view) {
    // Empty until something has been announced. Asking makes the notification if it is not there
    // yet, but sends no event.
    return viewInterface(view)->announcement()->lastText();
}

int announcementCount(const BoardView& view) {
    return viewInterface(view)->announcement()->said();
}

} // namespace tarvu
