<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>tarvu::AboutDialog</name>
    <message>
        <source>  バ ー ジ ョ ン</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>tarvu::BoardAccessible</name>
    <message>
        <source>空きマス</source>
        <translation>empty cell</translation>
    </message>
    <message>
        <source>上と右をつなぐ道</source>
        <translation>road from top to right</translation>
    </message>
    <message>
        <source>上と左をつなぐ道</source>
        <translation>road from top to left</translation>
    </message>
    <message>
        <source>左と下をつなぐ道</source>
        <translation>road from left to bottom</translation>
    </message>
    <message>
        <source>右と下をつなぐ道</source>
        <translation>road from right to bottom</translation>
    </message>
    <message>
        <source>左右の道</source>
        <translation>road from left to right</translation>
    </message>
    <message>
        <source>上下の道</source>
        <translation>road from top to bottom</translation>
    </message>
    <message>
        <source>上・下・左への分かれ道</source>
        <translation>fork to top, bottom and left</translation>
    </message>
    <message>
        <source>上・下・右への分かれ道</source>
        <translation>fork to top, bottom and right</translation>
    </message>
    <message>
        <source>上・左・右への分かれ道</source>
        <translation>fork to top, left and right</translation>
    </message>
    <message>
        <source>下・左・右への分かれ道</source>
        <translation>fork to bottom, left and right</translation>
    </message>
    <message>
        <source>十字路</source>
        <translation>crossing</translation>
    </message>
    <message>
        <source>草地</source>
        <translation>grass</translation>
    </message>
    <message>
        <source>上</source>
        <translation>up</translation>
    </message>
    <message>
        <source>下</source>
        <translation>down</translation>
    </message>
    <message>
        <source>左</source>
        <translation>left</translation>
    </message>
    <message>
        <source>右</source>
        <translation>right</translation>
    </message>
    <message>
        <source>上に道がありません</source>
        <translation>no road upwards</translation>
    </message>
    <message>
        <source>下に道がありません</source>
        <translation>no road downwards</translation>
    </message>
    <message>
        <source>左に道がありません</source>
        <translation>no road to the left</translation>
    </message>
    <message>
        <source>右に道がありません</source>
        <translation>no road to the right</translation>
    </message>
    <message>
        <source>%1、%2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>記録 %1手</source>
        <translation>record %1 moves</translation>
    </message>
    <message>
        <source>記録なし</source>
        <translation>no record</translation>
    </message>
    <message>
        <source>盤</source>
        <translation>board</translation>
    </message>
    <message>
        <source>%1列</source>
        <translation>column %1</translation>
    </message>
    <message>
        <source>%1行</source>
        <translation>row %1</translation>
    </message>
    <message>
        <source>プレイフィールド</source>
        <translation>play field</translation>
    </message>
    <message>
        <source>キャラクターがいます</source>
        <translation>the character is here</translation>
    </message>
    <message>
        <source>右に出口</source>
        <translation>exit to the right</translation>
    </message>
    <message>
        <source>%1行%2列: %3</source>
        <translation>row %1, column %2: %3</translation>
    </message>
    <message>
        <source>面番号: %1</source>
        <translation>Stage: %1</translation>
    </message>
    <message>
        <source>手数: %1</source>
        <translation>Moves: %1</translation>
    </message>
    <message>
        <source>記録: なし</source>
        <translation>Record: none</translation>
    </message>
    <message>
        <source>記録: %1手、%2、%3</source>
        <translation>Record: %1 moves, %2, %3</translation>
    </message>
    <message>
        <source>出口から盤を出ました</source>
        <translation>left the board through the exit</translation>
    </message>
    <message>
        <source>%1へ滑りました</source>
        <translation>slid %1</translation>
    </message>
    <message>
        <source>%1へ歩きました</source>
        <translation>walked %1</translation>
    </message>
    <message>
        <source>%1手目</source>
        <translation>move %1</translation>
    </message>
    <message>
        <source>盤の端です</source>
        <translation>the edge of the board</translation>
    </message>
    <message>
        <source>面番号 %1</source>
        <translation>Stage %1</translation>
    </message>
    <message>
        <source>%1手</source>
        <translation>%1 moves</translation>
    </message>
    <message>
        <source>面番号 %1の再現を始めます</source>
        <translation>replay of stage %1 started</translation>
    </message>
    <message>
        <source>再現が終わりました</source>
        <translation>replay ended</translation>
    </message>
