// SPDX-License-Identifier: MIT
// The player's language: which one the desktop's list picks, and every window and box in it.
// CTest runs this program under a Japanese, the C and an English locale; TARVU_EXPECTED_LANGUAGE
// ("ja" or "en") says which language that locale is to give. On Windows it is "windows": the
// user's display language decides there, whatever the POSIX variables of the environment say.
#include "support/gamefixture.h"
#include "ui/boardview.h"
#include "ui/dialogs/aboutdialog.h"
#include "ui/fonts.h"
#include "ui/helpwindow.h"
#include "ui/language.h"
#include "ui/platform/desktopplatform.h"
#include "ui/platform/platform.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTextBrowser>

#include <map>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace tarvu;
using tarvu::test::StraightRoadGame;

Q_DECLARE_METATYPE(tarvu::UiLanguage)

namespace {

// Kana, kanji, the ideographic space and the full-width forms: what no English screen may show.
bool hasJapanese(const QString& text) {
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3000}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return text.contains(japanese);
}

// The texts the player reads, by where they stand ("settings/browse", "menu/file" ...).
using Texts = std::map<QString, QString>;

QString where(const QString& window, const QObject* o) {
    return window + u'/' + o->objectName();
}

// With TARVU_SHOTS set, a picture of the window into that folder, to look at.
void keepShot(QWidget* w, const QString& name) {
    const QString folder = qEnvironmentVariable("TARVU_SHOTS");
    if (folder.isEmpty())
        return;
    w->show();
    QCoreApplication::processEvents();
    (void)w->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

// Every text of a window: its title, its labels, buttons, frames and list headers.
void collect(Texts& texts, const QString& window, const QWidget* root) {
    texts[window + QStringLiteral("/windowTitle")] = root->windowTitle();
    for (const QLabel* l : root->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            texts[where(window, l)] = l->text();
    for (const QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (!b->text().isEmpty())
            texts[where(window, b)] = b->text();
    for (const QGroupBox* g : root->findChildren<QGroupBox*>())
        texts[where(window, g)] = g->title();
}

// The menus of the main window: their titles and items.
void collectMenus(Texts& texts, const QMainWindow& w) {
    int n = 0;
    for (const QAction* top : w.menuBar()->actions()) {
        texts[QStringLiteral("menu/%1").arg(n++)] = top->text();
        if (top->menu())
            for (const QAction* item : top->menu()->actions())
                if (!item->isSeparator())
                    texts[QStringLiteral("menu/") + item->objectName()] = item->text();
    }
}

// How wide a text is drawn in the widget's font, its widest line.
int drawnWidth(const QWidget* w, const QString& text) {
    const QFontMetrics fm(w->font());
    int widest = 0;
    for (const QString& line : QString(text).remove(u'&').split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// Every label, button and frame title of the window fits the rectangle it is drawn in, and that
// rectangle lies within its parent's.
void checkFits(const QWidget* root) {
    const auto within = [](const QWidget* w) {
        const QWidget* parent = w->parentWidget();
        QVERIFY2(!parent || QRect(QPoint(), parent->size()).contains(w->geometry()),
                 qPrintable(w->objectName() + QStringLiteral(" leaves its parent")));
    };
    for (const QLabel* l : root->findChildren<QLabel*>()) {
        if (l->text().isEmpty())
            continue;
        QVERIFY2(drawnWidth(l, l->text()) <= l->contentsRect().width(),
                 qPrintable(l->objectName() + QStringLiteral(" is cut: ") + l->text()));
        within(l);
    }
    for (const QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (b->text().isEmpty())
            continue;
        int room = b->width();
        if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b))
            room -= b->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) +
                    b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
        else if (qobject_cast<const QPushButton*>(b))
            room -= 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) / 3;
        QVERIFY2(drawnWidth(b, b->text()) <= room,
                 qPrintable(b->objectName() + QStringLiteral(" is cut: ") + b->text()));
        within(b);
    }
    for (const QGroupBox* g : root->findChildren<QGroupBox*>()) {
        QVERIFY2(drawnWidth(g, g->title()) <= g->width() - 16,
                 qPrintable(g->objectName() + QStringLiteral(" is cut: ") + g->title()));
        within(g);
    }
}

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void choice_data();
    void choice();
    void everyWindowInTheLanguage();
    void qtButtonsInTheLanguage();
    void boxesShowTheirTitles();

private:
    UiLanguage m_expected = UiLanguage::Japanese;
};

