// The comparable dialog.
#include "MPorovTrhItem.h"

#include "ComparablesCommands.h"
#include "Comparative.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "MPorovTrhFrame.h"
#include "MarketSheets.h"
#include "PropertyTypes.h"
#include "QXButton.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXFile.h"
#include "QXImage.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "SheetColumns.h"
#include "FrameContext.h"
#include "volby.h"

#include <QBuffer>
#include <QLabel>
#include <QResizeEvent>
#include <QTextCursor>

#include <memory>
#include <string>

namespace {

constexpr int kPanelWidth = 760;

template <class E> E *Edit(QWidget *parent, const char *name, const char *item, int x, int y, int width = 120)
{
    auto *e = new E(parent, item);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(x, y, width, 20);
    return e;
}

void Enable(std::initializer_list<QWidget *> widgets, bool on)
{
    for (QWidget *w : widgets)
        w->setEnabled(on);
}

}  // namespace

TQXSeam<bool (*)(TQXImage &image)> &ComparablePhotoEditor()
{
    static TQXSeam<bool (*)(TQXImage &)> hook;
    return hook;
}

TFPorovTrhItem::TFPorovTrhItem(QWidget *parent) : TQXForm(parent)
{
    setObjectName(QStringLiteral("FPorovTrhItem"));
    setWindowFlag(Qt::Window);
    setWindowTitle(ToQString("Zadání porovnatelné nemovitosti"_cz));
    resize(kPanelWidth + 20, 665);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->resize(kPanelWidth, 645);

    QXPanel1 = FramePanel(Panel1, "QXPanel1", 0, kPanelWidth, 470);
    FrameLabel(QXPanel1, "Srovnatelná nemovitost"_cz, 8, 4, 0, true);
    FrameLabel(QXPanel1, "Název:"_cz, 8, 28);
    QXStringEdit1 = Edit<TQXStringEdit>(QXPanel1, "QXStringEdit1", "Nazev", 180, 26, 300);
    FrameLabel(QXPanel1, "Lokalita:", 8, 52);
    QXStringEdit2 = Edit<TQXStringEdit>(QXPanel1, "QXStringEdit2", "Lokalita", 180, 50, 300);
    FrameLabel(QXPanel1, "Popis", 8, 76);
    QXRichText1 = new TQXRichText(QXPanel1, "Popis");
    QXRichText1->setObjectName(QStringLiteral("QXRichText1"));
    QXRichText1->setProperty("Context", kComparativeTextContext);
    QXRichText1->setGeometry(180, 74, 300, 60);
    PodlaziLabel = FrameLabel(QXPanel1, "Podlaží:"_cz, 8, 142);
    QXStringEdit3 = Edit<TQXStringEdit>(QXPanel1, "QXStringEdit3", "Podlazi", 180, 140);
    TypLabel = FrameLabel(QXPanel1, "Typ stavby:", 8, 166);
    QXStringEdit4 = Edit<TQXStringEdit>(QXPanel1, "QXStringEdit4", "Typ stavby", 180, 164);
    DispoziceLabel = FrameLabel(QXPanel1, "Dispozice:", 8, 190);
    QXStringEdit5 = Edit<TQXStringEdit>(QXPanel1, "QXStringEdit5", "Dispozice", 180, 188);
    QXLabel7 = FrameLabel(QXPanel1, "Užitná plocha stavby:"_cz, 8, 214, 170);
    QXDoubleEdit1 = Edit<TQXDoubleEdit>(QXPanel1, "QXDoubleEdit1", "Plocha", 180, 212);
    QXLabel17 = FrameLabel(QXPanel1, "m2", 306, 214);
    ZastavenaLabel = FrameLabel(QXPanel1, "Zastavěná plocha:"_cz, 8, 238);
    QXDoubleEdit2 = Edit<TQXDoubleEdit>(QXPanel1, "QXDoubleEdit2", "Zastavena plocha", 180, 236);
    QXLabel18 = FrameLabel(QXPanel1, "m2", 306, 238);
    VymeraLabel = FrameLabel(QXPanel1, "Plocha pozemku:", 8, 262);
    QXDoubleEdit3 = Edit<TQXDoubleEdit>(QXPanel1, "QXDoubleEdit3", "Vymera", 180, 260);
    QXLabel19 = FrameLabel(QXPanel1, "m2", 306, 262);
    OPLabel = FrameLabel(QXPanel1, "Obestavěný prostor:"_cz, 8, 286);
    QXDoubleEdit7 = Edit<TQXDoubleEdit>(QXPanel1, "QXDoubleEdit7", "OP", 180, 284);
    OPUnitLabel = FrameLabel(QXPanel1, "m3", 306, 286);
    FrameLabel(QXPanel1, "Cena:", 8, 310);
    QXDoubleEdit4 = Edit<TQXDoubleEdit>(QXPanel1, "QXDoubleEdit4", "Cena", 180, 308);
    FrameLabel(QXPanel1, "Kč"_cz, 306, 310);
    FrameLabel(QXPanel1, "Základní jednotková cena:"_cz, 8, 334, 170);
    QXDoubleEdit5 = Edit<TQXDoubleEdit>(QXPanel1, "QXDoubleEdit5", "JCena", 180, 332);
    QXLabel13 = FrameLabel(QXPanel1, "Kč / m2"_cz, 306, 334);
    FrameLabel(QXPanel1, "Upravená jednotková cena:"_cz, 8, 358, 170);
    QXDoubleEdit6 = Edit<TQXDoubleEdit>(QXPanel1, "QXDoubleEdit6", "UCena", 180, 356);
    QXLabel15 = FrameLabel(QXPanel1, "Kč / m2"_cz, 306, 358);
    for (TQXDoubleEdit *e : {QXDoubleEdit1, QXDoubleEdit2, QXDoubleEdit7, QXDoubleEdit5, QXDoubleEdit6})
        e->DecimalPlaces = 2;
    QXDoubleEdit5->setEnabled(false);
    QXDoubleEdit6->setEnabled(false);
    QXImage1 = new TQXImage(QXPanel1, "Main foto");
    QXImage1->setObjectName(QStringLiteral("QXImage1"));
    QXImage1->setGeometry(500, 26, 250, 190);
    FrameLabel(QXPanel1, "Úprava ceny:"_cz, 385, 226);
    QXSheet1 = NewListSheet(QXPanel1, "QXSheet1", "Koeficienty");
    QXSheet1->move(385, 244);
    QXSheet1->SetShowExtraLine(false);
    AddColumns(QXSheet1, {{"Id", "Id", "[ K ]", gctStatic, 30},
                          {"Nazev", "Nazev", "Název koeficientu"_cz, gctStatic, 150},
                          {"Popis", "Popis", "Popis", gctEdit, 100},
                          {"Hodnota", "Hodnota", "Hodnota", gctEdit, 55}});
    Column(QXSheet1, "Id")->ContentAlignment = almCenter;
    Column(QXSheet1, "Hodnota")->DblDecimalPlaces = 2;
    QLabel *memo = FrameLabel(QXPanel1,
                             "Koeficienty vyjadřující předpokládaný cenový vztah mezi srovnávací a oceňovanou "
                             "nemovitostí. Jeví-li se v daném kritériu srovnávací nemovitost cenově lepší, je "
                             "koeficient větší než 1, jeví-li se horší, je menší než 1."_cz,
                             8, 390, 350);
    memo->setWordWrap(true);
    memo->resize(350, 72);

    QXPanel2 = FramePanel(Panel1, "QXPanel2", 470, kPanelWidth, 130);
    FrameLabel(QXPanel2, "Celkový koeficient KC:"_cz, 8, 6);
    KCDoubleEdit = Edit<TQXDoubleEdit>(QXPanel2, "KCDoubleEdit", "KC", 180, 4, 80);
    KCDoubleEdit->DecimalPlaces = 2;
    FrameLabel(QXPanel2, "Zdůvodnění koeficientu KC:"_cz, 8, 30);
    QXRichText2 = new TQXRichText(QXPanel2, "Zduvodneni KC");
    QXRichText2->setObjectName(QStringLiteral("QXRichText2"));
    QXRichText2->setProperty("Context", kComparativeTextContext);
    QXRichText2->setGeometry(180, 28, 570, 64);
    QXButton2 = MarketButton(QXPanel2, "QXButton2", "Převzít zdůvodnění koeficientu Kc z popisu dílčích koeficientů"_cz, 180,
                       98, 460);

    QXPanel3 = FramePanel(Panel1, "QXPanel3", 600, kPanelWidth, 40);
    QXButton1 = MarketButton(QXPanel3, "QXButton1", "Uložit údaje"_cz, 8, 8, 150);
    DetailButton = MarketButton(QXPanel3, "DetailButton", "Zobrazit kompletní detail nemovitosti"_cz, 166, 8, 260);

    // events
    QXSheet1->Events().OnCanInsertLine = [](TQXSheet *, int32_t, bool &can) { can = false; };
    QXSheet1->Events().OnCanDeleteLine = [](TQXSheet *, int32_t, bool &can) { can = false; };
    QXSheet1->Events().OnDataChanged = [this](TQXSheet *, int32_t, int32_t, const TQXString &) {
        if (TQXDataObject *c = GetData()) {
            // the adjusted unit price shown beside the coefficient must agree with it
            DialogKcTyped(*c, DialogCoefficientChanged(*c));
            KCDoubleEdit->GetData();
            QXDoubleEdit6->GetData();
            ShowInList();
        }
    };
    KCDoubleEdit->OnChangeData = [this](TQXDoubleEdit *, double k, bool fromLoad) {
        if (TQXDataObject *c = GetData(); c && !fromLoad) {
            DialogKcTyped(*c, k);
            QXDoubleEdit6->GetData();
            ShowInList();
        }
    };
    QXDoubleEdit4->OnChangeData = [this](TQXDoubleEdit *, double price, bool fromLoad) {
        if (TQXDataObject *c = GetData(); c && !fromLoad)
            UnitPrice(price, c->GetDouble(PriceBasisItem(FBasis)));
    };
    QXDoubleEdit1->OnChangeData = [this](TQXDoubleEdit *, double area, bool fromLoad) {
        if (TQXDataObject *c = GetData(); c && !fromLoad && FBasis != 1)
            UnitPrice(c->GetDouble("Cena"), area);
        else if (!fromLoad)
            ShowInList();
    };
    QXDoubleEdit7->OnChangeData = [this](TQXDoubleEdit *, double volume, bool fromLoad) {
        if (TQXDataObject *c = GetData(); c && !fromLoad && FBasis != 0)
            UnitPrice(c->GetDouble("Cena"), volume);
    };
    QXStringEdit1->OnChangeData = [this](TQXStringEdit *, const TQXString &, bool fromLoad) {
        if (!fromLoad)
            ShowInList();
    };
    QXButton1->OnClick = [this](TQXButton *) { TryClose(); };
    QXButton2->OnClick = [this](TQXButton *) { QXButton2Click(); };
    DetailButton->OnClick = [this](TQXButton *) { DetailButtonClick(); };
    OnClose = [this](TQXForm *, TCloseAction &action) {
        action = caFree;
        FormClose();
    };
    QXImage1->OnConvert = [](QImage &image, TQXString &name, TQXImage *) {
        // stored as JPEG under the same base name
        image = image.convertToFormat(QImage::Format_RGB32);
        std::string base = name.ToAnsiString();
        if (const size_t dot = base.rfind('.'); dot != std::string::npos)
            base.erase(dot);
        name = TQXString((base + ".jpg").c_str());
    };
    QXImage1->OnGetPictureMatrix = [](TQXImage *, int32_t &dpi) {
        if (TQXDataObject *program = GetOptionsGroup(OG_PROGRAM); program && program->TestData("DPI"))
            dpi = program->GetWord("DPI");
    };
    QXImage1->OnImageEdit = [](TQXImage *image) {
        if (const auto editor = *ComparablePhotoEditor())
            editor(*image);
    };
    for (TQXRichText *text : {QXRichText1, QXRichText2})
        text->OnSetDefaultText = [this](TQXRichText *rich) {
            SetDefaultTextFromStore(GetData(), rich->Reference.ToCharPtr(), kComparativeTextContext);
        };
}

