#pragma once
// The twelve wizard pages as data the compiler holds: their labels, fields,
// buttons, focus orders and page changes, with the rules that tie them
// together and to the settings table checked when the program is compiled.
// Plain C++: the windows are built from these rows in maker/pages.h.
#include "settings/keys.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace maker {

// The wizard pages, each numbered as its design name: PageId::Form12 is the
// window "Form12". Form9 (the about window) and Form14 (the preview) are no pages.
enum class PageId { Form1 = 1, Form2, Form3, Form4, Form5, Form6, Form7, Form8, Form10 = 10, Form11, Form12, Form13 };

// A page's design name, "Form" and its number, NUL-terminated.
constexpr std::array<char, 7> pageName(PageId id) {
    // Seven places hold the longest name, "Form12" with its NUL. The places not listed here start
    // as zero, which supplies the terminator for the shorter names too.
    std::array<char, 7> name{'F', 'o', 'r', 'm'};
    const int number = int(id);
    std::size_t end = 4;
    // Two-digit numbers put their tens digit first and move `end` on: 12 writes '1' at 4 and '2'
    // at 5, while 4 writes just '4' at 4.
    if (number >= 10)
        name[end++] = char('0' + number / 10);
    name[end] = char('0' + number % 10);
    return name;
}

// At most `Capacity` items held in place, so that a row can be made while the
// program is compiled.
template <typename T, std::size_t Capacity>
class FixedList {
public:
    // An empty list has begin() equal to end(), so loops over a page without fields or buttons do
    // nothing.
    constexpr FixedList() = default;
    constexpr FixedList(std::initializer_list<T> items) {
        for (const T& item : items)
            push_back(item);
    }
    constexpr void push_back(const T& item) {
        // While a constexpr row is being made, reaching this throw makes the initializer no
        // constant expression and the build fails; a list filled at run time would throw the text
        // as a const char*.
        if (size_ == Capacity)
            throw "more items than a page row holds";
        items_[size_++] = item;
    }
    constexpr std::size_t size() const { return size_; }
    constexpr const T* begin() const { return items_.data(); }
    constexpr const T* end() const { return items_.data() + size_; }
    // Not checked against size_: an index between size_ and Capacity gives a default item, and one
    // from Capacity on is undefined behaviour. Callers stay below size().
    constexpr const T& operator[](std::size_t index) const { return items_[index]; }

private:
    // Every slot is initialized, used or not, because a constexpr object may hold no indeterminate
    // values. T must therefore be default-constructible.
    std::array<T, Capacity> items_{};
    std::size_t size_ = 0;
};

// What a page button does when clicked.
enum class Action {
    GoTo,        // show the target page, then hide this one
    OpenPicture, // the picture pages' open dialog
    ShowColours, // the colour sample window
    ShowPreview, // the position preview
    ShowAbout,   // the about window
    CreateFile,  // write the settings file
    SaveAs,      // write it into a file chosen in the save dialog, which takes the files written from then on
    End,         // end the maker
};

// A label's text, place and look. Zero in a size or in points asks for the automatic choice, so a
// row states only what differs from it.
struct LabelSpec {
    // Kept as a bare pointer without a length: the text must end in a NUL and live as long as the
    // table, as string literals do.
    const char* text;
    int x, y;
    int width = 0, height = 0; // 0: one line sized to its text
    double points = 0;         // 0: the page's own font
    bool bold = false;
};

// A field's default is its settings entry's maker default (settings/keys.h),
// the entry whose page and field name it.
struct FieldSpec {
    // Unique within its page only: "c1" is a field of both Form4 and Form5, so a settings entry
    // has to give the page as well.
    const char* name;
    int x, y, width;
    int tabIndex; // its place in the page's focus order, 0 first
};

// Bottom-row slots of a 57-wide button.
inline constexpr int kLeft = 8, kMiddle = 72, kRight = 136, kBottom = 80;

// Buttons are told apart by their position in the row: the wizard connects the widget at position
// i to the spec at position i, and the action and target found there decide what a click does.
struct ButtonSpec {
    const char* name;
    const char* caption;
    Action action;
    std::optional<PageId> target = {}; // the page a GoTo shows
    bool isDefault = false;
    // The defaults put a button in the middle slot, so a row gives x only for another place. With
    // 57-wide buttons the slots cover 8 to 65, 72 to 129 and 136 to 193, leaving 7 between
    // neighbours.
    int x = kMiddle, y = kBottom, width = 57;
    int tabIndex = 0; // its place in the page's focus order, 0 first
};

