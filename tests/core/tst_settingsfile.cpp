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

#include <algorithm>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace tarvu;

class TestSettingsFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameLayoutAsQSettings_data();
    void sameLayoutAsQSettings();
    void shiftJisFileReads();
    void otherKeysKept();
    void twoCopies_data();
    void twoCopies();
    void fileAtTheSizeLimit_data();
    void fileAtTheSizeLimit();
    void configFolder_data();
    void configFolder();
};

void TestSettingsFile::sameLayoutAsQSettings_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("before");    // the file as the player left it; empty: none
    QTest::addColumn<QStringList>("readKeys"); // "Section/Key": both read them alike from it
    QTest::newRow("plain") << u"Taro"_s << QByteArray() << QStringList();
    QTest::newRow("Japanese") << u"山田太郎"_s << QByteArray() << QStringList();
    QTest::newRow("comma") << u"山田, 太郎"_s << QByteArray() << QStringList();
    QTest::newRow("blanks around") << u"  a b  "_s << QByteArray() << QStringList();
    QTest::newRow("equals and semicolon") << u"a=b;c"_s << QByteArray() << QStringList();
    QTest::newRow("quotes and backslash") << u"C:\\Users\\\"x\""_s << QByteArray() << QStringList();
    QTest::newRow("at mark") << u"@String(x)"_s << QByteArray() << QStringList();
    QTest::newRow("control characters") << u"a\tb\nc\u0001"_s << QByteArray() << QStringList();
    QTest::newRow("hex digits after a control character")
        << u"x\u0001ab9"_s << QByteArray() << QStringList();
    QTest::newRow("empty") << QString() << QByteArray() << QStringList();
    QTest::newRow("path") << u"/home/太郎/キャラ.ico"_s << QByteArray() << QStringList();
    // Files edited by hand, which QSettings reads and rewrites in its own way.
    QTest::newRow("sections out of order, keys unsorted")
        << u"Taro"_s << QByteArray("[WindowPos]\nTop=10\nLeft=20\n\n[Extra]\nkept=\"a, b\"\n")
        << QStringList{u"WindowPos/Top"_s, u"WindowPos/Left"_s, u"Extra/kept"_s};
    QTest::newRow("comments after a semicolon")
        << u"Taro"_s
        << QByteArray("[Option]\nCharacter=x # y ; z\nBeepSw=1 ; off\n; a line of comment\n"
                      "Quoted=\"a ; b \" ; c\n")
        << QStringList{u"Option/Character"_s, u"Option/BeepSw"_s, u"Option/Quoted"_s};
    QTest::newRow("a key starting with a hash")
        << u"Taro"_s << QByteArray("[Option]\n#comment=1\n  # spaced = 2\nBeepSw=0\n")
        << QStringList{u"Option/#comment"_s, u"Option/# spaced"_s, u"Option/BeepSw"_s};
    QTest::newRow("keys before any section")
        << u"Taro"_s << QByteArray("top=1\n[Panic]\ntaihenda=1\n")
        << QStringList{u"Panic/taihenda"_s};
    QTest::newRow("a section in two parts, an empty one")
        << u"Taro"_s << QByteArray("[B]\nk=1\n[Empty]\n[A]\nk=2\n[B]\nj=3\nk=4\n")
        << QStringList{u"A/k"_s, u"B/j"_s, u"B/k"_s};
    QTest::newRow("escaped names")
        << u"Taro"_s << QByteArray("[Sp%20ace]\nk%20y=1\n[%55x]\n%41b=%41\n")
        << QStringList{u"Sp ace/k y"_s, u"Ux/Ab"_s};
    QTest::newRow("a value carried on to the next line")
        << u"Taro"_s << QByteArray("[Option]\nCharacter=a\\\n  b\nBeepSw=1\n")
        << QStringList{u"Option/Character"_s, u"Option/BeepSw"_s};
    QTest::newRow("CR LF lines") << u"Taro"_s
                                 << QByteArray(
                                        "[Panic]\r\ntaihenda=1\r\n\r\n[Option]\r\nBeepSw=1\r\n")
                                 << QStringList{u"Panic/taihenda"_s, u"Option/BeepSw"_s};
}

// QSettings and the store, each over the same file, write the same key: they give the same bytes,
// and each reads the other's, and the values of the file as it was, alike.
#ifdef Q_OS_WIN
// A settings file's sections, each with its lines sorted, in sorted order.
QList<QByteArrayList> sortedLayout(const QByteArray& bytes) {
    QList<QByteArrayList> sections;
    for (const QByteArray& block : bytes.split('\n')) {
        if (block.startsWith('[') || sections.isEmpty())
            sections.append(QByteArrayList());
        if (!block.isEmpty())
            sections.last().append(block);
    }
    for (QByteArrayList& section : sections)
        std::sort(section.begin() + (section.isEmpty() || !section.first().startsWith('[') ? 0 : 1),
                  section.end());
    std::sort(sections.begin(), sections.end());
    return sections;
}
#endif

