/*
 * Builds the editor for one key's look: the constructor creates the named controls, lays them out
 * and connects each control to a KeyDesignEditor call followed by Changed, which schedules a
 * repaint of the preview widget. The editor is constructed over m_design, the same design
 * PaintPreview draws from inside the event filter. SetKey sizes the preview from the key and then
 * pushes the design back into the controls with their signals blocked, so filling them does not
 * feed back into the editor. The picture list is a hidden child that BitmapButton drops down below
 * itself; a mouse release in it picks the current row, and losing focus closes it. Colours go
 * through a KeyColorChooser that tests can replace.
 */
#include "keyboardforms/TKlavesaDesignDialog.h"

#include "keyboard/KeyboardPictureFolder.h"
#include "widgets/NamedWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Pixel height of every picture row; the delegate's size hint and the drop-down height in
// BitmapButtonClick both use it, so the list shows at most eight rows before it scrolls.
constexpr int kRowHeight = 30;
// Item data roles: the picture's file name goes to PickPicture, and the image goes to the delegate
// and to the check in BitmapListBoxPick.
constexpr int kFileNameRole = Qt::UserRole;
constexpr int kPictureRole = Qt::UserRole + 1;

using widgets::Named;

// Joins stem, number and tail into an object name and hands it to the shared Named; for example
// "Radek", 2, "Edit" gives "Radek2Edit". These names must match the keys in LanguageTexts for the
// texts to reach the controls.
template <typename W> W *Named(QWidget *parent, const char *stem, int n, const char *tail)
{
    return Named<W>(parent, QStringLiteral("%1%2%3")
                                .arg(QString::fromLatin1(stem))
                                .arg(n)
                                .arg(QString::fromLatin1(tail))
                                .toLatin1()
                                .constData());
}

// A row of the picture list: the picture fitted into the row, the name over it.
class KeyPictureDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Keeps the style's width but forces every row to kRowHeight, which matches
    // setUniformItemSizes on the list.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight);
    }

    // Draws the row by hand on a saved painter state: the background in the highlight or base
    // colour, the picture fitted into the row, then the name over it with the baseline centred
    // vertically. For example, with top 0, row height 30, font height 16 and ascent 13, the
    // baseline is 0 + 7 + 13 = 20.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        const QImage picture = index.data(kPictureRole).value<QImage>();
        if (!picture.isNull()) {
            const QRect box = FitPictureInRow(option.rect, picture.size());
            if (!box.isEmpty())
                painter->drawImage(box, picture);
        }
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QFontMetrics metrics(option.font);
        const int y = option.rect.top() + (option.rect.height() - metrics.height()) / 2 + metrics.ascent();
        painter->drawText(option.rect.left() + 2, y, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

} // namespace

// Built once on first call and returned by reference. The size, style and alignment lists are each
// shared by the three combos of their column, so all three lines offer the same entries.
const widgets::WindowTexts &TKlavesaDesignDialog::LanguageTexts()
{
    static const std::vector<int> sizes{783, 784, 785, 786, 888, 787};
    static const std::vector<int> styles{779, 780, 781, 782};
    static const std::vector<int> aligns{788, 789, 790};
    static const widgets::WindowTexts texts{
        799,
        {{"Label4", 768},
         {"Label1", 769},
         {"Label2", 770},
         {"Label3", 771},
         {"Label5", 772},
         {"Radek1Check", 773},
         {"Radek2Check", 774},
         {"BarvaPismaButton", 775},
         {"BarvaKlavButton", 776},
         {"UkazkaGroup", 777},
         {"GroupBox2", 778},
         {"Label6", 801},
         {"GrafikaZarovLabel", 772},
         {"KapitalkyButton", 802},
         {"MaleButton", 803},
         {"BitmapButton", 989},
         {"OKButton", 134},
         {"StornoButton", 135}},
        {{"Velikost1Combo", sizes},
         {"Velikost2Combo", sizes},
         {"Velikost3Combo", sizes},
         {"Typ1Combo", styles},
         {"Typ2Combo", styles},
         {"Typ3Combo", styles},
         {"Zarov1Combo", aligns},
         {"Zarov2Combo", aligns},
         {"Zarov3Combo", aligns},
         {"GrafikaZarovCombo", aligns},
         {"GrafikaCombo", {800, 791, 792, 793, 794, 795, 796, 797, 798, 987}}},
        {},
        -1,
        {},
        {},
        {},
        // The controls of the three text lines go by the captions of their columns.
        {{"Radek1Edit", 769},
         {"Radek2Edit", 769},
         {"Radek3Edit", 769},
         {"Velikost1Combo", 770},
         {"Velikost2Combo", 770},
         {"Velikost3Combo", 770},
         {"Typ1Combo", 771},
         {"Typ2Combo", 771},
         {"Typ3Combo", 771},
         {"Zarov1Combo", 772},
         {"Zarov2Combo", 772},
         {"Zarov3Combo", 772}},
    };
    return texts;
}

