// A small methodology for the shell's window tests: one page whose frame edits "Cena" of the
// document (prepare-data derives the summary values from it), one section whose objects have
// one method of the variant "APP_TEST_DUM" or "APP_TEST_CHATA" (CC = 1000 x "Plocha", ZC = 500 x "Plocha", the
// result's "Hodnota" = CC; its report template "Objekt Dum").
#pragma once

#include "Cp1250.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXDataClass.h"
#include "QXDoubleEdit.h"
#include "RPFrame.h"
#include "RPForm.h"

#include <cmath>

namespace apptest {

inline DataItem ReviewItems[] = {
    {"Objects", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
    {"ObjectsF", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
    {"Typ stavby", QX_DWORD, {}, 0, 0, true, nullptr},
    {"Cena", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {"Datum započtení"_cz, QX_STRING, {}, 0, 0, true, nullptr},
    {"Obvykla cena SS", QX_DOUBLE, {}, 0, 0, false, nullptr},
    {"Vecna celkem SS", QX_DOUBLE, {}, 0, 0, false, nullptr},
    {"Vecna celkem BS", QX_DOUBLE, {}, 0, 0, false, nullptr},
    {"Porovnavaci SS", QX_DOUBLE, {}, 0, 0, false, nullptr},
    {"Vynosova SS", QX_DOUBLE, {}, 0, 0, false, nullptr},
    {"Cena pozemku", QX_DOUBLE, {}, 0, 0, false, nullptr},
    {"Plocha pozemku", QX_DOUBLE, {}, 0, 0, false, nullptr},
    {"Rozestavenost", QX_DOUBLE, {}, 0, 0, false, nullptr},
    {},
};
inline DataItem InputItems[] = {
    {"Plocha", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {},
};
inline DataItem ResultItems[] = {
    {"Hodnota", QX_DOUBLE, {}, 0, 0, false, nullptr},
    {},
};

inline TQXDataClass &ReviewClass()
{
    // kept to the end of the process: the registry frees its methodologies after statics
    static auto *cls = new TQXDataClass("DC_APP_TEST_REVIEW", 0, ReviewItems, 0, nullptr);
    return *cls;
}
inline TQXDataClass &InputClass()
{
    // kept to the end of the process: the registry frees its methodologies after statics
    static auto *cls = new TQXDataClass("DC_APP_TEST_INPUT", 0, InputItems, 0, nullptr);
    return *cls;
}
inline TQXDataClass &ResultClass()
{
    // kept to the end of the process: the registry frees its methodologies after statics
    static auto *cls = new TQXDataClass("DC_APP_TEST_RESULT", 0, ResultItems, 0, nullptr);
    return *cls;
}

// The test frame: one decimal edit bound to "Cena" (document page) or "Plocha" (method).
class TestFrame : public TQXFrame {
public:
    TestFrame(QWidget *owner, const char *reference) : TQXFrame(owner), Edit(new TQXDoubleEdit(this, reference))
    {
        setObjectName(QStringLiteral("TestFrame"));
        Edit->setObjectName(QStringLiteral("TestEdit"));
        Edit->setGeometry(10, 10, 120, 22);
        resize(300, 60);
    }
    TQXDoubleEdit *Edit;
};

inline TQXComponent *CreatePage(TQXComponent *owner, TQXComponent *)
{
    return CreateFrame<TestFrame>(dynamic_cast<QWidget *>(owner), "Cena");
}

inline double PrepareData(TQXReview *review, TQXDataObject *&)
{
    const double cena = review->Data.GetDouble("Cena");
    review->Data.SetDouble("Obvykla cena SS", 2 * cena);
    review->Data.SetDouble("Vecna celkem SS", cena);
    return 0;
}

inline int Validate(TQXMethod *method, TQXConsistList &list)
{
    const double plocha = method->Data.GetDouble("Plocha");
    if (std::isnan(plocha))
        list.AddWarning("Není zadána plocha."_cz, "Plocha");
    else if (plocha < 0)
        list.AddError("Plocha nesmí být záporná."_cz, "Plocha");
    return 0;
}

inline TQXComponent *CreateMethodFrame(TQXMethod *, TQXComponent *owner)
{
    return CreateFrame<TestFrame>(dynamic_cast<QWidget *>(owner), "Plocha");
}

inline double Calculate(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    const double plocha = method->Data.GetDouble("Plocha");
    values.Requested = QV_CC | QV_ZC;
    values.CC = 1000 * plocha;
    values.ZC = 500 * plocha;
    if (result)
        result->SetDouble("Hodnota", values.CC);
    return values.CC;
}

// Registered once; the registry owns everything.
inline TQXMReview *Methodology()
{
    if (TQXMReview *found = TQXRegReviewHierarchy::FindMethodology("APP_TEST"))
        return found;
    for (TQXDataClass *cls : {&ReviewClass(), &InputClass(), &ResultClass()})
        TQXDataClass::RegisterDataClass(cls);
    auto *decree = new TQXMMethod("Test", 0, "");
    auto *variant = new TQXMVariant("APP_TEST_DUM", 0, 0, "Dům"_cz, nullptr, "Objekt Dum", 0, &InputClass(), &ResultClass(),
                                    &Validate, &CreateMethodFrame, &Calculate, true, nullptr);
    // a second variant of the same input: the header switches between them
    auto *chata = new TQXMVariant("APP_TEST_CHATA", 0, 0, "Chata", nullptr, "Objekt Dum", 1, &InputClass(),
                                  &ResultClass(), &Validate, &CreateMethodFrame, &Calculate, true, nullptr);
    decree->Variants = {variant, chata};
    auto *descriptor = new TQXMethodDesc("APP_TEST_VECNA", "Věcná hodnota"_cz, nullptr);
    descriptor->DecreeMethod = decree;
    descriptor->DefaultUsed = true;
    descriptor->AddVariant(variant, "Dům"_cz, "");
    descriptor->AddVariant(chata, "Chata", "");
    auto *section = new TQXMSection("APP_TEST_OBJEKTY", "SG_OBJEKTY", "Objekty", "");
    section->Descriptors = {descriptor};
    auto *m = new TQXMReview(256, "APP_TEST", "Test", "", &PrepareData, nullptr);
    m->DataClass = &ReviewClass();
    m->DefaultData = std::make_unique<TQXDataClassObject>(&ReviewClass());
    m->Sections.push_back(section);
    TQXReviewInterfaceItem page;
    page.Key = 1;
    page.Caption = "Titulní\r\nstrana"_cz;
    page.CreatePage = &CreatePage;
    m->InterfaceItems.push_back(page);
    page.Key = 2;
    page.Caption = "Skrytá"_cz;
    page.Visible = false;
    m->InterfaceItems.push_back(page);
    page.Key = 3;
    page.Caption = "Přehled"_cz;
    page.Visible = true;
    m->InterfaceItems.push_back(page);
    return m;
}

}  // namespace apptest
