// Sheet columns by table and by role.
#include "SheetColumns.h"

#include "QXSelection.h"

void AddColumns(TQXSheet *sheet, std::initializer_list<TSheetColumnDef> columns)
{
    for (const TSheetColumnDef &s : columns) {
        TGridColumn &c = sheet->Columns().Add();
        c.Name = s.Role;
        c.Reference = s.Reference;
        c.Caption = s.Caption;
        c.ColumnType = s.Type;
        c.StaticText = s.Static;
        c.SetWidth(s.Width);
    }
}

TGridColumn *Column(TQXSheet *sheet, const char *role)
{
    // With a duplicate role the first column wins.
    for (int32_t i = 0; i < sheet->Columns().Count(); ++i)
        if (TGridColumn *c = sheet->Columns()[i]; c->Name == role)
            return c;
    return nullptr;
}

TQXString ColumnRole(TQXSheet *sheet, int32_t column)
{
    const TGridColumn *c = sheet->Columns()[column];
    // An index without a column gives an empty role.
    return c ? c->Name : TQXString();
}

TQXSheet *NewListSheet(QWidget *parent, const char *name, const char *reference)
{
    auto *sheet = new TQXSheet(parent, reference);
    sheet->setObjectName(QString::fromLatin1(name));
    QFont italic = sheet->font();
    italic.setItalic(true);
    sheet->ExtraLineFont = italic;
    sheet->SetExtraLineStyle(elsGrid);
    return sheet;
}

void SetColumnSelection(TQXSheet *sheet, const char *role, const SelItem *table)
{
    const TGridColumn *c = Column(sheet, role);
    // A missing role, or an editor of another kind, leaves selection null and skips to the repaint
    // below.
    if (auto *selection = c ? dynamic_cast<TQXSelection *>(sheet->GetEditControl(c->Index())) : nullptr) {
        selection->SetParams(table);
        // The table goes in first so that the reload already works with it.
        selection->ReloadValue();
    }
    sheet->update();
}

void PrepareSelectionEditor(TQXSheet *sheet, int32_t column)
{
    auto *selection = dynamic_cast<TQXSelection *>(sheet->GetEditControl(column));
    if (!selection)
        return;
    selection->ResetData4Unknown = false;
    // A handler already present is kept, so repeated calls neither replace nor stack it. The
    // lambda holds the column index by value and goes on reporting the one given here.
    if (!selection->OnChangeData)
        selection->OnChangeData = [sheet, column](TQXSelection *s, int64_t, bool fromLoad) {
            // Changes that come from a load are not passed on. OnDataChanged is read at call time,
            // so it may be assigned after this setup.
            if (!fromLoad && sheet->Events().OnDataChanged)
                sheet->Events().OnDataChanged(sheet, sheet->ActiveLineIndex(), column, s->Reference);
        };
}
