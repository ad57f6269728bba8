/*
 * Builds the window's controls and menus in code, then copies the play state onto them. A mapped
 * key goes through Form_KeyDown to m_play.keyDown, which decides the move but draws nothing;
 * Timer1_Timer advances the move and shifts the labels. A stage load goes through menLoad, which
 * redraws everything. Tile labels are indexed by slot, not by cell, so a tile keeps its label
 * wherever it slides. The functions at the end set up and centre dialogs over this window.
 */
#include "board/frmMain.h"

#include "app/fonts.h"
#include "board/movelog.h"
#include "board/stagefile.h"
#include "board/tiles.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

// The pictures are compiled into a static library, so they are registered explicitly.
static void initResources() {
    // The macro declares a function at the point of use, so it must not be expanded inside a
    // namespace; this helper therefore stands before tarvu opens.
    Q_INIT_RESOURCE(resources);
}

namespace tarvu {

namespace {

// Tile pictures are decoded once and shared by every stage load.
const QPixmap& tilePicture(int type) {
    // The type indexes the array unchecked, so callers test it first. The cache is local to the
    // function because a QPixmap needs the application object to exist.
    static std::array<QPixmap, kTileTypes> cache;
    QPixmap& p = cache[std::size_t(type)];
    // Type 3 loads :/bitmap/103.png on first use. A picture that fails to load stays null and is
    // tried again at the next call.
    if (p.isNull())
        p = QPixmap(QStringLiteral(":/bitmap/%1.png").arg(100 + type));
    return p;
}

} // namespace

frmMain::frmMain(Game& game, Platform& platform, QWidget* parent)
    : QMainWindow(parent), m_game(game), m_platform(platform), m_play(game) {
    // Must come before buildForm, which already loads the icon and the background from the
    // resources.
    initResources();
    buildForm();
    buildMenus();
}

frmMain::~frmMain() = default;

void frmMain::buildForm() {
    setWindowTitle(QStringLiteral(" Tarvu for Windows"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/tarvu.png")));
    // CustomizeWindowHint drops the default title bar set, so the buttons are those listed here
    // and there is no maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFocusPolicy(Qt::StrongFocus);

    m_client = new QWidget(this);
    m_client->setFixedSize(kClientWidth, kClientHeight);
    m_client->setFocusPolicy(Qt::NoFocus);
    setCentralWidget(m_client);
    // Ties the window to the layout's size hint, the fixed client plus the menu bar, so the user
    // cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    m_background = new QLabel(m_client);
    m_background->setPixmap(QPixmap(QStringLiteral(":/bitmap/background.png")));
    m_background->setGeometry(0, 0, kClientWidth, kClientHeight);

    // Siblings stack in order of creation, so the tiles lie above the background made before them.
    // Label k belongs to slot k for good.
    for (int k = 0; k < kCells; ++k) {
        auto* img = new QLabel(m_client);
        img->setGeometry(QRect(cellOrigin(k), QSize(kCellPx, kCellPx)));
        img->hide();
        Image1[std::size_t(k)] = img;
    }
    Image2 = new QLabel(m_client);
    Image2->setGeometry(QRect(characterPos(0), QSize(kCharacterPx, kCharacterPx)));
    Image2->hide();  // shown with the first board
    Image2->raise(); // the character is drawn above the tiles

    auto label = [this](int x, int y, const QFont& font, const QString& text,
                        const QColor& colour) {
        auto* l = new QLabel(text, m_client);
        l->setFont(font);
        l->move(x, y);
        // An invalid colour, passed as {}, keeps the palette's own text colour.
        if (colour.isValid()) {
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, colour);
            l->setPalette(pal);
        }
        l->adjustSize();
        l->setFocusPolicy(Qt::NoFocus);
        return l;
    };
    const QColor white(255, 255, 255);
    Label1 = label(276, 12, formFont(kPGothic, 9), QStringLiteral("面番号"), {});
    lblMen = label(282, 24, formFont(kPGothic, 15.75), QStringLiteral("123"), white);
    Label2 = label(276, 54, formFont(kPGothic, 9), QStringLiteral("手　数"), {});
    lblTekazu = label(282, 66, formFont(kPGothic, 15.75), QStringLiteral("1234"), white);
    Label3 = label(276, 96, formFont(kPGothic, 9), QStringLiteral("記　録"), {});
    lblDate = label(282, 114, formFont(kGothic, 9), QStringLiteral("Date"), white);
    lblTime = label(282, 132, formFont(kGothic, 9), QStringLiteral("Time"), white);
    lblRecTekazu = label(282, 150, formFont(kPGothic, 9), QStringLiteral("手数"), white);
    lblName = label(282, 168, formFont(kPGothic, 9), QStringLiteral("名前"), white);
    lblSaigen =
        label(282, 192, formFont(kPGothic, 11.25), QStringLiteral("再現モード"), QColor(255, 0, 0));
    // Without this the label would not paint the Window colour set below.
    lblSaigen->setAutoFillBackground(true);
    {
        QPalette pal = lblSaigen->palette();
        pal.setColor(QPalette::Window, QColor(255, 255, 128));
        lblSaigen->setPalette(pal);
    }
    lblSaigen->hide();
    // Raised again because the labels created since the first raise would otherwise lie above the
    // character.
    Image2->raise();

    Timer1 = new QTimer(this);
    // A coarse timer may drift by about five percent, which would show in the pace of a move. Both
    // timers are only configured here, not started.
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(kTickMs);
    connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);
    Timer2 = new QTimer(this);
    Timer2->setTimerType(Qt::PreciseTimer);
    Timer2->setInterval(kReplayMs);
    connect(Timer2, &QTimer::timeout, this, &frmMain::Timer2_Timer);

    // Lets eventFilter catch key presses delivered to the client instead of the window.
    m_client->installEventFilter(this);
}

void frmMain::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setFocusPolicy(Qt::NoFocus);
    // The handlers take no argument, so the checked flag that triggered carries is dropped.
    auto item = [this](QMenu* menu, const QString& caption, void (frmMain::*handler)()) {
        QAction* a = menu->addAction(caption);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    mnuFile = bar->addMenu(QStringLiteral("ファイル"));
    mnuRetry = item(mnuFile, QStringLiteral("やり直し"), &frmMain::mnuRetry_Click);
    mnuNext = item(mnuFile, QStringLiteral("次の面へ"), &frmMain::mnuNext_Click);
    mnuRead = item(mnuFile, QStringLiteral("任意の面へ"), &frmMain::mnuRead_Click);
    mnuFile->addSeparator();
    mnuKiroku = item(mnuFile, QStringLiteral("現在の状態を記録"), &frmMain::mnuKiroku_Click);
    mnuKaifuku = item(mnuFile, QStringLiteral("記録からの回復"), &frmMain::mnuKaifuku_Click);
    mnuFile->addSeparator();
    mnuEnd = item(mnuFile, QStringLiteral("終了"), &frmMain::mnuEnd_Click);

    mnuSaigen = bar->addMenu(QStringLiteral("再現"));
    mnuSaigenStart = item(mnuSaigen, QStringLiteral("開始"), &frmMain::mnuSaigenStart_Click);
    mnuSaigenStop = item(mnuSaigen, QStringLiteral("中止"), &frmMain::mnuSaigenStop_Click);
    mnuSaigen->addSeparator();
    mnuSaigenFile =
        item(mnuSaigen, QStringLiteral("手順記録ファイルから再現"), &frmMain::mnuSaigenFile_Click);

    mnuSettei = bar->addAction(QStringLiteral("設定"));
    connect(mnuSettei, &QAction::triggered, this, &frmMain::mnuSettei_Click);

    mnuHelp = bar->addMenu(QStringLiteral("ヘルプ"));
    mnuHelpOpen = item(mnuHelp, QStringLiteral("ヘルプを開く"), &frmMain::mnuHelpOpen_Click);
    mnuVer = item(mnuHelp, QStringLiteral("バージョン"), &frmMain::mnuVer_Click);
}

// These labels are in no layout, so a longer text would be cut off unless the label is resized
// with it.
void frmMain::setLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

void frmMain::showStageLabels() {
    setLabelText(lblMen, numberForm(m_game.men));
    setLabelText(lblTekazu, numberForm(m_game.tekazu));
}

// Redraws from m_play alone, so it must run after the play state has been replaced.
void frmMain::placeAllPictures() {
    for (int k = 0; k < kCells; ++k) {
        QLabel* img = Image1[std::size_t(k)];
        const int type = m_play.tileKind[std::size_t(k)];
        img->move(m_play.slotPx[std::size_t(k)]);
        // Type 0 is an empty slot; testing validType as well keeps a bad type from indexing past
        // the picture cache.
        if (type > 0 && validType(type)) {
            img->setPixmap(tilePicture(type));
            img->show();
        } else {
            img->hide();
        }
    }
    Image2->move(m_play.characterPx);
    Image2->setVisible(m_play.hasBoard);
    Image2->raise();
}

// The caller puts the wanted stage in m_game.men first. If stage 5 is on the board and reading
// stage 9 fails, men returns to 5 and the labels are left untouched.
void frmMain::menLoad() {
    const StageRead sr =
        readStage(m_game.dataPath(QString::fromLatin1(kStageFileName)), m_game.men);
    if (!sr.stage) {
        // The board and the stage stay as they were.
        if (m_play.hasBoard) {
            m_game.men = m_loadedMen;
        } else {
            // With no board there is no stage to fall back to, so men keeps the requested number
            // and the labels show it.
            showStageLabels();
            tekazuDisp();
        }
        showError(sr.error);
        return;
    }
    m_play.loadStage(*sr.stage);
    // Updated only after a successful read, so it names the stage that is really on the board.
    m_loadedMen = m_game.men;
    showStageLabels();
    placeAllPictures();
    tekazuDisp();
}

// Only the first character counts as the move; empty text changes nothing.
void frmMain::tejun_henshuu(const QString& m) {
    if (!m.isEmpty())
        tejunHenshuu(m_game.tejun, m.at(0));
}

void frmMain::MyBeep() {
    // Zero means sound on; any other value mutes it.
    if (m_game.beepSw == 0)
        m_platform.playSound(m_game.dataPath(QStringLiteral("beep.wav")));
}

void frmMain::showError(const QString& text) {
    m_platform.message(this, text, QStringLiteral("エラー"));
}

void frmMain::setCharacterPicture(const QPixmap& picture) {
    Image2->setPixmap(picture);
}

int frmMain::virtualKeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Escape:
        return kVkEscape;
    case Qt::Key_Left:
        return kVkLeft;
    case Qt::Key_Up:
        return kVkUp;
    case Qt::Key_Right:
        return kVkRight;
    case Qt::Key_Down:
        return kVkDown;
    default:
        return 0;
    }
}