void TestSettingsFile::sameLayoutAsQSettings() {
    QFETCH(QString, value);
    QFETCH(QByteArray, before);
    QFETCH(QStringList, readKeys);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString theirs = dir.filePath(u"qsettings.conf"_s);
    const QString ours = dir.filePath(u"tarvu.conf"_s);
    if (!before.isEmpty()) {
        QVERIFY(coretest::writeBytes(theirs, before));
        QVERIFY(coretest::writeBytes(ours, before));
    }
    {
        QSettings q(theirs, QSettings::IniFormat);
        UserSettingsStore s(ours);
        for (const QString& name : readKeys) {
            const qsizetype slash = name.indexOf(u'/');
            QCOMPARE(s.value(name.left(slash), name.mid(slash + 1), u"none"_s),
                     q.value(name, u"none"_s).toString());
        }
        q.setValue(u"Option/PlayerName"_s, value);
        q.sync();
        QCOMPARE(q.status(), QSettings::NoError);
        QVERIFY(s.setValue(u"Option"_s, u"PlayerName"_s, value));
    }
    QByteArray theirBytes = coretest::readBytes(theirs);
#ifdef Q_OS_WIN
    // QSettings ends its lines with CR LF on Windows; the store's file keeps the LF of the Linux
    // edition's, and each still reads the other's.
    theirBytes.replace("\r\n", "\n");
    // QSettings keeps a hand-edited file's order of sections and keys on Windows, where it
    // compares names without regard to case, and sorts them elsewhere; the store always sorts.
    // The game keeps its settings in the registry there, so what must agree is the content.
    QCOMPARE(sortedLayout(coretest::readBytes(ours)), sortedLayout(theirBytes));
#else
    QCOMPARE(coretest::readBytes(ours), theirBytes);
#endif
    UserSettingsStore readsTheirs(theirs);
    QCOMPARE(readsTheirs.value(u"Option"_s, u"PlayerName"_s, u"none"_s), value);
    UserSettingsStore readsOurs(ours);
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
    UserSettingsStore s(path);
    QCOMPARE(s.value(u"Option"_s, u"PlayerName"_s, {}), u"山田太郎"_s);
    QVERIFY(s.setValue(u"Panic"_s, u"taihenda"_s, u"1"_s));
    // Written back as UTF-8, the name whole.
    const QByteArray written = coretest::readBytes(path);
    QVERIFY2(written.contains(u"PlayerName=山田太郎\n"_s.toUtf8()), written.constData());
    QVERIFY(!written.contains(name));
}

// Sections and keys the game does not know (an earlier version's, a hand-made one, another
// copy's written after this store opened the file) stay; sections and keys are sorted, as
// QSettings writes them.
void TestSettingsFile::otherKeysKept() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"tarvu.conf"_s);
    QVERIFY(coretest::writeBytes(path, "[WindowPos]\nTop=10\nLeft=20\n"));
    UserSettingsStore s(path);
    QVERIFY(coretest::writeBytes(path, "[WindowPos]\nTop=10\nLeft=20\n\n[Extra]\nkept=\"a, b\"\n"));
    QVERIFY(s.setValue(u"Option"_s, u"BeepSw"_s, u"1"_s));
    QCOMPARE(coretest::readBytes(path),
             QByteArray("[Extra]\nkept=\"a, b\"\n\n[Option]\nBeepSw=1\n\n"
                        "[WindowPos]\nLeft=20\nTop=10\n"));
}

void TestSettingsFile::twoCopies_data() {
    QTest::addColumn<QStringList>("writes");   // "A:Section/Key=value" or "B:…", in order
    QTest::addColumn<QStringList>("expected"); // "Section/Key=value" as a new store reads it
    QTest::newRow("the other copy's key, written after this one opened the file")
        << QStringList{u"B:Extra/kept=x"_s, u"A:Option/BeepSw=1"_s}
        << QStringList{u"Extra/kept=x"_s, u"Option/BeepSw=1"_s};
    QTest::newRow("the other copy's newer value")
        << QStringList{u"A:Panic/Folders=1"_s, u"B:Panic/Folders=2"_s, u"A:Option/BeepSw=1"_s}
        << QStringList{u"Panic/Folders=2"_s, u"Option/BeepSw=1"_s};
    QTest::newRow("each copy's own latest value")
        << QStringList{u"A:Option/BeepSw=1"_s, u"B:Option/PlayerName=b"_s, u"A:Option/BeepSw=0"_s,
                       u"B:WindowPos/Top=5"_s}
        << QStringList{u"Option/BeepSw=0"_s, u"Option/PlayerName=b"_s, u"WindowPos/Top=5"_s};
}

