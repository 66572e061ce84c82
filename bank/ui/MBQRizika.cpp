#include "MBQRizika.h"

#include "BankControls.h"
#include "Cp1250.h"
#include "Findings.h"
#include "MMainWindow.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXCheckBox.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXGroupBox.h"
#include "QXQt.h"
#include "QXReporter.h"
#include "QXRichText.h"
#include "QXRichTextDoc.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "ReportCompose.h"
#include "ReportStartup.h"
#include "RisksPage.h"
#include "Streams.h"
#include "FrameContext.h"
#include "WPDocument.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>

namespace {

constexpr int kRiskWidth = 800;
constexpr int kRiskIndent = 8;
constexpr int kRiskIcon = 22;
constexpr int kRiskTextHeight = 80;
constexpr int kRiskTextMin = 60, kRiskTextMax = 300;
constexpr int kRiskTextTop = 22;  // below its caption

QWidget *RiskRow(QWidget *parent, int height)
{
    auto *row = new QWidget(parent);
    row->resize(kRiskWidth, height);
    return row;
}

// An element of a risk array as a control's reference.
std::string RiskElement(const char *array, int index) { return std::string(array) + ".#" + std::to_string(index); }

TQXGroupBox *RiskRadios(QWidget *row, const char *name, const std::string &reference,
                    std::initializer_list<std::pair<int, const char *>> buttons, std::vector<TQXRadioButton *> *made,
                    int columns = 1)
{
    auto *group = new TQXGroupBox(row, reference.c_str());
    group->setObjectName(QString::fromLatin1(name));
    group->SetHideBorder(true);
    int i = 0;
    const int width = (kRiskWidth - 60) / columns;
    for (const auto &[value, caption] : buttons) {
        auto *button = new TQXRadioButton(group, value);
        button->setText(ToQString(caption));
        button->setGeometry(4 + (i % columns) * width, 2 + (i / columns) * 20, width - 8, 20);
        if (made)
            made->push_back(button);
        ++i;
    }
    group->setGeometry(kRiskIndent, 0, kRiskWidth - 60, 4 + ((i + columns - 1) / columns) * 20);
    row->resize(kRiskWidth, group->height() + 2);
    return group;
}

TQXCheckBox *RiskBox(QWidget *parent, const char *name, const char *array, int index, const char *caption)
{
    QWidget *row = RiskRow(parent, 22);
    TQXCheckBox *box = BankBitBox(row, caption, RiskElement(array, index).c_str(), citByte, 1, kRiskIndent, 1, kRiskWidth - 60);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

TQXRichText *RiskComment(QWidget *row, const char *item)
{
    BankLabel(row, "Komentář k uvedeným rizikům:"_cz, kRiskIndent, 0, 300);
    auto *text = new TQXRichText(row, item);
    text->setObjectName(ToQString(item));
    text->setGeometry(kRiskIndent, kRiskTextTop, kRiskWidth - 2 * kRiskIndent, kRiskTextHeight);
    text->setMinimumHeight(kRiskTextMin);
    text->setMaximumHeight(kRiskTextMax);
    return text;
}


}  // namespace

TFRizikaFrame::TFRizikaFrame(QWidget *owner) : TQXFrame(owner)
{
    setObjectName(QStringLiteral("FRizikaFrame"));
    const char *law = "Rizika právo"_cz;
    const char *place = "Rizika místo"_cz;
    const char *burden = "Rizika břemeno"_cz;
    const char *state = "Rizika stav";
    const auto add = [this](QWidget *row) {
        FRows.push_back(row);
        return row;
    };
    const auto icon = [this](QWidget *row, int number, int x, int y) {
        auto *button = new QToolButton(row);
        button->setObjectName(QStringLiteral("Image%1").arg(number));
        button->setText(QStringLiteral("i"));
        button->setToolTip(ToQString("Podmínky platnosti tržní hodnoty"_cz));
        button->setGeometry(x, y, kRiskIcon, kRiskIcon);
        Images.push_back(button);
        return button;
    };
    const auto header = [&](const char *text) {
        QWidget *row = add(RiskRow(this, 26));
        BankLabel(row, text, kRiskIndent, 4, kRiskWidth - 16, true);
        return row;
    };

    QWidget *row = add(RiskRow(this, 26));
    BankLabel(row, "Rating rizika:", kRiskIndent, 2, 120);
    QXSelection2 = new TQXSelection(row, "Rating rizika");
    QXSelection2->setObjectName(QStringLiteral("QXSelection2"));
    QXSelection2->IntType = itByte;
    QXSelection2->AutoWidth = false;
    QXSelection2->setGeometry(130, 2, 320, 20);
    QXSelection2->OnSetParams = [](TQXSelection *s) { s->SetParams(GetBQRiskRatingSelItems()); };
    QXSelection2->OnChangeData = [this](TQXSelection *, int64_t, bool fromLoad) {
        if (!fromLoad && GetData())
            SetBQRiskRatingText(*GetData());
    };

    // the legal state
    row = header("Rizika spojená s právním stavem nemovitosti"_cz);
    PrevzitRizika = new QPushButton(ToQString("Převzít zadaná rizika ze starší verze"_cz), row);
    PrevzitRizika->setObjectName(QStringLiteral("PrevzitRizika"));
    PrevzitRizika->setGeometry(kRiskWidth - 290, 2, 280, 22);
    PrevzitRizika->hide();
    connect(PrevzitRizika, &QPushButton::clicked, this, [this] { TakeOver(); });
    std::vector<TQXRadioButton *> buttons;
    row = add(RiskRow(this, 44));
    QXGroupBox1 = RiskRadios(row, "QXGroupBox1", RiskElement(law, 0),
                         {{1, "Nemovitost je řádně zapsána v katastru nemovitostí"_cz},
                          {2, "Nemovitost není řádně zapsána v katastru nemovitostí"_cz}},
                         &buttons);
    QXRadioButton2 = buttons[0];
    QXRadioButton1 = buttons[1];
    icon(row, 1, kRiskWidth - 40, 0);
    buttons.clear();
    row = add(RiskRow(this, 44));
    QXGroupBox3 = RiskRadios(row, "QXGroupBox3", RiskElement(law, 2),
                         {{1, "Skutečné užívání stavby není v rozporu s její kolaudací"_cz},
                          {2, "Skutečné užívání stavby je v rozporu s její kolaudací"_cz}},
                         &buttons);
    QXRadioButton5 = buttons[0];
    QXRadioButton4 = buttons[1];
    icon(row, 2, kRiskWidth - 40, 0);
    row = add(RiskRow(this, 44));
    QXGroupBox4 = RiskRadios(row, "QXGroupBox4", RiskElement(law, 3),
                         {{1, "Průběh výstavby odpovídá projektové dokumentaci"_cz},
                          {2, "Průběh výstavby neodpovídá projektové dokumentaci"_cz}},
                         nullptr);
    row = add(RiskRow(this, 44));
    QXGroupBox5 = RiskRadios(row, "QXGroupBox5", RiskElement(law, 4),
                         {{1, "Přístup k nemovitosti přímo z veřejné komunikace je zajištěn"_cz},
                          {2, "Není zajištěn přístup k nemovitosti přímo z veřejné komunikace"_cz}},
                         nullptr);
    icon(row, 3, kRiskWidth - 40, 0);
    row = add(RiskRow(this, 110));
    BankLabel(row, "Přístup přes pozemky"_cz, kRiskIndent, 0, 300);
    QXSheet1 = new TQXSheet(row, "Pristupove pozemky");
    QXSheet1->setObjectName(QStringLiteral("QXSheet1"));
    for (const auto &[caption, item, width] : {std::tuple{"Parcelní číslo"_cz, "Parcelni cislo", 150},
                                              std::tuple{"Vlastník pozemku/komunikace"_cz, "Vlastnik", 500}}) {
        TGridColumn &column = QXSheet1->Columns().Add();
        column.Caption = caption;
        column.Reference = item;
        column.ColumnType = gctEdit;
        column.SetWidth(width);
    }
    QXSheet1->setGeometry(kRiskIndent, 22, 660, 84);
    // the row is as tall as the sheet, which grows with its lines
    QXSheet1->Events().OnResize = [this, row](TQXSheet *sheet) {
        row->resize(kRiskWidth, sheet->y() + sheet->height() + 4);
        Restack();
    };
    QWidget *others = add(RiskRow(this, 0));
    icon(others, 7, kRiskWidth - 40, 0);
    const auto boxes = [&](QWidget *holder, std::initializer_list<std::tuple<const char *, const char *, int, const char *>> list) {
        std::vector<TQXCheckBox *> made;
        int y = 0;
        for (const auto &[name, array, index, caption] : list) {
            TQXCheckBox *box = RiskBox(holder, name, array, index, caption);
            box->parentWidget()->move(0, y);
            y += 22;
            made.push_back(box);
        }
        holder->resize(kRiskWidth, y + 2);
        return made;
    };
    std::vector<TQXCheckBox *> b =
        boxes(others, {{"QXCheckBox11", law, 6, "Stavba je na pozemcích jiného vlastníka"_cz},
                       {"QXCheckBox19", law, 7, "Stavba je kolaudována jako dočasná"_cz}});
    QXCheckBox11 = b[0];
    QXCheckBox19 = b[1];
    // the legal end shows only with the construction question: a row of its own
    QWidget *legalEnd = add(RiskRow(this, 0));
    QXCheckBox1 = boxes(legalEnd, {{"QXCheckBox1", law, 5, "Právní zánik stavby"_cz}})[0];
    QXCheckBox15 = boxes(add(RiskRow(this, 0)), {{"QXCheckBox15", law, 12, "Duplicitní vlastnictví"_cz}})[0];
    row = add(RiskRow(this, kRiskTextHeight + 26));
    QXRichText2 = RiskComment(row, "Popis rizik právo"_cz);

    // the location
    header("Rizika spojená s umístěním nemovitosti"_cz);
    row = add(RiskRow(this, 0));
    QXGroupBox6 = RiskRadios(row, "QXGroupBox6", RiskElement(place, 0),
                         {{1, "Nemovitost není situována v záplavovém území"_cz},
                          {2, "Nemovitost situována v záplavovém území číslo I"_cz},
                          {4, "Nemovitost situována v záplavovém území číslo II"_cz},
                          {8, "Nemovitost situována v záplavovém území číslo III"_cz},
                          {16, "Nemovitost situována v záplavovém území číslo IV"_cz}},
                         nullptr);
    icon(row, 4, kRiskWidth - 40, 0);
    QXGroupBox6->OnChangeData = [this](TQXGroupBox *, int64_t, bool) { FloodChanged(); };
    b = boxes(add(RiskRow(this, 0)),
              {{"QXCheckBox10", place, 1,
                "Nemovitost v území s ekologickým zatížením (voda, ovzduší, půda, jiné zdroje)"_cz},
               {"QXCheckBox3", place, 2,
                "Nemovitost v území se zhoršeným životním prostředím (hluk / vibrace - doprava, výroba, jiné zdroje)"_cz},
               {"QXCheckBox32", place, 3,
                "Nemovitost v území s ostatními přírodními riziky (radon, zápach, hmyz, vítr, sesuvy půdy, jiné zdroje)"_cz},
               {"QXCheckBox35", place, 4, "Obtížný přístup k nemovitosti v odlehlých končinách"_cz},
               {"QXCheckBox36", place, 5, "Poloha nemovitosti v chráněném území"_cz},
               {"QXCheckBox38", place, 6, "Demograficky negativně zatížená lokalita"_cz}});
    QXCheckBox10 = b[0];
    QXCheckBox3 = b[1];
    QXCheckBox32 = b[2];
    QXCheckBox35 = b[3];
    QXCheckBox36 = b[4];
    QXCheckBox38 = b[5];
    row = add(RiskRow(this, kRiskTextHeight + 26));
    QXRichText3 = RiskComment(row, "Popis rizik místo"_cz);
    QWidget *insurance = add(RiskRow(this, 26));
    insurance->setObjectName(QStringLiteral("InsuranceRow"));
    QXLabel5 = BankLabel(insurance, "Pojištění proti povodni / záplavě:"_cz, kRiskIndent, 2, 240);
    QXLabel5->setObjectName(QStringLiteral("QXLabel5"));
    QXGroupBox7 = new TQXGroupBox(insurance, "Pojisteni povoden");
    QXGroupBox7->setObjectName(QStringLiteral("QXGroupBox7"));
    QXGroupBox7->SetHideBorder(true);
    QXGroupBox7->setGeometry(250, 0, 300, 24);
    for (const auto &[value, caption, x] : {std::tuple{1, "doporučuji"_cz, 4}, std::tuple{2, "není nutné"_cz, 120}}) {
        auto *button = new TQXRadioButton(QXGroupBox7, value);
        button->setText(ToQString(caption));
        button->setGeometry(x, 2, 110, 20);
    }

    // the encumbrances
    row = header("Věcná břemena nebo obdobná zatížení"_cz);
    icon(row, 5, kRiskWidth - 66, 2);
    icon(row, 6, kRiskWidth - 40, 2);
    QWidget *easements = add(RiskRow(this, 70));
    const char *easementItem = "Rizika břemeno.#0"_cz;
    QXCheckBox14 = BankBitBox(easements, "Bez věcných břemen"_cz, easementItem, citByte, 0, kRiskIndent, 0, kRiskWidth - 60);
    QXCheckBox13 = BankBitBox(easements,
                              "Věcná břemena neovlivňující obvyklou cenu (např přípojky inženýrských sítí)"_cz,
                              easementItem, citByte, 1, kRiskIndent, 22, kRiskWidth - 60);
    QXCheckBox12 = BankBitBox(
        easements, "Věcná břemena ovlivňující obvyklou cenu (věcné břemeno doživotního užívání, jiná břemena)"_cz,
        easementItem, citByte, 2, kRiskIndent, 44, kRiskWidth - 60);
    QXCheckBox14->setObjectName(QStringLiteral("QXCheckBox14"));
    QXCheckBox13->setObjectName(QStringLiteral("QXCheckBox13"));
    QXCheckBox12->setObjectName(QStringLiteral("QXCheckBox12"));
    for (TQXCheckBox *box : {QXCheckBox12, QXCheckBox13})
        box->OnChangeData = [this](TQXCheckBox *, bool ticked, bool) { EasementChanged(ticked); };
    QXCheckBox14->OnChangeData = [this](TQXCheckBox *, bool ticked, bool) {
        TQXDataObject *d = GetData();
        if (d == nullptr || !ticked)
            return;
        d->SetByte("Rizika břemeno.#0"_cz, BQNoEasementChanged(d->GetByte("Rizika břemeno.#0"_cz), true));
        QXCheckBox12->ReloadValue();
        QXCheckBox13->ReloadValue();
    };
    b = boxes(add(RiskRow(this, 0)),
              {{"QXCheckBox5", burden, 1, "Předkupní právo"_cz},
               {"QXCheckBox7", burden, 2, "Zástavní právo"_cz},
               {"QXCheckBox8", burden, 3, "Exekuce"},
               {"QXCheckBox9", burden, 5, "Riziko spojené s napojením na inženýrské sítě a energetické zdroje"_cz},
               {"QXCheckBox2", burden, 6, "Ostatní právní omezemí"_cz}});
    QXCheckBox5 = b[0];
    QXCheckBox7 = b[1];
    QXCheckBox8 = b[2];
    QXCheckBox9 = b[3];
    QXCheckBox2 = b[4];
    row = add(RiskRow(this, kRiskTextHeight + 26));
    QXRichText1 = RiskComment(row, "Popis rizik břemena"_cz);

    // other risks
    header("Ostatní rizika"_cz);
    row = add(RiskRow(this, 0));
    QXGroupBox9 = RiskRadios(row, "QXGroupBox9", RiskElement(state, 0),
                         {{1, "Nemovitost není pronajímána"_cz},
                          {2, "Nájemní smlouvy uzavřené na dobu určitou za tržních podmínek"_cz},
                          {4, "Nájemní smlouvy uzavřené na dobu neurčitou za tržních podmínek"_cz},
                          {8, "Nájemní smlouvy uzavřené na dobu určitou nebo neurčitou za nevýhodných podmínek pro pronajímatele"_cz}},
                         nullptr);
    icon(row, 8, kRiskWidth - 40, 0);
    b = boxes(add(RiskRow(this, 0)), {{"QXCheckBox4", state, 1, "Stavby s výrazně zhoršeným technickým stavem"_cz},
                                  {"QXCheckBox46", state, 2, "Stavby dlouhou dobu neužívané"_cz},
                                  {"QXCheckBox47", state, 3, "Stavby dlouhou dobu rozestavěné"_cz},
                                  {"QXCheckBox49", state, 5, "Stavby kapacitně předimenzované"_cz}});
    QXCheckBox4 = b[0];
    QXCheckBox46 = b[1];
    QXCheckBox47 = b[2];
    QXCheckBox49 = b[3];
    row = add(RiskRow(this, kRiskTextHeight + 26));
    QXRichText5 = RiskComment(row, "Popis rizik stav");

    std::sort(Images.begin(), Images.end(),
              [](QToolButton *a, QToolButton *b) { return a->objectName().mid(5).toInt() < b->objectName().mid(5).toInt(); });
    for (std::size_t i = 0; i < Images.size(); ++i) {
        const char *name = BQConditionIconTemplate(i);
        connect(Images[i], &QToolButton::clicked, this, [this, name] { ShowPPTHWindow(name ? name : FCadastreTemplate); });
    }
    // the comments grow with their text, up to a height from which they scroll
    for (TQXRichText *text : {QXRichText2, QXRichText3, QXRichText1, QXRichText5}) {
        connect(text->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this, text] { FitComment(text); });
        FitComment(text);
    }
    Restack();
}

