// SPDX-License-Identifier: MIT
// Whatever the game writes, it reads back. The longest name the game takes goes whole through the
// settings file, the record file and a merge; one character more is cut where a name enters (the
// settings file, a record file, a merge source, the settings dialog's OK), never between the
// halves of a surrogate pair; and a write its reader would refuse is refused, the old file kept.
#include "core/formats/recordfile.h"
#include "core/formats/recordmerge.h"
#include "core/formats/textio.h"
#include "core/records.h"
#include "core/session.h"
#include "core/settings.h"
#include "support/coretest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvu;

namespace {

// The longest name: kanji up to the limit, ending in a character outside the BMP (two units).
QString longestName() {
    return QString(kMaxNameLength - 2, u'名') + u"𠮷"_s;
}

// A record file of 100 entries, each with the given name.
QByteArray recordFileWith(const QString& name) {
    RecordTable t;
    for (int stage = 1; stage <= kStageCount; ++stage)
        t[stage] = {u"2026/12/20"_s, u"12:00"_s, std::int16_t(stage + 10), name};
    return formatRecordFile(t).toUtf8();
}

// An MS-DOS record file (tarvu.std) of 100 lines, each with the given name and a date field
// carrying the given tail after the date.
QByteArray msdosFileWith(const QString& name, const QString& dateTail) {
    QString text;
    for (int stage = 1; stage <= kStageCount; ++stage)
        text += u",,96-01-02"_s + dateTail + u",10:00,"_s + QString::number(stage + 10) + u",,"_s +
                name + u"\r\n"_s;
    return text.toUtf8();
}

} // namespace

class TestNameLimits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cut_data();
    void cut();
    void whereNamesEnter_data();
    void whereNamesEnter();
    void writeTheReaderWouldRefuse();
};

void TestNameLimits::cut_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the longest") << longestName() << longestName();
    QTest::newRow("one more") << longestName() + u'x' << longestName();
    QTest::newRow("a pair across the limit")
        << QString(kMaxNameLength - 1, u'名') + u"𠮷"_s << QString(kMaxNameLength - 1, u'名');
    QTest::newRow("empty") << QString() << QString();
}

void TestNameLimits::cut() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(cappedText(name), expected);
}

// Each way a name comes in, with the longest name and with one character more.
void TestNameLimits::whereNamesEnter_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("oneMore");
    for (const char* way :
         {"settings file", "settings dialog", "record file", "merge", "MS-DOS merge"})
        for (bool more : {false, true})
            QTest::addRow("%s, %s", way, more ? "one more" : "the longest")
                << QString::fromLatin1(way) << more;
}

void TestNameLimits::whereNamesEnter() {
    QFETCH(QString, way);
    QFETCH(bool, oneMore);
    const QString name = longestName() + (oneMore ? u"x"_s : QString());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const GameFolder folder(dir.path());
    const QString conf = dir.filePath(u"tarvu.conf"_s);
    if (way == u"settings file")
        QVERIFY(coretest::writeBytes(conf, "[Option]\nPlayerName=" + name.toUtf8() + '\n'));
    if (way == u"record file")
        QVERIFY(coretest::writeBytes(folder.recordFile(), recordFileWith(name)));
    UserSettingsStore store(conf);
    Session session(folder, store);
    QVERIFY(session.loadPreferences(u"owner"_s).messages.empty());
    if (way == u"settings dialog")
        QVERIFY(session.storePreferences(name, false));
    if (way == u"settings file" || way == u"settings dialog") {
        QCOMPARE(session.playerName(), longestName());
        // What the store holds reads back as the name the game plays with.
        if (way == u"settings dialog")
            QVERIFY(
                coretest::readBytes(conf).contains("PlayerName=" + longestName().toUtf8() + '\n'));
        // Its records carry the name whole through the record file.
        const RecordEntry e = makeRecord(QDateTime::currentDateTime(), 5, session.playerName());
        RecordTable t;
        t[1] = e;
        QVERIFY(saveRecordFile(folder.recordFile(), t).ok());
        QCOMPARE(readRecordFile(folder.recordFile()).value.table[1].name, longestName());
        return;
    }
    if (way == u"record file") {
        QVERIFY(session.loadRecords().messages.empty());
        for (int stage : {1, 100})
            QCOMPARE(session.records()[stage].name, longestName());
        return;
    }
    const QString other = dir.filePath(u"other"_s);
    QVERIFY(QDir().mkdir(other));
    const bool msdos = way == u"MS-DOS merge";
    // The MS-DOS date field grows by as much as the name, so that it is cut as well.
    const QString dateTail(name.size() - 8, u'0');
    if (msdos)
        QVERIFY(coretest::writeBytes(other + u"/tarvu.std"_s, msdosFileWith(name, dateTail)));
    else
        QVERIFY(coretest::writeBytes(other + u"/tarvu.rec"_s, recordFileWith(name)));
    const Outcome merged =
        session.mergeRecords(other, msdos ? MergeSource::MsDos : MergeSource::OtherInstallation);
    QVERIFY(merged.done);
    QCOMPARE(session.records()[100].name, longestName());
    QCOMPARE(readRecordFile(folder.recordFile()).value.table[100].name, longestName());
    // The record file itself holds the name as the game plays with it, not cut only on reading.
    const QByteArray written = coretest::readBytes(folder.recordFile());
    QVERIFY(written.contains(longestName().toUtf8()));
    QVERIFY(!written.contains((longestName() + u'x').toUtf8()));
    if (msdos) {
        const QString date = u"96/01/02"_s + dateTail;
        QCOMPARE(session.records()[100].date, cappedText(date));
        QCOMPARE(written.contains(date.toUtf8()), !oneMore);
    }
}

// The writer holds every file against the limit its reader uses: bytes past it are refused with
// the reason, the old file stays, and nothing else is left. A merge source at the reader's very
// limit, of a few huge names, makes a small record file all the same.
void TestNameLimits::writeTheReaderWouldRefuse() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"tarvu.rec"_s);
    const QByteArray old = recordFileWith(u"old"_s);
    QVERIFY(coretest::writeBytes(path, old));
    const Result<void> w =
        writeFileAtomic(path, QByteArray(kRecordFileLimit + 1, 'x'), kRecordFileLimit);
    QVERIFY(!w.ok());
    QVERIFY(w.error.contains(QString::number(kRecordFileLimit)));
    QCOMPARE(coretest::readBytes(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"tarvu.rec"_s});

    QVERIFY(QFile::remove(path));
    const GameFolder folder(dir.path());
    UserSettingsStore store(dir.filePath(u"tarvu.conf"_s));
    Session session(folder, store);
    QVERIFY(session.loadRecords().messages.empty());
    const QString other = dir.filePath(u"other"_s);
    QVERIFY(QDir().mkdir(other));
    const QString huge(int(kRecordFileLimit / 100 / 3) - 40, u'名'); // 3 bytes each in UTF-8
    const QByteArray source = recordFileWith(huge);
    QVERIFY(source.size() <= kRecordFileLimit);
    QVERIFY(source.size() > kRecordFileLimit - qint64(100) * 1024);
    QVERIFY(coretest::writeBytes(other + u"/tarvu.rec"_s, source));
    QVERIFY(session.mergeRecords(other, MergeSource::OtherInstallation).done);
    QCOMPARE(session.records()[1].name, cappedText(huge));
    QVERIFY(QFileInfo(path).size() < qint64(100) * 1024);
    QVERIFY(readRecordFile(path).ok());
}

QTEST_GUILESS_MAIN(TestNameLimits)
#include "tst_namelimits.moc"
