// The rent analysis page.
#include "MBQAnalyza.h"

#include "FrameKit.h"
#include "Cp1250.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXTextPage.h"
#include "MarketSheets.h"
#include "QXSheet.h"
#include "RentAnalysis.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kAnalysisWidth = 760;

// One column of a rent sheet. Reference names the item of the row's data that the cell edits, and
// Role tells ConvertRentRow which of the row's values was entered, so the two must describe the
// same value.
struct TRentColumnInfo {
    const char *Caption, *Reference;
    int Width;
    int Decimals;
    bool MayBeEmpty;
    TRentColumn Role;
};

// The sheet gets its columns in this order, and SheetDataChanged looks the changed column up here
// by its index: a change in column 2 is taken as a new monthly rent. Moving a row moves the column
// and its role together.
constexpr TRentColumnInfo kColumns[] = {
    {"Název (popis)"_cz, "Nazev", 250, 0, false, TRentColumn::Name},
    {"Plocha [m2]", "Vymera", 100, 2, true, TRentColumn::Area},
    {"Nájem [Kč/měsíc]"_cz, "Najem", 120, 2, true, TRentColumn::Monthly},
    {"Nájemné [Kč/rok]"_cz, "Hodnota", 120, 2, false, TRentColumn::Yearly},
    {"Nájem [Kč/(m2*rok)]"_cz, "JCena", 130, 2, true, TRentColumn::UnitRent},
};

TQXSheet *RentSheet(QVBoxLayout *layout, const TRentListInfo &info)
{
    TQXSheet *sheet = LaidOutSheet(layout, info.Sheet, info.List);
    for (const TRentColumnInfo &c : kColumns) {
        TGridColumn &column = sheet->Columns().Add();
        column.Caption = c.Caption;
        column.Reference = c.Reference;
        column.ColumnType = gctEdit;
        column.SetWidth(c.Width);
        column.DblDecimalPlaces = c.Decimals;
        column.AllowedNaN = c.MayBeEmpty;
    }
    return sheet;
}

}  // namespace

TFBQAnalyza::TFBQAnalyza(QWidget *owner) : TQXFrame(owner)
{
    setObjectName(QStringLiteral("FBQAnalyza"));
    resize(kAnalysisWidth + 40, 600);
    QXPageControl1 = MarketPageControl(this);

    auto *box = new QScrollArea;
    box->setObjectName(QStringLiteral("ScrollBox1"));
    box->setWidgetResizable(true);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    const auto lists = RentLists();
    // Sheets and UsualEdits hold six entries, so RentLists() must not give more. The index ties a
    // sheet, its usual rent and its list together in the handlers below.
    for (size_t i = 0; i < lists.size(); ++i) {
        const TRentListInfo &info = lists[i];
        if (i > 0) {
            auto *line = new QFrame(content);
            line->setFrameShape(QFrame::HLine);
            column->addWidget(line);
        }
        column->addWidget(new QLabel(ToQString(info.Caption), content));
        Sheets[i] = RentSheet(column, info);
        auto *row = new QWidget(content);
        row->setFixedHeight(26);
        FrameLabel(row, "Obvyklé tržní nájemné:"_cz, 300, 4);
        auto *edit = new TQXDoubleEdit(row, info.UsualItem);
        edit->setObjectName(QString::fromLatin1(info.UsualEdit));
        edit->DecimalPlaces = 2;
        // The usual rent is worked out from the sheet's rows by UpdateUsualRent, so it is shown
        // here but not typed.
        edit->ReadOnly = true;
        edit->setGeometry(450, 2, 140, 20);
        FrameLabel(row, "Kč/(m2*rok)"_cz, 596, 4);
        UsualEdits[i] = edit;
        column->addWidget(row);

        // The handlers take i by value because they run long after the loop has ended.
        TQXSheetEvents &events = Sheets[i]->Events();
        events.OnDataChanged = [this, i](TQXSheet *, int32_t line, int32_t col, const TQXString &) {
            SheetDataChanged(i, line, col);
        };
        events.OnLineDeleted = [this, i](TQXSheet *, int32_t, TQXDataObject *) { SheetLineDeleted(i); };
    }
    column->addStretch(1);
    box->setWidget(content);
    QXPageControl1->addTab(box, ToQString("Seznamy výnosů"_cz));

    auto *text = new QWidget;
    text->setObjectName(QStringLiteral("FTextEditorFrame1"));
    QXRichText1 = FillTextPage(this, text, "Komentar analyza", kRentAnalysisTextContext);
    QXRichText1->OnSetDefaultText = [this](TQXRichText *) { RichTextSetDefaultText(); };
    QXPageControl1->addTab(text, QStringLiteral("Popis"));
}

// Does nothing without a row object or an analysis, or for a column that kColumns does not
// describe. Otherwise the row is converted first, since the usual rent is then taken from the
// converted rows.
void TFBQAnalyza::SheetDataChanged(size_t index, int32_t row, int32_t col)
{
    TQXSheet *sheet = Sheets[index];
    TQXDataObject *line = sheet->GetRowDataObject(row);
    TQXDataObject *analysis = GetData();
    if (!line || !analysis || col < 0 || col >= static_cast<int32_t>(std::size(kColumns)))
        return;
    ConvertRentRow(*line, kColumns[col].Role);
    // The conversion writes to the row's data, not to the cells, so the other columns are cleared
    // and drawn again. The edited column is left out, as it already shows what was entered.
    for (int32_t c = 0; c < static_cast<int32_t>(std::size(kColumns)); ++c)
        if (c != col)
            sheet->ClearAndRepaintCell(c, row);
    sheet->RepaintLine(row);
    // The new usual rent goes into the analysis first; the edit then reads it back from there. In
    // the other order it would show the previous value.
    UpdateUsualRent(*analysis, index);
    UsualEdits[index]->GetData();
}

// No row is left to convert here, but the usual rent still has to follow the rows that remain.
void TFBQAnalyza::SheetLineDeleted(size_t index)
{
    if (TQXDataObject *analysis = GetData()) {
        UpdateUsualRent(*analysis, index);
        UsualEdits[index]->GetData();
    }
}

void TFBQAnalyza::RichTextSetDefaultText()
{
    SetDefaultTextFromStore(GetData(), "Komentar analyza", kRentAnalysisTextContext);
}

// The page is created under owner and moves to parent, taking its size, when parent is a widget.
// Otherwise it stays where it was created.
TQXComponent *CreateBQAnalyzaPage(TQXComponent *owner, TQXComponent *parent)
{
    auto *page = CreateFrame<TFBQAnalyza>(dynamic_cast<QWidget *>(owner));
    if (auto *parentWidget = dynamic_cast<QWidget *>(parent)) {
        page->setParent(parentWidget);
        page->resize(parentWidget->size());
    }
    return page;
}
