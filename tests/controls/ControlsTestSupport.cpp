#include "ControlsTestSupport.h"

#include "QXAppStatus.h"
#include "QXDataClass.h"
#include "RPForm.h"

#include <QApplication>
#include <QTest>

namespace
{

DataItem gUserItems[] = {
    {"Jmeno", QX_STRING, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_USER("DC_T_USER", 1, gUserItems);

void InitOptions(TQXDataObject *object)
{
    object->CreateDataObject("User2");
}

DataItem gOptionItems[] = {
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},
    {"User2", QX_DATAOBJECT, &DC_T_USER, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_OPTIONS("DC_T_OPTIONS", 1, gOptionItems, 0, &InitOptions);

} // namespace

int gChanges = 0;

void CountChange(TQXComponent *)
{
    ++gChanges;
}

bool ShowActive(QWidget *form)
{
    form->show();
    QApplication::setActiveWindow(form);
    return QTest::qWaitForWindowActive(form);
}

void RegisterTestClasses()
{
    RegisterQXDataObject();
    TQXDataClass::RegisterDataClass(&DC_T_USER);
    TQXDataClass::RegisterDataClass(&DC_T_OPTIONS);
}

TQXDataObject *NewOptions(const char *name, const char *user)
{
    TQXDataObject *options = TQXDataClassObject::CreateDCO(&DC_T_OPTIONS);
    options->SetString("Nazev", name);
    options->SetString("User2.Jmeno", user);
    return options;
}

TQXForm *NewChildForm(TQXAppStatus &app, TQXForm *parent, std::vector<std::string> &closed, std::string name)
{
    TQXForm *child = CreateForm<TQXForm>();
    child->OnClose = [&closed, name = std::move(name)](TQXForm *, TCloseAction &) { closed.push_back(name); };
    app.InsertChildWnd(child, parent);
    return child;
}