void frmMain::keyPressEvent(QKeyEvent* e) {
    // Modifiers are not looked at: Shift with an arrow acts as the plain arrow.
    const int vk = virtualKeyOf(e->key());
    // Unmapped keys go to the base class, so Qt can pass them on as usual.
    if (vk == 0) {
        QMainWindow::keyPressEvent(e);
        return;
    }
    Form_KeyDown(vk);
    e->accept();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_client && event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        // Returning false would let the client pass the key up to this window, and one press would
        // be handled twice.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Esc gives Panic only between moves; during a move every key is dropped, so a move always runs to
// its end first.
void frmMain::Form_KeyDown(int keyCode) {
    switch (m_play.keyDown(keyCode)) {
    case Play::KeyOutcome::Panic:
        panicExit();
        break;
    case Play::KeyOutcome::Refused:
        MyBeep();
        break;
    case Play::KeyOutcome::Started:
    case Play::KeyOutcome::Dropped:
        break;
    }
}

// Applies one step of the current move; a tick with no move under way touches no label.
void frmMain::Timer1_Timer() {
    const Play::TickResult r = m_play.tick();
    if (!r.active)
        return;
    if (r.counterChanged)
        setLabelText(lblTekazu, numberForm(m_game.tekazu));
    // Only a sliding move names a slot; in a plain walk the character moves alone.
    if (r.movedSlot >= 0)
        Image1[std::size_t(r.movedSlot)]->move(m_play.slotPx[std::size_t(r.movedSlot)]);
    Image2->move(m_play.characterPx);
    // A tick reports a replay's end or a clearance, not both, so a replay that reaches the exit
    // does not open the completion dialog.
    if (r.replayEnded) {
        Timer2->stop();
        lblSaigen->hide();
    } else if (r.cleared) {
        showKansei();
    }
}

namespace {

// With the main window at left 100 and 400 wide, a dialog 200 wide gets left 100 + (400 - 200) / 2
// = 200.
void centreNow(QWidget* dialog, const QWidget* mainWindow) {
    const QRect m = mainWindow->frameGeometry();
    QSize d = dialog->frameGeometry().size();
    if (!dialog->isVisible()) {
        // Before it is shown a dialog's frame is unknown; the main window's is the best guess.
        d = dialog->size() + (m.size() - mainWindow->geometry().size());
    }
    dialog->move(m.left() + (m.width() - d.width()) / 2, m.top() + (m.height() - d.height()) / 2);
}

// Centres the dialog again when it is shown and its real frame is known.
class CentreOnShow : public QObject {
public:
    // The dialog is the parent, so the filter is deleted along with it.
    CentreOnShow(QWidget* dialog, const QWidget* mainWindow)
        : QObject(dialog), m_main(mainWindow) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && m_main)
            centreNow(static_cast<QWidget*>(watched), m_main);
        // False lets the show event go on to the dialog.
        return false;
    }

private:
    // Becomes null if the main window is destroyed first, and centring is then skipped.
    QPointer<const QWidget> m_main;
};

} // namespace

void formDialog(QWidget* dialog, const QString& caption, const QSize& client, const QColor& ground,
                bool closeBox) {
    dialog->setWindowTitle(caption);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox)
        flags |= Qt::WindowCloseButtonHint;
    // Replaces all flags and hides a visible widget, so this belongs before the dialog is shown.
    dialog->setWindowFlags(flags);
    dialog->setFixedSize(client);
    if (ground.isValid()) {
        QPalette pal = dialog->palette();
        pal.setColor(QPalette::Window, ground);
        dialog->setPalette(pal);
        dialog->setAutoFillBackground(true);
    }
}

void centreOver(QWidget* dialog, const QWidget* mainWindow) {
    // The size must be settled before the position is worked out from it; a fixed size set by
    // formDialog still holds.
    dialog->adjustSize();
    centreNow(dialog, mainWindow);
    dialog->installEventFilter(new CentreOnShow(dialog, mainWindow));
}

} // namespace tarvu
