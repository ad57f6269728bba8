/*
 * Edits the player name, the sound switch and the character picture, and offers the two record
 * merges. Form_Load copies the present settings into the controls, and the option, browse and
 * preview handlers then change the controls alone. Nothing reaches the Game, the settings store or
 * the main window until cmdOK_Click, so Cancel has nothing to restore. The merge buttons stand
 * apart from this: they start their work directly from the click.
 */
#include "app/frmSettei.h"

#include "app/character.h"
#include "app/fonts.h"
#include "board/frmMain.h"
#include "records/mergecommand.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tarvu {

namespace {

// These names must match the section and key that frmMain::Form_Load reads, or a saved picture
// would not be found at the next start.
const QString kOption = QStringLiteral("Option");
const QString kCharacter = QStringLiteral("Character");

// A text that the record file could not read back: it writes names between double quotes with
// no escaping, one record per line.
bool storableName(const QString& name) {
    // An empty name passes; only a double quote, a line feed or a carriage return is refused.
    return !name.contains(u'"') && !name.contains(u'\n') && !name.contains(u'\r');
}

} // namespace

frmSettei::frmSettei(frmMain& main) : QDialog(&main), m_main(main) {
    formDialog(this, QStringLiteral(" 設 定"), {378, 279}, {}, /*closeBox=*/true);
    setFont(pGothic(9, false));

    auto button = [](QWidget* parent, const QString& caption, const QRect& r) {
        auto* b = new QPushButton(caption, parent);
        b->setGeometry(r);
        // No button is the dialog's default: Enter presses only the button that has the focus.
        b->setAutoDefault(false);
        return b;
    };
    auto label = [](QWidget* parent, const QString& caption, const QPoint& at) {
        auto* l = new QLabel(caption, parent);
        l->move(at);
        l->adjustSize();
        return l;
    };

    Label2 = label(this, QStringLiteral("プレイヤー名："), {12, 15});
    txtPlayerName = new QLineEdit(this);
    txtPlayerName->setGeometry(96, 12, 115, 18);
    chkBeepSw = new QCheckBox(QStringLiteral("警告音を鳴らさない"), this);
    chkBeepSw->setGeometry(240, 12, 127, 19);

    Frame1 = new QGroupBox(QStringLiteral("キャラクタの設定"), this);
    Frame1->setGeometry(6, 42, 367, 121);
    // Both radio buttons have Frame1 as their parent, which makes them exclusive: checking one
    // unchecks the other.
    optNaizou =
        new QRadioButton(QStringLiteral("プログラムに内蔵のキャラクタを使用します。"), Frame1);
    optNaizou->setGeometry(12, 18, 259, 19);
    optGaibu = new QRadioButton(
        QStringLiteral("外部ファイル（アイコンファイル）からキャラクタをロードします。"), Frame1);
    optGaibu->setGeometry(12, 36, 349, 19);
    Label1 = label(Frame1, QStringLiteral("ファイル："), {30, 63});
    txtFile = new QLineEdit(Frame1);
    // Children of a frame are placed relative to it: with Frame1 at 6, 42 this box starts at 84,
    // 102 in the dialog.
    txtFile->setGeometry(78, 60, 223, 18);
    cmdSanshou = button(Frame1, QStringLiteral("参照"), {312, 60, 43, 19});
    cmdPreview = button(Frame1, QStringLiteral("プレビュー"), {30, 90, 67, 19});
    Image1 = new QLabel(Frame1);
    Image1->setGeometry(108, 84, 31, 33);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Frame2 = new QGroupBox(QStringLiteral("記録ファイルの併合"), this);
    Frame2->setGeometry(6, 168, 367, 69);
    cmdTaki =
        button(Frame2, QStringLiteral("他のＰＣでプレイしたとき、そこの記録をこのＰＣに併合する"),
               {12, 18, 343, 19});
    cmdMSDOS = button(Frame2, QStringLiteral("MS-DOS版の「Tarvu」の記録をこのＰＣに併合する"),
                      {12, 42, 343, 19});

    cmdOK = button(this, QStringLiteral("O K"), {186, 246, 79, 25});
    cmdCancel = button(this, QStringLiteral("Cancel"), {276, 246, 79, 25});
    cmdOK->setFont(pGothic(9.75, true));
    cmdCancel->setFont(pGothic(9.75, true));

    // As laid out: the built-in option, both text boxes empty.
    optNaizou->setChecked(true);

    // clicked comes from the player, not from setChecked(), so checking an option in code does not
    // run these handlers. Form_Load therefore sets the box colour and the two buttons itself.
    connect(optNaizou, &QRadioButton::clicked, this, &frmSettei::optNaizou_Click);
    connect(optGaibu, &QRadioButton::clicked, this, &frmSettei::optGaibu_Click);
    connect(cmdSanshou, &QPushButton::clicked, this, &frmSettei::cmdSanshou_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &frmSettei::cmdPreview_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSettei::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSettei::cmdCancel_Click);
    connect(cmdTaki, &QPushButton::clicked, this, &frmSettei::cmdTaki_Click);
    connect(cmdMSDOS, &QPushButton::clicked, this, &frmSettei::cmdMSDOS_Click);
}

void frmSettei::setFileBoxColour(bool external) {
    // The box stays editable either way; only its ground tells which option is in force.
    const QPalette system = QApplication::palette();
    QPalette pal = txtFile->palette();
    // Both colours come from the application's palette, because the box's own Base may already be
    // the grey of an earlier call.
    pal.setColor(QPalette::Base,
                 external ? system.color(QPalette::Base) : system.color(QPalette::Button));
    txtFile->setPalette(pal);
}

