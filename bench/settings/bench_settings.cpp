// SPDX-License-Identifier: MIT
// How long the settings store takes over a settings file at its size limit: the file filled with
// the shortest keys, or with empty sections, as a runaway or hostile file could be. Prints, for
// each, the median of several rounds of opening the store (one read) and of one write (which
// reads the file again and writes it whole).
#include "core/formats/textio.h"
#include "core/settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 7;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// As many lines of the pattern ("%1" the line's number in hex) as fit the limit, under "[S]".
QByteArray fileOf(const QByteArray& pattern, int* lines) {
    QByteArray file = "[S]\n";
    for (*lines = 0;; ++*lines) {
        const QByteArray next = QByteArray(pattern).replace("%1", QByteArray::number(*lines, 16));
        if (file.size() + next.size() > tarvu::kSettingsFileLimit - 40)
            return file;
        file += next;
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString path = dir.filePath(QStringLiteral("tarvu.conf"));
    const struct {
        const char* name;
        QByteArray pattern;
    } kinds[] = {{"short keys", "%1=1\n"}, {"empty sections", "[%1]\n"}};
    for (const auto& kind : kinds) {
        int lines = 0;
        const QByteArray file = fileOf(kind.pattern, &lines);
        std::vector<double> loads;
        std::vector<double> writes;
        for (int round = 0; round < kRounds; ++round) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(file) != file.size())
                return 1;
            f.close();
            QElapsedTimer clock;
            clock.start();
            tarvu::UserSettingsStore store(path);
            loads.push_back(double(clock.nsecsElapsed()) / 1e6);
            clock.restart();
            if (!store.setValue(QStringLiteral("Option"), QStringLiteral("BeepSw"),
                                QStringLiteral("1")))
                return 1;
            writes.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        std::printf("%-15s %7d lines, %7lld bytes: load %7.1f ms, one write %7.1f ms (median of "
                    "%d)\n",
                    kind.name, lines, static_cast<long long>(file.size()), median(loads),
                    median(writes), kRounds);
    }
    return 0;
}
