// SPDX-License-Identifier: MIT
// The settings file as the game writes it: the layout QSettings writes, byte for byte, for every
// kind of text; what QSettings wrote reads as it did; a file saved in Shift-JIS reads as the
// other files do; the folder comes from an absolute XDG_CONFIG_HOME only. What was written is
// checked from the file's bytes, never through a second QSettings (it caches files per process).
#include "core/formats/textio.h"
#include "core/settings.h"
#include "support/coretest.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvu;

class TestSettingsFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameLayoutAsQSettings_data();
    void sameLayoutAsQSettings();
    void shiftJisFileReads();
    void otherKeysKept();
    void configFolder_data();
    void configFolder();
};

void TestSettingsFile::sameLayoutAsQSettings_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << u"Taro"_s;
    QTest::newRow("Japanese") << u"山田太郎"_s;
    QTest::newRow("comma") << u"山田, 太郎"_s;
    QTest::newRow("blanks around") << u"  a b  "_s;
    QTest::newRow("equals and semicolon") << u"a=b;c"_s;
    QTest::newRow("quotes and backslash") << u"C:\\Users\\\"x\""_s;
    QTest::newRow("at mark") << u"@String(x)"_s;
    QTest::newRow("control characters") << u"a\tb\nc\u0001"_s;
    QTest::newRow("hex digits after a control character") << u"x\u0001ab9"_s;
    QTest::newRow("empty") << QString();
    QTest::newRow("path") << u"/home/太郎/キャラ.ico"_s;
}

// One key written by QSettings and by the store give the same bytes, and each reads the other's.
void TestSettingsFile::sameLayoutAsQSettings() {
    QFETCH(QString, value);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString theirs = dir.filePath(u"qsettings.conf"_s);
    {
        QSettings q(theirs, QSettings::IniFormat);
        q.setValue(u"Option/PlayerName"_s, value);
        q.sync();
        QCOMPARE(q.status(), QSettings::NoError);
    }
    const QString ours = dir.filePath(u"tarvu.conf"_s);
    {
        QtSettingsStore s(ours);
        QVERIFY(s.setValue(u"Option"_s, u"PlayerName"_s, value));
    }
    QByteArray theirBytes = coretest::readBytes(theirs);
#ifdef Q_OS_WIN
    // QSettings ends its lines with CR LF on Windows; the store's file keeps the LF of the Linux
    // edition's, and each still reads the other's.
    theirBytes.replace("\r\n", "\n");
#endif
    QCOMPARE(coretest::readBytes(ours), theirBytes);
    QtSettingsStore readsTheirs(theirs);
    QCOMPARE(readsTheirs.value(u"Option"_s, u"PlayerName"_s, u"none"_s), value);
    QtSettingsStore readsOurs(ours);
    QCOMPARE(readsOurs.value(u"Option"_s, u"PlayerName"_s, u"none"_s), value);
}

void TestSettingsFile::shiftJisFileReads() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"tarvu.conf"_s);
    // 山田太郎 in Shift-JIS, as the earlier Windows edition wrote it; spelt out, since Qt has no
    // Shift-JIS encoder of its own on Windows.
    const QByteArray name("\x8E\x52\x93\x63\x91\xBE\x98\x59");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.write("[Option]\r\nPlayerName=" + name + "\r\nBeepSw=1\r\n") > 0);
    f.close();
    QtSettingsStore s(path);
    QCOMPARE(s.value(u"Option"_s, u"PlayerName"_s, {}), u"山田太郎"_s);
    QVERIFY(s.setValue(u"Panic"_s, u"taihenda"_s, u"1"_s));
    // Written back as UTF-8, the name whole.
    const QByteArray written = coretest::readBytes(path);
    QVERIFY2(written.contains(u"PlayerName=山田太郎\n"_s.toUtf8()), written.constData());
    QVERIFY(!written.contains(name));
}

// Sections and keys the game does not know (an earlier version's, a hand-made one) stay; the
// sections keep their order, the keys are sorted, as QSettings writes them.
void TestSettingsFile::otherKeysKept() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"tarvu.conf"_s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.write("[WindowPos]\nTop=10\nLeft=20\n\n[Extra]\nkept=\"a, b\"\n") > 0);
    f.close();
    QtSettingsStore s(path);
    QVERIFY(s.setValue(u"Option"_s, u"BeepSw"_s, u"1"_s));
    QCOMPARE(coretest::readBytes(path),
             QByteArray("[WindowPos]\nLeft=20\nTop=10\n\n[Extra]\nkept=\"a, b\"\n\n"
                        "[Option]\nBeepSw=1\n"));
}

void TestSettingsFile::configFolder_data() {
    QTest::addColumn<QString>("xdgConfigHome"); // "<abs>" for an absolute folder in the test's
    QTest::addColumn<QString>("expected");      // relative to the test's folder
    QTest::newRow("unset") << QString() << u"home/.config/tarvu/tarvu.conf"_s;
    QTest::newRow("absolute") << u"<abs>"_s << u"config/tarvu/tarvu.conf"_s;
    QTest::newRow("relative, ignored") << u"config"_s << u"home/.config/tarvu/tarvu.conf"_s;
    QTest::newRow("dot, ignored") << u"."_s << u"home/.config/tarvu/tarvu.conf"_s;
}

void TestSettingsFile::configFolder() {
#ifdef Q_OS_WIN
    QSKIP("the registry on Windows");
#else
    QFETCH(QString, xdgConfigHome);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(dir.filePath(u"home"_s)));
    if (xdgConfigHome.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME",
                QFile::encodeName(xdgConfigHome == u"<abs>" ? dir.filePath(u"config"_s)
                                                            : xdgConfigHome));
    QString location;
    {
        QtSettingsStore s;
        location = s.location();
    }
    qputenv("HOME", oldHome);
    if (hadXdg)
        qputenv("XDG_CONFIG_HOME", oldXdg);
    else
        qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(location, QDir::toNativeSeparators(dir.filePath(expected)));
#endif
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