</context>
<context>
    <name>tarvu::BoardView</name>
    <message>
        <source>面番号</source>
        <translation>Stage</translation>
    </message>
    <message>
        <source>手&#x3000;数</source>
        <translation>Moves</translation>
    </message>
    <message>
        <source>記&#x3000;録</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>手数</source>
        <translation>Moves</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>再現モード</source>
        <translation>Replay</translation>
    </message>
</context>
<context>
    <name>tarvu::CharacterPicture</name>
    <message>
        <source>キャラクタのファイル「%1」を使えません。
（%2）</source>
        <translation>The character file “%1” cannot be used.
(%2)</translation>
    </message>
    <message>
        <source>絵が大きすぎます（%1 × %2 ピクセル。上限は %3 × %3 ピクセルです）</source>
        <translation>The picture is too large (%1 × %2 pixels; the limit is %3 × %3 pixels)</translation>
    </message>
</context>
<context>
    <name>tarvu::CompletionDialog</name>
    <message>
        <source> おつかれさま</source>
        <translation>Well done</translation>
    </message>
    <message>
        <source>手順をファイルに出力する</source>
        <translation>Write Moves to File</translation>
    </message>
    <message>
        <source>閉 じ る</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>これまでの記録</source>
        <translation>Best so far</translation>
    </message>
    <message>
        <source>今回の記録</source>
        <translation>This time</translation>
    </message>
</context>
<context>
    <name>tarvu::FolderLock</name>
    <message>
        <source>リンクになっています</source>
        <translation>it is a link</translation>
    </message>
    <message>
        <source>フォルダになっています</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>通常のファイルではありません</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>このファイルシステムではロックを使えません（%1）</source>
        <translation>this file system cannot lock files (%1)</translation>
    </message>
    <message>
        <source>ロックファイルが次々に置き換えられています</source>
        <translation>the lock file keeps being replaced</translation>
    </message>
    <message>
        <source>ほかのファイルへのハードリンクになっています</source>
        <translation>it is a hard link to another file</translation>
    </message>
    <message>
        <source>ほかのユーザーのものです</source>
        <translation>it belongs to another user</translation>
    </message>
    <message>
        <source>このファイルを開く権限がありません</source>
        <translation>you are not allowed to open it</translation>
    </message>
</context>
<context>
    <name>tarvu::HelpWindow</name>
    <message>
        <source>表が深く入れ子になりすぎています（%1 段。上限は %2 段です）</source>
        <translation>tables are nested too deeply (%1 levels; the limit is %2)</translation>
    </message>
    <message>
        <source>要素が深く入れ子になりすぎています（%1 段。上限は %2 段です）</source>
        <translation>elements are nested too deeply (%1 levels; the limit is %2)</translation>
    </message>
    <message>
        <source>ファイルがありません</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>Tarvu for Windows ヘルプ</source>
        <translation>Tarvu for Windows Help</translation>
    </message>
    <message>
        <source>目次</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>進む</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>ヘルプファイル「%1」を開けません。
（%2）</source>
        <translation>The help file “%1” cannot be opened.
(%2)</translation>
    </message>
    <message>
        <source>文書が長すぎます（%1 文字。上限は %2 文字です）</source>
        <translation>the document is too long (%1 characters; the limit is %2)</translation>
    </message>
    <message>
        <source>要素が多すぎます（%1 個。上限は %2 個です）</source>
        <translation>the document has too many elements (%1; the limit is %2)</translation>
    </message>
    <message>
        <source>表のセルが多すぎます（%1 個。上限は %2 個です）</source>
        <translation>the tables have too many cells (%1; the limit is %2)</translation>
    </message>
    <message>
        <source>&lt;h2&gt;ヘルプファイルが見つかりません&lt;/h2&gt;&lt;p&gt;ヘルプファイル「%1」が、ゲームのフォルダ（%2）にありません。&lt;/p&gt;</source>
        <translation>&lt;h2&gt;The help file cannot be found&lt;/h2&gt;&lt;p&gt;The help file “%1” is not in the game’s folder (%2).&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;ヘルプファイルが見つかりません&lt;/h2&gt;&lt;p&gt;ヘルプファイル「%1」も「%2」も、ゲームのフォルダ（%3）にありません。&lt;/p&gt;</source>
        <translation>&lt;h2&gt;The help file cannot be found&lt;/h2&gt;&lt;p&gt;Neither “%1” nor “%2” is in the game’s folder (%3).&lt;/p&gt;</translation>
    </message>
    <message>
        <source>英語のヘルプファイル「%1」がゲームのフォルダにないので、日本語のヘルプを表示しています。</source>
        <translation>The English help file “%1” is not in the game’s folder, so the Japanese help is shown.</translation>
    </message>
