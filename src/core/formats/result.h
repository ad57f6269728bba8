// SPDX-License-Identifier: MIT
#pragma once
// What every reader and writer of the game's files gives back, and the few texts they share for
// telling the player about a file.
#include <QString>

#include <utility>

namespace tarvu {

enum class Status {
    Ok,
    Missing,     // nothing is there under the name; the caller decides what that means
    Unreadable,  // the file is there but cannot be read, or what it holds is damaged
    WriteFailed, // the file could not be replaced; the old one stays whole
};

// A value read or made, or why not. The error is a sentence for the player that names the file
// (and the line, where there is one) and says what is wrong; the caller adds only what follows
// from it. Missing carries no error: only the caller knows what a missing file means. The plain
// file primitives of the system layer and textio.h are the exception: they know no name for the
// file, so their error is only the reason, and the format around them names the file.
//
// A result made without a status says that nothing is there (Missing), for a value and for a
// writer alike: success is always said in so many words, with done().
template <class T> struct [[nodiscard]] Result {
    Status status = Status::Missing;
    T value{};
    QString error;

    [[nodiscard]] bool ok() const { return status == Status::Ok; }
    static Result done(T v) { return {Status::Ok, std::move(v), {}}; }
    static Result missing() { return {Status::Missing, {}, {}}; }
    static Result unreadable(QString error) { return {Status::Unreadable, {}, std::move(error)}; }
    static Result writeFailed(QString error) { return {Status::WriteFailed, {}, std::move(error)}; }
};

// The same for a writer or a check, which gives back nothing but whether it succeeded.
template <> struct [[nodiscard]] Result<void> {
    Status status = Status::Missing;
    QString error;

    [[nodiscard]] bool ok() const { return status == Status::Ok; }
    static Result done() { return {Status::Ok, {}}; }
    static Result missing() { return {Status::Missing, {}}; }
    static Result unreadable(QString error) { return {Status::Unreadable, std::move(error)}; }
    static Result writeFailed(QString error) { return {Status::WriteFailed, std::move(error)}; }
};

// A path as the player reads it in a message: with the system's separators.
QString shownPath(const QString& path);

// The message for an "エラー" box when a file could not be written: the file as `kind` (such as
// "設定") and its shown name, then, on a line of its own, the reason or what follows from it.
QString writeFailedMessage(const QString& fileName, const QString& detail,
                           const QString& kind = {});

} // namespace tarvu