// m_chooser starts as the Qt colour dialog, so ChooseColour always has a chooser even if
// SetColorChooser is never called.
TKlavesaDesignDialog::TKlavesaDesignDialog(QWidget *parent)
    : QDialog(parent), m_chooser(std::make_unique<QtKeyColorChooser>())
{
    setObjectName(QStringLiteral("KlavesaDesignDialog"));
    Label4 = Named<QLabel>(this, "Label4");
    KlavesaLabel = Named<QLabel>(this, "KlavesaLabel");
    Label1 = Named<QLabel>(this, "Label1");
    Label2 = Named<QLabel>(this, "Label2");
    Label3 = Named<QLabel>(this, "Label3");
    Label5 = Named<QLabel>(this, "Label5");
    // Array index i holds the controls of caption line i + 1, so they are named Radek1Edit to
    // Radek3Edit and so on.
    for (int i = 0; i < 3; ++i) {
        RadekEdit[i] = Named<QLineEdit>(this, "Radek", i + 1, "Edit");
        VelikostCombo[i] = Named<QComboBox>(this, "Velikost", i + 1, "Combo");
        TypCombo[i] = Named<QComboBox>(this, "Typ", i + 1, "Combo");
        ZarovCombo[i] = Named<QComboBox>(this, "Zarov", i + 1, "Combo");
    }
    Radek1Check = Named<QCheckBox>(this, "Radek1Check");
    Radek2Check = Named<QCheckBox>(this, "Radek2Check");
    KapitalkyButton = Named<QPushButton>(this, "KapitalkyButton");
    MaleButton = Named<QPushButton>(this, "MaleButton");
    GroupBox2 = Named<QGroupBox>(this, "GroupBox2");
    Label6 = Named<QLabel>(GroupBox2, "Label6");
    GrafikaCombo = Named<QComboBox>(GroupBox2, "GrafikaCombo");
    GrafikaZarovLabel = Named<QLabel>(GroupBox2, "GrafikaZarovLabel");
    GrafikaZarovCombo = Named<QComboBox>(GroupBox2, "GrafikaZarovCombo");
    BitmapButton = Named<QPushButton>(GroupBox2, "BitmapButton");
    BarvaPismaButton = Named<QPushButton>(this, "BarvaPismaButton");
    BarvaKlavButton = Named<QPushButton>(this, "BarvaKlavButton");
    UkazkaGroup = Named<QGroupBox>(this, "UkazkaGroup");
    KlavesaPaint = Named<QWidget>(UkazkaGroup, "KlavesaPaint");
    BitmapListBox = Named<QListWidget>(this, "BitmapListBox");
    OKButton = Named<QPushButton>(this, "OKButton");
    StornoButton = Named<QPushButton>(this, "StornoButton");

    // Row 0 holds the key's label across three columns, row 1 the column captions, and rows 2 to 4
    // the three caption lines; column 0, the text, gets the extra width.
    auto *lines = new QGridLayout;
    lines->addWidget(Label4, 0, 0);
    lines->addWidget(KlavesaLabel, 0, 1, 1, 3);
    lines->addWidget(Label1, 1, 0);
    lines->addWidget(Label2, 1, 1);
    lines->addWidget(Label3, 1, 2);
    lines->addWidget(Label5, 1, 3);
    for (int i = 0; i < 3; ++i) {
        lines->addWidget(RadekEdit[i], i + 2, 0);
        lines->addWidget(VelikostCombo[i], i + 2, 1);
        lines->addWidget(TypCombo[i], i + 2, 2);
        lines->addWidget(ZarovCombo[i], i + 2, 3);
    }
    lines->setColumnStretch(0, 2);
    auto *checks = new QHBoxLayout;
    checks->addWidget(Radek1Check);
    checks->addWidget(Radek2Check);
    checks->addStretch();
    checks->addWidget(KapitalkyButton);
    checks->addWidget(MaleButton);

    auto *picture = new QGridLayout(GroupBox2);
    picture->addWidget(Label6, 0, 0);
    picture->addWidget(GrafikaCombo, 0, 1);
    picture->addWidget(GrafikaZarovLabel, 1, 0);
    picture->addWidget(GrafikaZarovCombo, 1, 1);
    picture->addWidget(BitmapButton, 2, 1);
    picture->setColumnStretch(1, 1);
    auto *left = new QVBoxLayout;
    left->addWidget(GroupBox2);
    auto *colours = new QHBoxLayout;
    colours->addWidget(BarvaPismaButton);
    colours->addWidget(BarvaKlavButton);
    left->addLayout(colours);
    left->addStretch();
    // The preview is placed by hand inside the group, so the group keeps one size.
    UkazkaGroup->setFixedSize(240, 200);
    auto *middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addWidget(UkazkaGroup);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lines);
    layout->addLayout(checks);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    // The picture list belongs to the dialog but sits in no layout, so BitmapButtonClick can place
    // it over the other controls. The event filters watch the list for focus loss, its viewport
    // for mouse release and KlavesaPaint for painting.
    BitmapListBox->hide();
    BitmapListBox->setItemDelegate(new KeyPictureDelegate(BitmapListBox));
    BitmapListBox->setUniformItemSizes(true);
    BitmapListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    BitmapListBox->installEventFilter(this);
    BitmapListBox->viewport()->installEventFilter(this);
    KlavesaPaint->installEventFilter(this);

    for (int i = 0; i < 3; ++i) {
        const int line = i + 1;
        QLineEdit *edit = RadekEdit[i];
        // Tildes are stripped from the text. setText fires textChanged again, and that nested call
        // stores the clean line, so the outer call returns to avoid a second SetLine. The cursor
        // is clamped to the shorter text; for example, typing "ab~" with the cursor at 3 gives
        // "ab" with the cursor at 2.
        connect(edit, &QLineEdit::textChanged, this, [this, edit, line](const QString &text) {
            const QString clean = KeyDesignEditor::WithoutTilde(text);
            if (clean != text) {
                const int at = edit->cursorPosition();
                edit->setText(clean); // comes back here with the clean text
                edit->setCursorPosition(std::min<int>(at, static_cast<int>(clean.size())));
                return;
            }
            m_editor.SetLine(line, text);
            Changed();
        });
        // activated fires only on a user's pick, and FillControls blocks signals as well, so
        // filling the combos never writes back into the editor.
        connect(VelikostCombo[i], &QComboBox::activated, this, [this, line](int index) {
            m_editor.SetSizeIndex(line, index);
            Changed();
        });
        connect(TypCombo[i], &QComboBox::activated, this, [this, line](int index) {
            m_editor.SetStyle(line, index);
            Changed();
        });
        connect(ZarovCombo[i], &QComboBox::activated, this, [this, line](int index) {
            m_editor.SetAlign(line, index);
            Changed();
        });
    }
    connect(Radek1Check, &QCheckBox::clicked, this, [this](bool on) {
        m_editor.SetRule(1, on);
        Changed();
    });
    connect(Radek2Check, &QCheckBox::clicked, this, [this](bool on) {
        m_editor.SetRule(2, on);
        Changed();
    });
    connect(GrafikaCombo, &QComboBox::activated, this, [this] { GrafikaComboClick(); });
    connect(GrafikaZarovCombo, &QComboBox::activated, this, [this](int index) {
        m_editor.SetPictureAlign(index);
        Changed();
    });
    // The colour buttons edit fields of m_design directly rather than going through the editor.
    connect(BarvaPismaButton, &QPushButton::clicked, this, [this] { ChooseColour(m_design.TextColor); });
    connect(BarvaKlavButton, &QPushButton::clicked, this, [this] { ChooseColour(m_design.KeyColor); });
    connect(KapitalkyButton, &QPushButton::clicked, this, [this] { ChangeCase(true); });
    connect(MaleButton, &QPushButton::clicked, this, [this] { ChangeCase(false); });
    connect(BitmapButton, &QPushButton::clicked, this, [this] { BitmapButtonClick(); });
    // OK accepts with no checks; the caller reads the result from Design().
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    OKButton->setDefault(true);
    ApplyTexts();
}