</context>
<context>
    <name>tarvu::MainWindow</name>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>やり直し</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>次の面へ</source>
        <translation>Next Stage</translation>
    </message>
    <message>
        <source>任意の面へ</source>
        <translation>Choose Stage</translation>
    </message>
    <message>
        <source>現在の状態を記録</source>
        <translation>Save Position</translation>
    </message>
    <message>
        <source>記録からの回復</source>
        <translation>Restore Position</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>再現</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>開始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>手順記録ファイルから再現</source>
        <translation>Replay Solution File</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>ヘルプ</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>ヘルプを開く</source>
        <translation>Open Help</translation>
    </message>
    <message>
        <source>バージョン</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>現在の面をクリアしてよいですか？</source>
        <translation>Leave this stage? Your moves on it will be lost.</translation>
    </message>
    <message>
        <source>ウィンドウの位置は保存されません。</source>
        <translation>The window position is not saved.</translation>
    </message>
    <message>
        <source>変えた設定は、ゲームを終えるまでの間だけ有効です。</source>
        <translation>The changed settings last only until you quit the game.</translation>
    </message>
</context>
<context>
    <name>tarvu::Message</name>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>確&#x3000;認</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>通&#x3000;知</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>報&#x3000;告</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>確&#x3000;認</source>
        <comment>a box with only OK</comment>
        <translation>Note</translation>
    </message>
</context>
<context>
    <name>tarvu::PositionFile</name>
    <message>
        <source>ファイル「%1」を読み込めませんでした。
（%2）</source>
        <translation>The file “%1” could not be read.
(%2)</translation>
    </message>
    <message>
        <source>ファイルが途中で終わっています</source>
        <translation>the file ends too early</translation>
    </message>
    <message>
        <source>ファイル「%1」が壊れているため、回復できません。
（%2）</source>
        <translation>The file “%1” is damaged, so the position cannot be restored.
(%2)</translation>
    </message>
    <message>
        <source>面番号が 1～%1 ではありません</source>
        <translation>the stage number is not 1 to %1</translation>
    </message>
    <message>
        <source>手数が 0～32767 ではありません</source>
        <translation>the move count is not 0 to 32767</translation>
    </message>
    <message>
        <source>タイルの種類が 0～12 ではありません</source>
        <translation>a tile type is not 0 to 12</translation>
    </message>
    <message>
        <source>キャラクターの位置が 0～16 ではありません</source>
        <translation>the character’s cell is not 0 to 16</translation>
    </message>
    <message>
        <source>キャラクターが空きマスにいます</source>
        <translation>the character stands on an empty cell</translation>
    </message>
    <message>
        <source>手順に U, D, L, R 以外の文字があります</source>
        <translation>the moves hold characters other than U, D, L and R</translation>
    </message>
    <message>
        <source>手順が長すぎます</source>
        <translation>the moves are too long</translation>
    </message>
    <message>
        <source>現在の状態をファイル「%1」に記録できませんでした。
（%2）</source>
        <translation>The position could not be saved to the file “%1”.
(%2)</translation>
    </message>
</context>
<context>
    <name>tarvu::RecordFile</name>
    <message>
        <source>記録ファイル「%1」を読み込めません。
（%2）</source>
        <translation>The record file “%1” cannot be read.
(%2)</translation>
    </message>
    <message>
        <source>記録ファイル「%1」を読み込めないため、記録を保存できません。
（%2）
記録は、ゲームを終えるまでは覚えています。</source>
        <translation>The record file “%1” cannot be read, so the record cannot be saved.
(%2)
The game remembers the record until you quit.</translation>
    </message>
    <message>
        <source>記録ファイル「%1」は一部が壊れているため、元のファイルを「%2」として残してから書き直すところでしたが、残せませんでした。
（%3）
記録は保存していません。</source>
        <translation>The record file “%1” is partly damaged, so it was to be kept as “%2” before being rewritten, but it could not be kept.
(%3)
The record has not been saved.</translation>
    </message>
    <message>
        <source>%1～%2</source>
        <translation>%1–%2</translation>
    </message>
</context>
<context>
    <name>tarvu::RecordMerge</name>
    <message>
        <source>ファイル「%1」を読み込めませんでした。
