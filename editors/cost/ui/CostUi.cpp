// Helpers of the cost frames.
#include "CostUi.h"
#include "FrameKit.h"

#include "Cp1250.h"
#include "MObjekt.h"
#include "MObjekt4Multi.h"
#include "Posudek.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXRichText.h"
#include "QXTextPage.h"
#include "RPFrame.h"
#include "QXQt.h"
#include "ShellHelpers.h"
#include "ShellRegistry.h"
#include "ValmeroMain.h"
#include "Vyhlaska.h"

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

TQXMethod *FindHostMethod(QWidget *frame)
{
    for (QWidget *w = frame; w; w = w->parentWidget()) {
        if (auto *multi = dynamic_cast<TFObjekt4Multi *>(w))
            return multi->GetMethod();
        if (auto *single = dynamic_cast<TFObjekt *>(w))
            return single->GetMethod();
    }
    // a section page of a feature (the bank's cost page) up the chain
    for (QWidget *w = frame ? frame->parentWidget() : nullptr; w; w = w->parentWidget())
        if (TQXMethod *method = ShownMethod(w))
            return method;
    return nullptr;
}

uint8_t FrameDecree(QWidget *frame)
{
    if (TQXMethod *method = FindHostMethod(frame))
        return GetVyhlaskaOfMethod(method);
    if (TQXForm *form = OwnerForm(frame); form && form->FrameParam != 0)
        return static_cast<uint8_t>(form->FrameParam & 0xFF);
    return GetVyhlaskaOfControl(dynamic_cast<TQXComponent *>(frame));
}

TQXReview *CostOwnerReview(QWidget *frame)
{
    for (QWidget *w = frame; w; w = w->parentWidget())
        if (auto *multi = dynamic_cast<TFObjekt4Multi *>(w))
            return multi->Object() ? multi->Object()->Review : nullptr;
    return GetOwnerReview(frame);
}

TBankEntry BankEntryOf(QWidget *frame, int32_t key)
{
    TQXReview *review = CostOwnerReview(frame);
    const TQXReviewInterfaceItem *entry = review ? review->FindInterfaceItem(key) : nullptr;
    return entry ? TBankEntry{entry->Param1, entry->Param2} : TBankEntry{};
}

int CostValuationYear(QWidget *frame)
{
    TQXReview *review = CostOwnerReview(frame);
    return ValuationYearOf(review ? review->Data.GetString("Datum započtení"_cz) : TQXString());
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