TKlavesaDesignDialog::~TKlavesaDesignDialog() = default;

void TKlavesaDesignDialog::ApplyTexts()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

void TKlavesaDesignDialog::SetColorChooser(std::unique_ptr<KeyColorChooser> chooser)
{
    // A null argument falls back to the Qt chooser, so m_chooser is never left empty.
    m_chooser = chooser ? std::move(chooser) : std::make_unique<QtKeyColorChooser>();
}

void TKlavesaDesignDialog::LoadBitmapList()
{
    // Clears the list, then adds one row per picture found. Each row carries both the file name
    // and the image, so picking needs no second load.
    BitmapListBox->clear();
    for (KeyPicture &picture : LoadKeyPictures(QString::fromUtf8(KeyboardPictureFolder()))) {
        auto *item = new QListWidgetItem(picture.ListText(), BitmapListBox);
        item->setData(kFileNameRole, picture.FileName);
        item->setData(kPictureRole, picture.Picture);
    }
}

void TKlavesaDesignDialog::SetKey(const QString &label, int width, bool rounded, int h, int height)
{
    // The preview is computed first because its Box places KlavesaPaint. FillControls must run
    // before GrafikaComboClick, because that call reads GrafikaCombo's index back into the editor
    // and sets whether the picture alignment is visible.
    m_preview = KeyDesignEditor::PreviewFor(width, rounded, h, height, UkazkaGroup->size());
    KlavesaLabel->setText(KeyDesignEditor::KeyLabel(label));
    KlavesaPaint->setGeometry(m_preview.Box);
    FillControls();
    GrafikaComboClick();
}

