// SPDX-License-Identifier: MIT
#pragma once
// Shared by the fuzz targets: the bytes as a reader sees them, and a check that stops the run
// with a readable message when an invariant breaks.
#include "core/formats/textio.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

// Every reader gets its text from decodeText, so the bytes go through it too: that way the
// Shift-JIS fallback is exercised as well as the system encoding.
inline QString textOf(const std::uint8_t* data, std::size_t size) {
    return tarvu::decodeText(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
}

[[noreturn]] inline void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
    std::abort();
}

} // namespace fuzz

#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond))                                                                               \
            fuzz::fail(#cond, __FILE__, __LINE__);                                                 \
    } while (false)