（%2）</source>
        <translation>The file “%1” could not be read.
(%2)</translation>
    </message>
</context>
<context>
    <name>tarvu::Records</name>
    <message>
        <source>新しい記録です。おめでとう！</source>
        <translation>A new record. Well done!</translation>
    </message>
    <message>
        <source>惜しい！ タイ記録です。</source>
        <translation>So close! You tied the record.</translation>
    </message>
    <message>
        <source>よくがんばりました。</source>
        <translation>Well played.</translation>
    </message>
    <message>
        <source>%1手</source>
        <translation>%1 moves</translation>
    </message>
    <message>
        <source>記録なし</source>
        <translation>No record</translation>
    </message>
    <message>
        <source>面番号         記  録</source>
        <translation> No. Best  Record</translation>
    </message>
    <message>
        <source>       記録なし</source>
        <translation>       No record</translation>
    </message>
</context>
<context>
    <name>tarvu::Result</name>
    <message>
        <source>%1ファイル「%2」に書き込めませんでした。</source>
        <translation>The %1file “%2” could not be written.</translation>
    </message>
</context>
<context>
    <name>tarvu::Session</name>
    <message>
        <source>設定ファイル「%1」を使えません。
（%2）
設定は既定の値で始めます。このファイルが使えるようになるまで、設定は保存されません。</source>
        <translation>The settings file “%1” cannot be used.
(%2)
The game starts with the default settings. Until this file can be used, settings are not saved.</translation>
    </message>
    <message>
        <source>
記録なしで始めます。このファイルを読み込めるようになるまで、記録はファイルに保存されません。</source>
        <translation>
The game starts without records. Until this file can be read, records are not saved to it.</translation>
    </message>
    <message>
        <source>記録ファイル「%1」の一部が壊れているため、第 %2 面の記録を読み込めませんでした。
元のファイルは、記録を書き直す前に「%3.bak」などの名前で同じフォルダに残します。</source>
        <translation>The record file “%1” is partly damaged, so the records of stage %2 could not be read.
Before the records are rewritten, the original file is kept in the same folder under a name such as “%3.bak”.</translation>
    </message>
    <message>
        <source>面データファイル「%1」が見つかりません。</source>
        <translation>The stage file “%1” cannot be found.</translation>
    </message>
    <message>
        <source>指定の面の手順は記録されていません。</source>
        <translation>This stage has no solution file.</translation>
    </message>
    <message>
        <source>記録されたことがありません</source>
        <translation>No position has been saved.</translation>
    </message>
    <message>
        <source>続きから始めるための印を残せないため、ゲームを終了しません。</source>
        <translation>The game cannot save where to carry on from next time, so it does not quit.</translation>
    </message>
    <message>
        <source>指定の処理が終了しました。</source>
        <translation>The moves have been written to the solution file.</translation>
    </message>
    <message>
        <source>指定のファイルは存在しません。</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>指定の処理を終了しました。</source>
        <translation>The records have been merged.</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>settings </translation>
    </message>
</context>
<context>
    <name>tarvu::Settings</name>
    <message>
        <source>フォルダ「%1」を作れません</source>
        <translation>the folder “%1” cannot be made</translation>
    </message>
    <message>
        <source>設定ファイルがリンクになっています。ゲームはリンクを通して書き込みません。リンクを消すか、リンク先のファイルをこの場所に移してください。</source>
        <translation>the settings file is a link, and the game never writes through a link. Delete the link, or move the file it points to into its place.</translation>
    </message>
    <message>
        <source>書き込みが拒否されました</source>
        <translation>writing was refused</translation>
    </message>
