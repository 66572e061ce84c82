// What the cost frame suites share: the rules with the shipped decree tables and the frame
// creators loaded once, screenshots on request, and a form showing a list of valued objects.
#pragma once

#include "../SummaryDocument.h"
#include "Cp1250.h"
#include "DecreeTables.h"
#include "MBuildingFrames.h"
#include "Posudek.h"
#include "QXRegReviewHierarchy.h"
#include "QXListView.h"
#include "RPForm.h"
#include "Rules.h"

#include <QString>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>

namespace costuitest {

inline void LoadRulesAndFrames()
{
    static const bool loaded = [] {
        RegisterRules();
        SetDecreeTables(LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree"));
        return true;
    }();
    (void)loaded;
    // the frames' entries in the shell's table go back with a test's hook guard
    RegisterCostFrames();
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

// A document of edition 13 whose objects are buildings valued by the rules' variants, and a
// host frame data object with a list of such objects.
struct BuildingDocument {
    TQXMReview *Methodology = nullptr;
    std::unique_ptr<TQXReview> Review;

    BuildingDocument()
    {
        costuitest::LoadRulesAndFrames();
        Methodology = TQXRegReviewHierarchy::FindMethodology("COST_UI_TEST");
        if (!Methodology) {
            auto *desc = new TQXMethodDesc(13, "COST_UI_BUDOVA", "Věcná hodnota"_cz, nullptr);
            desc->DefaultUsed = true;
            desc->AddVariant(TQXRegReviewHierarchy::FindVariant("Budova"), "Budova", "");
            desc->AddVariant(TQXRegReviewHierarchy::FindVariant("Hala"), "Hala", "");
            auto *section = new TQXMSection("COST_UI_OBJEKTY", "SG_OBJEKTY", "Objekty", "");
            section->Descriptors = {desc};
            Methodology = new TQXMReview(13 + 128, "COST_UI_TEST", "Test", "", nullptr, nullptr);
            Methodology->DataClass = &doubles::ReviewDataClass();
            Methodology->DefaultData = std::make_unique<TQXDataClassObject>(&doubles::ReviewDataClass());
            Methodology->Sections.push_back(section);
        }
        doubles::RegisterDataClasses();
        Review = std::make_unique<TQXReview>(Methodology);
    }

    // A valued object (owned by the caller's list element).
    TQXObject *NewObject(const char *name)
    {
        auto *object = new TQXObject();
        object->Review = Review.get();
        object->SetSection(Methodology->Sections.front());
        object->Data.SetString("Name", Utf8ToQX(name));
        return object;
    }
};

}  // namespace costuitest