void TFRizikaFrame::FitComment(TQXRichText *text)
{
    const QMargins margins = text->contentsMargins();
    const int content = static_cast<int>(std::ceil(text->document()->size().height())) + margins.top() +
                        margins.bottom() + 2 * text->frameWidth();
    const int height = std::clamp(content, kRiskTextMin, kRiskTextMax);
    if (height == text->height())
        return;
    text->resize(text->width(), height);
    text->parentWidget()->resize(kRiskWidth, kRiskTextTop + height + 4);
    Restack();
}

void TFRizikaFrame::UpdateFrame(int32_t code, int32_t constructionState)
{
    const auto type = static_cast<uint32_t>(code);
    const TBQRisksLayout l = MakeBQRisksLayout(type, constructionState);
    const uint32_t group = GetPropertyTypeGroup(type);
    IsLand = l.Land;
    IsBuilding = group == PTG_OTHER;
    IsUnit = l.Unit;
    IsCommercial = group == PTG_COMMERCIAL;
    FCadastreTemplate = l.CadastreTemplate;
    QXRadioButton2->setText(ToQString(l.CadastreYes));
    QXRadioButton1->setText(ToQString(l.CadastreNo));
    QXRadioButton5->setText(ToQString(l.UseYes));
    QXRadioButton4->setText(ToQString(l.UseNo));
    QXCheckBox1->setText(ToQString(l.LegalEnd));
    QXGroupBox3->parentWidget()->setVisible(l.UseShown);
    Images[1]->setVisible(l.UseShown);
    QXGroupBox4->parentWidget()->setVisible(l.ConstructionShown);
    QXCheckBox1->parentWidget()->parentWidget()->setVisible(l.ConstructionShown);
    QXCheckBox4->parentWidget()->parentWidget()->setVisible(l.TechnicalShown);
    if (TQXDataObject *d = GetData(); d && HasOlderBQRisks(*d)) {
        PrevzitRizika->show();
        PrevzitRizika->setEnabled(true);
    }
    FloodChanged();
    Restack();
}

