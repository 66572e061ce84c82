// Helpers of the cost frames.
#include "CostUi.h"

#include "Posudek.h"
#include "QXDataObject.h"
#include "QXRichText.h"
#include "QXTextPage.h"
#include "RPFrame.h"
#include "QXQt.h"
#include "FrameContext.h"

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
