#include "records/mergecommand.h"

#include "board/frmMain.h"

#include <QFileInfo>

namespace tarvu {

void mergeFromFolder(frmMain& main, MergeSource source, QWidget* parent) {
    Platform& platform = main.platform();
    Game& game = main.game();
    const QString answer = platform.inputBox(
        parent, QStringLiteral("記録ファイルの所在を A:\\ のように入力してください。"),
        QStringLiteral("フォルダの入力"), QStringLiteral("A:\\"));
    const QString path = mergeSourcePath(answer, source);
    const QString missing = QStringLiteral("指定のファイルは存在しません。");
    // A folder of that name is no file; a device, a pipe or a file too large to be a record file
    // is refused by the reader, which names it.
    const QFileInfo info(path);
    if ((!info.exists() && !info.isSymLink()) || info.isDir()) {
        platform.message(parent, missing, QStringLiteral("エラー"));
        return;
    }
    const MergeOutcome outcome = mergeRecordFile(game.appPath, game.kiroku, path, source);
    switch (outcome.status) {
    case MergeStatus::Missing:
        platform.message(parent, missing, QStringLiteral("エラー"));
        return;
    case MergeStatus::Unreadable:
    case MergeStatus::WriteFailed:
        // The local table and file are unchanged.
        platform.message(parent, outcome.error, QStringLiteral("エラー"));
        return;
    case MergeStatus::Done:
        break;
    }
    main.tekazuDisp();
    platform.message(parent, QStringLiteral("指定の処理を終了しました。"),
                     QStringLiteral("報　告"));
}

} // namespace tarvu
