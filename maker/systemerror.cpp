/*
 * Turns an errno value into a sentence by searching a table of pairs from the top, with a general
 * sentence for codes the table lacks.
 */
#include "maker/systemerror.h"

#include <cerrno>
#include <utility>

namespace maker {

namespace {

// Causes that share a remedy share a text.
const std::pair<int, const char*> kCauses[] = {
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
    {EMFILE, "開いているファイルが多すぎます"},
    {ENFILE, "開いているファイルが多すぎます"},
    {ETXTBSY, "ファイルがほかのプログラムに使われています"},
    {EBUSY, "ファイルかフォルダがほかのプログラムに使われています"},
    {ENOMEM, "メモリが足りません"},
    {EINTR, "書き込みが途中で中断されました"},
    {EAGAIN, "今は書き込めません。しばらくしてからもう一度試してください"},
    {ESTALE, "ネットワーク上のファイルが使えなくなりました"},
    {ENXIO, "保存先の装置が見つかりません"},
    {ENODEV, "保存先の装置が見つかりません"},
    {EXDEV, "別のディスクをまたいで置き換えることはできません"},
    {EINVAL, "この場所では使えないファイル名です"},
};

} // namespace

QString describeSystemError(int error) {
    for (const auto& [code, text] : kCauses) {
        // The first match wins, so a second row for the same code would have no effect. The table
        // needs no order.
        if (code == error)
            return QString::fromUtf8(text);
    }
    // Zero means that no error code was recorded, so the general sentence leaves the number out;
    // an unlisted code such as 9999 is shown in it.
    if (error == 0)
        return QStringLiteral("書き込みでエラーが起きました");
    return QStringLiteral("書き込みでエラーが起きました（エラー番号 %1）").arg(error);
}

} // namespace maker