</context>
<context>
    <name>tarvu::SettingsDialog</name>
    <message>
        <source> 設 定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>プレイヤー名：</source>
        <translation>Player name:</translation>
    </message>
    <message>
        <source>警告音を鳴らさない</source>
        <translation>No warning sound</translation>
    </message>
    <message>
        <source>キャラクタの設定</source>
        <translation>Character</translation>
    </message>
    <message>
        <source>プログラムに内蔵のキャラクタを使用します。</source>
        <translation>Use the character built into the program.</translation>
    </message>
    <message>
        <source>外部ファイル（アイコンファイル）からキャラクタをロードします。</source>
        <translation>Load the character from a file (an icon file).</translation>
    </message>
    <message>
        <source>ファイル：</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>参照</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>プレビュー</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>記録ファイルの併合</source>
        <translation>Merge Record Files</translation>
    </message>
    <message>
        <source>他のＰＣでプレイしたとき、そこの記録をこのＰＣに併合する</source>
        <translation>Merge the records from another PC into this one</translation>
    </message>
    <message>
        <source>MS-DOS版の「Tarvu」の記録をこのＰＣに併合する</source>
        <translation>Merge the records from MS-DOS “Tarvu” into this PC</translation>
    </message>
    <message>
        <source> キャラクタとして使うアイコンファイルの参照</source>
        <translation>Choose the icon file for the character</translation>
    </message>
    <message>
        <source>アイコン (*.ico)</source>
        <translation>Icons (*.ico)</translation>
    </message>
    <message>
        <source>指定のファイルは存在しません。</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>プレイヤー名にダブルクォーテーション（&quot;）と改行は使えません。</source>
        <translation>A player name cannot hold double quotes (&quot;) or line breaks.</translation>
    </message>
    <message>
        <source>記録ファイルの所在を A:\ のように入力してください。</source>
        <translation>Enter the folder of the record file (for example A:\).</translation>
    </message>
    <message>
        <source>フォルダの入力</source>
        <translation>Enter Folder</translation>
    </message>
    <message>
        <source>O K</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>記録ファイルの所在を A:\ のように入力してください。</source>
        <comment>a system without drive letters</comment>
        <translation>Enter the folder of the record file (for example /media/floppy).</translation>
    </message>
</context>
<context>
    <name>tarvu::SolutionFile</name>
    <message>
        <source>手順記録ファイル「%1」を読み込めません。
（%2）</source>
        <translation>The solution file “%1” cannot be read.
(%2)</translation>
    </message>
    <message>
        <source>手順記録ファイル「%1」が壊れているため、再現できません。
（%2）</source>
        <translation>The solution file “%1” is damaged, so it cannot be replayed.
(%2)</translation>
    </message>
    <message>
        <source>手順がありません</source>
        <translation>there are no moves</translation>
    </message>
    <message>
        <source>手順に U, D, L, R 以外の文字があります</source>
        <translation>the moves hold characters other than U, D, L and R</translation>
    </message>
    <message>
        <source>手順が長すぎます（%1 文字。上限は %2 文字です）</source>
        <translation>the moves are too long (%1 characters; the limit is %2)</translation>
    </message>
</context>
<context>
    <name>tarvu::StageDialog</name>
    <message>
        <source> 面の読み込み</source>
        <translation>Choose Stage</translation>
    </message>
    <message>
        <source>読み込みたい面をクリックして「OK」ボタンを押すか、</source>
        <translation>Click the stage you want and press “OK”,</translation>
    </message>
    <message>
        <source>またはダブルクリックしてください。</source>
        <translation>or double-click it.</translation>
    </message>
    <message>
        <source>O K</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tarvu::StageFile</name>
    <message>
        <source>%1 番目の数値がありません。</source>
        <translation>Number %1 is missing.</translation>
    </message>
    <message>
        <source>%1 番目の項目「%2」は数値ではありません。</source>
        <translation>Item %1 (“%2”) is not a number.</translation>
    </message>
    <message>
        <source>数値が 17 個より多くあります。</source>
        <translation>There are more than 17 numbers.</translation>
    </message>
    <message>
        <source>数値が %1 個あります（17 個必要です）。</source>
        <translation>There are %1 numbers (17 are needed).</translation>
    </message>
    <message>
        <source>行の終わりに余分なカンマがあります。</source>
        <translation>There is an extra comma at the end of the line.</translation>
    </message>
    <message>
        <source>セル %1 のタイルの種類 %2 は 0～12 の範囲外です。</source>
        <translation>The tile type %2 of cell %1 is outside 0 to 12.</translation>
    </message>
    <message>
        <source>開始位置 %1 は 0～15 の範囲外です。</source>
        <translation>The starting cell %1 is outside 0 to 15.</translation>
    </message>
    <message>
        <source>開始位置のセル %1 にタイルがありません。</source>
        <translation>The start cell %1 has no tile.</translation>
    </message>
    <message>
        <source>面データファイル「%1」を読み込めません。
（%2）</source>
        <translation>The stage file “%1” cannot be read.
(%2)</translation>
    </message>
    <message>
        <source>面データファイル「%1」に第 %2 行（第 %2 面）がありません。</source>
        <translation>The stage file “%1” has no line %2 (stage %2).</translation>
    </message>
    <message>
        <source>面データファイル「%1」の第 %2 行（第 %2 面）が正しくありません：%3</source>
        <translation>Line %2 (stage %2) of the stage file “%1” is damaged. %3</translation>
    </message>
