// SPDX-License-Identifier: MIT
#pragma once
// The settings store of every test: its values in memory by "Section/Key", every write kept in
// order, and a switch that makes writes fail, as a full disk or a read-only file would.
#include "core/settings.h"

#include <QMap>
#include <QString>

#include <vector>

namespace tarvu::test {

class MemorySettingsStore final : public SettingsStore {
public:
    // "Section/Key" -> value.
    QMap<QString, QString> values;
    // Every value written, as "Section/Key=value", in order, the failed ones too.
    std::vector<QString> writes;
    // How many writes there were: the values of one update reach the disk in one write.
    int writeCount = 0;
    // False: every write fails, though its value is kept, as a store that cannot save does.
    bool writable = true;
    // Why the store's file is unusable; empty when it is fine.
    QString problem;
    // Why a write fails while the store is not writable.
    QString failure = QStringLiteral("ディスクがいっぱいです");

    QString value(const QString& section, const QString& key,
                  const QString& defaultValue) override {
        return values.value(section + u'/' + key, defaultValue);
    }
    bool update(const Change& change) override {
        ++writeCount;
        const Reader current = [this](const QString& section, const QString& key,
                                      const QString& defaultValue) {
            return value(section, key, defaultValue);
        };
        for (const SettingValue& v : change(current)) {
            values.insert(v.section + u'/' + v.key, v.value);
            writes.push_back(v.section + u'/' + v.key + u'=' + v.value);
        }
        return writable;
    }
    [[nodiscard]] QString location() const override { return kLocation(); }
    [[nodiscard]] QString openProblem() const override { return problem; }
    [[nodiscard]] QString writeProblem() const override { return writable ? QString() : failure; }

    // Where the store says it lives; the messages about it name this.
    static QString kLocation() { return QStringLiteral("/home/player/.config/tarvu/tarvu.conf"); }
};

} // namespace tarvu::test
