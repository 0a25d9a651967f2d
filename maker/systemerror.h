#pragma once
// Why a save failed, in the author's words.
#include <QString>

namespace maker {

// One Japanese sentence, without its closing "。", for the errno behind a
// failed save: each cause a file write, a folder's creation or a rename can
// meet has its own, anything else (0 included) a general one with its number.
QString describeSystemError(int error);

} // namespace maker
