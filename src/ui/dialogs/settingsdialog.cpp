// SPDX-License-Identifier: MIT
#include "ui/dialogs/settingsdialog.h"

#include "ui/language.h"

#include "core/formats/recordmerge.h"
#include "core/session.h"
#include "ui/characterpicture.h"
#include "ui/dialogs/dialogframe.h"
#include "ui/dialogs/labels.h"
#include "ui/fonts.h"
#include "ui/platform/platform.h"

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

// Whether the record file can keep a name and read it back unchanged: it writes names between
// double quotes with no escaping, one record per line, so a name must hold no double quote and
// no line break.
bool storableName(const QString& name) {
    return !name.contains(u'"') && !name.contains(u'\n') && !name.contains(u'\r');
}

} // namespace

SettingsDialog::SettingsDialog(const Choice& current, Platform& platform, QWidget* parent)
    : QDialog(parent), m_platform(platform) {
    setObjectName(QStringLiteral("settings"));
    frameDialog(this, tr(" 設 定"), {378, 279}, {}, /*closeBox=*/true);
    setFont(proportionalGothic(9, false));

    auto button = [](QWidget* owner, const char* name, const QString& caption, const QRect& r) {
        auto* b = new QPushButton(caption, owner);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(r);
        // No button is the dialog's default: Enter presses only the button that has the focus.
        b->setAutoDefault(false);
        return b;
    };

    QLabel* nameLabel = addLabel(this, {"playerNameLabel", {12, 15}, tr("プレイヤー名：")});
    m_name = new QLineEdit(this);
    // The label names the field for a screen reader; its text has no shortcut, so nothing else
    // changes.
    nameLabel->setBuddy(m_name);
    m_name->setMaxLength(int(kMaxNameLength));
    m_name->setObjectName(QStringLiteral("playerName"));
    m_name->setGeometry(96, 12, 115, 18);
    m_soundOff = new QCheckBox(tr("警告音を鳴らさない"), this);
    m_soundOff->setObjectName(QStringLiteral("warningSoundOff"));
    m_soundOff->setGeometry(240, 12, 127, 19);

    auto* character = new QGroupBox(tr("キャラクタの設定"), this);
    character->setObjectName(QStringLiteral("characterFrame"));
    character->setGeometry(6, 42, 367, 121);
    m_builtIn = new QRadioButton(tr("プログラムに内蔵のキャラクタを使用します。"), character);
    m_builtIn->setObjectName(QStringLiteral("builtInCharacter"));
    m_builtIn->setGeometry(12, 18, 259, 19);
    m_fromFile = new QRadioButton(
        tr("外部ファイル（アイコンファイル）からキャラクタをロードします。"), character);
    m_fromFile->setObjectName(QStringLiteral("characterFromFile"));
    m_fromFile->setGeometry(12, 36, 349, 19);
    QLabel* fileLabel = addLabel(character, {"fileLabel", {30, 63}, tr("ファイル：")});
    m_file = new QLineEdit(character);
    fileLabel->setBuddy(m_file);
    m_file->setObjectName(QStringLiteral("characterFile"));
    // "Browse" is wider than its two Japanese letters: in English the file box gives it room.
    const int browseExtra = uiLanguageIsJapanese() ? 0 : 20;
    m_file->setGeometry(78, 60, 223 - browseExtra, 18);
    m_browse =
        button(character, "browse", tr("参照"), {312 - browseExtra, 60, 43 + browseExtra, 19});
    m_previewButton = button(character, "previewButton", tr("プレビュー"), {30, 90, 67, 19});
    m_preview = new QLabel(character);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setGeometry(108, 84, 31, 33);
    m_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* merges = new QGroupBox(tr("記録ファイルの併合"), this);
    merges->setObjectName(QStringLiteral("mergeFrame"));
    merges->setGeometry(6, 168, 367, 69);
    auto* mergeOther =
        button(merges, "mergeOtherInstallation",
               tr("他のＰＣでプレイしたとき、そこの記録をこのＰＣに併合する"), {12, 18, 343, 19});
    auto* mergeMsdos =
        button(merges, "mergeMsdos", tr("MS-DOS版の「Tarvu」の記録をこのＰＣに併合する"),
               {12, 42, 343, 19});

    auto* okButton = button(this, "ok", tr("O K"), {186, 246, 79, 25});
    auto* cancelButton = button(this, "cancel", QStringLiteral("Cancel"), {276, 246, 79, 25});
    okButton->setFont(proportionalGothic(9.75, true));
    cancelButton->setFont(proportionalGothic(9.75, true));

    connect(m_builtIn, &QRadioButton::clicked, this, &SettingsDialog::useBuiltIn);
    connect(m_fromFile, &QRadioButton::clicked, this, &SettingsDialog::useFile);
    connect(m_browse, &QPushButton::clicked, this, &SettingsDialog::browse);
    connect(m_previewButton, &QPushButton::clicked, this, &SettingsDialog::preview);
    connect(okButton, &QPushButton::clicked, this, &SettingsDialog::ok);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(mergeOther, &QPushButton::clicked, this,
            [this] { askMerge(MergeSource::OtherInstallation); });
    connect(mergeMsdos, &QPushButton::clicked, this, [this] { askMerge(MergeSource::MsDos); });

    // Filled from the current settings.
    centreOver(this, parent);
    m_name->setText(current.playerName);
    m_soundOff->setChecked(current.warningSoundOff);
    const QString& file = current.characterFile;
    const bool external = !file.isEmpty();
    m_file->setText(file);
    // A file gone since start-up, or no picture, leaves the preview empty.
    showPreview(external ? loadCharacterPicture(file) : QPixmap());
    (external ? m_fromFile : m_builtIn)->setChecked(true);
    setFileBoxColour(external);
    m_browse->setEnabled(external);
    m_previewButton->setEnabled(external);
}

