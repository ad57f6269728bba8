// SPDX-License-Identifier: MIT
// The warning sound without a sound server: bursts of beeps and stops, then the end, cost one
// line in the log at most, none for a missing file, and the end finishes the sound thread.
#include "ui/platform/warningsound.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <mutex>

using namespace tarvu;

namespace {

std::mutex logMutex;
QStringList logLines;

// The sound thread logs from its own thread.
void keepLog(QtMsgType, const QMessageLogContext&, const QString& msg) {
    const std::lock_guard lock(logMutex);
    logLines.append(msg);
}

QStringList log() {
    const std::lock_guard lock(logMutex);
    return logLines;
}

void clearLog() {
    const std::lock_guard lock(logMutex);
    logLines.clear();
}

} // namespace

class TstWarningSound : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void oneLineAtMost_data();
    void oneLineAtMost();
    void missingFileIsQuiet();

private:
    QTemporaryDir m_dir;
};

void TstWarningSound::initTestCase() {
    QVERIFY(m_dir.isValid());
    // The sound library looks for its server and the server's cookie here, and finds nothing.
    const QByteArray home = QFile::encodeName(m_dir.path());
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/config");
    qputenv("XDG_RUNTIME_DIR", home);
    qputenv("PULSE_SERVER", "unix:" + home + "/no-such-server");
    QVERIFY(QFile::copy(qEnvironmentVariable("TARVU_SOURCE_DIR") + QStringLiteral("/data/beep.wav"),
                        m_dir.filePath(QStringLiteral("beep.wav"))));
    QFile damaged(m_dir.filePath(QStringLiteral("damaged.wav")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("RIFF\x10\0\0\0WAVEfmt \x10\0\0\0", 20);
}

void TstWarningSound::oneLineAtMost_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("logged");
    QTest::newRow("damaged file") << QStringLiteral("damaged.wav")
                                  << QStringLiteral("damaged.wav: ファイルが途中で切れています");
    QTest::newRow("no sound server")
        << QStringLiteral("beep.wav") << QStringLiteral("サウンドサーバーにつながりません");
}

void TstWarningSound::oneLineAtMost() {
    QFETCH(QString, file);
    QFETCH(QString, logged);
#ifdef Q_OS_WIN
    if (file == u"beep.wav")
        QSKIP("Windows plays through its own audio service, which a test cannot take away; the "
              "Windows edition's real-window test counts its beeps through a private sound "
              "server instead");
#endif
    clearLog();
    const QtMessageHandler previous = qInstallMessageHandler(keepLog);
    {
        WarningSound sound;
        sound.stop(); // before any beep: nothing to stop, nothing started
        for (int i = 0; i < 20; ++i) {
            sound.play(m_dir.filePath(file));
            if (i % 3 == 0)
                sound.stop();
        }
        sound.play(m_dir.filePath(file));
        QTRY_VERIFY(!log().isEmpty()); // the sound thread gets to the last beep
        // Beeps spread out, so that the sound thread takes each on its own.
        for (int i = 0; i < 10; ++i) {
            sound.play(m_dir.filePath(file));
            QTest::qWait(20);
        }
    } // the end waits for the sound thread
    qInstallMessageHandler(previous);
    const QStringList lines = log();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.front().contains(logged), qPrintable(lines.front()));
}

void TstWarningSound::missingFileIsQuiet() {
    clearLog();
    const QtMessageHandler previous = qInstallMessageHandler(keepLog);
    {
        WarningSound sound;
        // Each one carried out before the next is sent: the sound thread keeps only the newest
        // request, so a burst would be one play of the missing file at most.
        for (int i = 0; i < 5; ++i) {
            sound.play(m_dir.filePath(QStringLiteral("missing.wav")));
            QTRY_COMPARE(sound.requestsDone(), std::uint64_t(i + 1));
        }
        // The first line the log gets is this one's: none came before it.
        sound.play(m_dir.filePath(QStringLiteral("damaged.wav")));
        QTRY_VERIFY(!log().isEmpty());
    }
    qInstallMessageHandler(previous);
    const QStringList lines = log();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.front().contains(QStringLiteral("damaged.wav")), qPrintable(lines.front()));
}

QTEST_GUILESS_MAIN(TstWarningSound)
#include "tst_warningsound.moc"
