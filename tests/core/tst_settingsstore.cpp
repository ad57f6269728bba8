// SPDX-License-Identifier: MIT
// The settings store over a real file: values survive, a file that is no regular file or is too
// large is never opened (a pipe would hang the program), and a write that does not reach the disk
// says so.
#include "core/formats/textio.h"
#include "core/gamefolder.h"
#include "core/session.h"
#include "core/settings.h"
#include "support/coretest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;
using namespace tarvu;

class TestSettingsStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valuesSurvive();
    void unusableFile_data();
    void unusableFile();
    void failedWriteIsReported();
    void foldersMadePrivate();
    void linkedFileSaysWhy();
};

void TestSettingsStore::valuesSurvive() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"tarvu/tarvu.conf"_s);
    {
        UserSettingsStore s(path);
        QVERIFY(s.openProblem().isEmpty());
        QCOMPARE(s.value(u"Option"_s, u"PlayerName"_s, u"未登録"_s), u"未登録"_s);
        QVERIFY(s.setValue(u"Option"_s, u"PlayerName"_s, u"山田, 太郎"_s));
        QVERIFY(s.setValue(u"Panic"_s, u"taihenda"_s, u"1"_s));
    }
    UserSettingsStore again(path);
    QCOMPARE(again.value(u"Option"_s, u"PlayerName"_s, QString()), u"山田, 太郎"_s);
    QCOMPARE(again.value(u"Panic"_s, u"taihenda"_s, u"0"_s), u"1"_s);
    QCOMPARE(again.location(), QDir::toNativeSeparators(path));
    // The sections and keys as other copies of the game and the player read them.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY(text.contains("[Panic]\ntaihenda=1"));
    QVERIFY(text.contains("[Option]\nPlayerName="));
}

void TestSettingsStore::unusableFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << u"folder"_s;
    QTest::newRow("too large") << u"too large"_s;
#ifdef Q_OS_UNIX
    QTest::newRow("pipe") << u"pipe"_s;
    QTest::newRow("link to a device") << u"device"_s;
#endif
}

void TestSettingsStore::unusableFile() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"tarvu.conf"_s);
    if (kind == u"folder") {
        QVERIFY(QDir(dir.path()).mkdir(u"tarvu.conf"_s));
    } else if (kind == u"too large") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write("[Option]\nPlayerName=x\n") > 0);
        QVERIFY(f.resize(kSettingsFileLimit + 1));
    } else if (kind == u"pipe") {
#ifdef Q_OS_UNIX
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
    } else {
        // A device of the test's own: a store that wrongly wrote through the link would replace
        // only that.
        if (!coretest::canMakeDeviceNodes())
            QSKIP("the device is one of the test's own, which only root can make");
        QVERIFY(coretest::makeDeviceNode(dir.filePath(u"zero"_s), 5));
        QVERIFY(QFile::link(dir.filePath(u"zero"_s), path));
    }
    const QFileInfo before(path);
    UserSettingsStore s(path); // returns: a pipe is not opened, so nothing waits for a writer
    QVERIFY(!s.openProblem().isEmpty());
    QCOMPARE(s.value(u"Option"_s, u"PlayerName"_s, u"未登録"_s), u"未登録"_s);
    QVERIFY(!s.setValue(u"Option"_s, u"PlayerName"_s, u"太郎"_s));
    // This run keeps the value; the file is untouched.
    QCOMPARE(s.value(u"Option"_s, u"PlayerName"_s, u"未登録"_s), u"太郎"_s);
    const QFileInfo after(path);
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(after.size(), before.size());
    QStringList entries{u"tarvu.conf"_s};
    if (kind == u"device")
        entries << u"zero"_s;
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             entries);
    if (kind == u"device")
        QVERIFY(!QFileInfo(dir.filePath(u"zero"_s)).isFile()); // still the device, not replaced
}

// A folder that cannot be made (its name is taken by a file), which stops root too.
void TestSettingsStore::failedWriteIsReported() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile blocker(dir.filePath(u"tarvu"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    UserSettingsStore s(dir.filePath(u"tarvu/tarvu.conf"_s));
    QVERIFY(s.openProblem().isEmpty());
    QVERIFY(!s.setValue(u"Panic"_s, u"taihenda"_s, u"1"_s));
    QVERIFY(!s.setValue(u"Option"_s, u"BeepSw"_s, u"1"_s));
    QCOMPARE(s.value(u"Panic"_s, u"taihenda"_s, u"0"_s), u"1"_s);
    // Once the folder can be made, the next write takes the earlier ones along.
    QVERIFY(QFile::remove(dir.filePath(u"tarvu"_s)));
    QVERIFY(s.setValue(u"Option"_s, u"PlayerName"_s, u"n"_s));
    UserSettingsStore again(dir.filePath(u"tarvu/tarvu.conf"_s));
    QCOMPARE(again.value(u"Panic"_s, u"taihenda"_s, u"0"_s), u"1"_s);
    QCOMPARE(again.value(u"Option"_s, u"BeepSw"_s, u"0"_s), u"1"_s);
}

// The folders on the way to the settings file that the store makes are the player's alone,
// whatever the umask lets through.
void TestSettingsStore::foldersMadePrivate() {
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const mode_t oldMask = umask(0022);
    bool stored = false;
    {
        UserSettingsStore s(dir.filePath(u"config/tarvu/tarvu.conf"_s));
        stored = s.setValue(u"Option"_s, u"BeepSw"_s, u"1"_s);
    }
    umask(oldMask);
    QVERIFY(stored);
    for (const QString& folder : {u"config"_s, u"config/tarvu"_s}) {
        struct stat st {};
        QCOMPARE(stat(QFile::encodeName(dir.filePath(folder)).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
    }
#else
    QSKIP("Unix permissions");
#endif
}

// A settings file that is a link (kept with the player's other configuration files elsewhere) is
// read, but never written through: the write fails, the box says why and what to do, and the
// file the link names stays as it was.
void TestSettingsStore::linkedFileSaysWhy() {
#ifdef Q_OS_WIN
    QSKIP("QFile::link makes a shortcut on Windows, an ordinary file that no path goes through");
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString real = dir.filePath(u"dotfiles/tarvu.conf"_s);
    QVERIFY(QDir(dir.path()).mkdir(u"dotfiles"_s));
    QVERIFY(coretest::writeBytes(real, "[Option]\nBeepSw=1\n"));
    QVERIFY(QDir(dir.path()).mkdir(u"config"_s));
    const QString link = dir.filePath(u"config/tarvu.conf"_s);
    QVERIFY(QFile::link(real, link));
    UserSettingsStore s(link);
    QVERIFY(s.openProblem().isEmpty());
    QCOMPARE(s.value(u"Option"_s, u"BeepSw"_s, u"0"_s), u"1"_s);
    QVERIFY(!s.setValue(u"Option"_s, u"BeepSw"_s, u"0"_s));
    QVERIFY2(s.writeProblem().contains(u"リンクを通して書き込みません"_s),
             qPrintable(s.writeProblem()));
    QCOMPARE(coretest::readBytes(real), QByteArray("[Option]\nBeepSw=1\n"));
    QVERIFY(QFileInfo(link).isSymLink());
    // The box names the file, the cause and what follows.
    Session session(GameFolder(dir.path()), s);
    const QString box = session.settingsNotSaved(u"続きません"_s);
    for (const QString& part : {QDir::toNativeSeparators(link), s.writeProblem(), u"続きません"_s})
        QVERIFY2(box.contains(part), qPrintable(box));
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
