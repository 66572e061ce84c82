/*
 * Lets the user edit one attachment: its name, its attachment flag and its sheets, each shown on a
 * tab. AddTab is the single way to a tab: CreateFilePages calls it for sheets already stored,
 * AddSheet for one it has just inserted in the list. The data reaches a frame as pending frame
 * data, set before the frame is created and taken back afterwards. Removing a sheet first hides
 * its tab; FormClose later deletes the page, takes the sheet out of the list and sums up.
 * FormClose is called from both OnClose and done, so it must bear being repeated.
 */
#include "MPrilohyItem.h"

#include "AttachmentSheets.h"
#include "Cp1250.h"
#include "QXDialogs.h"
#include "QXFileDialogs.h"
#include "MFotoLayoutFrames.h"
#include "PhotoLayouts.h"
#include "ShellRegistry.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXImage.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXStringEdit.h"
#include "FrameContext.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>

#include <algorithm>
#include <cmath>


namespace {

constexpr int kItemWidth = 792, kItemHeight = 573;
constexpr int kItemPanelMinWidth = 180;
constexpr int kItemIconWidth = 40, kItemIconHeight = 46;
// Room a sheet's frame needs around it on its tab: the tab bar, the page's frame and a scroll bar.
constexpr int kItemTabHeight = 28, kItemSheetMargin = 22;
// Each kind here needs a layout, since the constructor dereferences what PhotoLayoutOfKind
// returns. The order is also that of the icons in the panel.
constexpr int32_t kItemLayoutKinds[] = {1, 2, 3, 5, 6, 7, 8, 9};
// The sheet a tab was made for, kept with the tab: it goes when the tab was removed.
constexpr const char *kSheetProperty = "sheet";

QLabel *ItemLabel(QWidget *parent, const char *text, int x, int y, int width)
{
    auto *label = new QLabel(ToQString(TQXString(text)), parent);
    label->setGeometry(x, y, width, 18);
    return label;
}

TQXButton *ItemButton(QWidget *parent, const char *name, const char *text, int x, int y, int width)
{
    auto *button = new TQXButton(parent, ToQString(TQXString(text)));
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, width, 22);
    return button;
}

// A page with its slots where the layout has them, as the icon of the layout.
QIcon ItemLayoutIcon(const TPhotoLayout &layout)
{
    QPixmap pixmap(30, 40);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, 29, 39);
    // Starting at 1 keeps the division below defined for a layout without slots.
    int right = 1, bottom = 1;
    for (const TPhotoSlot &s : layout.Slots) {
        right = std::max(right, s.Left + s.Width);
        bottom = std::max(bottom, s.Top + s.Height);
    }
    // The slots go into 26 by 36 pixels within the 30 by 40 page. A layout of 520 by 720 gets the
    // scale 0.05, so a slot 200 wide is drawn 9 wide, one pixel being kept as a gap.
    const double scale = std::min(26.0 / right, 36.0 / bottom);
    painter.setBrush(QColor(90, 130, 190));
    painter.setPen(Qt::NoPen);
    for (const TPhotoSlot &s : layout.Slots)
        painter.drawRect(QRectF(2 + std::max(0, s.Left) * scale + 0.5, 2 + s.Top * scale + 0.5,
                                s.Width * scale - 1, s.Height * scale - 1));
    return QIcon(pixmap);
}

// A page of text lines (the document page) or a page with a star (the wizard).
QIcon ItemPageIcon(bool wizard)
{
    QPixmap pixmap(30, 40);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, 29, 39);
    if (!wizard) {
        for (int y = 6; y < 36; y += 4)
            painter.drawLine(4, y, y % 8 ? 25 : 18, y);
        return QIcon(pixmap);
    }
    painter.setBrush(QColor(230, 180, 30));
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 5.0 : 12.0, a = 3.14159265 / 5 * i - 3.14159265 / 2;
        star << QPointF(15 + r * std::cos(a), 20 + r * std::sin(a));
    }
    painter.drawPolygon(star);
    return QIcon(pixmap);
}