void frmSettei::showPreview(const QPixmap& picture) {
    // The preview shows a picture at its own size.
    if (picture.isNull()) {
        // Returns the label to the size the constructor gave it, since a picture shown before, say
        // 16 x 16, has resized it.
        Image1->clear();
        Image1->resize(31, 33);
        return;
    }
    Image1->setPixmap(picture);
    Image1->resize(picture.size());
}

void frmSettei::Form_Load() {
    centreOver(this, &m_main);
    Game& g = m_main.game();
    txtPlayerName->setText(g.playerName);
    // The box is worded as "do not sound", so it agrees with beepSw without negation. Any value
    // but 1, for example a stored 2, shows as unchecked, and OK then writes 0.
    chkBeepSw->setChecked(g.beepSw == 1);
    // Game holds no picture path, so it is read from the store; an empty text means the built-in
    // picture.
    const QString character = m_main.platform().setting(kOption, kCharacter, QString());
    if (!character.isEmpty()) {
        txtFile->setText(character);
        // A file gone since start-up, or no picture, leaves the preview empty.
        showPreview(loadCharacterPicture(character));
        optGaibu->setChecked(true);
        setFileBoxColour(true);
        cmdSanshou->setEnabled(true);
        cmdPreview->setEnabled(true);
    } else {
        optNaizou->setChecked(true);
        txtFile->clear();
        setFileBoxColour(false);
        cmdSanshou->setEnabled(false);
        cmdPreview->setEnabled(false);
    }
}

// The path stays in the text box, so going back to the external option finds it again; only the
// preview is emptied.
void frmSettei::optNaizou_Click() {
    setFileBoxColour(false);
    cmdSanshou->setEnabled(false);
    cmdPreview->setEnabled(false);
    showPreview({});
}

// Does not load the preview: after a switch to this option it stays empty until the preview button
// is pressed.
void frmSettei::optGaibu_Click() {
    setFileBoxColour(true);
    cmdSanshou->setEnabled(true);
    cmdPreview->setEnabled(true);
}

void frmSettei::cmdSanshou_Click() {
    // A cancelled browse keeps the path: emptying it would make a following OK drop the
    // player's picture without a word.
    const std::optional<QString> f = m_main.platform().openFileName(
        this, QStringLiteral(" キャラクタとして使うアイコンファイルの参照"),
        QStringLiteral("アイコン (*.ico)"));
    if (f)
        txtFile->setText(*f);
}

void frmSettei::cmdPreview_Click() {
    const QString path = txtFile->text();
    // The problem check comes before the file is opened for its picture. On both failing paths the
    // preview is emptied before the message, so that an older picture does not stand beside a path
    // it does not belong to. An existing file that is no picture just leaves the preview empty,
    // without a message.
    if (const QString problem = characterFileProblem(path); !problem.isEmpty()) {
        showPreview({});
        m_main.platform().message(this, characterFileMessage(path, problem),
                                  QStringLiteral("エラー"));
        return;
    }
    if (namesExistingFile(path)) {
        showPreview(loadCharacterPicture(path));
        return;
    }
    showPreview({});
    m_main.platform().message(this, QStringLiteral("指定のファイルは存在しません。"),
                              QStringLiteral("エラー"));
}

void frmSettei::cmdOK_Click() {
    Game& g = m_main.game();
    Platform& p = m_main.platform();
    const QString name = txtPlayerName->text();
    // Checked before anything is changed: a refused name leaves the Game and the store as they
    // were and the dialog open for correction.
    if (!storableName(name)) {
        p.message(this,
                  QStringLiteral("プレイヤー名にダブルクォーテーション（\"）と改行は使えません。"),
                  QStringLiteral("エラー"));
        return;
    }
    // Every write is checked; the settings hold for this run either way, and one box says when
    // they did not reach the store.
    bool stored = true;
    auto write = [&](const QString& key, const QString& value) {
        // setSetting() stands on the left of && so that it runs even after an earlier write
        // failed; the other way round, one failure would skip all later writes.
        stored = p.setSetting(kOption, key, value) && stored;
    };
    g.playerName = name;
    write(QStringLiteral("PlayerName"), g.playerName);
    g.beepSw = chkBeepSw->isChecked() ? 1 : 0;
    write(QStringLiteral("BeepSw"), QString::number(g.beepSw));
    // Starts from the built-in picture in both the store and the main window. The branch below
    // replaces it only once a picture has really loaded, so no failing path needs an undo.
    write(kCharacter, QString());
    m_main.setCharacterPicture(builtInCharacter());
    // A path that names no file, or no picture, leaves the built-in picture in force.
    if (!optNaizou->isChecked()) {
        const QString path = txtFile->text();
        if (const QString problem = characterFileProblem(path); !problem.isEmpty())
            p.message(this, characterFileMessage(path, problem), QStringLiteral("エラー"));
        const QPixmap picture = loadCharacterPicture(path);
        if (!picture.isNull()) {
            write(kCharacter, path);
            m_main.setCharacterPicture(picture);
        }
    }
    if (!stored)
        m_main.settingsNotSaved(
            QStringLiteral("変えた設定は、ゲームを終えるまでの間だけ有効です。"));
    // The dialog closes even when a write failed, because the Game and the main window already
    // hold the new values.
    accept();
}

void frmSettei::cmdCancel_Click() {
    reject();
}

// A later Cancel does not take a merge back, since it only closes the dialog.
void frmSettei::cmdTaki_Click() {
    mergeFromFolder(m_main, MergeSource::OtherInstallation, this);
}

void frmSettei::cmdMSDOS_Click() {
    mergeFromFolder(m_main, MergeSource::MsDos, this);
}

void frmSettei::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // With the focus in a text box the cast gives null and Enter is simply swallowed, so
        // pressing it after typing a name neither saves nor closes.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && b->isEnabled())
            b->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace tarvu
