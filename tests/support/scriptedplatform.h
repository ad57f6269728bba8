// SPDX-License-Identifier: MIT
#pragma once
// Platform services with scripted answers, for tests that drive the windows headless. Everything
// the program asked or showed is kept for the test to look at.
#include "ui/platform/platform.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace tarvu::test {

class ScriptedPlatform : public Platform {
public:
    ScriptedPlatform();
    ~ScriptedPlatform() override;

    struct Message {
        QString text;
        QString title;
        bool yesNo = false;
    };
    std::vector<Message> messages;
    std::deque<bool> yesNoAnswers; // empty: Yes
    bool screenReader = false;     // an assistive technology listens
    std::deque<QString> inputAnswers;
    std::vector<QString> inputPrompts;
    std::deque<std::optional<QString>> fileAnswers; // empty: cancelled
    std::vector<QString> fileDialogTitles;
    std::vector<QString> fileDialogFilters;
    // Called with each modal dialog in place of its event loop. It should close the dialog (for
    // instance by clicking a button); when it is unset the dialog is rejected at once.
    std::function<void(QDialog*)> onModal;
    std::vector<QString> modalTitles;
    std::vector<QString> soundsPlayed;
    int soundsStopped = 0;
    int helpOpened = 0;
    QString helpFolder;
    QString owner = QStringLiteral("山田太郎");
    QDateTime clock = QDateTime(QDate(2026, 12, 20), QTime(9, 5, 7));
    int endCalls = 0;

    void message(QWidget* parent, const QString& text, const QString& title) override;
    bool askYesNo(QWidget* parent, const QString& text, const QString& title) override;
    QString inputBox(QWidget* parent, const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    std::optional<QString> openFileName(QWidget* parent, const QString& title,
                                        const QString& filter) override;
    int runModal(QDialog* dialog) override;
    void playSound(const QString& path) override { soundsPlayed.push_back(path); }
    void stopSounds() override { ++soundsStopped; }
    void openHelp(QWidget*, const QString& dataFolder) override {
        ++helpOpened;
        helpFolder = dataFolder;
    }
    QString ownerName() override { return owner; }
    QDateTime now() override { return clock; }
    void endProgram() override { ++endCalls; }
    bool assistiveTechnologyActive() override { return screenReader; }

    // The texts of the message boxes shown so far.
    QStringList messageTexts() const;
};

} // namespace tarvu::test