enum class PagePicture {
    None,
    Mole,        // Image1 shows the built-in mole as it is
    MolePreview, // Image1 previews the mole the game shows; hidden Image2 holds the built-in mole
    HolePreview, // the same with the built-in hole
};

inline constexpr std::size_t kMaxLabels = 10, kMaxFields = 6, kMaxButtons = 4;

// One row of kPages. The wizard's click handlers keep references to the ButtonSpecs inside it,
// which stay valid because the table lives as long as the program.
struct PageSpec {
    PageId id;
    FixedList<LabelSpec, kMaxLabels> labels = {}; // the instruction text first
    // The order matters beyond looks: a field's position here is the index that FieldPlace stores
    // and Page::field takes.
    FixedList<FieldSpec, kMaxFields> fields = {};
    FixedList<ButtonSpec, kMaxButtons> buttons = {};
    PagePicture picture = PagePicture::None;
    bool minimizeBox = true;
};

// The label columns and field rows of the two position pages.
constexpr FixedList<LabelSpec, kMaxLabels> coordinateLabels(const char* instruction,
                                                            std::initializer_list<const char*> rowNames) {
    // The instruction takes one label and each row three, so three row names give 1 + 3 * 3 = 10,
    // exactly kMaxLabels; a fourth would stop the build.
    FixedList<LabelSpec, kMaxLabels> labels{{.text = instruction, .x = 8, .y = 8, .width = 185, .height = 25}};
    int y = 40;
    for (const char* row : rowNames) {
        labels.push_back({.text = row, .x = 8, .y = y});
        labels.push_back({.text = "X", .x = 32, .y = y});
        labels.push_back({.text = "Y", .x = 80, .y = y});
        // Rows lie at y 40, 56 and 72. The fields of Form12 and Form13 repeat these numbers in
        // their own rows, so a change of the step here must be made there too.
        y += 16;
    }
    return labels;
}