// Two copies of the game, each with its own store over one settings file, both open from the start.
void TestSettingsFile::twoCopies() {
    QFETCH(QStringList, writes);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"tarvu.conf"_s);
    UserSettingsStore a(path);
    UserSettingsStore b(path);
    for (const QString& w : writes) {
        const qsizetype slash = w.indexOf(u'/');
        const qsizetype eq = w.indexOf(u'=');
        UserSettingsStore& store = w.startsWith(u"A:") ? a : b;
        QVERIFY(
            store.setValue(w.mid(2, slash - 2), w.mid(slash + 1, eq - slash - 1), w.mid(eq + 1)));
    }
    UserSettingsStore reader(path);
    for (const QString& e : expected) {
        const qsizetype slash = e.indexOf(u'/');
        const qsizetype eq = e.indexOf(u'=');
        QCOMPARE(reader.value(e.left(slash), e.mid(slash + 1, eq - slash - 1), u"none"_s),
                 e.mid(eq + 1));
    }
}

void TestSettingsFile::fileAtTheSizeLimit_data() {
    QTest::addColumn<QByteArray>("line"); // "%1" is the line's number, in hex
    QTest::newRow("short keys") << QByteArray("%1=1\n");
    QTest::newRow("empty sections") << QByteArray("[%1]\n");
}

// As many short lines as the size limit takes (over 120,000 keys, or 140,000 sections): the file
// reads, and a write re-reads and writes it, in one pass each (read key by key against all the
// keys before, they took minutes).
void TestSettingsFile::fileAtTheSizeLimit() {
    QFETCH(QByteArray, line);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"tarvu.conf"_s);
    QByteArray file = "[S]\n";
    int lines = 0;
    for (;; ++lines) {
        const QByteArray next = QByteArray(line).replace("%1", QByteArray::number(lines, 16));
        if (file.size() + next.size() > kSettingsFileLimit - 40) // room for the key written
            break;
        file += next;
    }
    QVERIFY(lines > 120'000);
    QVERIFY(coretest::writeBytes(path, file));
    UserSettingsStore s(path);
    QVERIFY(s.openProblem().isEmpty());
    const bool keys = line.contains('=');
    const QString last = QString::number(lines - 1, 16);
    QCOMPARE(s.value(u"S"_s, last, u"none"_s), keys ? u"1"_s : u"none"_s);
    QVERIFY2(s.setValue(u"Option"_s, u"BeepSw"_s, u"1"_s), qPrintable(s.writeProblem()));
    UserSettingsStore again(path);
    QCOMPARE(again.value(u"Option"_s, u"BeepSw"_s, u"0"_s), u"1"_s);
    QCOMPARE(again.value(u"S"_s, last, u"none"_s), keys ? u"1"_s : u"none"_s);
    QCOMPARE(again.value(u"S"_s, u"0"_s, u"none"_s), keys ? u"1"_s : u"none"_s);
}

void TestSettingsFile::configFolder_data() {
    QTest::addColumn<QString>("home");          // "<abs>" for the test's own home folder
    QTest::addColumn<QString>("xdgConfigHome"); // "<abs>" for an absolute folder in the test's
    QTest::addColumn<QString>("expected");      // relative to the test's folder; "<account>/"
                                                // for the account's home in the password file
    const QString abs = u"<abs>"_s;
    QTest::newRow("unset") << abs << QString() << u"home/.config/tarvu/tarvu.conf"_s;
    QTest::newRow("absolute") << abs << abs << u"config/tarvu/tarvu.conf"_s;
    QTest::newRow("relative, ignored") << abs << u"config"_s << u"home/.config/tarvu/tarvu.conf"_s;
    QTest::newRow("dot, ignored") << abs << u"."_s << u"home/.config/tarvu/tarvu.conf"_s;
    QTest::newRow("relative home")
        << u"relhome"_s << QString() << u"<account>/.config/tarvu/tarvu.conf"_s;
    QTest::newRow("home unset") << QString() << QString()
                                << u"<account>/.config/tarvu/tarvu.conf"_s;
    QTest::newRow("relative home, absolute XDG")
        << u"relhome"_s << abs << u"config/tarvu/tarvu.conf"_s;
}

void TestSettingsFile::configFolder() {
#ifdef Q_OS_WIN
    QSKIP("the registry on Windows");
#else
    QFETCH(QString, home);
    QFETCH(QString, xdgConfigHome);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    if (home.isEmpty())
        qunsetenv("HOME");
    else
        qputenv("HOME", QFile::encodeName(home == u"<abs>" ? dir.filePath(u"home"_s) : home));
    if (xdgConfigHome.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME",
                QFile::encodeName(xdgConfigHome == u"<abs>" ? dir.filePath(u"config"_s)
                                                            : xdgConfigHome));
    QString location;
    {
        UserSettingsStore s;
        location = s.location();
    }
    qputenv("HOME", oldHome);
    if (hadXdg)
        qputenv("XDG_CONFIG_HOME", oldXdg);
    else
        qunsetenv("XDG_CONFIG_HOME");
    if (expected.startsWith(u"<account>/")) {
        const passwd* account = ::getpwuid(::geteuid());
        QVERIFY(account && account->pw_dir);
        expected = QDir::cleanPath(QFile::decodeName(account->pw_dir) + expected.mid(9));
        QCOMPARE(location, expected);
    } else {
        QCOMPARE(location, QDir::toNativeSeparators(dir.filePath(expected)));
    }
#endif
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
