#include "maker/pages.h"

#include "settings/keys.h"

#include <QCloseEvent>
#include <QPixmap>

namespace maker {

namespace {

using mogu::assets::Builtin;

// The label columns and field rows of the two position pages.
std::vector<LabelSpec> coordinateLabels(const char* instruction, std::vector<const char*> rowNames) {
    std::vector<LabelSpec> labels{{.text = instruction, .x = 8, .y = 8, .width = 185, .height = 25}};
    int y = 40;
    for (const char* row : rowNames) {
        labels.push_back({.text = row, .x = 8, .y = y});
        labels.push_back({.text = "X", .x = 32, .y = y});
        labels.push_back({.text = "Y", .x = 80, .y = y});
        y += 16;
    }
    return labels;
}

std::vector<PageSpec> buildSpecs() {
    return {
        {.name = "Form1",
         .labels = {{.text = "ポコリン", .x = 8, .y = 8, .points = 12, .bold = true},
                    {.text = mogu::kVersionText.data(), .x = 152, .y = 24},
                    {.text = "もぐらたたきを作成する場合は次へをクリックして下さい。", .x = 48, .y = 40,
                     .width = 137, .height = 49}},
         .buttons = {{.name = "Command1", .caption = "次へ", .action = Action::GoTo, .target = "Form2",
                      .isDefault = true, .x = 48},
                     {.name = "Command2", .caption = "ﾊﾞｰｼﾞｮﾝ情報", .action = Action::ShowAbout, .x = 112,
                      .width = 81}},
         .focusOrder = {"Command1", "Command2"},
         .picture = PagePicture::Shown,
         .builtin = Builtin::Mole},
        {.name = "Form2",
         .labels = {{.text = "もぐらの画像(32×32ピクセル）を設定して下さい。(ファイル名も）", .x = 8, .y = 8,
                     .width = 169, .height = 28}},
         .fields = {{.name = "fname", .x = 48, .y = 56, .width = 65}},
         .buttons = {{.name = "Command1", .caption = "開く", .action = Action::OpenPicture, .x = kLeft},
                     {.name = "Command3", .caption = "次へ", .action = Action::GoTo, .target = "Form3",
                      .isDefault = true},
                     {.name = "Command2", .caption = "戻る", .action = Action::GoTo, .target = "Form1", .x = kRight}},
         .focusOrder = {"Command1", "Command2", "Command3", "fname"},
         .picture = PagePicture::Preview,
         .builtin = Builtin::Mole},
        {.name = "Form3",
         .labels = {{.text = "穴の画像(32×32ピクセル）を設定して下さい。（ファイル名も）", .x = 8, .y = 8,
                     .width = 169, .height = 28}},
         .fields = {{.name = "fname", .x = 48, .y = 56, .width = 65}},
         .buttons = {{.name = "Command1", .caption = "開く", .action = Action::OpenPicture, .x = kLeft},
                     {.name = "Command3", .caption = "次へ", .action = Action::GoTo, .target = "Form4",
                      .isDefault = true},
                     {.name = "Command2", .caption = "戻る", .action = Action::GoTo, .target = "Form2", .x = kRight}},
         .focusOrder = {"Command3", "Command2", "Command1", "fname"},
         .picture = PagePicture::Preview,
         .builtin = Builtin::Hole},
        {.name = "Form4",
         .labels = {{.text = "ウインドウの背景色ともぐらの表示されるウインドウの背景を設定して下さい。(RGB)", .x = 8,
                     .y = 8, .width = 177, .height = 41},
                    {.text = "ウインドウの背景色：", .x = 8, .y = 48},
                    {.text = "もぐら表示場所の背景色：", .x = 8, .y = 64}},
         .fields = {{.name = "c1", .x = 144, .y = 44, .width = 49}, {.name = "c2", .x = 144, .y = 60, .width = 49}},
         .buttons = {{.name = "Command1", .caption = "色", .action = Action::ShowColours, .x = kLeft},
                     {.name = "Command3", .caption = "次へ", .action = Action::GoTo, .target = "Form5",
                      .isDefault = true},
                     {.name = "Command2", .caption = "戻る", .action = Action::GoTo, .target = "Form3", .x = kRight}},
         .focusOrder = {"c1", "c2", "Command3", "Command2", "Command1"}},
        {.name = "Form5",
         .labels = {{.text = "文字色と背景色を設定して下さい。", .x = 8, .y = 8, .width = 185, .height = 17},
                    {.text = "文字色：", .x = 88, .y = 40},
                    {.text = "文字の背景色：", .x = 56, .y = 60}},
         .fields = {{.name = "c1", .x = 136, .y = 40, .width = 49}, {.name = "c2", .x = 136, .y = 56, .width = 49}},
         .buttons = {{.name = "Command1", .caption = "色", .action = Action::ShowColours, .x = kLeft},
                     {.name = "Command3", .caption = "次へ", .action = Action::GoTo, .target = "Form6",
                      .isDefault = true},
                     {.name = "Command2", .caption = "戻る", .action = Action::GoTo, .target = "Form4", .x = kRight}},
         .focusOrder = {"Command2", "Command3", "Command1", "c2", "c1"}},
        {.name = "Form6",
         .labels = {{.text = "もぐらをたたいた時の得点と残り時間を設定して下さい。", .x = 8, .y = 8, .width = 177,
                     .height = 25},
                    {.text = "たたいた時の得点：", .x = 32, .y = 40},
                    {.text = "残り時間：", .x = 80, .y = 60}},
         .fields = {{.name = "p", .x = 136, .y = 40, .width = 49}, {.name = "t", .x = 136, .y = 56, .width = 49}},
         .buttons = {{.name = "Command3", .caption = "次へ", .action = Action::GoTo, .target = "Form7",
                      .isDefault = true},
                     {.name = "Command2", .caption = "戻る", .action = Action::GoTo, .target = "Form5", .x = kRight}},
         .focusOrder = {"Command2", "Command3", "t", "p"}},
        {.name = "Form7",
         .labels = {{.text = "タイトルとHPのアドレスを入力して下さい。", .x = 8, .y = 4, .width = 177, .height = 25},
                    {.text = "タイトル：", .x = 8, .y = 32},
                    {.text = "HP：", .x = 8, .y = 56},
                    {.text = "作者：", .x = 96, .y = 56}},
         .fields = {{.name = "title", .x = 64, .y = 32, .width = 129},
                    {.name = "hp", .x = 32, .y = 56, .width = 57},
                    {.name = "sakusya", .x = 128, .y = 56, .width = 57}},
         .buttons = {{.name = "Command1", .caption = "次へ", .action = Action::GoTo, .target = "Form10",
                      .isDefault = true},
                     {.name = "Command2", .caption = "戻る", .action = Action::GoTo, .target = "Form6", .x = kRight}},
         .focusOrder = {"title", "hp", "Command2", "Command1", "sakusya"}},
        {.name = "Form10",
         .labels = {{.text = "詳細設定をしますか？", .x = 8, .y = 8}},
         .buttons = {{.name = "Command1", .caption = "はい", .action = Action::GoTo, .target = "Form11",
                      .isDefault = true},
                     {.name = "Command3", .caption = "いいえ", .action = Action::GoTo, .target = "Form8",
                      .x = kRight}},
         .focusOrder = {"Command1", "Command3"}},
        {.name = "Form11",
         .labels = {{.text = "もぐらが出入りする速さを設定して下さい。（単位：ミリ秒）", .x = 8, .y = 8, .width = 177,
                     .height = 57},
                    {.text = "もぐらの出入りする速さ", .x = 8, .y = 48}},
         .fields = {{.name = "speed", .x = 136, .y = 48, .width = 57}},
         .buttons = {{.name = "Command2", .caption = "次へ", .action = Action::GoTo, .target = "Form12",
                      .isDefault = true},
                     {.name = "Command1", .caption = "戻る", .action = Action::GoTo, .target = "Form10",
                      .x = kRight}},
         .focusOrder = {"speed", "Command1", "Command2"}},
        {.name = "Form12",
         .labels = coordinateLabels("もぐらの出現する座標を設定して下さい。(1～3)", {"No1:", "No2:", "No3:"}),
         .fields = {{.name = "x1", .x = 40, .y = 40, .width = 33},
                    {.name = "y1", .x = 88, .y = 40, .width = 33},
                    {.name = "x2", .x = 40, .y = 56, .width = 33},
                    {.name = "y2", .x = 88, .y = 56, .width = 33},
                    {.name = "x3", .x = 40, .y = 72, .width = 33},
                    {.name = "y3", .x = 88, .y = 72, .width = 33}},
         .buttons = {{.name = "Command2", .caption = "次へ", .action = Action::GoTo, .target = "Form13",
                      .isDefault = true, .x = 136, .y = 56},
                     {.name = "Command1", .caption = "戻る", .action = Action::GoTo, .target = "Form11",
                      .x = kRight}},
         .focusOrder = {"Command1", "Command2", "x1", "y1", "x2", "y2", "x3", "y3"},
         .minimizeBox = false},
        {.name = "Form13",
         .labels = coordinateLabels("もぐらの出現する座標を設定して下さい。(4～5)", {"No4:", "No5:"}),
         .fields = {{.name = "x4", .x = 40, .y = 40, .width = 33},
                    {.name = "y4", .x = 88, .y = 40, .width = 33},
                    {.name = "x5", .x = 40, .y = 56, .width = 33},
                    {.name = "y5", .x = 88, .y = 56, .width = 33}},
         .buttons = {{.name = "Command3", .caption = "プレビュー", .action = Action::ShowPreview, .x = 128, .y = 56,
                      .width = 65},
                     {.name = "Command2", .caption = "次へ", .action = Action::GoTo, .target = "Form8",
                      .isDefault = true},
                     {.name = "Command1", .caption = "戻る", .action = Action::GoTo, .target = "Form12",
                      .x = kRight}},
         .focusOrder = {"Command1", "Command2", "x4", "y4", "x5", "y5", "Command3"},
         .minimizeBox = false},
        {.name = "Form8",
         .labels = {{.text = "もぐらたたきが完成しました。保存をするにはファイルを作成をクリックして下さい。"
                             "設定ファイルが出来るので、付属のピョコラで起動して下さい。",
                     .x = 8, .y = 8, .width = 177, .height = 65}},
         .buttons = {{.name = "Command2", .caption = "戻る", .action = Action::GoTo, .target = "Form10", .x = 8,
                      .width = 49},
                     {.name = "Command1", .caption = "ファイルを作成", .action = Action::CreateFile,
                      .isDefault = true, .x = 56, .width = 89},
                     {.name = "Command3", .caption = "終了", .action = Action::End, .x = 144, .width = 49}},
         .focusOrder = {"Command1", "Command2", "Command3"}},
    };
}

constexpr int kButtonHeight = 17;
constexpr int kFieldHeight = 18;
constexpr int kPictureBox = 36;

} // namespace

const std::vector<PageSpec>& pageSpecs() {
    static const std::vector<PageSpec> specs = buildSpecs();
    return specs;
}

QIcon makerIcon() { return QIcon(QPixmap::fromImage(mogu::assets::image(mogu::assets::Builtin::MakerIcon))); }

Page::Page(const PageSpec& layout, QWidget* parent) : ui::Window(parent) {
    setObjectName(QString::fromUtf8(layout.name));
    ui::setupWindow(this, {QStringLiteral("ポコリン"), 223, 216, 196, 101, ui::Border::FixedSingle, layout.minimizeBox});
    setWindowIcon(makerIcon());

    int number = 1;
    for (const LabelSpec& l : layout.labels) {
        QLabel* label = ui::makeLabel(this, QStringLiteral("Label%1").arg(number++), QString::fromUtf8(l.text), l.x,
                                      l.y, l.width, l.height);
        if (l.points > 0) {
            label->setFont(ui::designFont(l.points, l.bold));
            label->adjustSize();
        }
        if (l.width > 0) {
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
    }

    if (layout.picture != PagePicture::None) {
        const ui::Picture builtin(mogu::assets::image(layout.builtin));
        Image1 = new ui::ImageBox(this);
        Image1->setObjectName(QStringLiteral("Image1"));
        Image1->setGeometry(8, 40, kPictureBox, kPictureBox);
        Image1->setSingleBorder(true);
        Image1->setPicture(builtin);
        if (layout.picture == PagePicture::Preview) {
            Image1->setStretch(true);
            Image2 = new ui::ImageBox(this);
            Image2->setObjectName(QStringLiteral("Image2"));
            Image2->resize(kPictureBox, kPictureBox);
            Image2->setPicture(builtin);
            Image2->hide();
        }
    }

    for (const FieldSpec& f : layout.fields) {
        const mogu::KeySpec* entry = mogu::findField(layout.name, f.name);
        ui::makeTextBox(this, QString::fromUtf8(f.name), entry ? QString::fromUtf8(entry->makerDefault) : QString(),
                        f.x, f.y, f.width, kFieldHeight);
    }

    for (const ButtonSpec& b : layout.buttons) {
        QPushButton* button = ui::makeButton(this, QString::fromUtf8(b.name), QString::fromUtf8(b.caption), b.x, b.y,
                                             b.width, kButtonHeight);
        if (b.isDefault)
            setDefaultButton(button);
    }

    QWidget* previous = nullptr;
    for (const char* name : layout.focusOrder) {
        auto* next = findChild<QWidget*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
        if (!next)
            continue;
        if (previous)
            setTabOrder(previous, next);
        else
            next->setFocus(); // a page shown for the first time starts here
        previous = next;
    }
}

QLineEdit* Page::field(const QString& name) const {
    return findChild<QLineEdit*>(name, Qt::FindDirectChildrenOnly);
}

QPushButton* Page::button(const QString& name) const {
    return findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
}

void Page::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closedByUser();
}

} // namespace maker