void TestLanguage::initTestCase() {
    installFontSubstitutions();
    QString expected = qEnvironmentVariable("TARVU_EXPECTED_LANGUAGE");
#ifdef Q_OS_WIN
    // Asked of Windows itself rather than through Qt, which the game asks.
    if (expected == u"windows")
        expected =
            PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_JAPANESE ? u"ja"_qs : u"en"_qs;
#endif
    QVERIFY2(expected == u"ja" || expected == u"en", "TARVU_EXPECTED_LANGUAGE is ja or en");
    m_expected = expected == u"ja" ? UiLanguage::Japanese : UiLanguage::English;
    // As the program's start does it.
    QCOMPARE(systemUiLanguage(), m_expected);
    QVERIFY(installTranslations(systemUiLanguage()) || m_expected == UiLanguage::Japanese);
    QCOMPARE(uiLanguage(), m_expected);
}

void TestLanguage::choice_data() {
    // The languages as Qt lists them, and the locale's name as LC_ALL, LC_MESSAGES or LANG says it.
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<UiLanguage>("language");
    const auto ja = UiLanguage::Japanese;
    const auto en = UiLanguage::English;
    const QStringList english{u"en"_qs, u"en-Latn-US"_qs, u"en-US"_qs};
    QTest::newRow("Japan") << QStringList{u"ja-JP"_qs, u"ja-Jpan-JP"_qs, u"ja"_qs}
                           << u"ja_JP.UTF-8"_qs << ja;
    QTest::newRow("LANGUAGE=ja") << QStringList{u"ja"_qs, u"ja-Jpan-JP"_qs} << u"en_US.UTF-8"_qs
                                 << ja;
    QTest::newRow("C") << QStringList{u"C"_qs} << u"C"_qs << ja;
    QTest::newRow("LANGUAGE=en under C") << english << u"C"_qs << ja;
    QTest::newRow("LANGUAGE=en under POSIX") << english << u"POSIX"_qs << ja;
    QTest::newRow("LANGUAGE=en under C.UTF-8") << english << u"C.UTF-8"_qs << ja;
    QTest::newRow("LANGUAGE=en_US:en under C.UTF-8")
        << QStringList{u"en-US"_qs, u"en-Latn-US"_qs, u"en"_qs} << u"C.UTF-8"_qs << ja;
    QTest::newRow("LANGUAGE=en under C.utf8") << english << u"C.utf8"_qs << ja;
    QTest::newRow("LANGUAGE=en under C.ISO-8859-1") << english << u"C.ISO-8859-1"_qs << ja;
    QTest::newRow("LANGUAGE=en under C@euro") << english << u"C@euro"_qs << ja;
    QTest::newRow("LANGUAGE=en, no locale set") << english << QString() << ja;
    QTest::newRow("nothing said") << QStringList{} << u"en_US.UTF-8"_qs << ja;
    QTest::newRow("United States") << QStringList{u"en-US"_qs, u"en"_qs} << u"en_US.UTF-8"_qs << en;
    QTest::newRow("Germany") << QStringList{u"de-DE"_qs, u"de"_qs} << u"de_DE.UTF-8"_qs << en;
    QTest::newRow("Welsh, not C") << QStringList{u"cy-GB"_qs, u"cy"_qs} << u"cy_GB.UTF-8"_qs << en;
    QTest::newRow("English before Japanese")
        << QStringList{u"en"_qs, u"ja"_qs} << u"ja_JP.UTF-8"_qs << en;
    QTest::newRow("Jamaican, not Japanese") << QStringList{u"jam"_qs} << u"en_JM.UTF-8"_qs << en;
}

void TestLanguage::choice() {
    QFETCH(QStringList, languages);
    QFETCH(QString, locale);
    QFETCH(UiLanguage, language);
    QCOMPARE(japaneseUi(languages, isCLocaleName(locale)), language == UiLanguage::Japanese);
}