void TKlavesaDesignDialog::FillControls()
{
    for (int i = 0; i < 3; ++i) {
        const int line = i + 1;
        // The blockers are scoped to one loop pass, so each line's signals come back on before the
        // next line is filled.
        const QSignalBlocker b1(RadekEdit[i]), b2(VelikostCombo[i]), b3(TypCombo[i]), b4(ZarovCombo[i]);
        RadekEdit[i]->setText(m_editor.Line(line));
        VelikostCombo[i]->setCurrentIndex(m_editor.SizeIndex(line));
        TypCombo[i]->setCurrentIndex(m_editor.Style(line));
        ZarovCombo[i]->setCurrentIndex(m_editor.Align(line));
    }
    // The rules and the picture fields are read straight from m_design, while the caption lines
    // come through the editor.
    const QSignalBlocker b5(Radek1Check), b6(Radek2Check), b7(GrafikaCombo), b8(GrafikaZarovCombo);
    Radek1Check->setChecked(m_design.Rule1);
    Radek2Check->setChecked(m_design.Rule2);
    GrafikaCombo->setCurrentIndex(m_design.PictureCode);
    GrafikaZarovCombo->setCurrentIndex(m_design.PictureAlign);
}

void TKlavesaDesignDialog::Changed()
{
    // This only schedules a repaint; the drawing happens when the paint event reaches eventFilter.
    KlavesaPaint->update();
}

