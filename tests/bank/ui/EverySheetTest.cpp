// Every sheet of the program that shows a list of a document, reached as the user reaches it:
// every page of every methodology's document window (the bank's for each page set its property
// types give, and its identification read from the cadastre's file), every variant's frame in an
// object window, the frames a box shows, and the windows a frame's button opens: the object
// manager of the land frame, a comparable's window, a unit type's price dialog and a building's
// editor.
// On each, every key and menu command that takes a line away, adds one or moves one: a sheet
// that refuses deletion loses no line, one that refuses new lines gains none, a move keeps the
// elements, and the owner's clean-up runs whichever way a line went. Two sheets showing the
// same list clean up alike. The census keeps the walk honest: a source file that makes a sheet
// must name the frame or window the walk meets it in.
#include "BankWindowFixture.h"
#include "ScriptedDialogs.h"
#include "SheetLineWays.h"
#include "SheetTyping.h"

#include "BankReview.h"
#include "KatastrData.h"
#include "LVFrame.h"
#include "LVItemEditors.h"
#include "MBQPrehledJednotekTypy.h"
#include "MBytPodlaziFrame.h"
#include "MKorekceFrame.h"
#include "MPorovTrhFrame.h"
#include "MPorovTrhFrame2.h"
#include "MPorovTrhItem.h"
#include "MPristavbyFrame.h"
#include "MObjekt.h"
#include "MSubItemsList.h"
#include "MPosudek.h"
#include "PageSet.h"
#include "Posudek.h"
#include "QXCheckBox.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QXSheet.h"
#include "RPCustomFrame.h"
#include "RPForm.h"
#include "SheetColumns.h"

#include <QApplication>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

namespace {

namespace fs = std::filesystem;
using banktest::Settle;

std::string Demangled(const std::type_info &type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}

// The frame or window the sheet belongs to, by its class.
std::string HostOf(QWidget *sheet)
{
    for (QWidget *w = sheet->parentWidget(); w; w = w->parentWidget())
        if (dynamic_cast<TQXCustomFrame *>(w) || dynamic_cast<TQXForm *>(w))
            return Demangled(typeid(*w));
    return "?";
}

// Brings the sheet's tab or stacked page forward; false when it stays hidden (its frame hides
// it in this state, and the user cannot reach it either).
bool Reveal(QWidget *sheet, QWidget *top)
{
    for (QWidget *w = sheet; w && w != top; w = w->parentWidget()) {
        QWidget *parent = w->parentWidget();
        if (auto *stack = qobject_cast<QStackedWidget *>(parent)) {
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
            else
                stack->setCurrentWidget(w);
        }
    }
    Settle();
    return sheet->isVisibleTo(top) && top->isVisible();
}

std::vector<const TQXBasic *> Elements(TQXList *list)
{
    std::vector<const TQXBasic *> elements;
    for (uint16_t i = 0; i < list->GetSize(); ++i)
        elements.push_back(list->GetItem(i));
    return elements;
}

// The user closes, as it came, a form a line's way opens (a new extension's dialog); a form the
// walk opens itself is worked in as queued.
class TClosingForms : public testsupport::ScriptedDialogs {
public:
    TClosingForms() : ScriptedDialogs{testsupport::DialogKind::Form} {}
    int RunModal(QDialog &form) override
    {
        if (Unused())
            return ScriptedDialogs::RunModal(form);
        form.reject();
        return QDialog::Rejected;
    }
};

struct TSheetSeen {
    std::string Host, Where;
    bool CleanUp = false;  // the owner cleans up after a line
    bool LetGo = false;    // some way took a line away
    bool Prepares = false; // the owner readies a new line
    bool Took = false;     // some way added a line
};

class EverySheetTest : public banktest::BankWindowTest {
protected:
    EverySheetTest() = default;