TQXButton *ItemIconButton(QWidget *parent, const QString &name, const QIcon &icon, const char *hint, int x, int y)
{
    auto *button = new TQXButton(parent);
    button->setObjectName(name);
    button->Images = [icon](uint16_t) { return icon; };
    button->SetImageIndex(0);
    button->setIconSize(QSize(30, 40));
    button->setToolTip(ToQString(TQXString(hint)));
    button->setGeometry(x, y, kItemIconWidth, kItemIconHeight);
    return button;
}

QString SheetFrameName(const char *className, int number)
{
    // Drops the first letter of the class name and adds the number: TFYBWordFrame with 3 gives
    // FYBWordFrame3.
    return QString::fromLatin1(className + 1) + QString::number(number);
}

const char *DocumentFrameClass(int32_t kind)
{
    // Everything but Word and Excel counts as PDF, which holds because AddTab asks only after
    // DocumentFrameMaker has found a maker.
    return kind == kSheetWord ? "TFYBWordFrame" : kind == kSheetExcel ? "TFYBExcelFrame" : "TFYBPDFFrame";
}

// The edition's maker of the frame of a Word, Excel or PDF sheet; null for another kind.
TQXMainFrame *(*DocumentFrameMaker(int32_t kind))(QWidget *)
{
    // AttachmentFrames must be set in the shell registry before a tab of a kind without photo
    // layout is made, as it is dereferenced here.
    const TAttachmentFrames &frames = *ShellRegistry().AttachmentFrames;
    switch (kind) {
    case kSheetWord: return frames.Word;
    case kSheetExcel: return frames.Excel;
    case kSheetPdf: return frames.Pdf;
    default: return nullptr;
    }
}

}  // namespace