void SettingsDialog::setFileBoxColour(bool external) {
    // The box stays editable either way; only its ground tells which option is in force.
    const QPalette system = QApplication::palette();
    QPalette pal = m_file->palette();
    pal.setColor(QPalette::Base,
                 external ? system.color(QPalette::Base) : system.color(QPalette::Button));
    m_file->setPalette(pal);
}

void SettingsDialog::showPreview(const QPixmap& picture) {
    // The preview shows a picture at its own size.
    if (picture.isNull()) {
        m_preview->clear();
        m_preview->resize(31, 33);
        return;
    }
    m_preview->setPixmap(picture);
    m_preview->resize(picture.size());
}

void SettingsDialog::useBuiltIn() {
    setFileBoxColour(false);
    m_browse->setEnabled(false);
    m_previewButton->setEnabled(false);
    showPreview({});
}

void SettingsDialog::useFile() {
    setFileBoxColour(true);
    m_browse->setEnabled(true);
    m_previewButton->setEnabled(true);
}

void SettingsDialog::browse() {
    // A cancelled browse keeps the path: emptying it would make a following OK drop the player's
    // picture without a word.
    const std::optional<QString> f = m_platform.openFileName(
        this, tr(" キャラクタとして使うアイコンファイルの参照"), tr("アイコン (*.ico)"));
    if (f)
        m_file->setText(*f);
}

void SettingsDialog::preview() {
    const QString path = m_file->text();
    if (const QString problem = characterFileProblem(path); !problem.isEmpty()) {
        showPreview({});
        m_platform.message(this, characterFileMessage(path, problem),
                           titleOf(Message::Kind::Error));
        return;
    }
    if (namesExistingFile(path)) {
        QString tooLarge;
        showPreview(loadCharacterPicture(path, &tooLarge));
        if (!tooLarge.isEmpty())
            m_platform.message(this, characterFileMessage(path, tooLarge),
                               titleOf(Message::Kind::Error));
        return;
    }
    showPreview({});
    m_platform.message(this, tr("指定のファイルは存在しません。"), titleOf(Message::Kind::Error));
}

void SettingsDialog::ok() {
    const QString name = m_name->text();
    if (!storableName(name)) {
        m_platform.message(this,
                           tr("プレイヤー名にダブルクォーテーション（\"）と改行は使えません。"),
                           titleOf(Message::Kind::Error));
        return;
    }
    m_choice = Choice{name, m_soundOff->isChecked(), m_fromFile->isChecked(), m_file->text()};
    accept();
}

void SettingsDialog::askMerge(MergeSource source) {
    // The Japanese prompt names a drive, as the game always has; in English the example is a
    // folder of the system the game runs on, and a system without drive letters is offered no
    // drive to start from.
#ifdef Q_OS_WIN
    const QString prompt = tr("記録ファイルの所在を A:\\ のように入力してください。");
    const QString start = QStringLiteral("A:\\");
#else
    const QString prompt = tr("記録ファイルの所在を A:\\ のように入力してください。",
                              "a system without drive letters");
    const QString start = uiLanguageIsJapanese() ? QStringLiteral("A:\\") : QString();
#endif
    const QString answer = m_platform.inputBox(this, prompt, tr("フォルダの入力"), start);
    Q_EMIT mergeAsked(answer, source);
}

void SettingsDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && b->isEnabled())
            b->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace tarvu
