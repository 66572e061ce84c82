// The bank's additional data of a building.
#include "MAditionalFrame.h"

#include "Cp1250.h"
#include "QXComDef.h"
#include "FrameKit.h"
#include "KindFrameLayout.h"
#include "QXButton.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXIntEdit.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXStringEdit.h"
#include "RPMainFrame.h"

namespace {

// Builds the frame with a building's extra figures at fixed pixel positions and binds its edits to
// data items by reference string. UpdateFrame hides the house type for commercial property, and
// ForEngineeringStructure turns the same frame into a variant with typed totals and no list. The
// usable-area button finds the enclosing main frame, has the areas taken from its floors and then
// reloads the two area edits. ApplyHouseType and ShowHouseTypeOnceChosen are free functions, which
// the bank cost frame by THU types also calls for its own selections.
TQXDoubleEdit *AreaEdit(QWidget *parent, const char *name, const char *reference, int x, int y, bool enabled)
{
    auto *e = new TQXDoubleEdit(parent, reference);
    e->setObjectName(QString::fromLatin1(name));
    e->DecimalPlaces = 2;
    e->setGeometry(x, y, 90, 20);
    e->setEnabled(enabled);
    return e;
}

TQXIntEdit *CountEdit(QWidget *parent, const char *name, const char *reference, eIntType type, int x, int y)
{
    auto *e = new TQXIntEdit(parent, reference);
    e->setObjectName(QString::fromLatin1(name));
    e->IntType = type;
    e->setGeometry(x, y, 50, 20);
    return e;
}

}  // namespace

// FHouseTypes is filled in the initialiser list, before QXSelection5 is handed a pointer to its
// data, and stays a member so that the table lives as long as the frame.
TFAditionalFrame::TFAditionalFrame(QWidget *owner) : TQXFrame(owner), FHouseTypes(HouseTypeItems())
{
    setObjectName(QStringLiteral("FAditionalFrame1"));
    Hint = "AdditionalBQ";
    resize(820, 148);
    QXPanel1 = FramePanel(this, "QXPanel1", 0, 820, 148);
    constexpr int x = 310;
    FrameLabel(QXPanel1, "Počet podzemních podlaží / nadzemních podlaží:"_cz, 8, 4);
    QXIntEdit4 = CountEdit(QXPanel1, "QXIntEdit4", "PP", itWord, x, 2);
    FrameLabel(QXPanel1, "/", x + 54, 4);
    QXIntEdit5 = CountEdit(QXPanel1, "QXIntEdit5", "NP", itWord, x + 64, 2);
    for (TQXIntEdit *e : {QXIntEdit4, QXIntEdit5})
        e->setEnabled(false);
    FrameLabel(QXPanel1, "Podlahová plocha obytná / nebytová:"_cz, 8, 28);
    QXDoubleEdit4 = AreaEdit(QXPanel1, "QXDoubleEdit4", "PP obytna", x, 26, true);
    FrameLabel(QXPanel1, "/", x + 94, 28);
    QXDoubleEdit5 = AreaEdit(QXPanel1, "QXDoubleEdit5", "PP nebytova", x + 104, 26, true);
    FrameLabel(QXPanel1, "m2", x + 198, 28);
    QXButton6 = new TQXButton(QXPanel1, ToQString("Převzít užitnou plochu ze seznamu podlaží"_cz));
    QXButton6->setObjectName(QStringLiteral("QXButton6"));
    QXButton6->setGeometry(x + 218, 25, 290, 22);
    QXButton6->OnClick = [this](TQXButton *) { QXButton6Click(); };
    FrameLabel(QXPanel1, "Garáž:"_cz, 8, 52);
    QXIntEdit1 = CountEdit(QXPanel1, "QXIntEdit1", "Garaz", itDWord, x, 50);
    QXIntEdit1->allowedNaN = true;
    FrameLabel(QXPanel1, "ks", x + 54, 52);
    FrameLabel(QXPanel1, "Obestavěný prostor:"_cz, 8, 76);
    QXDoubleEdit6 = AreaEdit(QXPanel1, "QXDoubleEdit6", "Obestaveny prostor", x, 74, false);
    FrameLabel(QXPanel1, "m3", x + 94, 76);
    FrameLabel(QXPanel1, "Zastavěná plocha:"_cz, 8, 100);
    QXDoubleEdit7 = AreaEdit(QXPanel1, "QXDoubleEdit7", "Zastavena plocha", x, 98, false);
    FrameLabel(QXPanel1, "m2", x + 94, 100);
    HouseTypeLabel = FrameLabel(QXPanel1, "Typ domu:", 8, 124);
    QXSelection5 = new TQXSelection(QXPanel1, "SelTyp domku");
    QXSelection5->setObjectName(QStringLiteral("QXSelection5"));
    QXSelection5->setGeometry(x, 122, 120, 20);
    QXSelection5->OnSetParams = [this](TQXSelection *s) { s->SetParams(FHouseTypes.Data()); };
    QXSelection5->SetParams(FHouseTypes.Data());
    // a new house holds the first type's id: choosing that type must count
    QXSelection5->AlwaysChange = true;
    ShowHouseTypeOnceChosen(QXSelection5, "Typ domku");
    QXSelection5->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) { QXSelection5ChangeData(value, fromLoad); };
    QXStringEdit1 = new TQXStringEdit(QXPanel1, "Typ domku");
    QXStringEdit1->setObjectName(QStringLiteral("QXStringEdit1"));
    QXStringEdit1->setGeometry(x + 126, 122, 200, 20);
    QXStringEdit1->hide();
}