// The pages in wizard order, Form1 first.
inline constexpr std::array<PageSpec, 12> kPages{{
    {.id = PageId::Form1,
     .labels = {{.text = "ポコリン", .x = 8, .y = 8, .points = 12, .bold = true},
                {.text = mogu::kVersionText.data(), .x = 152, .y = 24},
                {.text = "もぐらたたきを作成する場合は次へをクリックして下さい。", .x = 48, .y = 40, .width = 137,
                 .height = 49}},
     .buttons = {{.name = "Command1", .caption = "次へ", .action = Action::GoTo, .target = PageId::Form2,
                  .isDefault = true, .x = 48, .tabIndex = 0},
                 {.name = "Command2", .caption = "ﾊﾞｰｼﾞｮﾝ情報", .action = Action::ShowAbout, .x = 112, .width = 81,
                  .tabIndex = 1}},
     .picture = PagePicture::Mole},
    {.id = PageId::Form2,
     .labels = {{.text = "もぐらの画像(32×32ピクセル）を設定して下さい。(ファイル名も）", .x = 8, .y = 8,
                 .width = 169, .height = 28}},
     .fields = {{.name = "fname", .x = 48, .y = 56, .width = 65, .tabIndex = 3}},
     .buttons = {{.name = "Command1", .caption = "開く", .action = Action::OpenPicture, .x = kLeft, .tabIndex = 0},
                 {.name = "Command3", .caption = "次へ", .action = Action::GoTo, .target = PageId::Form3,
                  .isDefault = true, .tabIndex = 2},
                 {.name = "Command2", .caption = "戻る", .action = Action::GoTo, .target = PageId::Form1, .x = kRight,
                  .tabIndex = 1}},
     .picture = PagePicture::MolePreview},
    {.id = PageId::Form3,
     .labels = {{.text = "穴の画像(32×32ピクセル）を設定して下さい。（ファイル名も）", .x = 8, .y = 8, .width = 169,
                 .height = 28}},
     .fields = {{.name = "fname", .x = 48, .y = 56, .width = 65, .tabIndex = 3}},
     .buttons = {{.name = "Command1", .caption = "開く", .action = Action::OpenPicture, .x = kLeft, .tabIndex = 2},
                 {.name = "Command3", .caption = "次へ", .action = Action::GoTo, .target = PageId::Form4,
                  .isDefault = true, .tabIndex = 0},
                 {.name = "Command2", .caption = "戻る", .action = Action::GoTo, .target = PageId::Form2, .x = kRight,
                  .tabIndex = 1}},
     .picture = PagePicture::HolePreview},
    {.id = PageId::Form4,
     .labels = {{.text = "ウインドウの背景色ともぐらの表示されるウインドウの背景を設定して下さい。(RGB)", .x = 8,
                 .y = 8, .width = 177, .height = 41},
                {.text = "ウインドウの背景色：", .x = 8, .y = 48},
                {.text = "もぐら表示場所の背景色：", .x = 8, .y = 64}},
     .fields = {{.name = "c1", .x = 144, .y = 44, .width = 49, .tabIndex = 0},
                {.name = "c2", .x = 144, .y = 60, .width = 49, .tabIndex = 1}},
     .buttons = {{.name = "Command1", .caption = "色", .action = Action::ShowColours, .x = kLeft, .tabIndex = 4},
                 {.name = "Command3", .caption = "次へ", .action = Action::GoTo, .target = PageId::Form5,
                  .isDefault = true, .tabIndex = 2},
                 {.name = "Command2", .caption = "戻る", .action = Action::GoTo, .target = PageId::Form3, .x = kRight,
                  .tabIndex = 3}}},
    {.id = PageId::Form5,
     .labels = {{.text = "文字色と背景色を設定して下さい。", .x = 8, .y = 8, .width = 185, .height = 17},
                {.text = "文字色：", .x = 88, .y = 40},
                {.text = "文字の背景色：", .x = 56, .y = 60}},
     .fields = {{.name = "c1", .x = 136, .y = 40, .width = 49, .tabIndex = 4},
                {.name = "c2", .x = 136, .y = 56, .width = 49, .tabIndex = 3}},
     .buttons = {{.name = "Command1", .caption = "色", .action = Action::ShowColours, .x = kLeft, .tabIndex = 2},
                 {.name = "Command3", .caption = "次へ", .action = Action::GoTo, .target = PageId::Form6,
                  .isDefault = true, .tabIndex = 1},
                 {.name = "Command2", .caption = "戻る", .action = Action::GoTo, .target = PageId::Form4, .x = kRight,
                  .tabIndex = 0}}},
    {.id = PageId::Form6,
     .labels = {{.text = "もぐらをたたいた時の得点と残り時間を設定して下さい。", .x = 8, .y = 8, .width = 177,
                 .height = 25},
                {.text = "たたいた時の得点：", .x = 32, .y = 40},
                {.text = "残り時間：", .x = 80, .y = 60}},
     .fields = {{.name = "p", .x = 136, .y = 40, .width = 49, .tabIndex = 3},
                {.name = "t", .x = 136, .y = 56, .width = 49, .tabIndex = 2}},
     .buttons = {{.name = "Command3", .caption = "次へ", .action = Action::GoTo, .target = PageId::Form7,
                  .isDefault = true, .tabIndex = 1},
                 {.name = "Command2", .caption = "戻る", .action = Action::GoTo, .target = PageId::Form5, .x = kRight,
                  .tabIndex = 0}}},
    {.id = PageId::Form7,
     .labels = {{.text = "タイトルとHPのアドレスを入力して下さい。", .x = 8, .y = 4, .width = 177, .height = 25},
                {.text = "タイトル：", .x = 8, .y = 32},
                {.text = "HP：", .x = 8, .y = 56},
                {.text = "作者：", .x = 96, .y = 56}},
     .fields = {{.name = "title", .x = 64, .y = 32, .width = 129, .tabIndex = 0},
                {.name = "hp", .x = 32, .y = 56, .width = 57, .tabIndex = 1},
                {.name = "sakusya", .x = 128, .y = 56, .width = 57, .tabIndex = 4}},
     .buttons = {{.name = "Command1", .caption = "次へ", .action = Action::GoTo, .target = PageId::Form10,
                  .isDefault = true, .tabIndex = 3},
                 {.name = "Command2", .caption = "戻る", .action = Action::GoTo, .target = PageId::Form6, .x = kRight,
                  .tabIndex = 2}}},
    {.id = PageId::Form10,
     .labels = {{.text = "詳細設定をしますか？", .x = 8, .y = 8}},
     .buttons = {{.name = "Command1", .caption = "はい", .action = Action::GoTo, .target = PageId::Form11,
                  .isDefault = true, .tabIndex = 0},
                 {.name = "Command3", .caption = "いいえ", .action = Action::GoTo, .target = PageId::Form8,
                  .x = kRight, .tabIndex = 1}}},
    {.id = PageId::Form11,
     .labels = {{.text = "もぐらが出入りする速さを設定して下さい。（単位：ミリ秒）", .x = 8, .y = 8, .width = 177,
                 .height = 57},
                {.text = "もぐらの出入りする速さ", .x = 8, .y = 48}},
     .fields = {{.name = "speed", .x = 136, .y = 48, .width = 57, .tabIndex = 0}},
     .buttons = {{.name = "Command2", .caption = "次へ", .action = Action::GoTo, .target = PageId::Form12,
                  .isDefault = true, .tabIndex = 2},
                 {.name = "Command1", .caption = "戻る", .action = Action::GoTo, .target = PageId::Form10,
                  .x = kRight, .tabIndex = 1}}},
    {.id = PageId::Form12,
     .labels = coordinateLabels("もぐらの出現する座標を設定して下さい。(1～3)", {"No1:", "No2:", "No3:"}),
     .fields = {{.name = "x1", .x = 40, .y = 40, .width = 33, .tabIndex = 2},
                {.name = "y1", .x = 88, .y = 40, .width = 33, .tabIndex = 3},
                {.name = "x2", .x = 40, .y = 56, .width = 33, .tabIndex = 4},
                {.name = "y2", .x = 88, .y = 56, .width = 33, .tabIndex = 5},
                {.name = "x3", .x = 40, .y = 72, .width = 33, .tabIndex = 6},
                {.name = "y3", .x = 88, .y = 72, .width = 33, .tabIndex = 7}},
     .buttons = {{.name = "Command2", .caption = "次へ", .action = Action::GoTo, .target = PageId::Form13,
                  .isDefault = true, .x = 136, .y = 56, .tabIndex = 1},
                 {.name = "Command1", .caption = "戻る", .action = Action::GoTo, .target = PageId::Form11,
                  .x = kRight, .tabIndex = 0}},
     .minimizeBox = false},
    {.id = PageId::Form13,
     .labels = coordinateLabels("もぐらの出現する座標を設定して下さい。(4～5)", {"No4:", "No5:"}),
     .fields = {{.name = "x4", .x = 40, .y = 40, .width = 33, .tabIndex = 2},
                {.name = "y4", .x = 88, .y = 40, .width = 33, .tabIndex = 3},
                {.name = "x5", .x = 40, .y = 56, .width = 33, .tabIndex = 4},
                {.name = "y5", .x = 88, .y = 56, .width = 33, .tabIndex = 5}},
     .buttons = {{.name = "Command3", .caption = "プレビュー", .action = Action::ShowPreview, .x = 128, .y = 56,
                  .width = 65, .tabIndex = 6},
                 {.name = "Command2", .caption = "次へ", .action = Action::GoTo, .target = PageId::Form8,
                  .isDefault = true, .tabIndex = 1},
                 {.name = "Command1", .caption = "戻る", .action = Action::GoTo, .target = PageId::Form12,
                  .x = kRight, .tabIndex = 0}},
     .minimizeBox = false},
    {.id = PageId::Form8,
     .labels = {{.text = "もぐらたたきが完成しました。保存をするにはファイルを作成をクリックして下さい。"
                         "設定ファイルが出来るので、付属のピョコラで起動して下さい。",
                 .x = 8, .y = 8, .width = 177, .height = 65}},
     .buttons = {{.name = "Command2", .caption = "戻る", .action = Action::GoTo, .target = PageId::Form10, .x = 8,
                  .width = 49, .tabIndex = 1},
                 {.name = "Command1", .caption = "ファイルを作成", .action = Action::CreateFile, .isDefault = true,
                  .x = 56, .width = 89, .tabIndex = 0},
                 {.name = "Command3", .caption = "終了", .action = Action::End, .x = 144, .width = 49,
                  .tabIndex = 2},
                 // Above the row, clear of the instruction's last line, which is short.
                 {.name = "Command4", .caption = "名前を付けて保存…", .action = Action::SaveAs, .x = 76, .y = 61,
                  .width = 113, .tabIndex = 3}}},
}};