void TFRizikaFrame::EasementChanged(bool ticked)
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    const char *item = "Rizika břemeno.#0"_cz;
    d->SetByte(item, BQEasementBoxChanged(d->GetByte(item), ticked));
    QXCheckBox14->ReloadValue();
}

void TFRizikaFrame::FloodChanged()
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    const bool shown = ApplyBQFloodInsurance(*d);
    QXGroupBox7->ReloadValue();
    QWidget *row = QXGroupBox7->parentWidget();
    if (row->isVisibleTo(this) != shown) {
        row->setVisible(shown);
        Restack();
    }
}

void TFRizikaFrame::TakeOver()
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    TakeOverOlderBQRisks(*d);
    ReloadControls();
    FloodChanged();
    PrevzitRizika->setEnabled(false);
}

void TFRizikaFrame::ShowPPTHWindow(const char *templateName)
{
    if (ShowBQConditionsWindow(this, templateName))
        ReloadControls();
}

bool ShowBQConditionsWindow(QObject *from, const char *templateName)
{
    TQXReview *review = FrameOwnerReview(from);
    if (review == nullptr)
        return false;
    TWPDocument text;
    if (!ComposeTemplate(*BankReporter(), review, templateName, text))
        return false;
    SetNextFormData(&review->Data, nullptr);
    std::unique_ptr<TFPPTHEdit> window(CreateForm<TFPPTHEdit>());
    TMemoryStream stream;
    WriteRtf(text, stream);
    stream.Seek(0, TSeekOrigin::soBeginning);
    window->QXRichText1->Text().Clear();
    window->QXRichText1->Text().LoadFromStream(stream);
    window->QXRichText1->RefreshView();
    Dialogs().RunModal(*window);
    return true;
}