    // Runs every way on the sheet's first line and records what went wrong.
    void Check(TQXSheet *shown, QWidget *top, const std::string &where)
    {
        const QPointer<QWidget> alive(shown);
        TQXSheet *sheet = shown;
        TQXSheetModel &model = sheet->Model();
        TQXList *list = model.List();
        TQXDataClass *elementClass = model.ElementClass();
        TQXDataObject *owner = model.DataObject();
        if (!list || !elementClass || !owner)
            return;
        const std::string host = HostOf(sheet);
        if (!Reveal(sheet, top))
            return;
        Hosts.insert(host);
        auto *ownerObject = dynamic_cast<TQXDataClassObject *>(owner);
        const std::string key = std::string(ownerObject && ownerObject->GetDataClass()
                                                ? ownerObject->GetDataClass()->GetDataClassId()
                                                : Demangled(typeid(*owner)).c_str()) +
                                "." +
                                QXToUtf8(model.Reference) + " of " + elementClass->GetDataClassId();
        const std::string at = where + " / " + host + " / " + key;
        // the same list wherever it is reached from: its own name and its elements' class
        const std::string reference = QXToUtf8(model.Reference);
        const std::string sameList = reference.substr(reference.rfind('.') + 1) + " of " + elementClass->GetDataClassId();
        // a frame's sheet on a list is checked once, wherever else it shows again
        if (!Checked.insert(host + " / " + key).second)
            return;
        if (std::getenv("VALMERO_SHEET_TRACE"))
            std::cerr << "sheet " << at << std::endl;
        TSheetSeen seen{host, at};

        TQXSheetEvents &events = sheet->Events();
        bool canDelete = true, canInsert = true;
        if (events.OnCanDeleteLine)
            events.OnCanDeleteLine(sheet, 0, canDelete);
        if (events.OnCanInsertLine)
            events.OnCanInsertLine(sheet, 0, canInsert);
        int cleanUps = 0;
        const auto cleanUp = events.OnLineDeleted;
        seen.CleanUp = static_cast<bool>(cleanUp);
        seen.Prepares = static_cast<bool>(events.OnLineInserted);
        if (cleanUp)
            events.OnLineDeleted = [&cleanUps, cleanUp](TQXSheet *s, int32_t row, TQXDataObject *item) {
                ++cleanUps;
                cleanUp(s, row, item);
            };
        const auto fault = [&](const std::string &way, const std::string &what) {
            Faults.push_back(at + ": " + way + " " + what);
            if (std::getenv("VALMERO_SHEET_TRACE"))
                std::cerr << "FAULT " << Faults.back() << std::endl;
        };
        const auto ready = [&] {
            // a window the walk opened and closed took the keyboard with it
            if (!sheet->window()->isActiveWindow())
                sheet->window()->activateWindow();
            while (list->GetSize() < 2)
                list->Insert(TQXDataClassObject::CreateDCO(elementClass));
            sheet->GetData();
            sheet->update();
            Settle();
            for (int32_t column = 0; column < sheet->GetColCnt(); ++column) {
                sheet->FocusOnColRow(column, 0);
                Settle();
                if (sheet->CurrentControl())
                    return true;
            }
            return false;
        };

        std::vector<TSheetLineWay> ways = SheetLineWays();
        for (const TSheetLineWay &way : SheetLineMoves())
            ways.push_back(way);
        for (const TSheetLineWay &way : ways) {
            SCOPED_TRACE(at + " " + way.Name);
            if (std::getenv("VALMERO_SHEET_TRACE"))
                std::cerr << "  " << way.Name << std::endl;
            if (!alive || !ready())
                break;
            const std::vector<const TQXBasic *> before = Elements(list);
            cleanUps = 0;
            way.Run(sheet);
            Settle();
            if (!alive)
                break;
            std::vector<const TQXBasic *> after = Elements(list);
            if (way.Moves) {
                std::vector<const TQXBasic *> sortedBefore = before;
                std::sort(sortedBefore.begin(), sortedBefore.end());
                std::sort(after.begin(), after.end());
                if (after != sortedBefore)
                    fault(way.Name, "lost or doubled a line");
            } else if (after.size() < before.size()) {
                seen.LetGo = true;
                if (way.Adds)
                    fault(way.Name, "took a line away");
                if (!canDelete)
                    fault(way.Name, "took a line away though the sheet refuses deletion");
                if (cleanUp && cleanUps == 0)
                    fault(way.Name, "took a line away without the owner's clean-up");
            } else if (after.size() > before.size()) {
                seen.Took = true;
                if (!way.Adds)
                    fault(way.Name, "added a line");
                if (!canInsert)
                    fault(way.Name, "added a line though the sheet refuses new lines");
            }
        }
        if (alive)
            events.OnLineDeleted = cleanUp;
        Seen[sameList].push_back(seen);
    }

