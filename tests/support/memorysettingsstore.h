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
    // Every write as "Section/Key=value", the failed ones too.
    std::vector<QString> writes;
    // False: every write fails, though its value is kept, as a store that cannot save does.
    bool writable = true;
    // Why the store's file is unusable; empty when it is fine.
    QString problem;

    QString value(const QString& section, const QString& key,
                  const QString& defaultValue) override {
        return values.value(section + u'/' + key, defaultValue);
    }
    bool setValue(const QString& section, const QString& key, const QString& value) override {
        values.insert(section + u'/' + key, value);
        writes.push_back(section + u'/' + key + u'=' + value);
        return writable;
    }
    [[nodiscard]] QString location() const override { return kLocation(); }
    [[nodiscard]] QString openProblem() const override { return problem; }

    // Where the store says it lives; the messages about it name this.
    static QString kLocation() { return QStringLiteral("/home/player/.config/tarvu/tarvu.conf"); }
};

} // namespace tarvu::test
