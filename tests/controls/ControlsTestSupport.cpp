/*
 * Gives the widget tests two small data classes, window helpers and recorders of what a control or
 * form reports. RegisterTestClasses makes the classes known, and NewOptions then fills an object
 * of them. LogSelection hangs handlers on a control that write to the caller's log, which
 * ExpectSelectionSteps clears and compares key by key. CountChange adds to the global gChanges, so
 * a test zeroes it before counting.
 */
#include "ControlsTestSupport.h"

#include "QXAppStatus.h"
#include "QXDataClass.h"
#include "RPForm.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

DataItem gUserItems[] = {
    {"Jmeno", QX_STRING, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_USER("DC_T_USER", 1, gUserItems);

void InitOptions(TQXDataObject *object)
{
    // NewOptions stores through the path User2.Jmeno, so the nested object is created along with
    // its owner.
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
    return QTest::qWaitForWindowActive(form, 30000);
}

void LogSelection(TQXWinControl &control, std::vector<std::string> &log)
{
    // The handlers hold log by reference, so it has to outlive the control's last report.
    control.OnSelect = [&log](TQXWinControl *) { log.push_back("OnSelect"); };
    control.OnUnselect = [&log](TQXWinControl *) { log.push_back("OnUnselect"); };
    control.OnSelTextChanged = [&log](TQXWinControl *, int32_t start, int32_t end) {
        log.push_back(std::to_string(start) + "-" + std::to_string(end));
    };
}

void ExpectSelectionSteps(QWidget *control, std::vector<std::string> &log, std::span<const TSelectionStep> steps)
{
    for (const TSelectionStep &step : steps) {
        log.clear();
        QTest::keyClick(control, step.Key, step.Modifiers);
        EXPECT_EQ(log, step.Reported) << step.Key;
    }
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
    // The name is moved into the handler, but closed is held by reference and must still exist
    // when the form closes.
    child->OnClose = [&closed, name = std::move(name)](TQXForm *, TCloseAction &) { closed.push_back(name); };
    app.InsertChildWnd(child, parent);
    return child;
}