// The position in kPages of page `id`.
constexpr std::size_t rowOf(PageId id) {
    // Searched, not computed, because ids and positions part ways after Form7: Form10 is at 7,
    // Form13 at 10 and Form8 last at 11. Using the id's number as an index would pick the wrong
    // page.
    for (std::size_t row = 0; row < kPages.size(); ++row) {
        if (kPages[row].id == id)
            return row;
    }
    throw "no such page in the page table";
}

// The page whose design name is `name`, for names the settings table gives.
consteval PageId pageNamed(std::string_view name) {
    for (const PageSpec& page : kPages) {
        // Made from data(), the view ends at the first NUL. A view of the whole array would carry
        // the padding of "Form4" along and never equal the plain name.
        if (std::string_view(pageName(page.id).data()) == name)
            return page.id;
    }
    throw "no such page in the page table";
}

// Where the author types a settings entry: a field of a page, by its position
// in the page's fields.
struct FieldPlace {
    // Compared as a whole, page and position together, so position 0 on Form4 and position 0 on
    // Form5 are different places.
    PageId page;
    std::size_t field;
    constexpr bool operator==(const FieldPlace&) const = default;
};

// The place of each entry of mogu::kKeys, in its order, found by the page and
// field names that entry gives; none for the constant mogu.
inline constexpr std::array<std::optional<FieldPlace>, mogu::kKeys.size()> kFieldPlaces = []() consteval {
    // Starts with no place for any entry; the loop fills in those that name a page.
    std::array<std::optional<FieldPlace>, mogu::kKeys.size()> places{};
    for (std::size_t key = 0; key < mogu::kKeys.size(); ++key) {
        const mogu::KeySpec& entry = mogu::kKeys[key];
        // An entry without a page is one the author can't type. It must be skipped before
        // pageNamed, which would throw on the empty name.
        if (entry.page.empty())
            continue;
        const PageSpec& page = kPages[rowOf(pageNamed(entry.page))];
        // Looks on the named page alone, since other pages may have a field of the same name.
        const auto field = std::find_if(page.fields.begin(), page.fields.end(),
                                        [&](const FieldSpec& spec) { return entry.field == spec.name; });
        if (field == page.fields.end())
            throw "no such field on the page the settings table names";
        // The distance from begin() is the position in the row: an entry naming Form12 and "y2"
        // gets position 3, after x1, y1 and x2.
        places[key] = FieldPlace{page.id, std::size_t(field - page.fields.begin())};
    }
    return places;
}();