void TFRizikaFrame::Restack()
{
    int y = 4;
    for (QWidget *row : FRows) {
        if (row->isHidden())
            continue;
        row->move(0, y);
        y += row->height();
    }
    setMinimumHeight(y + 8);
    resize(std::max(width(), kRiskWidth), y + 8);
}

void TFRizikaFrame::resizeEvent(QResizeEvent *event) { TQXFrame::resizeEvent(event); }

TFPPTHEdit::TFPPTHEdit()
{
    setObjectName(QStringLiteral("FPPTHEdit"));
    setWindowTitle(ToQString("Podmínky platnosti tržní hodnoty"_cz));
    resize(760, 560);
    QXRichText1 = new TQXRichText(this);
    QXRichText1->setObjectName(QStringLiteral("QXRichText1"));
    QXRichText1->setGeometry(8, 8, 744, 500);
    QXButton2 = new QPushButton(ToQString("Přenést označený text do podmínek vhodnosti zástavy"_cz), this);
    QXButton2->setObjectName(QStringLiteral("QXButton2"));
    QXButton2->setGeometry(8, 520, 400, 28);
    QXButton1 = new QPushButton(QStringLiteral("OK"), this);
    QXButton1->setObjectName(QStringLiteral("QXButton1"));
    QXButton1->setGeometry(652, 520, 100, 28);
    connect(QXButton2, &QPushButton::clicked, this, &TFPPTHEdit::QXButton2Click);
    connect(QXButton1, &QPushButton::clicked, this, [this] { accept(); });
}

void TFPPTHEdit::QXButton2Click()
{
    if (GetData() == nullptr)
        return;
    QXRichText1->FlushEdits();
    int32_t start = 0, length = 0;
    QXRichText1->GetModelSelection(start, length);
    if (length <= 0)
        return;
    // the selection with its formatting: the text around it cut away from a copy
    TWPDocument selection;
    ReadRtf(WriteRtf(QXRichText1->Text().Doc()), selection);
    const int32_t total = selection.GetCharCount(true);
    if (start + length < total - 1)
        selection.DeleteRange(start + length, total - 1 - (start + length));
    if (start > 0)
        selection.DeleteRange(0, start);
    AppendBQRichTextRtf(*GetData(), "Zduvodneni ceny", WriteRtf(selection));
}

TQXComponent *CreateBQRizikaPage(TQXComponent *owner, TQXComponent *parent)
{
    auto *page = CreateFrame<TFRizikaFrame>(dynamic_cast<QWidget *>(owner));
    page->setParent(dynamic_cast<QWidget *>(parent));
    return page;
}