    void CheckAll(QWidget *top, const std::string &where)
    {
        if (!top)
            return;
        ShowModes(top);
        for (const QPointer<QWidget> &sheet : Sheets(top))
            if (sheet)
                Check(dynamic_cast<TQXSheet *>(sheet.data()), top, where);
        OpenWindows(top, where);
    }

    template <class T>
    static std::vector<T *> Children(QWidget *top)
    {
        std::vector<T *> found;
        QList<QWidget *> widgets = top->findChildren<QWidget *>();
        widgets.prepend(top);
        for (QWidget *w : widgets)
            if (auto *t = dynamic_cast<T *>(w))
                found.push_back(t);
        return found;
    }

    // A frame that shows its list only once its box is ticked: the user ticks it.
    static void ShowModes(QWidget *top)
    {
        for (QWidget *frame : top->findChildren<QWidget *>()) {
            TQXCheckBox *box = nullptr;
            if (auto *extensions = dynamic_cast<TFPristavbyFrame *>(frame))
                box = extensions->QXCheckBox1;
            else if (auto *corrections = dynamic_cast<TFKorekceFrame *>(frame))
                box = corrections->QXCheckBox1;
            if (box && box->isEnabled() && !box->isChecked()) {
                box->click();
                Settle();
            }
        }
    }

    // The windows a frame's button opens, each kind once: a comparable's window from the
    // comparison's add button, a unit type's price dialog from its line's button.
    void OpenWindows(QWidget *top, const std::string &where)
    {
        for (TFPorovTrhFrame *frame : Children<TFPorovTrhFrame>(top)) {
            if (!Opened.insert("comparable").second)
                break;
            frame->AddButtonClick();
            Settle();
            for (TFPorovTrhItem *dialog : frame->OpenDialogs()) {
                const QPointer<TFPorovTrhItem> alive(dialog);
                CheckAll(dialog, where + " / " + QXToUtf8(FromQString(dialog->windowTitle())));
                if (alive)
                    dialog->close();
                Settle();
            }
        }
        for (TFBQLVFrame *frame : Children<TFBQLVFrame>(top)) {
            TQXSheet *buildings = frame->BuildingsSheet;
            if (!buildings->Events().OnButtonClick || !Opened.insert("building").second)
                break;
            OpenFromLine<TFLVStavba>(
                buildings,
                [](TQXDataObject &building) {
                    // a registered building with a house number lists its parts
                    building.SetByte("IsPomocnaIdent", 1);
                    building.SetDword("TypStavbyCode", 0);
                },
                // the line's edit button
                [buildings] { buildings->Events().OnButtonClick(buildings, 0, 5, TQXString()); }, where);
        }
        for (TFPorovTrhFrame2 *frame : Children<TFPorovTrhFrame2>(top))
            for (const TUnitKind kind : {TUnitKind::Garages, TUnitKind::NonResidential}) {
                const bool garages = kind == TUnitKind::Garages;
                TQXSheet *types = garages ? frame->TypyGaraziSheet : frame->TypyNebytuSheet;
                if (!Opened.insert(garages ? "garages" : "offices").second)
                    continue;
                int32_t button = 0;
                while (button < types->GetColCnt() && ColumnRole(types, button) != "Button")
                    ++button;
                OpenFromLine<TFBQPrehledJednotekTypy>(
                    types, [](TQXDataObject &) {}, [=] { frame->TypeSheetDataChanged(kind, 0, button); }, where);
            }
    }

