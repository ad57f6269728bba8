// SPDX-License-Identifier: MIT
#pragma once
// The platform services the windows need, behind one seam, so that tests can script the answers
// instead of fighting modal loops.
#include "core/session.h"

#include <QDateTime>
#include <QString>

#include <optional>

class QDialog;
class QWidget;

namespace tarvu {

class Platform {
public:
    Platform() = default;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    virtual ~Platform();

    // A modal message box with one OK button and no icon.
    virtual void message(QWidget* parent, const QString& text, const QString& title) = 0;
    // A modal Yes/No box with Yes as the default and no icon; true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& text, const QString& title) = 0;
    // A one-line input box; Cancel gives the empty text.
    virtual QString inputBox(QWidget* parent, const QString& prompt, const QString& title,
                             const QString& defaultText) = 0;
    // The file-open dialog; nullopt when the player cancels.
    virtual std::optional<QString> openFileName(QWidget* parent, const QString& title,
                                                const QString& filter) = 0;
    // Shows a dialog modally and returns its result.
    virtual int runModal(QDialog* dialog) = 0;

    // Asynchronous playback of a WAV file; a new sound cuts off the one playing.
    virtual void playSound(const QString& path) = 0;
    virtual void stopSounds() = 0;

    // Opens the help window (non-modal) on the help document in `dataFolder`, the folder of the
    // files that come with the game (GameFolder::dataFolder()), and in no other folder.
    virtual void openHelp(QWidget* parent, const QString& dataFolder) = 0;

    // The name of the machine's registered owner, or "不明".
    virtual QString ownerName() = 0;
    virtual QDateTime now() = 0;

    // Ends the program at once.
    virtual void endProgram() = 0;

    // An assistive technology such as a screen reader is listening, so the game says what each
    // move did; without one nothing of it is made.
    virtual bool assistiveTechnologyActive();
};

// The title of a message's box: "エラー", "確　認", "通　知" or "報　告".
QString titleOf(Message::Kind kind);

// Shows what a command has to tell the player, each message in its box, in order.
void tell(Platform& platform, QWidget* parent, const std::vector<Message>& messages);

} // namespace tarvu
