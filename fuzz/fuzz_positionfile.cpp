// SPDX-License-Identifier: MIT
// The saved-position reader, and the round trip of every position it accepts.
#include "fuzzcommon.h"

#include "core/board.h"
#include "core/formats/positionfile.h"
#include "core/gamefolder.h"
#include "core/movelog.h"

using namespace tarvu;

// Feeds one input through the reader and aborts the run at the first broken rule. A refused text
// must still satisfy checks of its own.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzz::textOf(data, size);
    const QString name = QString::fromLatin1(kPositionFileName);

    const Result<SavedPosition> r = parsePositionText(text, name);
    if (r.status != Status::Ok) {
        FUZZ_CHECK(r.status == Status::Unreadable);
        // Nothing of a damaged file is handed on.
        FUZZ_CHECK(r.value == SavedPosition{} && r.error.contains(name));
        // A refusal is a valid outcome, so the run ends here and the checks below see accepted
        // positions only.
        return 0;
    }
    FUZZ_CHECK(r.error.isEmpty());
    const SavedPosition& p = r.value;
    FUZZ_CHECK(p.stage >= 1 && p.stage <= kStageCount);
    FUZZ_CHECK(p.moveCount >= 0);
    for (const std::int16_t t : p.types)
        FUZZ_CHECK(isTileType(t));
    FUZZ_CHECK(p.characterCell >= 0 && p.characterCell <= kOutside);
    // The outside place is tested first, because it is no cell and must not be used to index
    // types.
    FUZZ_CHECK(p.characterCell == kOutside || p.types[std::size_t(p.characterCell)] != kEmpty);
    FUZZ_CHECK(MoveLog::isMoveSequence(p.log.letters()));
    FUZZ_CHECK(p.log.size() <= MoveLog::kMaxLetters);

    // Whatever the reader accepts, the writer must be able to express without loss.
    const QString written = formatPosition(p);
    const Result<SavedPosition> back = parsePositionText(written, name);
    FUZZ_CHECK(back.status == Status::Ok && back.value == p);
    return 0;
}
