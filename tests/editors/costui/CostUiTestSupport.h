// What the cost frame suites share: the rules with the shipped decree tables and the frame
// creators loaded once, screenshots on request, and a form showing a list of valued objects.
#pragma once

#include "DecreeTables.h"
#include "MBuildingFrames.h"
#include "QXListView.h"
#include "RPForm.h"
#include "Rules.h"

#include <QString>
#include <QWidget>

#include <cstdlib>
#include <string>

namespace costuitest {

inline void LoadRulesAndFrames()
{
    static bool loaded = false;
    if (loaded)
        return;
    RegisterRules();
    SetDecreeTables(LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree"));
    RegisterCostFrames();
    loaded = true;
}

// Saved as <name>.png in the folder VALMERO_FRAME_SHOTS names, when it is set.
inline void Shot(QWidget *w, const std::string &name)
{
    if (const char *folder = std::getenv("VALMERO_FRAME_SHOTS"))
        w->grab().save(QString::fromUtf8(folder) + QStringLiteral("/") + QString::fromStdString(name) +
                       QStringLiteral(".png"));
}

// A form whose data holds a list of DC_MULTI_ITEM elements shown in a list view.
class ListHost : public TQXForm {
public:
    ListHost()
    {
        resize(500, 300);
        View = new TQXListView(this, "Prislusenstvi objekty");
        View->ColumnReferences = {"Name", "Cena"};
        View->setGeometry(0, 0, 500, 200);
    }
    TQXListView *View;
};

}  // namespace costuitest
