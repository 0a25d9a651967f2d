#include "maker/pages.h"

#include <QCloseEvent>
#include <QPixmap>

namespace maker {

namespace {

using mogu::assets::Builtin;

// The label columns and field rows of the two position pages.
std::vector<LabelSpec> coordinateLabels(const char* instruction, std::vector<const char*> rowNames) {
    std::vector<LabelSpec> labels{{instruction, 8, 8, 185, 25}};
    int y = 40;
    for (const char* row : rowNames) {
        labels.push_back({row, 8, y});
        labels.push_back({"X", 32, y});
        labels.push_back({"Y", 80, y});
        y += 16;
    }
    return labels;
}

std::vector<PageSpec> buildSpecs() {
    return {
        {"Form1",
         {{"ポコリン", 8, 8, 0, 0, 12, true},
          {"Ver0.95", 152, 24},
          {"もぐらたたきを作成する場合は次へをクリックして下さい。", 48, 40, 137, 49}},
         {},
         {{"Command1", "次へ", Action::GoTo, "Form2", true, 48},
          {"Command2", "ﾊﾞｰｼﾞｮﾝ情報", Action::ShowAbout, nullptr, false, 112, kBottom, 81}},
         {"Command1", "Command2"},
         PagePicture::Shown,
         Builtin::Mole},
        {"Form2",
         {{"もぐらの画像(32×32ピクセル）を設定して下さい。(ファイル名も）", 8, 8, 169, 28}},
         {{"fname", 48, 56, 65, "mogu.ico"}},
         {{"Command1", "開く", Action::OpenPicture, nullptr, false, kLeft},
          {"Command3", "次へ", Action::GoTo, "Form3", true},
          {"Command2", "戻る", Action::GoTo, "Form1", false, kRight}},
         {"Command1", "Command2", "Command3", "fname"},
         PagePicture::Preview,
         Builtin::Mole},
        {"Form3",
         {{"穴の画像(32×32ピクセル）を設定して下さい。（ファイル名も）", 8, 8, 169, 28}},
         {{"fname", 48, 56, 65, "kihon.ico"}},
         {{"Command1", "開く", Action::OpenPicture, nullptr, false, kLeft},
          {"Command3", "次へ", Action::GoTo, "Form4", true},
          {"Command2", "戻る", Action::GoTo, "Form2", false, kRight}},
         {"Command3", "Command2", "Command1", "fname"},
         PagePicture::Preview,
         Builtin::Hole},
        {"Form4",
         {{"ウインドウの背景色ともぐらの表示されるウインドウの背景を設定して下さい。(RGB)", 8, 8, 177, 41},
          {"ウインドウの背景色：", 8, 48},
          {"もぐら表示場所の背景色：", 8, 64}},
         {{"c1", 144, 44, 49, "&H00008000&"}, {"c2", 144, 60, 49, "&H0000FF00&"}},
         {{"Command1", "色", Action::ShowColours, nullptr, false, kLeft},
          {"Command3", "次へ", Action::GoTo, "Form5", true},
          {"Command2", "戻る", Action::GoTo, "Form3", false, kRight}},
         {"c1", "c2", "Command3", "Command2", "Command1"}},
        {"Form5",
         {{"文字色と背景色を設定して下さい。", 8, 8, 185, 17}, {"文字色：", 88, 40}, {"文字の背景色：", 56, 60}},
         {{"c1", 136, 40, 49, "&H00FFFFFF&"}, {"c2", 136, 56, 49, "&H00000000&"}},
         {{"Command1", "色", Action::ShowColours, nullptr, false, kLeft},
          {"Command3", "次へ", Action::GoTo, "Form6", true},
          {"Command2", "戻る", Action::GoTo, "Form4", false, kRight}},
         {"Command2", "Command3", "Command1", "c2", "c1"}},
        {"Form6",
         {{"もぐらをたたいた時の得点と残り時間を設定して下さい。", 8, 8, 177, 25},
          {"たたいた時の得点：", 32, 40},
          {"残り時間：", 80, 60}},
         {{"p", 136, 40, 49, "5"}, {"t", 136, 56, 49, "60"}},
         {{"Command3", "次へ", Action::GoTo, "Form7", true},
          {"Command2", "戻る", Action::GoTo, "Form5", false, kRight}},
         {"Command2", "Command3", "t", "p"}},
        {"Form7",
         {{"タイトルとHPのアドレスを入力して下さい。", 8, 4, 177, 25},
          {"タイトル：", 8, 32},
          {"HP：", 8, 56},
          {"作者：", 96, 56}},
         {{"title", 64, 32, 129, "もぐらたたき"}, {"hp", 32, 56, 57, "なし"}, {"sakusya", 128, 56, 57, "ZUKU"}},
         {{"Command1", "次へ", Action::GoTo, "Form10", true},
          {"Command2", "戻る", Action::GoTo, "Form6", false, kRight}},
         {"title", "hp", "Command2", "Command1", "sakusya"}},
        {"Form10",
         {{"詳細設定をしますか？", 8, 8}},
         {},
         {{"Command1", "はい", Action::GoTo, "Form11", true},
          {"Command3", "いいえ", Action::GoTo, "Form8", false, kRight}},
         {"Command1", "Command3"}},
        {"Form11",
         {{"もぐらが出入りする速さを設定して下さい。（単位：ミリ秒）", 8, 8, 177, 57},
          {"もぐらの出入りする速さ", 8, 48}},
         {{"speed", 136, 48, 57, "500"}},
         {{"Command2", "次へ", Action::GoTo, "Form12", true},
          {"Command1", "戻る", Action::GoTo, "Form10", false, kRight}},
         {"speed", "Command1", "Command2"}},
        {"Form12",
         coordinateLabels("もぐらの出現する座標を設定して下さい。(1～3)", {"No1:", "No2:", "No3:"}),
         {{"x1", 40, 40, 33, "16"},
          {"y1", 88, 40, 33, "16"},
          {"x2", 40, 56, 33, "72"},
          {"y2", 88, 56, 33, "16"},
          {"x3", 40, 72, 33, "128"},
          {"y3", 88, 72, 33, "16"}},
         {{"Command2", "次へ", Action::GoTo, "Form13", true, 136, 56},
          {"Command1", "戻る", Action::GoTo, "Form11", false, kRight}},
         {"Command1", "Command2", "x1", "y1", "x2", "y2", "x3", "y3"},
         PagePicture::None,
         Builtin::Mole,
         false},
        {"Form13",
         coordinateLabels("もぐらの出現する座標を設定して下さい。(4～5)", {"No4:", "No5:"}),
         {{"x4", 40, 40, 33, "40"}, {"y4", 88, 40, 33, "64"}, {"x5", 40, 56, 33, "96"}, {"y5", 88, 56, 33, "64"}},
         {{"Command3", "プレビュー", Action::ShowPreview, nullptr, false, 128, 56, 65},
          {"Command2", "次へ", Action::GoTo, "Form8", true},
          {"Command1", "戻る", Action::GoTo, "Form12", false, kRight}},
         {"Command1", "Command2", "x4", "y4", "x5", "y5", "Command3"},
         PagePicture::None,
         Builtin::Mole,
         false},
        {"Form8",
         {{"もぐらたたきが完成しました。保存をするにはファイルを作成をクリックして下さい。"
           "設定ファイルが出来るので、付属のピョコラで起動して下さい。",
           8, 8, 177, 65}},
         {},
         {{"Command2", "戻る", Action::GoTo, "Form10", false, 8, kBottom, 49},
          {"Command1", "ファイルを作成", Action::CreateFile, nullptr, true, 56, kBottom, 89},
          {"Command3", "終了", Action::End, nullptr, false, 144, kBottom, 49}},
         {"Command1", "Command2", "Command3"}},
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
        ui::makeTextBox(this, QString::fromUtf8(f.name), QString::fromUtf8(f.defaultText), f.x, f.y, f.width,
                        kFieldHeight);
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