    // The modal window F a button opens on the sheet's first line (made when there is none,
    // then readied), its sheets walked as the rest.
    template <class F>
    void OpenFromLine(TQXSheet *sheet, const std::function<void(TQXDataObject &)> &ready,
                      const std::function<void()> &press, const std::string &where)
    {
        TQXList *list = sheet->Model().List();
        if (!list || !sheet->Model().ElementClass())
            return;
        if (list->GetSize() == 0)
            list->Insert(TQXDataClassObject::CreateDCO(sheet->Model().ElementClass()));
        auto *line = dynamic_cast<TQXDataObject *>(list->GetItem(0));
        if (!line)
            return;
        ready(*line);
        sheet->GetData();
        TClosingForms script;
        script.Form<F>([&](F &window) {
            window.show();
            Settle();
            CheckAll(&window, where + " / " + QXToUtf8(FromQString(window.windowTitle())));
            return 0;
        });
        press();
        Settle();
        EXPECT_EQ(script.Unused(), 0u) << where << ": the line's button opens no " << Demangled(typeid(F));
    }

    // (the sheet has no meta-object of its own: found by its type, not by qobject_cast)
    static std::vector<QPointer<QWidget>> Sheets(QWidget *top)
    {
        std::vector<QPointer<QWidget>> sheets;
        for (QWidget *w : top->findChildren<QWidget *>())
            if (dynamic_cast<TQXSheet *>(w))
                sheets.emplace_back(w);
        return sheets;
    }