TFPrilohyItem::TFPrilohyItem(QWidget *parent) : TQXForm(parent)
{
    setObjectName(QStringLiteral("FPrilohyItem"));
    setWindowTitle(ToQString("Podklady a přílohy"_cz));
    setMinimumSize(kItemWidth, kItemHeight);

    ItemLabel(this, "Název:"_cz, 8, 9, 50);
    QXStringEdit1 = new TQXStringEdit(this, "Text");
    QXStringEdit1->setObjectName(QStringLiteral("QXStringEdit1"));
    QXStringEdit1->setGeometry(60, 8, 520, 20);
    QXCheckBox1 = new TQXCheckBox(this, "Příloha"_cz);
    QXCheckBox1->setObjectName(QStringLiteral("QXCheckBox1"));
    QXCheckBox1->setText(ToQString("Použít jako přílohu"_cz));
    QXCheckBox1->setGeometry(600, 8, 184, 20);

    auto *panel = LeftPanel = new QWidget(this);
    panel->setObjectName(QStringLiteral("LeftPanel"));
    panel->setGeometry(0, 32, kItemPanelMinWidth, kItemHeight - 32);
    int y = 2;
    ItemLabel(panel, "Rychlá zadání:"_cz, 6, y, 170);
    y += 20;
    const std::span<const TAttachmentQuickEntry> entries = AttachmentQuickEntries();
    // Four buttons are made, named QXButton6 to QXButton9, so the quick entry table must hold at
    // least four entries.
    for (int i = 0; i < 4; ++i) {
        const std::string name = "QXButton" + std::to_string(6 + i);
        QuickButtons[i] = ItemButton(panel, name.c_str(), entries[static_cast<std::size_t>(i)].Caption, 6, y, 172);
        QuickButtons[i]->OnClick = [this, i](TQXButton *) { QuickEntryClick(i); };
        y += 24;
    }
    y += 4;
    ItemLabel(panel, "Vložit dokument:"_cz, 6, y, 170);
    y += 20;
    TextImage = ItemIconButton(panel, QStringLiteral("TextImage"), ItemPageIcon(false), "Dokument", 6, y);
    TextImage->OnClick = [this](TQXButton *) { TextImageClick(); };
    y += kItemIconHeight + 6;
    ItemLabel(panel, "Vložit list fotodokumentace:"_cz, 6, y, 176);
    y += 20;
    WizardImage = ItemIconButton(panel, QStringLiteral("ImageWizard"), ItemPageIcon(true), "Rychlé vkládání obrázků"_cz, 6, y);
    WizardImage->OnClick = [this](TQXButton *) { ImageWizardClick(); };
    for (std::size_t i = 0; i < std::size(kItemLayoutKinds); ++i) {
        // Cell 0 belongs to the wizard, so the layouts start at 1, four cells to a row: kind 5,
        // the fourth in the table, gets cell 4, the first place of the second row.
        const int cell = static_cast<int>(i) + 1;
        const int32_t kind = kItemLayoutKinds[i];
        auto *icon = ItemIconButton(panel, QStringLiteral("Image%1").arg(kind), ItemLayoutIcon(*PhotoLayoutOfKind(kind)),
                                "Fotodokumentace", 6 + (cell % 4) * (kItemIconWidth + 4), y + (cell / 4) * (kItemIconHeight + 4));
        icon->setProperty("tag", kind);
        icon->OnClick = [this, kind](TQXButton *) { ImageClick(kind); };
        LayoutImages.push_back(icon);
    }
    y += 3 * (kItemIconHeight + 4) + 4;
    QXButton1 = ItemButton(panel, "QXButton1", "Vložit dokument MS Wordu"_cz, 6, y, 172);
    QXButton2 = ItemButton(panel, "QXButton2", "Vložit dokument MS Excelu"_cz, 6, y + 24, 172);
    QXButton3 = ItemButton(panel, "QXButton3", "Vložit dokument PDF"_cz, 6, y + 48, 172);
    QXButton5 = ItemButton(panel, "QXButton5", "Odstranit aktivní list"_cz, 6, y + 80, 172);
    QXButton4 = ItemButton(panel, "QXButton4", "Ok", 6, panel->height() - 30, 172);
    QXButton1->OnClick = [this](TQXButton *) { QXButton1Click(); };
    QXButton2->OnClick = [this](TQXButton *) { QXButton2Click(); };
    QXButton3->OnClick = [this](TQXButton *) { QXButton3Click(); };
    QXButton4->OnClick = [this](TQXButton *) { QXButton4Click(); };
    QXButton5->OnClick = [this](TQXButton *) { QXButton5Click(); };
    // a font wider than the one the panel was drawn for widens the panel, not cuts the captions
    TQXButton *const captioned[] = {QXButton1,       QXButton2,       QXButton3,       QXButton4,      QXButton5,
                                    QuickButtons[0], QuickButtons[1], QuickButtons[2], QuickButtons[3]};
    int buttonWidth = 172;
    for (TQXButton *b : captioned)
        buttonWidth = std::max(buttonWidth, b->sizeHint().width());
    // The buttons start at x 6, and 2 pixels stay free on their right.
    PanelWidth = std::max(kItemPanelMinWidth, buttonWidth + 8);
    panel->resize(PanelWidth, panel->height());
    for (TQXButton *b : captioned)
        b->resize(buttonWidth, b->height());

    PageControl1 = new TQXPageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Opened large enough for the largest sheet where the screen allows; a smaller screen or
    // window scrolls the sheet.
    QSize wanted(kItemWidth, kItemHeight);
    for (const TPhotoLayout &layout : PhotoLayouts()) {
        const QSize sheet = FotoLayoutContentSize(layout) + QSize(kItemSheetMargin, kItemSheetMargin);
        wanted = wanted.expandedTo(sheet + QSize(PanelWidth + 2, 32 + kItemTabHeight));
    }
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The screen limits the wanted size first and the minimum size is applied last, so the
        // minimum wins. A wanted 900 by 1200 on a screen of 1280 by 720 opens as 900 by 720.
        resize(wanted.boundedTo(area.size()).expandedTo(minimumSize()));
        move(area.center() - rect().center());
    } else {
        resize(wanted);
    }
    PlaceSheets();

    OnClose = [this](TQXForm *, TCloseAction &) { FormClose(); };
}

void TFPrilohyItem::PlaceSheets()
{
    // Resize events can come while the constructor is still building; until both parts exist there
    // is nothing to place.
    if (!LeftPanel || !PageControl1)
        return;
    PageControl1->setGeometry(PanelWidth, 30, width() - PanelWidth - 2, height() - 32);
    LeftPanel->resize(PanelWidth, height() - 32);
    QXButton4->move(6, LeftPanel->height() - 30);
}

