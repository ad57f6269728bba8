// SPDX-License-Identifier: MIT
// Tarvu for Windows: the program's start. One copy per program folder, then the main window.
#include "core/commandline.h"
#include "core/folderlock.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/system/system.h"
#include "ui/fonts.h"
#include "ui/language.h"
#include "ui/mainwindow.h"
#include "ui/platform/desktopplatform.h"
#include "ui/platform/display.h"
#include "ui/platform/platform.h"

#include <QApplication>
#include <QCoreApplication>

int main(int argc, char* argv[]) {
    tarvu::installLogWriter();
    // The command line is seen to before the application object is made: the questions are
    // answered without a display.
    if (const std::optional<int> status = tarvu::answerCommandLine(argc, argv))
        return *status;
    // The toolkit reaches the display while it makes the application object; the watch turns
    // a display that cannot be reached, or does not answer in time, into the game's sentence.
    tarvu::DisplayWatch displayWatch;
    QApplication app(argc, argv);
    displayWatch.release();
    QApplication::setApplicationName(QStringLiteral("tarvu"));
    QApplication::setOrganizationName(QStringLiteral("tarvu"));
    tarvu::installFontSubstitutions();
    // Japanese under a Japanese or the C locale, English under every other; the boxes below are
    // already in the player's language.
    tarvu::installTranslations(tarvu::systemUiLanguage());

    int rc = 0;
    {
        // The platform (and its sound) is destroyed before the application object.
        std::unique_ptr<tarvu::Platform> platform = tarvu::makeDesktopPlatform();
        // The player's settings file, opened once the application has its name; the game keeps
        // it until the program ends.
        tarvu::UserSettingsStore settingsStore;
        // The program's own folder when the stages stand beside it; else the install's data
        // folder and the player's.
        const tarvu::GameFolder folder = tarvu::GameFolder::locate(
            QCoreApplication::applicationDirPath(), tarvu::dataHomeVariable(),
            tarvu::GameFolder::homeFolder(qEnvironmentVariable("HOME")));
        // The lock is the first file the game writes; when the folder cannot be made, every
        // write that follows says so in its box.
        (void)folder.makePlayerFolder();
        // A folder others may write into could hold their links under the game's names: the game
        // then writes nothing there, its lock neither.
        const QString folderProblem = folder.playerFolderProblem();
        if (!folderProblem.isEmpty())
            platform->message(
                nullptr,
                QCoreApplication::translate(
                    "tarvu::Startup",
                    "ゲームのフォルダ「%1」を使えません。\n（%2）\n"
                    "ほかのユーザーがこのフォルダにファイルやリンクを置けるため、記録、"
                    "保存した局面、手順ファイルはここに書き込みません。このフォルダを"
                    "ご自分のものにし、ほかのユーザーが書き込めないようにしてください。")
                    .arg(tarvu::GameFolder::shown(folder.playerFolder()), folderProblem),
                tarvu::titleOf(tarvu::Message::Kind::Error));
        // Held until the program ends; the kernel lets it go however the program ends.
        tarvu::FolderLock lock(folder.lockFile());
        const tarvu::LockState locked =
            folderProblem.isEmpty() ? lock.tryLock() : tarvu::LockState::NotPossible;
        if (locked == tarvu::LockState::HeldByAnother) {
            platform->message(
                nullptr,
                QCoreApplication::translate(
                    "tarvu::Startup",
                    "Tarvu for Windows はすでに起動しています。\n"
                    "同じフォルダ（%1）で二つ同時に遊ぶと記録が失われることがあるため、"
                    "こちらは終了します。")
                    .arg(tarvu::GameFolder::shown(folder.playerFolder())),
                tarvu::titleOf(tarvu::Message::Kind::Error));
            // A script that starts the game sees that this copy did not run.
            return 1;
        }
        if (locked == tarvu::LockState::Unusable)
            platform->message(
                nullptr,
                QCoreApplication::translate(
                    "tarvu::Startup",
                    "ロックファイル「%1」を使えません。\n（%2）\n"
                    "このままでは、同じフォルダで二つ同時に起動しても止められません。")
                    .arg(tarvu::GameFolder::shown(folder.lockFile()), lock.problem()),
                tarvu::titleOf(tarvu::Message::Kind::Error));
        tarvu::Session session(folder, settingsStore);
        tarvu::MainWindow w(session, *platform);
        w.startUp();
        w.show();
        w.activateWindow();
        w.setFocus();
        rc = QApplication::exec();
    }
    return rc;
}
