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
        tarvu::frmMain w(game, *platform);
        w.Form_Load();
        w.show();
        w.activateWindow();
        w.setFocus();
        rc = QApplication::exec();
    }
    return rc;
}