    // Every page of the document window, then every section's object in every method and
    // variant the document offers.
    void Walk(TQXMReview *methodology, const std::string &name, bool objects)
    {
        QListWidget *bar = Window->SideBar();
        for (int i = 0; i < bar->count(); ++i) {
            // a page shown before with the same parameters shows the same sheets
            const auto *item = static_cast<const TQXReviewInterfaceItem *>(bar->item(i)->data(Qt::UserRole).value<void *>());
            if (item && !PagesWalked.insert({QXToUtf8(methodology->Id), item->Key, item->Param1, item->Param2}).second)
                continue;
            const std::string caption = QXToUtf8(FromQString(bar->item(i)->text()));
            QWidget *page = ShowPage(caption.c_str());
            CheckAll(page, name + " / " + caption);
        }
        if (!objects)
            return;
        for (TQXMSection *section : methodology->Sections) {
            auto object = std::make_unique<TQXObject>();
            object->Review = Review.get();
            object->SetSection(section);
            object->Data.SetString("Name", "Objekt");
            TQXObject *raw = object.get();
            Review->Objects(false)->Insert(object.release());
            QPointer<TFObjekt> window = OpenObjectWindow(raw, Window);
            Settle();
            if (!window)
                continue;
            for (uint16_t m = 0; window && m < raw->GetMethodCount(); ++m) {
                window->MethodChanged(m, false);
                Settle();
                const std::vector<TQXMVariant *> variants = window ? window->VariantList() : std::vector<TQXMVariant *>{};
                for (size_t v = 0; window && v < variants.size(); ++v) {
                    if (!variants[v] || !VariantsWalked.insert(variants[v]).second)
                        continue;
                    window->VariantChanged(static_cast<int64_t>(v), false);
                    Settle();
                    if (window)
                        CheckAll(window, name + " / " + QXToUtf8(section->GroupCode) + " / " +
                                             QXToUtf8(variants[v]->ChoiceName()));
                }
            }
            if (window) {
                window->close();
                Settle();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    TClosingForms Forms;
    std::vector<std::string> Faults;
    std::set<std::string> Hosts, Checked, Opened;
    std::set<std::tuple<std::string, int32_t, int32_t, int32_t>> PagesWalked;
    std::set<TQXMVariant *> VariantsWalked;
    std::map<std::string, std::vector<TSheetSeen>> Seen;
};

// A form holding one frame on data of its own, as a variant's window holds its frame.
class TFrameHostForm : public TQXForm {
public:
    TFrameHostForm() { resize(1060, 640); }
};

// The bank document's distinct page sets: a property type, state and sheet count for each page
// some set shows; objects for the first set of each choice of variants.
struct TBankPageSet {
    uint16_t Type;
    uint32_t State;
    uint8_t Multi;
    bool Objects;
};

std::vector<TBankPageSet> BankPageSets()
{
    TQXReview review(GetBQReview());
    std::set<int32_t> pages;
    std::set<std::pair<bool, bool>> variantChoices;
    std::vector<TBankPageSet> sets;
    // the codes the title page offers
    const uint16_t types[] = {0,  1,  2,  3,  31, 4,  5,  6,  7,  81, 82, 51, 52, 53, 54, 55,  56,  57,  58,  59,  60,  61,
                              62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 99, 100, 101, 102, 103, 1031, 104, 105, 106, 107, 150};
    for (const uint16_t type : types)
        for (uint32_t state = 0; state < 3; ++state)
            for (uint8_t multi = 0; multi < 2; ++multi) {
                const TBQPageSet set = MakeBQPageSet(type, state, multi, GetPropertyTypeGroup(&review, type));
                bool adds = false;
                for (const auto &[key, change] : set.Pages)
                    if (change.Shown.value_or(false))
                        adds |= pages.insert(key).second;
                const bool objects = variantChoices.insert({set.CommercialIncome, set.CostVariantsAllowed}).second;
                if (adds || objects)
                    sets.push_back({type, state, multi, objects});
            }
    if (std::getenv("VALMERO_SHEET_TRACE"))
        std::cerr << sets.size() << " page sets" << std::endl;
    return sets;
}

// The source files that make a sheet (directly or through the library's helpers), each with the
// frames or windows the walk meets its sheets in. A file missing here, or a frame the walk did
// not meet, fails the test: the walk is to reach every sheet of the program.
struct TSheetMaker {
    const char *File;
    std::vector<const char *> Hosts;
};

// A file whose frames are empty here makes its sheets in a window the walk does not open yet
// (one opened from a frame's button, a menu or the options): listing it is a promise to walk it.
const TSheetMaker kSheetMakers[] = {
    {"app/ui/MSubItemsList.cpp", {"TFSubItemsList"}},
    {"bank/ui/MBQPrehledJednotek.cpp", {"TFBQPrehledJednotek"}},
    {"bank/ui/MBQPrehledJednotekTypy.cpp", {"TFBQPrehledJednotekTypyGarazi", "TFBQPrehledJednotekTypyNebytu"}},
    {"bank/ui/MBQPrehledRD.cpp", {"TFBQPrehledRD"}},
    {"bank/ui/MBQRekapitulace.cpp", {"TFBQRekapitulace"}},
    {"bank/ui/MBQRizika.cpp", {"TFRizikaFrame"}},
    {"cadastre/ui/LVFrame.cpp", {"TFBQLVFrame"}},
    {"cadastre/ui/LVFrameStatic.cpp", {"TFBQLVFrameStatic"}},
    {"cadastre/ui/LVItemEditors.cpp", {"TFLVStavba"}},
    // the deposit's shared boxes as its server lists them, in the options: no document's list
    {"comparables/ui/DpnOptionFrame.cpp", {}},
    // a search's result from the deposit, which refuses new and deleted lines: no document's list
    {"comparables/ui/DpnSearchForm.cpp", {}},
    {"editors/cost/ui/MBQVecnaFrame.cpp", {"TFBQVecnaFrame"}},
    {"editors/cost/ui/MBytPodlaziFrame.cpp", {"TFBytPodlaziFrame"}},
    // met in the land frame, which keeps its corrections hidden in every layout
    {"editors/cost/ui/MKorekceFrame.cpp", {}},
    {"editors/cost/ui/MMistnostiFrame.cpp", {"TFJednotkyFrame"}},
    {"editors/cost/ui/MPodlaziFrame.cpp", {"TFPodlaziFrameVecna"}},
    {"editors/cost/ui/MPristavbyFrame.cpp", {"TFPristavbyFrame"}},
    {"editors/market/ui/MAGLes.cpp", {"TAGLesMainFrame"}},
    {"editors/market/ui/MBQAnalyza.cpp", {"TFBQAnalyza"}},
    {"editors/market/ui/MPorovTrhFrame.cpp", {"TFPorovTrhFrame"}},
    {"editors/market/ui/MPorovTrhFrame2.cpp", {"TFPorovTrhFrame2"}},
    {"editors/market/ui/MPorovTrhItem.cpp", {"TFPorovTrhItem"}},
    {"editors/market/ui/MPozemkyPM.cpp", {"TPozemkyPMMainFrame"}},
    {"editors/market/ui/MVynosTrhFrame.cpp", {"TFVynosTrhFrame"}},
    {"editors/market/ui/MVynosTrhFrame2.cpp", {"TFVynosTrhFrame2"}},
};

std::vector<std::string> SheetMakingFiles()
{
    static const char *const makes[] = {"NewListSheet(", "new TQXSheet(", "LaidOutSheet(", "MakeSheet(", "K::Sheet,"};
    // the helpers themselves
    static const std::set<std::string> helpers = {"QXCL/controls/ui/SheetColumns.cpp", "QXCL/controls/ui/CellTable.cpp",
                                                  "editors/market/ui/MarketSheets.cpp"};
    const fs::path root(VALMERO_SOURCE_DIR);
    std::vector<std::string> files;
    for (const char *dir : {"app", "bank", "cadastre", "comparables", "editors", "market", "model", "rules", "userdata",
                            "QXCL", "report", "platform"}) {
        if (!fs::exists(root / dir))
            continue;
        for (const fs::directory_entry &entry : fs::recursive_directory_iterator(root / dir)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".cpp")
                continue;
            const std::string relative = fs::relative(entry.path(), root).generic_string();
            if (helpers.count(relative))
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            if (std::any_of(std::begin(makes), std::end(makes),
                            [&](const char *m) { return source.find(m) != std::string::npos; }))
                files.push_back(relative);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(EverySheetTest, NoWayTakesOrAddsALineItsOwnerRefusesOrLetsItGoWithoutTheCleanUp)
{
    for (const TBankPageSet &set : BankPageSets()) {
        delete Window;
        Window = nullptr;
        Review = std::make_unique<TQXReview>(GetBQReview());
        Review->Data.SetWord("Typ nemovitosti", set.Type);
        Review->Data.SetDword("Typ stavby", set.State);
        Review->Data.SetByte("Multi LV", set.Multi);
        Window = dynamic_cast<TFPosudekBar *>(CreatePosudekWindow(Review.get()));
        ASSERT_TRUE(Window);
        Window->resize(1100, 800);
        Window->show();
        Settle();
        Walk(GetBQReview(),
             "bank " + std::to_string(set.Type) + "/" + std::to_string(set.State) + "/" + std::to_string(set.Multi),
             set.Objects);
    }
    for (uint32_t i = 0; i < TQXRegReviewHierarchy::GetMethodologyCount(); ++i) {
        TQXMReview *methodology = TQXRegReviewHierarchy::GetMethodology(i);
        if (methodology == GetBQReview())
            continue;
        delete Window;
        Window = nullptr;
        Review = std::make_unique<TQXReview>(methodology);
        Window = dynamic_cast<TFPosudekBar *>(CreatePosudekWindow(Review.get()));
        if (!Window)
            continue;
        Window->resize(1100, 800);
        Window->show();
        Settle();
        Walk(methodology, QXToUtf8(methodology->Id), true);
    }

    // the identification read from the cadastre's file shows its owners in a view of its own
    {
        delete Window;
        Window = nullptr;
        Review = std::make_unique<TQXReview>(GetBQReview());
        Review->Data.SetBool("IsXMLLoaded", true);
        Window = dynamic_cast<TFPosudekBar *>(CreatePosudekWindow(Review.get()));
        ASSERT_TRUE(Window);
        Window->resize(1100, 800);
        Window->show();
        Settle();
        CheckAll(ShowPage("Identifikace nemovitosti"), "bank / načtená identifikace");
    }

    // windows a frame's button opens, on the data that frame hands them
    {
        TQXDataClassObject land(TQXDataClass::FindDataClass("DC_POZEMKY_PM"));
        SetNextFormData(&land, nullptr);
        std::unique_ptr<TFSubItemsList> manager(CreateForm<TFSubItemsList>());
        manager->show();
        Settle();
        CheckAll(manager.get(), "Manažer objektů");
    }

    // a unit's floor areas, the frame of the units' cost variants: the bank's sections offer no
    // unit, so it is met on a unit's data of its own, under the edition that shows all four lists
    {
        TQXDataClassObject unit(TQXDataClass::FindDataClass("DC_BUDOVA_A_HALA"));
        SetNextFormData(&unit, nullptr);
        std::unique_ptr<TFrameHostForm> form(CreateForm<TFrameHostForm>());
        auto *areas = new TFBytPodlaziFrame(form.get());
        QXLoadComponents(form.get());
        areas->UpdateFrame(13, -1);
        form->show();
        Settle();
        CheckAll(form.get(), "plochy jednotky");
    }

    // a list's lines go and come alike on every sheet that shows it
    for (const auto &[key, sheets] : Seen) {
        const auto cleaning = std::find_if(sheets.begin(), sheets.end(), [](const TSheetSeen &s) { return s.CleanUp; });
        const auto preparing = std::find_if(sheets.begin(), sheets.end(), [](const TSheetSeen &s) { return s.Prepares; });
        for (const TSheetSeen &s : sheets) {
            if (cleaning != sheets.end() && s.LetGo && !s.CleanUp)
                Faults.push_back(s.Where + ": lets a line go without the clean-up " + cleaning->Host + " runs");
            if (preparing != sheets.end() && s.Took && !s.Prepares)
                Faults.push_back(s.Where + ": adds a line without what " + preparing->Host + " readies a new one with");
        }
    }
    std::ostringstream all;
    for (const std::string &f : Faults)
        all << f << "\n";
    EXPECT_TRUE(Faults.empty()) << all.str();

    std::vector<std::string> listed;
    for (const TSheetMaker &maker : kSheetMakers) {
        listed.push_back(maker.File);
        for (const char *host : maker.Hosts)
            EXPECT_TRUE(Hosts.count(host)) << maker.File << ": the walk met no sheet of " << host;
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(SheetMakingFiles(), listed) << "a file makes a sheet the walk does not know of";
    if (std::getenv("VALMERO_SHEET_TRACE")) {
        for (const std::string &h : Hosts)
            std::cerr << "host " << h << "\n";
        for (const auto &[list, sheets] : Seen)
            for (const TSheetSeen &seen : sheets)
                std::cerr << "list " << list << ": " << seen.Host << (seen.CleanUp ? " cleans up" : "")
                          << (seen.LetGo ? " lets go" : "") << (seen.Prepares ? " readies" : "")
                          << (seen.Took ? " takes" : "") << "\n";
        std::cerr << "checked " << Checked.size() << std::endl;
    }
}

}  // namespace
