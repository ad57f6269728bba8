#pragma once
// The best-record table: one entry for each of the 100 stages.
#include <QString>

#include <array>
#include <cstdint>

namespace tarvu {

struct KirokuEntry {
    QString date;
    QString time;
    std::int16_t tekazu = 0; // 0 = the stage has no record
    QString name;
    bool hasRecord() const { return tekazu != 0; }
    bool operator==(const KirokuEntry&) const = default;
};

// Whether a record of `candidate` moves beats the entry of `current` moves (0: no record), the
// rule of every merge: a count of 1 or more, and either no record yet or fewer moves. A tie keeps
// the current entry with its date, time and name.
constexpr bool isBetterRecord(std::int16_t candidate, std::int16_t current) {
    return candidate >= 1 && (current == 0 || candidate < current);
}

// Indexed by stage number 1..100; entry 0 is unused.
struct KirokuTable {
    std::array<KirokuEntry, 101> entry{};
    KirokuEntry& operator[](int men) { return entry[std::size_t(men)]; }
    const KirokuEntry& operator[](int men) const { return entry[std::size_t(men)]; }
    bool operator==(const KirokuTable&) const = default;
};

} // namespace tarvu
