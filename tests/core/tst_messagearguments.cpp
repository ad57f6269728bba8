// SPDX-License-Identifier: MIT
// A message that takes several values puts each in its place, whatever the values hold: a folder
// whose name holds "%1" or "%2" is shown as it is, and the numbers after it stay right.
#include "core/formats/stagefile.h"
#include "support/boards.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvu;

class TestMessageArguments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stageMessages_data();
    void stageMessages();
    void writeFailed_data();
    void writeFailed();
};

void TestMessageArguments::stageMessages_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expectedTail");
    QTest::newRow("no such line") << tarvu::test::stageFileLine(tarvu::test::straightRoad()) +
                                         "\r\n"
                                  << u"」に第 7 行（第 7 面）がありません。"_s;
    QTest::newRow("a bad line") << QByteArray("x\r\nx\r\nx\r\nx\r\nx\r\nx\r\nx\r\n")
                                << u"」の第 7 行（第 7 面）が正しくありません："_s;
}

void TestMessageArguments::stageMessages() {
    QFETCH(QByteArray, content);
    QFETCH(QString, expectedTail);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(u"games %1 and %2"_s);
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + u"/tarvu.dat"_s;
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(content), content.size());
    f.close();
    const Result<Stage> r = readStage(path, 7);
    QVERIFY(!r.ok());
    QVERIFY2(r.error.contains(QDir::toNativeSeparators(path) + expectedTail), qPrintable(r.error));
}

// The one builder of the could-not-write message, for the data files and for the settings file.
void TestMessageArguments::writeFailed_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("expected");
    const QString name = u"/games %1 and %2/tarvu.rec"_s;
    QTest::newRow("a data file, with the reason")
        << QString() << u"%2 disk full"_s
        << u"ファイル「"_s + QDir::toNativeSeparators(name) +
               u"」に書き込めませんでした。\n%2 disk full"_s;
    QTest::newRow("the settings file, with no consequence")
        << u"設定"_s << QString()
        << u"設定ファイル「"_s + QDir::toNativeSeparators(name) + u"」に書き込めませんでした。"_s;
}

void TestMessageArguments::writeFailed() {
    QFETCH(QString, kind);
    QFETCH(QString, detail);
    QFETCH(QString, expected);
    QCOMPARE(writeFailedMessage(shownPath(u"/games %1 and %2/tarvu.rec"_s), detail, kind),
             expected);
}

QTEST_GUILESS_MAIN(TestMessageArguments)
#include "tst_messagearguments.moc"