</context>
<context>
    <name>tarvu::Startup</name>
    <message>
        <source>ゲームのフォルダ「%1」を使えません。
（%2）
ほかのユーザーがこのフォルダにファイルやリンクを置けるため、記録、保存した局面、手順ファイルはここに書き込みません。このフォルダをご自分のものにし、ほかのユーザーが書き込めないようにしてください。</source>
        <translation>The game folder “%1” cannot be used.
(%2)
Other users can put files or links into this folder, so records, saved positions and solution files are not written there. Make the folder your own and keep other users from writing into it.</translation>
    </message>
    <message>
        <source>Tarvu for Windows はすでに起動しています。
同じフォルダ（%1）で二つ同時に遊ぶと記録が失われることがあるため、こちらは終了します。</source>
        <translation>Tarvu for Windows is already running.
Two games at once in the same folder (%1) can lose records, so this one quits.</translation>
    </message>
    <message>
        <source>ロックファイル「%1」を使えません。
（%2）
このままでは、同じフォルダで二つ同時に起動しても止められません。</source>
        <translation>The lock file “%1” cannot be used.
(%2)
A second game started in the same folder cannot be stopped.</translation>
    </message>
</context>
<context>
    <name>tarvu::TextIo</name>
    <message>
        <source>通常のファイルではありません</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>ファイルが大きすぎます（%1 バイト。上限は %2 バイトです）</source>
        <translation>the file is too large (%1 bytes; the limit is %2 bytes)</translation>
    </message>
    <message>
        <source>リンク先のファイルがありません</source>
        <translation>the link points to no file</translation>
    </message>
    <message>
        <source>リンクになっています</source>
        <translation>it is a link</translation>
    </message>
    <message>
        <source>書き込むと大きすぎて読み込めなくなるため、書き込みません（%1 バイト。上限は %2 バイトです）</source>
        <translation>not written, as it would be too large to read back (%1 bytes; the limit is %2 bytes)</translation>
    </message>
    <message>
        <source>フォルダ「%1」がほかのユーザーのものです</source>
        <translation>the folder “%1” belongs to another user</translation>
    </message>
    <message>
        <source>フォルダ「%1」にほかのユーザーも書き込めます</source>
        <translation>other users can write into the folder “%1”</translation>
    </message>
</context>
<context>
    <name>tarvu::WarningSound</name>
    <message>
        <source>警告音を鳴らせません: </source>
        <translation>Cannot play the warning sound: </translation>
    </message>
    <message>
        <source>サウンドサーバーにつながりません（%1）</source>
        <translation>cannot reach the sound server (%1)</translation>
    </message>
</context>
<context>
    <name>tarvu::WaveFile</name>
    <message>
        <source>WAV ファイルではありません</source>
        <translation>not a WAV file</translation>
    </message>
    <message>
        <source>WAV ファイルの長さが壊れています</source>
        <translation>the WAV file’s length is damaged</translation>
    </message>
    <message>
        <source>音のデータがありません</source>
        <translation>there is no sound data</translation>
    </message>
    <message>
        <source>音の形式が書かれていません</source>
        <translation>the sound format is not given</translation>
    </message>
    <message>
        <source>ファイルが途中で切れています</source>
        <translation>the file is cut short</translation>
    </message>
    <message>
        <source>音の形式が音のデータより後にあります</source>
        <translation>the sound format comes after the sound data</translation>
    </message>
    <message>
        <source>音のデータの長さが合いません</source>
        <translation>the length of the sound data does not match</translation>
    </message>
    <message>
        <source>形式の分からない部分があります</source>
        <translation>a part is of an unknown kind</translation>
    </message>
    <message>
        <source>PCM 以外の音の形式です</source>
        <translation>the sound format is not PCM</translation>
    </message>
    <message>
        <source>対応していない音の形式です（%1 チャンネル、%2 ビット）</source>
        <translation>unsupported sound format (%1 channels, %2 bits)</translation>
    </message>
    <message>
        <source>対応していないサンプリング周波数です（%1 Hz）</source>
        <translation>unsupported sampling rate (%1 Hz)</translation>
    </message>
    <message>
        <source>音の形式の値が食い違っています</source>
        <translation>the values of the sound format disagree</translation>
    </message>
</context>
</TS>