void TFPorovTrhItem::Setup(uint32_t group, uint8_t basis, TFPorovTrhFrame *frame, bool withCoefficients)
{
    FFrame = frame;
    TQXDataObject *c = GetData();
    const bool coefficients = withCoefficients && c && c->GetList("Koeficienty")->GetSize() > 0;
    QXSheet1->setVisible(coefficients);
    KCDoubleEdit->setEnabled(!coefficients);
    const bool units = group == PTG_UNITS;
    QXLabel7->setText(ToQString(units ? "Užitná plocha jednotky:"_cz : "Užitná plocha stavby:"_cz));
    Enable({ZastavenaLabel, VymeraLabel, OPLabel, QXLabel18, OPUnitLabel, QXDoubleEdit2, QXDoubleEdit3, QXDoubleEdit7},
           !units);
    Enable({PodlaziLabel, TypLabel, DispoziceLabel, QXStringEdit3, QXStringEdit4, QXStringEdit5}, units);
    QXImage1->show();
    FBasis = basis;
    const char *unit = basis != 0 ? "Kč/m3"_cz : "Kč/m2"_cz;
    QXLabel13->setText(ToQString(unit));
    QXLabel15->setText(ToQString(unit));
    const QString unavailable = QString::fromStdString(ComparablesUnavailableText());
    DetailButton->setEnabled(unavailable.isEmpty());
    DetailButton->setStatusTip(unavailable);
    DetailButton->setToolTip(unavailable);
}