void TFAditionalFrame::UpdateFrame(int32_t propertyType, int32_t)
{
    Commercial = IsCommercialPropertyType(static_cast<uint32_t>(propertyType)) ? 1 : 0;
    ShowIf(HouseTypeLabel, !Commercial);
    ShowIf(QXSelection5, !Commercial);
}

void TFAditionalFrame::ForEngineeringStructure()
{
    for (QWidget *e : {static_cast<QWidget *>(QXDoubleEdit6), static_cast<QWidget *>(QXDoubleEdit7),
                       static_cast<QWidget *>(QXIntEdit4), static_cast<QWidget *>(QXIntEdit5)})
        e->setEnabled(true);
    // Both callbacks go before the table does: OnSetParams would hand FHouseTypes back, and
    // OnChangeData would still write the house type text.
    QXSelection5->OnSetParams = nullptr;
    QXSelection5->OnChangeData = nullptr;
    QXSelection5->SetParams(nullptr);
    QXButton6->hide();
    // without the button the frame fits the narrower column of the other structures
    QXPanel1->resize(700, QXPanel1->height());
    resize(700, height());
}

void ApplyHouseType(TQXDataObject *data, const char *item, TQXStringEdit *edit, int64_t value, bool fromLoad)
{
    // HouseTypeChange decides from the id and the origin of the change whether to act at all,
    // whether to write the text and whether the free-text edit is needed; the rest only carries
    // that out.
    const THouseTypeChange c = HouseTypeChange(value, fromLoad);
    if (!c.Apply || !data)
        return;
    if (c.SetText)
        data->SetString(item, c.Text);
    edit->setVisible(c.FreeText);
    // Reloaded after SetString above, so that the edit shows the item as it now stands rather than
    // the text it held before.
    if (c.FreeText)
        edit->ReloadValue();
}

void ShowHouseTypeOnceChosen(TQXSelection *selection, const char *textItem)
{
    // The lambda keeps the textItem pointer itself, so the string must live as long as the
    // selection; the callers pass literals. Without a data object the answer is false.
    selection->OnNothingChosen = [textItem](TQXSelection *s) {
        TQXDataObject *data = s->DataObject();
        return data && !HouseTypeChosen(s->Value(), data->GetString(textItem));
    };
}

void TFAditionalFrame::QXSelection5ChangeData(int64_t value, bool fromLoad)
{
    ApplyHouseType(GetData(), "Typ domku", QXStringEdit1, value, fromLoad);
}

void TFAditionalFrame::QXButton6Click()
{
    TQXDataObject *host = nullptr;
    // Climbs the parents to the nearest main frame that has data; one without data is passed over,
    // because host is still null and the loop goes on. With none found the click does nothing.
    for (QWidget *w = parentWidget(); w && !host; w = w->parentWidget())
        if (auto *frame = dynamic_cast<TQXMainFrame *>(w))
            host = frame->GetData();
    if (!host)
        return;
    TakeUsableAreaFromFloors(*host, Commercial != 0);
    // The areas were changed in the data, not through the edits, so both must read their items
    // again before the change is announced.
    QXDoubleEdit4->ReloadValue();
    QXDoubleEdit5->ReloadValue();
    CallHook(&TQXConfig::DataChangedHook, this);
}