void TFPrilohyItem::resizeEvent(QResizeEvent *event)
{
    TQXForm::resizeEvent(event);
    PlaceSheets();
}

void TFPrilohyItem::done(int result)
{
    // The list and totals are settled before the base class ends the dialog. Where OnClose has run
    // as well, the second FormClose finds no hidden tab left and just sums again.
    FormClose();
    TQXForm::done(result);
}

void TFPrilohyItem::CreateFilePages()
{
    TQXDataObject *d = GetData();
    TQXList *sheets = d ? d->GetList("Soubory") : nullptr;
    // Without data or without the list no tab is made, and list items that are not data objects
    // are passed over.
    for (uint16_t i = 0; sheets && i < sheets->GetSize(); ++i)
        if (auto *sheet = dynamic_cast<TQXDataObject *>(sheets->GetItem(i)))
            AddTab(sheet, sheet->GetByte("Druh podkladu"));
}

// The tab scrolls a frame larger than the sheet; the eight-picture page scrolls itself.
QWidget *TFPrilohyItem::AddTab(TQXDataObject *sheet, int32_t kind)
{
    auto *page = new QScrollArea;
    page->setFrameShape(QFrame::NoFrame);
    // A bare pointer, not owned by the tab; FormClose reads it back to know which sheet to remove.
    page->setProperty(kSheetProperty, QVariant::fromValue(static_cast<void *>(sheet)));
    PageControl1->addTab(page, ToQString(TQXString(SheetCaption(kind))));
    // This must come before any frame is created, because the frame picks up the pending data
    // while it is built.
    SetNextFrameData(page, sheet, nullptr);
    QWidget *frame = nullptr;
    bool fills = false;
    if (TFFotoLayoutFrame *layout = CreateFotoLayoutFrame(this, kind)) {
        // The counter only rises while the dialog lives, so two sheets of the same layout still
        // get different object names.
        layout->setObjectName(SheetFrameName(layout->Layout().ClassName, ++FFrameNumber));
        fills = layout->Layout().Scrolled;
        frame = layout;
    } else if (TQXMainFrame *(*make)(QWidget *) = DocumentFrameMaker(kind)) {
        if ((frame = make(this)))
            frame->setObjectName(SheetFrameName(DocumentFrameClass(kind), ++FFrameNumber));
    }
    // whatever was not taken by a frame is not left for the next one
    TakeNextFrameData();
    if (frame) {
        // A frame that scrolls itself is stretched to the tab; any other keeps its own size, and
        // the scroll area gives it scroll bars.
        page->setWidgetResizable(fills);
        page->setWidget(frame);
        // A widget put into a scroll area that is already visible stays hidden until it is shown
        // explicitly.
        frame->show();
    }
    return frame;
}

QWidget *TFPrilohyItem::AddSheet(int32_t kind)
{
    TQXDataObject *d = GetData();
    if (!d)
        return nullptr;
    TQXDataObject *sheet = TQXDataClassObject::CreateDCO(d->GetListClass("Soubory"));
    if (!sheet)
        return nullptr;
    // The kind is written before the sheet enters the list, since it is what CreateFilePages reads
    // to rebuild the tab next time. It is stored as one byte.
    sheet->SetByte("Druh podkladu", static_cast<uint8_t>(kind));
    d->GetList("Soubory")->Insert(sheet);
    QWidget *frame = AddTab(sheet, kind);
    PageControl1->setCurrentIndex(PageControl1->count() - 1);
    return frame;
}

void TFPrilohyItem::MarkAsAttachment()
{
    if (TQXDataObject *d = GetData()) {
        d->SetBool("Příloha"_cz, true);
        QXCheckBox1->GetData();
    }
}

void TFPrilohyItem::ImageClick(int32_t kind)
{
    AddSheet(kind);
    MarkAsAttachment();
}

void TFPrilohyItem::TextImageClick()
{
    AddSheet(kSheetDocument);
    MarkAsAttachment();
}

