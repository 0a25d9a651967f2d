#pragma once
// Every text the programs show in a message or print on their command lines,
// in Japanese, as UTF-8: once here, for the Qt programs and for the web page's
// rules alike. "%1", "%2" … stand for the parts a text names, as its comment
// says; the programs fill them with QString::arg, plain C++ with fill(). A
// file in a text is its path as ui::displayPath shows it.
#include <cerrno>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace mogu::messages {

// `text` with "%1" … "%9" replaced by `parts`, in one pass, so that nothing
// put in is read as a place to fill.
inline std::string fill(std::string_view text, std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const std::size_t part = next >= '1' && next <= '9' ? std::size_t(next - '1') : parts.size();
        if (text[i] == '%' && part < parts.size()) {
            out += parts.begin()[part];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The launcher's message for any file that is no game, and the reason
// (ui::GameFile::reason) for one whose marker marks none; then the other
// reasons a file is no game.
inline constexpr std::string_view kNotAGame = "ポコリンのiniファイルではありません。";
inline constexpr std::string_view kFileMissing = "ファイルが見つかりません。";
// %1: the file's size in bytes, %2: the most a settings file may have, both as the locale writes numbers.
inline constexpr std::string_view kFileTooLarge =
    "ファイルが大きすぎます（%1 バイト）。設定ファイルとして扱えるのは %2 バイトまでです。";
inline constexpr std::string_view kNotARegularFile = "フォルダや装置などで、ふつうのファイルではありません。";
inline constexpr std::string_view kNoReadPermission = "このファイルを読む権限がありません。";
// %1: the error number.
inline constexpr std::string_view kUnreadable = "ファイルを読み込めませんでした（エラー番号 %1）。";

// A write that failed (ui::SaveResult): %1: the file, %2: the reason below.
inline constexpr std::string_view kNotCreated = "\"%1\"を作成できませんでした。\n%2";
// The reasons. %1: the maker's label of the field (settings/keys.h), %2: the
// character, as kShownCharacter or kShownCode give it.
inline constexpr std::string_view kUnencodable = "「%1」の欄に、ファイルに保存できない文字%2があります。";
inline constexpr std::string_view kChangesEncoding =
    "「%1」の欄の文字%2をこのファイルに保存すると、ファイルのほかの文字まで別の文字として読まれてしまうため、"
    "保存できません。";
inline constexpr std::string_view kSaveNotAFile = "保存先が装置や名前付きパイプなどで、ふつうのファイルではありません。";
inline constexpr std::string_view kSaveReadOnly = "このファイルは読み取り専用のため、書き込めません。";
inline constexpr std::string_view kFileBusy =
    "ほかのプログラムがこのファイルに書き込み中です。しばらくしてからもう一度試してください。";
// After every reason but a refused value: a too large file's reason (kFileTooLarge)
// directly, the others on a line of their own.
inline constexpr std::string_view kFileUnchanged = "ファイルは変更されていません。";
// The reason of a write the system refused: %1: its sentence from kWriteErrors.
inline constexpr std::string_view kSystemRefusal = "%1。";
// %1: the character, %2: its code ("U+1F600"); only the code for a character
// that would not show (ui/gamefile.cpp).
inline constexpr std::string_view kShownCharacter = "「%1」(%2)";
inline constexpr std::string_view kShownCode = "「%1」";

// One sentence, without its closing "。", for the errno behind a failed write,
// a folder's creation or a rename; causes that share a remedy share a text.
inline constexpr std::string_view kTooManyOpenFiles = "開いているファイルが多すぎます";
inline constexpr std::string_view kNoSuchDevice = "保存先の装置が見つかりません";
inline constexpr std::pair<int, std::string_view> kWriteErrors[] = {
    {EACCES, "この場所に書き込む権限がありません"},
    {EPERM, "この場所への書き込みは許可されていません"},
    {EROFS, "読み取り専用の場所なので書き込めません"},
    {ENOSPC, "ディスクの空きが足りません"},
    {EDQUOT, "ディスクの使用量の上限を超えます"},
    {EFBIG, "ファイルが大きすぎます"},
    {EIO, "ディスクの読み書きでエラーが起きました"},
    {ENAMETOOLONG, "ファイルの場所を表す名前が長すぎます"},
    {ENOENT, "保存先のフォルダが見つかりません"},
    {ENOTDIR, "保存先のフォルダの途中に、フォルダではないファイルがあります"},
    {EISDIR, "同じ名前のフォルダがあります"},
    {EEXIST, "同じ名前のファイルがすでにあります"},
    {ELOOP, "シンボリックリンクが多すぎるか、輪になっています"},
    {EMFILE, kTooManyOpenFiles},
    {ENFILE, kTooManyOpenFiles},
    {ETXTBSY, "ファイルがほかのプログラムに使われています"},
    {EBUSY, "ファイルかフォルダがほかのプログラムに使われています"},
    {ENOMEM, "メモリが足りません"},
    {EINTR, "書き込みが途中で中断されました"},
    {EAGAIN, "今は書き込めません。しばらくしてからもう一度試してください"},
    {ESTALE, "ネットワーク上のファイルが使えなくなりました"},
    {ENXIO, kNoSuchDevice},
    {ENODEV, kNoSuchDevice},
    {EXDEV, "別のディスクをまたいで置き換えることはできません"},
    {EINVAL, "この場所では使えないファイル名です"},
};
// Any other errno; without one (0), only the first sentence. %1: the error number.
inline constexpr std::string_view kWriteError = "書き込みでエラーが起きました";
inline constexpr std::string_view kWriteErrorNumber = "書き込みでエラーが起きました（エラー番号 %1）";

// The open dialog's choice of a name that stands for no one file. %1: the name as the dialog wrote it.
inline constexpr std::string_view kChoiceUnclear =
    "\"%1\"を開けませんでした。\n"
    "名前に読めない文字があり、選ばれたファイルがどれか決められません。"
    "ファイルかフォルダの名前を変えてから、もう一度選んでください。";

// The launcher: a game named on its command line that is not there. %1: the file.
inline constexpr std::string_view kGameNotFound = "ゲームファイルが見つかりません。\n%1";

// The end of a round, in the launcher's message and on the web page: the
// score, then the game's best with a word for a new record.
inline constexpr std::string_view kScore = "得点は%1点でした。";
inline constexpr std::string_view kBestScore = "最高得点：%1点";
inline constexpr std::string_view kNewRecord = "　新記録です！";

// "得点は15点でした。"
inline std::string scoreMessage(std::string_view score) { return fill(kScore, {score}); }
// The message's second line: "最高得点：20点", with "　新記録です！" when the
// round just set it.
inline std::string bestScoreLine(std::string_view best, bool newBest) {
    return fill(kBestScore, {best}) + (newBest ? std::string(kNewRecord) : std::string());
}

// A game exported as a web page. %1: the page.
inline constexpr std::string_view kPageExported = "Webページに書き出しました。\n%1";
// %1: the game, %2: why it is no game (ui::GameFile::reason).
inline constexpr std::string_view kPageNotExported = "\"%1\"を書き出せません。\n%2";
// %1: the page, named as the game file itself.
inline constexpr std::string_view kPageIsTheGame =
    "\"%1\"はゲームファイルそのものです。ページはほかの名前で書き出してください。";
// %1: the page, a symbolic link; %2: where it leads.
inline constexpr std::string_view kPageIsALink =
    "\"%1\"はシンボリックリンクで、\"%2\"を指しています。リンクの先には書き出しません。";
// %1: the page, named with a "/" at its end.
inline constexpr std::string_view kPageIsAFolderName =
    "\"%1\"は末尾が「/」で、フォルダを指す名前です。ページはファイルの名前で指定してください。";

// The lines of an export's message for what the page lacks or takes from
// elsewhere. %1: the part below, %2: its name as the game has it, %3: why.
inline constexpr std::string_view kPagePicture = "画像";
inline constexpr std::string_view kPageSound = "効果音";
inline constexpr std::string_view kPageLeftOut = "%1「%2」は%3ため、ページに入れていません。";
// The reasons.
inline constexpr std::string_view kLeftOutMissing = "見つからない";
inline constexpr std::string_view kLeftOutNotAFile = "フォルダや装置などで、ふつうのファイルではない";
// %1: the most a file of its kind may have, in bytes as the locale writes numbers.
inline constexpr std::string_view kLeftOutTooLarge = "%1 バイトを超える";
inline constexpr std::string_view kLeftOutUnreadable = "読み込めない";
inline constexpr std::string_view kLeftOutNotAPicture = "画像として読めない";
inline constexpr std::string_view kLeftOutDamaged = "壊れている";
// %1: the longest side, %2: the most pixels, both as the locale writes numbers.
inline constexpr std::string_view kLeftOutTooManyPixels = "一辺 %1 ピクセルか、%2 ピクセルを超える";
inline constexpr std::string_view kLeftOutTooCostly = "読み込みの手間がかかりすぎる";
inline constexpr std::string_view kLeftOutNoWave = "再生できる wave ファイルではない";
// After a sound left out: what the page plays instead.
inline constexpr std::string_view kPageKitSound = "代わりにキットの効果音を入れました。";
inline constexpr std::string_view kPageBeeps = "ページではヒットの音がビープになります。";
// %1: the part, %2: its name as the game has it, %3: the file it came from.
inline constexpr std::string_view kPageFromOutside =
    "%1「%2」は、ゲームのフォルダの外にある\"%3\"から入れました。";

// The maker: a file opened that is no game. %1: the file, %2: why (ui::GameFile::reason).
inline constexpr std::string_view kNotOpened = "\"%1\"を開けませんでした。\n%2\nこのファイルには書き込みません。";
// The file written, %1: beside the maker or where the author opened it, its
// name; in the documents folder, its path.
inline constexpr std::string_view kCreated = "\"%1\"で作成しました。";
// The line after kCreated: %1, the whole path of the file written.
inline constexpr std::string_view kCreatedAt = "ファイルの場所：%1";
// The lines after those for a file in the documents folder.
inline constexpr std::string_view kSavedInDocuments =
    "ポコリンのフォルダには保存できないため、ドキュメントフォルダに保存しました。\n"
    "ピョコラの「開く」から選べます。";
// The reason kNotCreated gives when there is a place neither beside the maker
// nor in a home folder.
inline constexpr std::string_view kNowhereToSave =
    "ポコリンのフォルダには保存できず、ホームフォルダも見つからないため、保存する場所がありません。\n"
    "ファイルは作成されていません。";

// A colour field's code that the launcher does not show (none of the 14): the
// field's tool tip, and the created message's line for its entry (%1 the
// entry's label, %2 kColourNotShown).
inline constexpr std::string_view kColourNotShown = "ピョコラで使えない色のため、既定の色で表示されます。";
inline constexpr std::string_view kEntryColourNotShown = "「%1」は%2";

// The picture pages' line on a picture that is not 32x32 (%1 by %2 pixels):
// how the game shows it in a hole, shrunk to %3 by %4, or at its size.
inline constexpr std::string_view kPictureShrunk = "%1×%2：%3×%4に縮小";
inline constexpr std::string_view kPictureAtItsSize = "%1×%2：そのまま表示";

// The lines the created message adds for the pictures a game takes along.
// %1: the picture's name as the game has it.
inline constexpr std::string_view kPictureMissing = "画像「%1」が見つかりません。";
// After kPictureMissing and kPictureUnreadable. %1: where the game looks.
inline constexpr std::string_view kPictureLookedFor = "ゲームはこの画像を「%1」で探します。";
// %1: the file of that name that is no picture.
inline constexpr std::string_view kPictureUnreadable = "「%1」は画像として読めないため、コピーしていません。";
// %1: the picture's name, %2: the file opened on its page.
inline constexpr std::string_view kPictureOtherThere =
    "ゲームのフォルダには同じ名前の別の画像「%1」があるため、開いた「%2」はコピーしていません。";
// %1: the picture's name, %2: the file it was copied from, %3: the copy.
inline constexpr std::string_view kPictureCopied = "画像「%1」を「%2」から「%3」にコピーしました。";
// %1: the picture's name, %2: the cause (kWriteErrors).
inline constexpr std::string_view kPictureNotCopied = "画像「%1」をゲームのフォルダにコピーできませんでした。%2。";

// The maker given a game's web page: the game it carries written beside it.
// %1: the page, %2: the files that are there and would be replaced, one a line.
inline constexpr std::string_view kReplaceForPage =
    "Webページ\"%1\"のゲームを書き出すと、次のファイルが置き換わります。置き換えますか？\n%2";
// %1: the page, %2: the game file written; then a line for each picture.
inline constexpr std::string_view kPageBroughtHome = "Webページ\"%1\"のゲームを\"%2\"に書き出しました。";
// %1: the picture's name as the game has it, %2: the file written.
inline constexpr std::string_view kPictureFromPage = "画像「%1」を「%2」に書き出しました。";
// %1: the picture's name, %2: the cause (kWriteErrors).
inline constexpr std::string_view kPictureNotFromPage = "画像「%1」を書き出せませんでした。%2。";
// %1: the picture's name, which leads out of the game's folder or names the game file.
inline constexpr std::string_view kPictureOutsideGame =
    "画像「%1」はゲームのフォルダの外か、ゲームファイルそのものを指すため、書き出していません。";

// The command lines. A refusal, on standard error: %1: the command, %2: what is wrong.
inline constexpr std::string_view kRefused = "%1: %2\n詳しくは「%1 --help」で確かめてください。\n";
inline constexpr std::string_view kOptionWithValue = "オプションに値は付けられません。";
// %1: the options, ", " between them.
inline constexpr std::string_view kUnknownOption = "不明なオプションです: %1";
// %1: the arguments, " " between them.
inline constexpr std::string_view kNoArguments = "ファイル名などの引数は受け付けません: %1";
inline constexpr std::string_view kOneGameFile = "ゲームファイルは一つだけ指定できます。";
inline constexpr std::string_view kEmptyName = "ゲームファイルの名前が空です。";
// %1: the program's name, %2: the command, %3: the version.
inline constexpr std::string_view kVersion = "%1 (%2) バージョン %3\n";

// The help: the usage (%1: the command), " [--] [ゲームファイル]" after it for a
// program that takes a game file, the program's summary (%1) and the options,
// then the program's own options, then "--" and the game file's lines, each
// after the label or its width of blanks.
inline constexpr std::string_view kHelpUsage = "使い方: %1 [オプション]";
inline constexpr std::string_view kHelpUsageGameFile = " [--] [ゲームファイル]";
inline constexpr std::string_view kHelpOptions = "\n%1\n\nオプション:\n"
                                                 "  -h, --help     この説明を表示して終わります。\n"
                                                 "  -v, --version  バージョンを表示して終わります。\n";
inline constexpr std::string_view kHelpEndOfOptions =
    "  --             これより後ろはすべてファイル名として扱います（「-」で始まる名前のとき）。\n\n"
    "引数:\n";
inline constexpr std::string_view kHelpGameFileLabel = "  ゲームファイル  ";
inline constexpr std::string_view kHelpRelativeNames = "相対パスは、今いるフォルダから探します。";

// Each program's summary, and its lines on the game file.
inline constexpr std::string_view kLauncherSummary =
    "もぐらたたきのゲームです。ゲームファイルを指定すると、そのゲームを開いて始まります。";
inline constexpr std::string_view kLauncherGameFile =
    "始めに開くゲームファイル（.mogu または .ini）、またはゲームを書き出したWebページ（.html）。";
inline constexpr std::string_view kMakerSummary = "ピョコラで遊ぶもぐらたたきのゲームファイルを作るウィザードです。";
inline constexpr std::string_view kMakerGameFile = "直すゲームファイル（.mogu または .ini）。ページにはその値が入り、\n"
                                                   "「ファイルを作成」でそのファイルに書き込みます。\n"
                                                   "まだないファイルなら、その名前で新しく作ります。\n"
                                                   "ゲームを書き出したWebページ（.html）なら、そのゲームを\n"
                                                   "同じ場所の同じ名前の .mogu に書き出してから開きます。";

// The launcher's export command: its lines in the help, and its refusal of a
// wrong command line (%1: the command).
inline constexpr std::string_view kExportHelp =
    "  --export-web ゲームファイル [ページ]\n"
    "                 ゲームをWebページ一つに書き出して終わります。ページを指定\n"
    "                 しないときは、ゲームファイルと同じ場所に .html で書き出します。\n";
inline constexpr std::string_view kExportUsage = "使い方: %1 --export-web ゲームファイル [ページ]";

} // namespace mogu::messages