// Opens every window and dialog, and runs the commands whose boxes a player meets first; then
// checks the texts against the described ones (or the catalogue's), and that they fit.
void TestLanguage::everyWindowInTheLanguage() {
    Texts texts;
    // The player's name is the player's own, not the program's: a Latin one here, so that every
    // Japanese character on an English screen is the program's fault.
    StraightRoadGame g([](StraightRoadGame& s) { s.platform.owner = QStringLiteral("Taro"); });
    MainWindow& w = *g.window;
    collect(texts, QStringLiteral("main"), &w);
    keepShot(&w, QStringLiteral("main"));
    collectMenus(texts, w);
    // The replay marker is measured when a replay shows it.
    auto* board = w.findChild<BoardView*>(QStringLiteral("board"));
    board->showReplayMarker(true);
    checkFits(&w);
    board->showReplayMarker(false);
    // The exit's tag is lettered in the background picture.
    QCOMPARE(tarvu::test::shown(g.label("background")),
             QImage(m_expected == UiLanguage::Japanese ? u":/bitmap/background.png"_qs
                                                       : u":/bitmap/background_en.png"_qs)
                 .convertToFormat(QImage::Format_ARGB32));
    QVERIFY(w.menuBar()->sizeHint().width() <= w.width());

    g.platform.onModal = [&](QDialog* d) {
        collect(texts, d->objectName(), d);
        keepShot(d, d->objectName());
        // The version dialog names the running program, which is the test's here; it is measured
        // below with the game's name.
        if (d->objectName() != u"about")
            checkFits(d);
        if (d->objectName() == u"stageChoice")
            texts[QStringLiteral("stageChoice/header")] =
                d->findChild<QListWidget*>(QStringLiteral("stages"))->item(0)->text();
        if (d->objectName() == u"settings") {
            // The file dialog and the input box go through the platform, which notes them.
            d->findChild<QAbstractButton*>(QStringLiteral("characterFromFile"))->click();
            d->findChild<QAbstractButton*>(QStringLiteral("browse"))->click();
            d->findChild<QAbstractButton*>(QStringLiteral("mergeMsdos"))->click();
        }
        d->reject();
    };
    w.chooseStage();
    w.openSettings();
    w.showVersion();
    // No record yet: the replay command and the restore command say so in their boxes.
    w.startReplay();
    w.restorePosition();
    // Clearing the stage opens the completion dialog.
    g.platform.onModal = [&](QDialog* d) {
        collect(texts, d->objectName(), d);
        keepShot(d, d->objectName());
        checkFits(d);
        d->accept();
    };
    for (int i = 0; i < 4; ++i)
        g.move(Qt::Key_Right);
    QVERIFY(texts.count(QStringLiteral("completion/windowTitle")));

    AboutDialog about(&w, QStringLiteral("tarvu"));
    checkFits(&about);
    keepShot(&about, QStringLiteral("about"));

    HelpWindow help;
    help.openDocument(g.dir.filePath(QStringLiteral("no such folder")));
    collect(texts, QStringLiteral("help"), &help);
    keepShot(&help, QStringLiteral("help"));
    texts[QStringLiteral("help/document")] =
        help.findChild<QTextBrowser*>(QStringLiteral("document"))->toPlainText();

    // The boxes, by their titles: "エラー" for the missing character file, "確　認" for the
    // restore command with nothing saved.
    for (const auto& m : g.platform.messages)
        texts[QStringLiteral("message/") + m.title] = m.text;
    QCOMPARE(g.platform.fileDialogTitles.size(), std::size_t(1));
    texts[QStringLiteral("fileDialog/title")] = g.platform.fileDialogTitles[0];
    texts[QStringLiteral("fileDialog/filter")] = g.platform.fileDialogFilters[0];
    QCOMPARE(g.platform.inputPrompts.size(), std::size_t(1));
    texts[QStringLiteral("inputBox/prompt")] = g.platform.inputPrompts[0];

    // A few texts of each window, in the described Japanese and in the catalogue's English.
    struct Expected {
        const char* where;
        QString japanese;
        QString english;
    };
    const Expected expected[] = {
        {"main/windowTitle", u" Tarvu for Windows"_qs, u"Tarvu for Windows"_qs},
        {"menu/0", u"ファイル"_qs, u"File"_qs},
        {"menu/chooseStage", u"任意の面へ"_qs, u"Choose Stage"_qs},
        {"menu/replaySolutionFile", u"手順記録ファイルから再現"_qs, u"Replay Solution File"_qs},
        {"main/stageCaption", u"面番号"_qs, u"Stage"_qs},
        {"main/replayMarker", u"再現モード"_qs, u"Replay"_qs},
        {"stageChoice/windowTitle", u" 面の読み込み"_qs, u"Choose Stage"_qs},
        {"stageChoice/header", u"面番号         記  録"_qs, u" No. Best  Record"_qs},
        {"settings/windowTitle", u" 設 定"_qs, u"Settings"_qs},
        {"settings/ok", u"O K"_qs, u"OK"_qs},
        {"stageChoice/ok", u"O K"_qs, u"OK"_qs},
        {"settings/browse", u"参照"_qs, u"Browse…"_qs},
        {"settings/mergeFrame", u"記録ファイルの併合"_qs, u"Merge Record Files"_qs},
        {"fileDialog/filter", u"アイコン (*.ico)"_qs, u"Icons (*.ico)"_qs},
        {"about/windowTitle", u"  バ ー ジ ョ ン"_qs, u"Version"_qs},
        {"about/close", u"閉じる"_qs, u"Close"_qs},
        {"completion/windowTitle", u" おつかれさま"_qs, u"Well done"_qs},
        {"completion/writeSolution", u"手順をファイルに出力する"_qs, u"Write Moves to File"_qs},
        {"completion/runCaption", u"今回の記録"_qs, u"This time"_qs},
        {"help/windowTitle", u"Tarvu for Windows ヘルプ"_qs, u"Tarvu for Windows Help"_qs},
        {"help/contents", u"目次"_qs, u"Contents"_qs},
#ifdef Q_OS_WIN
        // Windows names a folder by its drive, as the earlier edition did.
        {"inputBox/prompt", u"記録ファイルの所在を A:\\ のように入力してください。"_qs,
         u"Enter the folder of the record file (for example A:\\)."_qs},
#else
        {"inputBox/prompt", u"記録ファイルの所在を A:\\ のように入力してください。"_qs,
         u"Enter the folder of the record file (for example /media/floppy)."_qs},
#endif
    };
    const bool japanese = m_expected == UiLanguage::Japanese;
    const std::pair<QString, QString> boxes[] = {
        {u"エラー"_qs, u"Error"_qs},
        {u"確　認"_qs, u"Note"_qs},
    };
    QCOMPARE(texts[QStringLiteral("message/") + (japanese ? boxes[0].first : boxes[0].second)],
             japanese ? u"指定のファイルは存在しません。"_qs : u"The file does not exist."_qs);
    QCOMPARE(texts[QStringLiteral("message/") + (japanese ? boxes[1].first : boxes[1].second)],
             japanese ? u"記録されたことがありません"_qs : u"No position has been saved."_qs);
    for (const Expected& e : expected) {
        const QString key = QString::fromLatin1(e.where);
        QVERIFY2(texts.count(key), e.where);
        QCOMPARE(texts[key], japanese ? e.japanese : e.english);
    }
    if (!japanese)
        for (const auto& [key, text] : texts) {
            QVERIFY2(!hasJapanese(text), qPrintable(key + QStringLiteral(": ") + text));
            // Taskbars, window lists and screen readers show a title as it is written.
            if (key.endsWith(u"/windowTitle"_qs))
                QVERIFY2(!text.startsWith(u' '), qPrintable(key + QStringLiteral(": ") + text));
        }
}