void TFPorovTrhItem::UnitPrice(double price, double area)
{
    TQXDataObject *c = GetData();
    if (c && DialogUnitPrice(*c, price, area)) {
        QXDoubleEdit5->GetData();
        QXDoubleEdit6->GetData();
    }
    ShowInList();
}

void TFPorovTrhItem::ShowInList()
{
    // the frame's list shows the comparable as it is typed, not as it was when it was added
    if (TFPorovTrhFrame *frame = FFrame.data())
        frame->QXSheet2->RefreshCells();
}

void TFPorovTrhItem::QXButton2Click()
{
    TQXDataObject *c = GetData();
    if (!c)
        return;
    const std::string text = CoefficientJustification(*c);
    if (text.empty())
        return;
    QXRichText2->setFocus();
    QXRichText2->textCursor().insertText(ToQString(text.c_str()));
    QXRichText2->SetData(nullptr, sopUser);
}

void TFPorovTrhItem::DetailButtonClick()
{
    TQXDataObject *c = GetData();
    const TComparablesDatabase &db = ComparablesDatabase().Get();
    if (!c || !HasComparablesDatabase())
        return;
    std::unique_ptr<TQXDataObject> card(db.NewCard());
    if (!card)
        return;
    BuildComparableCard(*c, *card);
    db.ShowCard(*card, 2);
    SetDataObject(c, nullptr);
}

void TFPorovTrhItem::Abandon()
{
    FAbandoned = true;
    SetDataObject(nullptr, nullptr);
    hide();
    deleteLater();
}

void TFPorovTrhItem::FormClose()
{
    if (FAbandoned)
        return;
    CommitActiveEdit(this);
    if (TFPorovTrhFrame *frame = FFrame.data())
        frame->Recalculate();
}

void TFPorovTrhItem::resizeEvent(QResizeEvent *event)
{
    TQXForm::resizeEvent(event);
    const QSize area = event->size();
    const int top = Panel1->height() < area.height() ? (area.height() - Panel1->height()) / 2 : 0;
    const int left = Panel1->width() < area.width() ? (area.width() - Panel1->width()) / 2 : 0;
    Panel1->move(left, top);
}
