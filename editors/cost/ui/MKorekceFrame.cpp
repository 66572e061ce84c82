// The price corrections sheet.
#include "MKorekceFrame.h"

#include "Bremena.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "EasementLayout.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXQt.h"
#include "QXSheet.h"

#include <cstring>

// Builds the price corrections sheet and, under a check box, hides or shows it. Each line of the
// list under "Korekce" holds a name, an operation and a value; the operation decides the texts
// beside the value. Those texts come from one shared lambda, used when a cell is drawn and again
// when the operation changes. Ticking or unticking the box resizes the frame from the stacked
// panel, starting below the 24 pixels of the box.
TFKorekceFrame::TFKorekceFrame(QWidget *owner) : TQXFrame(owner)
{
    setObjectName(QStringLiteral("FKorekceFrame1"));
    Hint = "Korekce";
    resize(720, 24);
    QXCheckBox1 = new TQXCheckBox(this, "Is_korekce");
    QXCheckBox1->setObjectName(QStringLiteral("QXCheckBox1"));
    QXCheckBox1->setText(ToQString("Úprava ceny"_cz));
    QXCheckBox1->setGeometry(8, 2, 200, 20);
    QXPanel1 = FramePanel(this, "QXPanel1", 24, 720, 120);
    QXSheet1 = new TQXSheet(QXPanel1, "Korekce");
    QXSheet1->setObjectName(QStringLiteral("QXSheet1"));
    QXSheet1->move(8, 0);
    struct Column {
        const char *Caption, *Reference;
        TGridColumnType Type;
        int Width;
        const char *Static;
        int Span;
        eAlignment Align;
    };
    // The handlers below address these by position: 1 is the operation, 2 and 4 the texts around
    // the value. Inserting or moving a column means changing those numbers too.
    static const Column columns[] = {
        {"Název"_cz, "Nazev", gctEdit, 400, nullptr, 0, almLeft},
        {"Operace", "Operator", gctSelection, 100, nullptr, 0, almCenter},
        {"Hodnota", "", gctStatic, 100, "Částka:"_cz, 2, almCenter},
        {"Hodnota", "Hodnota", gctEdit, 75, nullptr, 0, almCenter},
        {"", "", gctStatic, 25, "Kč"_cz, 0, almLeft},
    };
    for (const Column &c : columns) {
        TGridColumn &column = QXSheet1->Columns().Add();
        column.Caption = c.Caption;
        column.Reference = c.Reference;
        column.ColumnType = c.Type;
        column.SetWidth(c.Width);
        column.CaptionAlignment = c.Align;
        if (c.Static)
            column.StaticText = c.Static;
        column.HeaderColSpan = c.Span;
        // The reference is compared because the caption "Hodnota" heads two columns, and just one
        // of them holds the number.
        if (std::strcmp(c.Reference, "Hodnota") == 0) {
            column.DblDecimalPlaces = 2;
            column.DblDecimalPlacesFixed = true;
        }
        if (c.Static && std::strcmp(c.Static, "Částka:"_cz) == 0)
            column.ContentAlignment = almRight;
    }
    TQXSheetEvents &events = QXSheet1->Events();
    events.OnSelectionSetParams = [](TQXSheet *, int32_t, int32_t, const TQXString &, const SelItem *&table) {
        table = GetKorekceOperatorSelItems();
    };
    // Leaves the text as it came for other columns and for a row without data.
    const auto label = [](TQXSheet *sheet, int32_t row, int32_t col, TQXString &text) {
        TQXDataObject *line = sheet->GetRowDataObject(row);
        if (!line || (col != 2 && col != 4))
            return;
        const TKorekceLabels l = KorekceLabels(line->GetByte("Operator"));
        text = TQXString(col == 2 ? l.Value : l.Unit);
    };
    events.OnCellSetText = [label](TQXSheet *sheet, int32_t row, int32_t col, const TQXString &, TQXString &text) {
        label(sheet, row, col, text);
    };
    events.OnDataChanged = [label](TQXSheet *sheet, int32_t row, int32_t col, const TQXString &) {
        // The labels depend on the operation alone, so an edit of the name or value needs no new
        // texts.
        if (col == 1)
            for (int32_t c : {2, 4}) {
                TQXString text;
                label(sheet, row, c, text);
                sheet->SetCellText(c, row, text);
            }
        sheet->Refresh();
    };
    QXCheckBox1->OnChangeData = [this](TQXCheckBox *, bool value, bool) {
        QXPanel1->setVisible(value);
        resize(width(), StackPanels({QXPanel1}, 24));
    };
}

// The type is tested before the object is fetched, so a null input or an entry of another type
// gives null.
TQXDataObject *GetKorekceData(TQXDataObject *input)
{
    return input && input->TestData("Korekce") == QX_DATAOBJECT ? input->GetDataObject("Korekce") : nullptr;
}