void TestLanguage::qtButtonsInTheLanguage() {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("?"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const QString yes = box.button(QMessageBox::Yes)->text();
    if (m_expected == UiLanguage::English) {
        QCOMPARE(QString(yes).remove(u'&'), QStringLiteral("Yes"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(u'&'), QStringLiteral("Cancel"));
    } else if (yes.contains(u"Yes"_qs)) {
        QSKIP("Qt's Japanese translation (qt6-translations-l10n) is not installed");
    } else {
        QVERIFY2(yes.contains(QStringLiteral("はい")), qPrintable(yes));
    }
}

// Every box the game shows is wide enough for its title bar to show the whole title, however
// short its text: each title with the shortest texts of the boxes that carry it.
void TestLanguage::boxesShowTheirTitles() {
    const auto translated = [](const char* context, const char* text,
                               const char* disambiguation = nullptr) {
        return QCoreApplication::translate(context, text, disambiguation);
    };
    const QString titles[] = {
        titleOf(Message::Kind::Error),
        titleOf(Message::Kind::Confirmation),
        titleOf(Message::Kind::Notice),
        titleOf(Message::Kind::Report),
        translated("tarvu::Message", "確　認", "a box with only OK"),
    };
    const QString texts[] = {
        translated("tarvu::Session", "指定の処理が終了しました。"),
        translated("tarvu::Session", "指定の処理を終了しました。"),
        translated("tarvu::Session", "記録されたことがありません"),
        translated("tarvu::Session", "指定のファイルは存在しません。"),
        QStringLiteral("OK."),
    };
    for (const QString& title : titles)
        for (const QString& text : texts) {
            QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
            makeRoomForTitle(box);
            box.show();
            QCoreApplication::processEvents();
            QFont titleFont = box.font();
            titleFont.setBold(true);
            const int wanted = QFontMetrics(titleFont).horizontalAdvance(title) + kTitleBarRoom;
            QVERIFY2(box.width() >= wanted, qPrintable(title + u" / "_qs + text));
            box.close();
        }
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