void TFPrilohyItem::ImageWizardClick()
{
    const QStringList files = AskPictureFiles(this, ToQString("Rychlé vkládání obrázků"_cz), true);
    if (!files.isEmpty())
        if (auto *frame = dynamic_cast<TFFotoLayoutFrame *>(AddSheet(WizardLayoutKind(static_cast<int32_t>(files.size()))))) {
            // AddTab named the frame after its layout class; a wizard sheet gets one common name
            // instead, with the number AddTab has just used.
            frame->setObjectName(QStringLiteral("FFotoLayoutFrame%1").arg(FFrameNumber));
            // Stops at whichever ends first: slots beyond the files are left as they are, and
            // files beyond the slots are not loaded.
            for (int i = 0; i < frame->SlotCount() && i < files.size(); ++i)
                frame->Slot(i)->LoadFromFile(files[i]);
        }
    MarkAsAttachment();
}

// A Word, Excel or PDF sheet, whose file is chosen at once.
void TFPrilohyItem::AddDocumentSheet(int32_t kind)
{
    void (*choose)(TQXMainFrame &) = ShellRegistry().AttachmentFrames->ChooseFile;
    if (auto *frame = dynamic_cast<TQXMainFrame *>(AddSheet(kind)); frame && choose)
        choose(*frame);
    MarkAsAttachment();
}

void TFPrilohyItem::QXButton1Click() { AddDocumentSheet(kSheetWord); }
void TFPrilohyItem::QXButton2Click() { AddDocumentSheet(kSheetExcel); }
void TFPrilohyItem::QXButton3Click() { AddDocumentSheet(kSheetPdf); }

void TFPrilohyItem::QXButton4Click() { CloseWindow(); }

void TFPrilohyItem::QXButton5Click()
{
    const int active = PageControl1->currentIndex();
    // Hiding is the mark for removal: the sheet stays in the list and the frame stays bound to it
    // until FormClose. With no tab the index is -1.
    if (active >= 0)
        PageControl1->setTabVisible(active, false);
}

void TFPrilohyItem::QuickEntryClick(int entry)
{
    const std::span<const TAttachmentQuickEntry> entries = AttachmentQuickEntries();
    TQXDataObject *d = GetData();
    if (!d || entry < 0 || entry >= static_cast<int>(entries.size()))
        return;
    const TAttachmentQuickEntry &e = entries[static_cast<std::size_t>(entry)];
    d->SetBool("IsFotodokumentace", e.Photo);
    const TQXString name(e.Name);
    // setText changes what the field shows; SetData passes the same name on as a user's entry.
    QXStringEdit1->setText(ToQString(name));
    QXStringEdit1->SetData(&name, sopUser);
}

QWidget *TFPrilohyItem::FrameOf(int tab) const
{
    auto *page = qobject_cast<QScrollArea *>(PageControl1->widget(tab));
    return page ? page->widget() : nullptr;
}

void TFPrilohyItem::FormClose()
{
    // First of all, because the field being edited may be in a frame that is deleted below.
    CommitActiveEdit(this);
    TQXDataObject *d = GetData();
    TQXList *sheets = d ? d->GetList("Soubory") : nullptr;
    // Backwards, as removeTab shifts the tabs behind it: with 1 and 3 hidden, 3 goes first and 1
    // keeps its index.
    for (int i = PageControl1->count() - 1; i >= 0; --i) {
        if (PageControl1->isTabVisible(i))
            continue;
        QWidget *page = PageControl1->widget(i);
        auto *sheet = static_cast<TQXDataObject *>(page->property(kSheetProperty).value<void *>());
        // removeTab does not delete the page, so it is deleted by hand.
        PageControl1->removeTab(i);
        // the frame goes before the sheet it is bound to
        delete page;
        if (sheets && sheet)
            sheets->Remove(sheet);
    }
    if (d)
        SumAttachmentSheets(*d);
}

void EditPrilohyItem(QWidget *parent)
{
    // The tabs need the form's data, hence CreateFilePages comes after the form is created and
    // before it is shown.
    auto *dialog = CreateForm<TFPrilohyItem>(parent);
    dialog->CreateFilePages();
    Dialogs().RunModal(*dialog);
    delete dialog;
}
