// The object manager: parcels moved between "Pozemky tmp" and "Pozemky", as logic and through
// the dialog's buttons.
#include "MSubItemsList.h"
#include "ObjectManager.h"

#include "Cp1250.h"
#include "QXCore.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXSheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An item table ends with an empty entry. The tables stand in order of use: the parcel table calls
// NumberClass() while it is being initialised, and that needs this table to be ready.
DataItem kNumberItems[] = {
    {"Kmen", QX_STRING, {}, 0, 0, true, nullptr},
    {"PozDíl"_cz, QX_STRING, {}, 0, 0, true, nullptr},
    {},
};
// The function-local static is built on the first call, so a table initialised before main() can
// already take its address.
TQXDataClass &NumberClass()
{
    static TQXDataClass cls("DC_TEST_PARCELNI_CISLO", 0, kNumberItems);
    return cls;
}
DataItem kParcelItems[] = {
    {"Název"_cz, QX_STRING, {}, 0, 0, true, nullptr},
    {"Parcelní číslo"_cz, QX_DATAOBJECT, &NumberClass(), 0, 0, true, nullptr},
    {"Rozloha", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {},
};
TQXDataClass &ParcelClass()
{
    // The callback gives a new parcel its nested number object, which lets Add() write through the
    // path "Parcelní číslo.Kmen".
    static TQXDataClass cls("DC_TEST_MANAZER_POZEMEK", 0, kParcelItems, 0,
                            [](TQXDataObject *o) { o->CreateDataObject("Parcelní číslo"_cz); });
    return cls;
}
// Both lists hold the same element class, so a parcel can go from one to the other as it is,
// without conversion.
DataItem kHolderItems[] = {
    {"Pozemky", QX_LIST, &ParcelClass(), 0, 0, true, nullptr},
    {"Pozemky tmp", QX_LIST, &ParcelClass(), 0, 0, true, nullptr},
    {},
};
TQXDataClass &HolderClass()
{
    static TQXDataClass cls("DC_TEST_MANAZER", 0, kHolderItems);
    return cls;
}

// Starts each test with one parcel in "Pozemky" and two in "Pozemky tmp". The tests read the lists
// back by name, so an expected list checks both contents and order.
class ObjectManagerTest : public ::testing::Test {
protected:
    ObjectManagerTest()
    {
        RegisterQXCore();
        for (TQXDataClass *cls : {&NumberClass(), &ParcelClass(), &HolderClass()})
            TQXDataClass::RegisterDataClass(cls);
        Data = std::make_unique<TQXDataClassObject>(&HolderClass());
        Add("Pozemky", "st. 1", "1");
        Add("Pozemky tmp", "zahrada", "12");
        Add("Pozemky tmp", "pole", "13");
    }
    void Add(const char *list, const char *name, const char *kmen)
    {
        auto *p = TQXDataClassObject::CreateDCO(&ParcelClass());
        p->SetString("Název"_cz, name);
        p->SetString("Parcelní číslo.Kmen"_cz, kmen);
        p->SetDouble("Rozloha", 100);
        Data->GetList(list)->Insert(p);
    }
    std::vector<std::string> Names(const char *list)
    {
        std::vector<std::string> out;
        TQXList *l = Data->GetList(list);
        // GetItem() hands back the base type, so the cast is needed to reach the fields of the
        // data object.
        for (uint16_t i = 0; i < l->GetSize(); ++i)
            out.push_back(QXToUtf8(dynamic_cast<TQXDataObject *>(l->GetItem(i))->GetString("Název"_cz)));
        return out;
    }
    // The fixture owns the data and the dialog works on it directly. The dialog is a local of its
    // test, so it is gone before the data is.
    std::unique_ptr<TQXDataClassObject> Data;
};

using TNames = std::vector<std::string>;

TEST_F(ObjectManagerTest, MovesKeepTheElementsAndAppendThem)
{
    // The pointer is taken before the move and compared afterwards, which tells a moved element
    // from an equal copy.
    TQXBasic *zahrada = Data->GetList("Pozemky tmp")->GetItem(0);
    EXPECT_TRUE(MoveSubItem(*Data, kAuxiliaryParcels, kValuedParcels, 0));
    EXPECT_EQ(Names("Pozemky"), (TNames{"st. 1", "zahrada"}));
    EXPECT_EQ(Data->GetList("Pozemky")->GetItem(1), zahrada);  // the same element, not a copy
    // One parcel is left, so index 5 is out of range; the move reports false and leaves both lists
    // alone.
    EXPECT_FALSE(MoveSubItem(*Data, kAuxiliaryParcels, kValuedParcels, 5));
    // moved there and back: it lands at the end, not at its old place
    EXPECT_TRUE(MoveSubItem(*Data, kValuedParcels, kAuxiliaryParcels, 0));
    // Returning "st. 1" put it behind "pole", hence index 1 here. "zahrada" stayed in "Pozemky"
    // meanwhile and therefore now comes first.
    EXPECT_TRUE(MoveSubItem(*Data, kAuxiliaryParcels, kValuedParcels, 1));
    EXPECT_EQ(Names("Pozemky"), (TNames{"zahrada", "st. 1"}));
    EXPECT_EQ(MoveAllSubItems(*Data, kValuedParcels, kAuxiliaryParcels), 2);
    EXPECT_EQ(Names("Pozemky tmp"), (TNames{"pole", "zahrada", "st. 1"}));
    // The return value is the number of elements moved, so an emptied source gives 0.
    EXPECT_EQ(MoveAllSubItems(*Data, kValuedParcels, kAuxiliaryParcels), 0);
}

TEST_F(ObjectManagerTest, DialogMovesThroughItsButtonsAndAddsNoLines)
{
    // The data must be set before the form is created, because the form takes it up while it is
    // being built.
    SetNextFormData(Data.get(), nullptr);
    std::unique_ptr<TFSubItemsList> dialog(CreateForm<TFSubItemsList>());
    EXPECT_EQ(dialog->windowTitle(), ToQString("Manažer objektů"_cz));
    // QXSheet2 shows "Pozemky tmp" and QXSheet5 shows "Pozemky", so the line counts are 2 and 1.
    EXPECT_EQ(dialog->QXSheet2()->GetLineCnt(), 2);
    EXPECT_EQ(dialog->QXSheet5()->GetLineCnt(), 1);

    dialog->QXSheet2ButtonClick(1);
    EXPECT_EQ(Names("Pozemky"), (TNames{"st. 1", "pole"}));
    EXPECT_EQ(dialog->QXSheet2()->GetLineCnt(), 1);
    EXPECT_EQ(dialog->QXSheet5()->GetLineCnt(), 2);
    dialog->QXSheet5ButtonClick(0);
    EXPECT_EQ(Names("Pozemky tmp"), (TNames{"zahrada", "st. 1"}));
    dialog->ButtonPozDelClick();
    EXPECT_TRUE(Names("Pozemky tmp").empty());
    EXPECT_EQ(dialog->QXSheet5()->GetLineCnt(), 3);
    dialog->ButtonPozDelClick();  // nothing left to move: both sheets reload unchanged
    EXPECT_EQ(dialog->QXSheet5()->GetLineCnt(), 3);
    dialog->ButtonPozAddClick();
    // The order follows from appending: "pole" was alone in "Pozemky" when "zahrada" and "st. 1"
    // were moved behind it, and moving the three back keeps that order.
    EXPECT_EQ(Names("Pozemky tmp"), (TNames{"pole", "zahrada", "st. 1"}));

    // rows are never inserted or deleted by the sheets themselves
    dialog->QXSheet2()->InsertLine(0);
    dialog->QXSheet2()->DeleteLine(0);
    // The size of the list is checked, not the lines shown: the three parcels are still there
    // after both calls.
    EXPECT_EQ(Data->GetList("Pozemky tmp")->GetSize(), 3);
}

}  // namespace
