#include "app/folderlock.h"
#include "app/fonts.h"
#include "app/game.h"
#include "app/platform.h"
#include "app/qttranslation.h"
#include "board/frmMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarvu"));
    QApplication::setOrganizationName(QStringLiteral("tarvu"));
    tarvu::installFontSubstitutions();
    tarvu::installQtTranslation();

    int rc = 0;
    {
        // The platform (and its sound) is destroyed before the application object.
        tarvu::Game game;
        std::unique_ptr<tarvu::Platform> platform = tarvu::makeDesktopPlatform();
        game.appPath = tarvu::programFolder();
        // Held until the program ends; a copy that crashed leaves a lock the next start takes.
        tarvu::FolderLock lock(game.appPath);
        if (lock.tryLock() == tarvu::FolderLock::Result::HeldByAnother) {
            platform->message(
                nullptr,
                QStringLiteral("Tarvu for Windows はすでに起動しています。\n"
                               "同じフォルダ（%1）で二つ同時に遊ぶと記録が失われることがあるため、"
                               "こちらは終了します。")
                    .arg(game.appPath),
                QStringLiteral("エラー"));
            return 0;
        }
        tarvu::frmMain w(game, *platform);
        w.Form_Load();
        w.show();
        w.activateWindow();
        w.setFocus();
        rc = QApplication::exec();
    }
    return rc;
}