// The place of `key`, a row of mogu::kKeys.
constexpr std::optional<FieldPlace> placeOf(const mogu::KeySpec& key) {
    return kFieldPlaces[mogu::keyIndex(key)];
}

// The settings entry that field `field` of page `page` holds.
constexpr const mogu::KeySpec& entryOf(PageId page, std::size_t field) {
    for (std::size_t key = 0; key < kFieldPlaces.size(); ++key) {
        // An entry without a place compares unequal to any FieldPlace, so the constant one is
        // never returned.
        if (kFieldPlaces[key] == FieldPlace{page, field})
            return mogu::kKeys[key];
    }
    // Every field in kPages has its entry, as the next static_assert proves, so this is reached
    // only with a position the page doesn't have.
    throw "no settings entry for this field";
}

// Works by counting: each place was looked up in kPages and so is a real field; if no two are the
// same and there are as many places as fields, no field is left over. The table has 22 fields.
static_assert(
    [] {
        std::size_t fields = 0;
        for (const PageSpec& page : kPages)
            fields += page.fields.size();
        std::size_t placed = 0;
        for (auto place = kFieldPlaces.begin(); place != kFieldPlaces.end(); ++place) {
            // Empty places are passed over first, because two empty optionals compare equal and
            // would count as a duplicate. Looking only at later places tests each pair once.
            if (*place && std::find(place + 1, kFieldPlaces.end(), *place) != kFieldPlaces.end())
                return false;
            placed += place->has_value();
        }
        return placed == fields;
    }(),
    "each field of a page holds one settings entry, and each entry but the constant one is one field");

