// The main window's start-up, End command, and the settings, help and version commands.
#include "board/frmMain.h"

#include "app/character.h"
#include "app/frmAbout.h"
#include "app/frmSettei.h"
#include "app/settingsvalues.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace tarvu {

namespace {

const QString kWindowPos = QStringLiteral("WindowPos");
const QString kOption = QStringLiteral("Option");
const QString kUnregistered = QStringLiteral("未登録");

// Positions are stored in 1/1440 inch; one conversion for reading and writing, so a position
// survives the round trip unchanged.
QSizeF screenDpi() {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return {96.0, 96.0};
    return {s->logicalDotsPerInchX(), s->logicalDotsPerInchY()};
}

// A window whose title bar lies on no screen (after a change of display, say) cannot be dragged
// back: such a position is moved onto the primary screen.
QPoint ontoAScreen(const QPoint& pos, int width) {
    const QRect titleBar(pos, QSize(qMax(width, 64), 24));
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect seen = s->geometry().intersected(titleBar);
        if (seen.width() >= 32 && seen.height() >= 8)
            return pos;
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry().topLeft() : pos;
}

} // namespace

QString programFolder() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator();
}

void frmMain::Form_Load() {
    // 1. The program folder; a caller (a test) may have chosen one beforehand.
    if (m_game.appPath.isEmpty())
        m_game.appPath = programFolder();
    if (!m_game.appPath.endsWith(QDir::separator()))
        m_game.appPath += QDir::separator();

    // A settings file that cannot be used is said once; the game starts with the defaults.
    if (const QString problem = m_platform.settingsProblem(); !problem.isEmpty()) {
        showError(
            QStringLiteral("設定ファイル「%1」を使えません。\n（%2）\n設定は既定の値で始めます。"
                           "このファイルが使えるようになるまで、設定は保存されません。")
                .arg(m_platform.settingsLocation(), problem));
        m_settingsFailureShown = true;
    }

    // 2. The window's outer top-left corner where the last End command left it.
    {
        const QSizeF dpi = screenDpi();
        const int top = twipsToPixels(leadingNumber(m_platform.setting(
                                          kWindowPos, QStringLiteral("Top"), QStringLiteral("0"))),
                                      dpi.height());
        const int left =
            twipsToPixels(leadingNumber(m_platform.setting(kWindowPos, QStringLiteral("Left"),
                                                           QStringLiteral("0"))),
                          dpi.width());
        move(ontoAScreen(QPoint(left, top), sizeHint().width()));
    }

    // 3. The player name; on the first run the owner's name, stored at once so that it is asked
    // for only once (also when it came out as "不明").
    m_game.playerName = m_platform.setting(kOption, QStringLiteral("PlayerName"), kUnregistered);
    if (m_game.playerName == kUnregistered) {
        m_game.playerName = m_platform.ownerName();
        startupSetting(kOption, QStringLiteral("PlayerName"), m_game.playerName);
    }

    // 4. The warning-sound switch.
    m_game.beepSw = roundToInt(
        leadingNumber(m_platform.setting(kOption, QStringLiteral("BeepSw"), QStringLiteral("0"))));

    // 5. The character picture. A file that is gone clears the setting; one that is there but is
    // no picture just gives the built-in picture, unreported. One that is no regular file or is
    // far too large is not read at all: the box says why, and the setting stays for the player to
    // mend.
    QPixmap picture;
    const QString character = m_platform.setting(kOption, QStringLiteral("Character"), QString());
    if (!character.isEmpty()) {
        if (const QString problem = characterFileProblem(character); !problem.isEmpty())
            showError(characterFileMessage(character, problem));
        else if (namesExistingFile(character))
            picture = loadCharacterPicture(character);
        else
            startupSetting(kOption, QStringLiteral("Character"), QString());
    }
    setCharacterPicture(picture.isNull() ? builtInCharacter() : picture);

    // 6.-8. Records, the resumed or the first open stage, and the animation timer.
    loadRecords();
    if (!panicResumeCheck())
        openStartStage();
    Timer1->start();
}

void frmMain::settingsNotSaved(const QString& consequence) {
    QString text = QStringLiteral("設定ファイル「%1」に書き込めませんでした。")
                       .arg(m_platform.settingsLocation());
    if (!consequence.isEmpty())
        text += u'\n' + consequence;
    showError(text);
}

void frmMain::startupSetting(const QString& section, const QString& key, const QString& value) {
    // Start-up says a failing store once, however many of its writes fail.
    if (!m_platform.setSetting(section, key, value) && !m_settingsFailureShown) {
        m_settingsFailureShown = true;
        settingsNotSaved({});
    }
}

void frmMain::openStartStage() {
    m_game.men = 1;
    for (int n = 1; n <= 100; ++n) {
        if (!m_game.kiroku[n].hasRecord()) {
            m_game.men = n;
            break;
        }
    }
    menLoad();
}

void frmMain::mnuEnd_Click() {
    m_platform.stopSounds();
    const QSizeF dpi = screenDpi();
    const QPoint corner = frameGeometry().topLeft();
    const bool top = m_platform.setSetting(kWindowPos, QStringLiteral("Top"),
                                           pixelsToTwipsText(corner.y(), dpi.height()));
    const bool left = m_platform.setSetting(kWindowPos, QStringLiteral("Left"),
                                            pixelsToTwipsText(corner.x(), dpi.width()));
    if (!top || !left)
        settingsNotSaved(QStringLiteral("ウィンドウの位置は保存されません。"));
    m_platform.endProgram();
}

void frmMain::mnuSettei_Click() {
    frmSettei dlg(*this);
    dlg.Form_Load();
    m_platform.runModal(&dlg);
}

void frmMain::mnuHelpOpen_Click() {
    m_platform.openHelp(this, m_game.appPath);
}

void frmMain::mnuVer_Click() {
    frmAbout dlg(*this);
    dlg.Form_Load();
    m_platform.runModal(&dlg);
}

} // namespace tarvu