void TKlavesaDesignDialog::GrafikaComboClick()
{
    // The picture alignment label and combo are shown only when the editor says the chosen picture
    // uses them.
    m_editor.SetPictureCode(GrafikaCombo->currentIndex());
    const bool shown = m_editor.PictureAlignShown();
    GrafikaZarovLabel->setVisible(shown);
    GrafikaZarovCombo->setVisible(shown);
    Changed();
}

void TKlavesaDesignDialog::BitmapButtonClick()
{
    // A second click on the button closes an open list.
    if (BitmapListBox->isVisible()) {
        BitmapListBox->hide();
        return;
    }
    // Below the button, over whatever lies there.
    const QPoint at = BitmapButton->mapTo(this, QPoint(0, BitmapButton->height()));
    const int w = std::max(BitmapButton->width(), 220);
    // The height allows eight rows plus the frame, but no more than the space left below the
    // button, and never less than one row. For example, with a frame of 1 and a dialog height of
    // 400: at y = 300 this gives min(242, 100) = 100, and at y = 390 it gives min(242, 10) = 10,
    // raised to 30.
    const int h = std::min(8 * kRowHeight + 2 * BitmapListBox->frameWidth(), height() - at.y());
    BitmapListBox->setGeometry(at.x(), at.y(), w, std::max(h, kRowHeight));
    BitmapListBox->raise();
    BitmapListBox->show();
    BitmapListBox->setFocus();
}

void TKlavesaDesignDialog::BitmapListBoxPick()
{
    // The list closes before anything else. file stays empty unless the current row is selected
    // and has a usable image.
    BitmapListBox->hide();
    QString file;
    if (const QListWidgetItem *item = BitmapListBox->currentItem();
        item && item->isSelected() && !item->data(kPictureRole).value<QImage>().isNull())
        file = item->data(kFileNameRole).toString();
    m_editor.PickPicture(file);
    {
        // The combo is resynced from the code the pick left in m_design with its signal blocked.
        // GrafikaComboClick then passes that same index to the editor and updates the alignment
        // visibility.
        const QSignalBlocker block(GrafikaCombo);
        GrafikaCombo->setCurrentIndex(m_design.PictureCode);
    }
    GrafikaComboClick();
}

void TKlavesaDesignDialog::ChooseColour(WinColor &colour)
{
    // Choose gives no value when the user cancels, which leaves the colour and the preview
    // unchanged.
    if (const auto chosen = m_chooser->Choose(this, colour)) {
        colour = *chosen;
        Changed();
    }
}

void TKlavesaDesignDialog::ChangeCase(bool upper)
{
    // Each setText fires textChanged, so the new case goes through the tilde filter into the
    // editor and repaints the preview, line by line.
    for (QLineEdit *edit : RadekEdit)
        edit->setText(upper ? KeyDesignEditor::UpperCaseCz(edit->text())
                            : KeyDesignEditor::LowerCaseCz(edit->text()));
}

void TKlavesaDesignDialog::PaintPreview()
{
    // Counts paints for PreviewPaintCount. A QPainter on KlavesaPaint can only be opened during
    // that widget's own paint event, which is why this is called only from eventFilter.
    ++m_paintCount;
    QPainter painter(KlavesaPaint);
    m_design.Draw(painter, false, m_preview.Rounded, m_preview.H, KlavesaPaint->width(),
                  KlavesaPaint->height(), 0, 0);
}

bool TKlavesaDesignDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The paint event is consumed here, so KlavesaPaint draws nothing of its own.
    if (watched == KlavesaPaint && event->type() == QEvent::Paint) {
        PaintPreview();
        return true;
    }
    if (watched == BitmapListBox && event->type() == QEvent::FocusOut) {
        // The button toggles the list itself.
        if (QApplication::focusWidget() != BitmapButton)
            BitmapListBox->hide();
    }
    if (watched == BitmapListBox->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // The press has already made the row under the mouse the chosen one.
        BitmapListBoxPick();
    }
    return QDialog::eventFilter(watched, event);
}