// Lets the wizard dereference the target of a GoTo without testing it.
static_assert(
    [] {
        for (const PageSpec& page : kPages) {
            for (const ButtonSpec& button : page.buttons) {
                // An empty target equals no page id, so the last test catches only a button
                // leading to its own page. The wizard shows the target and then hides the page it
                // came from, so such a button would hide the page it had just shown.
                if ((button.action == Action::GoTo) != button.target.has_value() || button.target == page.id)
                    return false;
                // Called for its throw alone: an id without a row ends the constant evaluation and
                // fails the build.
                if (button.target)
                    rowOf(*button.target);
            }
        }
        return true;
    }(),
    "a page change, and only a page change, names another page of the table");

// Exactly one: a page with none is refused just like a page with two.
static_assert(
    [] {
        for (const PageSpec& page : kPages) {
            if (std::count_if(page.buttons.begin(), page.buttons.end(),
                              [](const ButtonSpec& button) { return button.isDefault; }) != 1)
                return false;
        }
        return true;
    }(),
    "every page has one default button");

// With n controls, n different indexes that all lie in 0 to n - 1 must be each of those numbers
// once, so the focus order has neither gaps nor ties. Form12 has 6 fields and 2 buttons and uses 0
// to 7.
static_assert(
    [] {
        // The name is a string_view so that == compares the text; two const char* would compare
        // addresses.
        struct Control {
            std::string_view name;
            int tabIndex;
        };
        for (const PageSpec& page : kPages) {
            FixedList<Control, kMaxFields + kMaxButtons> controls;
            for (const FieldSpec& field : page.fields)
                controls.push_back({field.name, field.tabIndex});
            for (const ButtonSpec& button : page.buttons)
                controls.push_back({button.name, button.tabIndex});
            for (auto one = controls.begin(); one != controls.end(); ++one) {
                // The sign is tested first, since a negative index turned into size_t would become
                // a huge number.
                if (one->tabIndex < 0 || std::size_t(one->tabIndex) >= controls.size())
                    return false;
                for (auto other = one + 1; other != controls.end(); ++other) {
                    if (other->name == one->name || other->tabIndex == one->tabIndex)
                        return false;
                }
            }
        }
        return true;
    }(),
    "the fields and buttons of a page have names of their own and one place each in its focus order");

// The wizard's open action uses Image1 and Image2 without a null test, and Page leaves both null
// until a page sets them.
static_assert(
    [] {
        for (const PageSpec& page : kPages) {
            const bool preview =
                page.picture == PagePicture::MolePreview || page.picture == PagePicture::HolePreview;
            for (const ButtonSpec& button : page.buttons) {
                if (button.action == Action::OpenPicture && !preview)
                    return false;
            }
        }
        return true;
    }(),
    "an open button sits on a page with the preview boxes it fills");

// A breadth-first walk over the button targets. `next` is the queue and also the record of pages
// met, so `queued` ends as the number of reached pages.
static_assert(
    [] {
        std::array<bool, kPages.size()> reached{};
        std::array<std::size_t, kPages.size()> next{};
        std::size_t queued = 0;
        reached[rowOf(PageId::Form1)] = true;
        next[queued++] = rowOf(PageId::Form1);
        // `queued` grows while the loop runs, so pages found on the way are visited too; the walk
        // ends once `at` has caught up.
        for (std::size_t at = 0; at < queued; ++at) {
            for (const ButtonSpec& button : kPages[next[at]].buttons) {
                // Marking a page as it is queued lets it in only once, although Form8, for one, is
                // the target of both Form10 and Form13. This also keeps `next` within its 12
                // places.
                if (button.target && !reached[rowOf(*button.target)]) {
                    reached[rowOf(*button.target)] = true;
                    next[queued++] = rowOf(*button.target);
                }
            }
        }
        return queued == kPages.size();
    }(),
    "every page is reached from Form1 by its page changes");

} // namespace maker
