// Helpers of the cost frames.
#include "CostUi.h"

#include "Posudek.h"
#include "QXComboBox.h"
#include "QXDataObject.h"
#include "QXRichText.h"
#include "QXTextPage.h"
#include "RPFrame.h"
#include "QXQt.h"
#include "FrameContext.h"
#include "ShellRegistry.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// The page edits the valued object's data, not the method's input.
class TObjectDataFrame : public TQXFrame {
public:
    using TQXFrame::TQXFrame;
    void Loaded() override
    {
        TQXFrame::Loaded();
        if (ExtraData)
            Data = static_cast<TQXDataObject *>(ExtraData);
    }
};

}  // namespace

QWidget *DescriptionPage(QWidget *owner, TQXRichText **text, uint16_t category)
{
    auto *page = new TObjectDataFrame(owner);
    page->setObjectName(QStringLiteral("FTextEditorFrame1"));
    TQXRichText *rich = FillTextPage(page, page, "Description", category);
    if (text)
        *text = rich;
    return page;
}

TBankEntry BankEntryOf(QWidget *frame, int32_t key)
{
    TQXReview *review = FrameOwnerReview(frame);
    const TQXReviewInterfaceItem *entry = review ? review->FindInterfaceItem(key) : nullptr;
    return entry ? TBankEntry{entry->Param1, entry->Param2} : TBankEntry{};
}

std::vector<QPixmap> EquipmentQualityImages()
{
    struct TTile {
        int Image;
        QRgb Colour;
        char Letter;
    };
    static const TTile tiles[] = {{0, qRgb(0xC6, 0x28, 0x28), 'P'},
                                  {1, qRgb(0x2E, 0x7D, 0x32), 'S'},
                                  {2, qRgb(0x15, 0x65, 0xC0), 'N'},
                                  {3, qRgb(0x6A, 0x1B, 0x9A), 'C'},
                                  {8, qRgb(0xE0, 0x9A, 0x00), 'V'}};
    const int side = 16;
    std::vector<QPixmap> images(9, QPixmap(side, side));
    for (QPixmap &p : images)
        p.fill(Qt::transparent);
    for (const TTile &t : tiles) {
        QPixmap &p = images[static_cast<size_t>(t.Image)];
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(t.Colour));
        painter.drawRoundedRect(QRectF(1, 1, side - 2, side - 2), 3, 3);
        QFont font = painter.font();
        font.setPixelSize(11);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, QString(QLatin1Char(t.Letter)));
    }
    return images;
}

void TEquipmentDescriptionCell::DropDown(TQXComboBox *combo, TQXDataObject &line, uint8_t decree, uint32_t kind,
                                         uint8_t column)
{
    const auto fill = ShellRegistry().EquipmentCatalogue->Fill;
    if (!combo || !fill)
        return;
    fill(combo, decree, kind, static_cast<uint8_t>(line.GetByte("Konstrukce") + 1), column);
    // the first entry added became the current one: the cell keeps its own text, and a typed
    // name is never added to the list
    FShown = line.GetString("Popis");
    const QString text = ToQString(FShown);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCurrentIndex(combo->findText(text));
    combo->setEditText(text);
}

void TEquipmentDescriptionCell::Stored(const TQXComboBox *combo, TQXDataObject &line, uint32_t kind)
{
    // an entry chosen and then changed by hand is typed text too
    if (!combo || combo->currentIndex() < 0 || combo->itemText(combo->currentIndex()) != combo->currentText())
        line.SetWord("Select", 0xFFFF);
    // a combo cell is stored when an entry is chosen and again when the cell is left: the
    // catalogue hears of a name once
    const TQXString name = line.GetString("Popis");
    if (name == FShown)
        return;
    FShown = name;
    const TEquipmentCatalogueHooks &catalogue = ShellRegistry().EquipmentCatalogue.Get();
    const auto construction = static_cast<uint8_t>(line.GetByte("Konstrukce") + 1);
    if (line.GetWord("Select") == 0xFFFF) {
        if (catalogue.AddTyped)
            catalogue.AddTyped(name, kind, construction);
    } else if (catalogue.MarkUsed) {
        catalogue.MarkUsed(name, kind, construction);
    }
}
