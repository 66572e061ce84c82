// Live against fresh: an appraisal edited item by item, each edit committed as the program
// commits a page's edit (the method of the page marked, the page's own derivations, then the
// document's summary), and after each every figure the document shows compared with the same
// document saved, read back and computed from scratch: the document's data (status bar, totals,
// recapitulation), every object's data, every used method's input and results, those of the
// structures on a building's own list, and the SPZ file. A figure that differs is one a cache
// or a page left stale.
//
// The inputs are found by walking the stored items of the data classes (the items a page binds
// are stored), not listed by hand: each plain item gets another value (numbers, flags, choices,
// texts, dates), each list a row, its rows reordered and a row removed; then each method its
// next variant and leaves the valuation, each state's objects are reordered and lose one, and
// last each object leaves the valuation (an object out of it before its methods' inputs would
// hide every edit of them). A list contributes its
// first rows, each item of a class once per list, of each section's objects the first, and a
// few edits go between two comparisons; VALMERO_LIVE_FRESH=all takes every row and object and
// compares after every edit.
#pragma once

#include "Cp1250.h"
#include "FloorSheets.h"
#include "PrepareData.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXExpression.h"
#include "QXList.h"
#include "Streams.h"
#include "SpzWorkData.h"
#include "StatusPanels.h"
#include "SpzWriter.h"
#include "TestSupport.h"
#include "UnitOverviewEdit.h"
#include "Valuation.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace livefresh {

// One step from a data object to the item: a nested object's or plain item's name, or a list's
// name with its row.
struct TStep {
    std::string Item;
    int Row = -1;
};

// Where an input lies: the document's data, an object's own data or one of its methods' input,
// or within a structure that row of a list of that method holds (a building's "Ostatní stavby"
// tab), its own data or one of its methods' input; then the steps.
struct TPlace {
    int Object = -1;  // -1: the document's data
    bool Future = false;
    int Method = -1;  // -1: the object's own data
    TStep Structure;  // Row -1: not within a structure
    int Inner = -1;   // the structure's method; -1: its own data
    std::vector<TStep> Path;
    uint8_t Type = QX_NONE;

    std::string Name() const
    {
        std::string name = Object < 0 ? std::string("document")
                                      : (Future ? "future " : "") + std::string("object ") + std::to_string(Object) +
                                            (Method < 0 ? "" : " method " + std::to_string(Method));
        if (Structure.Row >= 0)
            name += " structure " + Structure.Item + "[" + std::to_string(Structure.Row) + "]" +
                    (Inner < 0 ? "" : " method " + std::to_string(Inner));
        for (const TStep &step : Path)
            name += " / " + step.Item + (step.Row < 0 ? "" : "[" + std::to_string(step.Row) + "]");
        return name;
    }
};

// Rows of a list an input walk takes: VALMERO_LIVE_FRESH=all widens it to every row.
inline int RowsPerList()
{
    const char *wide = std::getenv("VALMERO_LIVE_FRESH");
    return wide && std::strcmp(wide, "all") == 0 ? 0xFFFF : 2;
}

inline TQXDataObject *RowOf(TQXList *list, int row)
{
    return list && row >= 0 && row < list->GetSize() ? dynamic_cast<TQXDataObject *>(list->GetItem(row)) : nullptr;
}

inline bool IsPlain(uint8_t type)
{
    switch (type) {
    case QX_BOOL:
    case QX_BYTE:
    case QX_WORD:
    case QX_DWORD:
    case QX_INT8:
    case QX_INT16:
    case QX_INT32:
    case QX_INT64:
    case QX_QWORD:
    case QX_DOUBLE:
    case QX_STRING:
    case QX_EXPRESSION: return true;
    default: return false;
    }
}

using TVisit = std::function<void(TQXDataObject &, const std::vector<TStep> &, uint8_t)>;

// The structures the rows of a method's lists hold as whole objects (a building's "Ostatní
// stavby" tab), each with its list and row.
inline std::vector<std::pair<TStep, TQXObject *>> OwnStructures(TQXDataObject &data)
{
    std::vector<std::pair<TStep, TQXObject *>> structures;
    auto *classed = dynamic_cast<TQXDataClassObject *>(&data);
    const TQXDataClass *cls = classed ? classed->GetDataClass() : nullptr;
    for (uint32_t i = 0; cls && i < cls->GetCount(); ++i) {
        const DataItem *item = cls->GetItem(i);
        if (!item || !item->name || item->type != QX_LIST || item->count != 0)
            continue;
        TQXList *list = data.GetList(item->name);
        for (int r = 0; list && r < list->GetSize(); ++r)
            if (TQXDataObject *row = RowOf(list, r); row && row->TestData("Object") == QX_BASIC)
                if (auto *structure = dynamic_cast<TQXObject *>(row->GetBasic("Object")))
                    structures.push_back({{item->name, r}, structure});
    }
    return structures;
}

// Walks the items of data: plain ones (and lists, to lists when given) go to plain(holder,
// path, type), nested objects and list rows are walked in turn. stored: only what the file
// keeps; rows: how many rows of each list.
inline void Walk(TQXDataObject &data, std::vector<TStep> &path, bool stored, int rows, const TVisit &plain,
                 const TVisit &lists = {})
{
    auto *classed = dynamic_cast<TQXDataClassObject *>(&data);
    TQXDataClass *cls = classed ? classed->GetDataClass() : nullptr;
    for (uint32_t i = 0; cls && i < cls->GetCount(); ++i) {
        const DataItem *item = cls->GetItem(i);
        if (!item || !item->name || (stored && !item->persistent) || item->count != 0)
            continue;
        path.push_back({item->name, -1});
        if (IsPlain(item->type)) {
            plain(data, path, item->type);
        } else if (item->type == QX_DATAOBJECT) {
            if (TQXDataObject *nested = data.GetDataObject(item->name))
                Walk(*nested, path, stored, rows, plain, lists);
        } else if (item->type == QX_LIST) {
            TQXList *list = data.GetList(item->name);
            if (lists)
                lists(data, path, QX_LIST);
            for (int r = 0; list && r < list->GetSize() && r < rows; ++r)
                if (TQXDataObject *row = RowOf(list, r)) {
                    path.back().Row = r;
                    Walk(*row, path, stored, rows, plain, lists);
                }
        }
        path.pop_back();
    }
}

// The plain value as text: numbers by their exact bits' decimal form.
inline std::string ValueText(TQXDataObject &data, const char *item, uint8_t type)
{
    char text[40];
    switch (type) {
    case QX_BOOL: return data.GetBool(item) ? "true" : "false";
    case QX_BYTE: return std::to_string(data.GetByte(item));
    case QX_WORD: return std::to_string(data.GetWord(item));
    case QX_DWORD: return std::to_string(data.GetDword(item));
    case QX_INT8: return std::to_string(data.GetInt8(item));
    case QX_INT16: return std::to_string(data.GetInt16(item));
    case QX_INT32: return std::to_string(data.GetInt32(item));
    case QX_INT64: return std::to_string(data.GetInt64(item));
    case QX_QWORD: return std::to_string(data.GetQword(item));
    case QX_DOUBLE: {
        const double value = data.GetDouble(item);
        if (std::isnan(value))
            return "nan";
        std::snprintf(text, sizeof text, "%.17g", value);
        return text;
    }
    case QX_STRING: return data.GetString(item).ToCharPtr();
    case QX_EXPRESSION: return data.GetExpression(item).ToCharPtr();
    default: return std::string();
    }
}

using TFigures = std::map<std::string, std::string>;

// Every figure of data under the prefix, every row; stored: only the items the file keeps (the
// others of an input are the pages' state, not figures).
inline void Gather(TQXDataObject &data, const std::string &prefix, TFigures &figures, bool stored = false)
{
    std::vector<TStep> path;
    Walk(data, path, stored, 0xFFFF, [&](TQXDataObject &holder, const std::vector<TStep> &at, uint8_t type) {
        std::string name = prefix;
        for (const TStep &step : at)
            name += "/" + step.Item + (step.Row < 0 ? "" : "[" + std::to_string(step.Row) + "]");
        figures[name] = ValueText(holder, at.back().Item.c_str(), type);
    });
}

// What the document shows: its data, the used objects' data and their used methods' input and
// results. Only reads: the reading counts as no edit of the tree.
inline TFigures Figures(TQXReview &review)
{
    const TQXTreeEdits::TReading reading;
    TFigures figures;
    Gather(review.Data, "document", figures, true);
    for (bool future : {false, true})
        for (uint16_t o = 0; o < review.GetObjectCount(future); ++o) {
            TQXObject *object = review.GetObject(o, future);
            if (!object->Data.GetBool("Is used"))
                continue;
            const std::string name = (future ? "future object " : "object ") + std::to_string(o);
            Gather(object->Data, name, figures, true);
            for (uint16_t m = 0; m < object->GetMethodCount(); ++m)
                if (TQXMethod *method = object->GetMethod(m); method && method->Used) {
                    Gather(method->Data, name + " method " + std::to_string(m), figures, true);
                    Gather(method->Result, name + " result " + std::to_string(m), figures);
                    for (const auto &[row, structure] : OwnStructures(method->Data)) {
                        const std::string held = name + " method " + std::to_string(m) + " structure " + row.Item +
                                                 "[" + std::to_string(row.Row) + "]";
                        Gather(structure->Data, held, figures, true);
                        for (uint16_t k = 0; k < structure->GetMethodCount(); ++k)
                            if (TQXMethod *inner = structure->GetMethod(k); inner && inner->Used) {
                                Gather(inner->Data, held + " method " + std::to_string(k), figures, true);
                                Gather(inner->Result, held + " result " + std::to_string(k), figures);
                            }
                    }
                }
        }
    return figures;
}

// The differences of two sets of figures, one line each.
inline std::vector<std::string> Differences(const TFigures &live, const TFigures &fresh)
{
    std::vector<std::string> lines;
    std::set<std::string> names;
    for (const auto &[name, value] : live)
        names.insert(name);
    for (const auto &[name, value] : fresh)
        names.insert(name);
    for (const std::string &name : names) {
        const auto a = live.find(name), b = fresh.find(name);
        const std::string x = a == live.end() ? "(none)" : a->second, y = b == fresh.end() ? "(none)" : b->second;
        if (x != y)
            lines.push_back(name + ": live " + x + ", fresh " + y);
    }
    return lines;
}

inline std::string Save(const TQXReview &review)
{
    TMemoryStream stream;
    review.Write(stream);
    return testsupport::StreamBytes(stream);
}

// The saved document read back, as opening its file reads it, and computed from scratch.
inline std::unique_ptr<TQXReview> Reopened(const TQXReview &review)
{
    TMemoryStream in;
    testsupport::FillStream(in, Save(review));
    auto fresh = std::make_unique<TQXReview>();
    fresh->Read(in);
    fresh->FileName = review.FileName;
    fresh->PrepareSummary();
    return fresh;
}

// What the outputs take: the report data the report and the export prepare, and the SPZ file
// written of it.
inline TFigures OutputFigures(TQXReview &review)
{
    TFigures figures;
    std::unique_ptr<TQXDataObject> prepared(review.PrepareData());
    if (!prepared)
        return figures;
    Gather(*prepared, "report", figures);
    TSPZUnitSelection selection;
    std::unique_ptr<TQXDataObject> work = MakeSPZWorkData(&review, prepared.get(), selection);
    TMemoryStream stream;
    if (work && WriteSPZ(stream, review.Data, *work, selection))
        figures["SPZ file"] = testsupport::StreamBytes(stream);
    return figures;
}

// The data object that holds the place's item; null when the document has no such place now.
inline TQXDataObject *Holder(TQXReview &review, const TPlace &place, TQXMethod **method = nullptr)
{
    TQXDataObject *data = &review.Data;
    if (place.Object >= 0) {
        if (place.Object >= review.GetObjectCount(place.Future))
            return nullptr;
        TQXObject *object = review.GetObject(static_cast<uint16_t>(place.Object), place.Future);
        data = &object->Data;
        if (place.Method >= 0) {
            if (place.Method >= object->GetMethodCount())
                return nullptr;
            TQXMethod *m = object->GetMethod(static_cast<uint16_t>(place.Method));
            data = &m->Data;
            if (place.Structure.Row >= 0) {
                TQXDataObject *row = RowOf(data->GetList(place.Structure.Item.c_str()), place.Structure.Row);
                auto *structure =
                    row && row->TestData("Object") == QX_BASIC ? dynamic_cast<TQXObject *>(row->GetBasic("Object")) : nullptr;
                if (!structure || place.Inner >= structure->GetMethodCount())
                    return nullptr;
                data = &structure->Data;
                if (place.Inner >= 0) {
                    m = structure->GetMethod(static_cast<uint16_t>(place.Inner));
                    data = &m->Data;
                }
            }
            if (method)
                *method = m;
        }
    }
    for (size_t i = 0; data && i + 1 < place.Path.size(); ++i) {
        const TStep &step = place.Path[i];
        data = step.Row < 0 ? data->GetDataObject(step.Item.c_str()) : RowOf(data->GetList(step.Item.c_str()), step.Row);
    }
    return data;
}

// Every input of the document: the stored plain items and lists of its data, of each object's
// data and of each used method's input and of the structures their lists hold, each item of a
// class once per list; of each section's objects the first (every one when wide).
inline std::vector<TPlace> Inputs(TQXReview &review)
{
    const TQXTreeEdits::TReading reading;
    std::vector<TPlace> places;
    std::set<std::string> seen;
    const int rows = RowsPerList();
    const auto walk = [&](TQXDataObject &data, TPlace root) {
        std::vector<TStep> path;
        const TVisit add = [&](TQXDataObject &holder, const std::vector<TStep> &at, uint8_t type) {
            // rows beyond the first of a list: each item of a class once, but in every row when wide
            const auto *classed = dynamic_cast<TQXDataClassObject *>(&holder);
            const std::string key = root.Name() + "|" + (classed ? classed->GetDataClass()->GetDataClassId() : "") +
                                    "|" + at.back().Item;
            if (rows != 0xFFFF && !seen.insert(key).second)
                return;
            TPlace place = root;
            place.Path = at;
            place.Path.back().Row = -1;
            place.Type = type;
            places.push_back(place);
        };
        Walk(data, path, true, rows, add, add);
    };
    walk(review.Data, {});
    // objects of a section after its first are of the same classes: walked when wide
    std::set<std::pair<bool, const TQXMSection *>> sections;
    for (bool future : {false, true})
        for (uint16_t o = 0; o < review.GetObjectCount(future); ++o) {
            TQXObject *object = review.GetObject(o, future);
            if (!sections.insert({future, object->Section}).second && rows != 0xFFFF)
                continue;
            TPlace own;
            own.Object = o;
            own.Future = future;
            walk(object->Data, own);
            for (uint16_t m = 0; m < object->GetMethodCount(); ++m)
                if (TQXMethod *method = object->GetMethod(m); method && method->Used) {
                    TPlace input = own;
                    input.Method = m;
                    // the structures first: the method's own walk removes rows of their list
                    for (const auto &[row, structure] : OwnStructures(method->Data)) {
                        TPlace held = input;
                        held.Structure = row;
                        walk(structure->Data, held);
                        for (uint16_t k = 0; k < structure->GetMethodCount(); ++k)
                            if (TQXMethod *inner = structure->GetMethod(k); inner && inner->Used) {
                                held.Inner = k;
                                walk(inner->Data, held);
                            }
                    }
                    walk(method->Data, input);
                }
        }
    return places;
}

// A text as a user would retype it: a year twenty years earlier, a date (d.m.yyyy) a day later
// in its month (a day earlier at its end), an empty text filled, any other text lengthened.
inline std::string ChangedText(const std::string &text)
{
    if (text.size() == 4 && text.find_first_not_of("0123456789") == std::string::npos)
        return std::to_string(std::stoi(text) - 20);
    int day = 0, month = 0, year = 0, length = 0;
    if (std::sscanf(text.c_str(), "%d.%d.%d%n", &day, &month, &year, &length) == 3 &&
        length == static_cast<int>(text.size()) && day >= 1 && day <= 31)
        return std::to_string(day < 28 ? day + 1 : day - 1) + "." + std::to_string(month) + "." + std::to_string(year);
    return text.empty() ? std::string("Nový text"_cz) : text + " upraveno";
}

// A value other than the one held, as a user would type it: a number a quarter larger (an empty
// one 10), a flag turned, a choice the next one, a text retyped (ChangedText). False when the
// item is not one to change so.
inline bool Change(TQXDataObject &data, const char *item, uint8_t type)
{
    switch (type) {
    case QX_BOOL: data.SetBool(item, !data.GetBool(item)); return true;
    case QX_BYTE: data.SetByte(item, static_cast<uint8_t>(data.GetByte(item) + 1)); return true;
    case QX_WORD: data.SetWord(item, static_cast<uint16_t>(data.GetWord(item) + 1)); return true;
    case QX_DWORD: data.SetDword(item, data.GetDword(item) + 1); return true;
    case QX_INT8: data.SetInt8(item, static_cast<int8_t>(data.GetInt8(item) + 1)); return true;
    case QX_INT16: data.SetInt16(item, static_cast<int16_t>(data.GetInt16(item) + 1)); return true;
    case QX_INT32: data.SetInt32(item, data.GetInt32(item) + 1); return true;
    case QX_DOUBLE: {
        const double value = data.GetDouble(item);
        data.SetDouble(item, std::isfinite(value) && value != 0 ? std::round(value * 125) / 100 : 10);
        return true;
    }
    case QX_EXPRESSION: {
        const double value = data.GetExpression(item).Evaluate();
        const double next = std::isfinite(value) && value != 0 ? std::round(value * 125) / 100 : 10;
        char text[40];
        std::snprintf(text, sizeof text, "%.2f", next);
        for (char *c = text; *c; ++c)
            if (*c == '.')
                *c = ',';
        data.SetExpression(item, TQXExpression(TQXString(text)));
        return true;
    }
    case QX_STRING: data.SetString(item, ChangedText(data.GetString(item).ToCharPtr()).c_str()); return true;
    default: return false;
    }
}

// A row added to the list as a copy of its first, as a page's add line or paste adds one; false
// for an empty list and for rows that own or point to other objects (a copy would share them).
inline bool PasteRow(TQXDataObject &holder, const char *item)
{
    TQXList *list = holder.GetList(item);
    auto *first = dynamic_cast<TQXDataClassObject *>(RowOf(list, 0));
    if (!first)
        return false;
    const TQXDataClass *cls = first->GetDataClass();
    for (uint32_t i = 0; i < cls->GetCount(); ++i)
        if (const uint8_t type = cls->GetItem(i)->type;
            type == QX_BASIC || type == QX_POINTER || type == QX_DATAOBJECTREF || type == QX_FILE || type == QX_LIST)
            return false;
    TQXDataObject *row = TQXDataClassObject::CreateDCO(first->GetDataClass());
    row->Assign(first);
    list->Insert(row);
    return true;
}

// The list's rows reordered, its last row put first, as a page's move does; false for fewer
// than two rows.
inline bool MoveLastRowFirst(TQXDataObject &holder, const char *item)
{
    TQXList *list = holder.GetList(item);
    if (!list || list->GetSize() < 2)
        return false;
    const uint16_t last = static_cast<uint16_t>(list->GetSize() - 1);
    const bool reference = list->IsReference(last);
    TQXBasic *row = list->Extract(last);
    if (reference)
        list->InsertRef(row, 0);
    else
        list->Insert(row, 0);
    return true;
}

// The list's last row removed, as a page's delete does; false for an empty list.
inline bool RemoveLastRow(TQXDataObject &holder, const char *item)
{
    TQXList *list = holder.GetList(item);
    return list && !list->IsEmpty() && list->Remove(static_cast<uint16_t>(list->GetSize() - 1));
}

// The state's objects reordered, the last put first; false for fewer than two.
inline bool MoveLastObjectFirst(TQXReview &review, bool future)
{
    TQXList *objects = review.Objects(future);
    if (!objects || objects->GetSize() < 2)
        return false;
    objects->Insert(objects->Extract(static_cast<uint16_t>(objects->GetSize() - 1)), 0);
    return true;
}

// The state's last object removed; false when it has none.
inline bool RemoveLastObject(TQXReview &review, bool future)
{
    TQXList *objects = review.Objects(future);
    return objects && !objects->IsEmpty() && objects->Remove(static_cast<uint16_t>(objects->GetSize() - 1));
}

// The method's variant turned to the next one its descriptor allows, as the object window's
// choice does; false when it allows no other.
inline bool ChooseNextVariant(TQXMethod &method)
{
    if (!method.Descriptor)
        return false;
    const auto &variants = method.Descriptor->Variants;
    for (size_t i = 0; i < variants.size(); ++i)
        if (variants[i] == method.Variant)
            for (size_t step = 1; step < variants.size(); ++step)
                if (TQXMVariant *next = variants[(i + step) % variants.size()]; method.HasVariant(next)) {
                    method.SetVariant(next);
                    return true;
                }
    return false;
}

// Items that give the document another shape rather than another figure: the property type
// and the kind of valuation choose the pages, identities link rows and objects.
inline bool ShapesTheDocument(const TPlace &place)
{
    static const std::set<std::string> items = {"Typ nemovitosti", "Typ stavby", "UID", "Id", "Idx jednotka",
                                                "Ref jednotka", "Index", "Section id", "Part index", "Base index"};
    return items.count(place.Path.back().Item) != 0;
}

// An object's own "Is used": turned in the walk it would take the object out of the valuation
// before its methods' inputs are reached, and nothing edited there would be compared. The
// objects leave the valuation last, after their methods.
inline bool TakesTheObjectOut(const TPlace &place)
{
    return place.Object >= 0 && (place.Method < 0 || (place.Structure.Row >= 0 && place.Inner < 0)) &&
           place.Path.size() == 1 && place.Path[0].Item == "Is used";
}

// The edit committed as the program commits a page's edit: the page's own derivations (a unit's
// areas, a building's floor totals), the method of the page marked as edited, then the
// document's summary.
inline void Commit(TQXReview &review, TQXDataObject &holder, TQXMethod *method, const TPlace &place)
{
    static const std::set<std::string> unitAreas = {"Plocha", "Plocha balkon", "Plocha sklep"};
    // a unit row of "Přehled jednotek": the overview page works out its areas as one is typed
    if (place.Object < 0 && place.Path.size() == 3 && place.Path[1].Row >= 0 &&
        unitAreas.count(place.Path.back().Item) && place.Path[1].Item != "Garaze")
        RecomputeBQUnitAreas(holder);
    // the floor sheets of the bank's building write their totals as a floor, room or volume changes
    if (method && method->Data.TestData("AdditionalBQ") == QX_DATAOBJECT && !place.Path.empty() &&
        (place.Path[0].Item == "Podlazi" || place.Path[0].Item == "OP"))
        WriteFloorTotals(method->Data, ComputeFloorTotals(method->Data));
    if (method)
        method->Dirty = true;
    review.PrepareSummary();
}

// The figures of the document that differ from those of the document saved, reopened and
// computed from scratch, one line each.
// The document's status bar as the appraisal window shows it after a commit, a panel a figure,
// on a bar wide enough for every panel.
inline TFigures StatusBarFigures(TQXReview &review)
{
    TQuickValues values;
    FillDocumentQuickValues(review.Data, values);
    std::vector<TStatusPanel> panels;
    TFigures figures;
    if (BuildStatusPanels(values, 4000, panels))
        for (size_t i = 0; i < panels.size(); ++i)
            figures["status bar/" + std::to_string(i)] = panels[i].Text.ToCharPtr();
    return figures;
}

inline std::vector<std::string> StaleFigures(TQXReview &review)
{
    TFigures live = Figures(review);
    live.merge(StatusBarFigures(review));
    std::unique_ptr<TQXReview> fresh = Reopened(review);
    TFigures reopened = Figures(*fresh);
    reopened.merge(StatusBarFigures(*fresh));
    std::vector<std::string> lines = Differences(live, reopened);
    // the outputs prepare their data from scratch: after the live figures, as a report does
    if (lines.empty())
        lines = Differences(OutputFigures(review), OutputFigures(*fresh));
    return lines;
}

// Edits committed one by one between two comparisons: VALMERO_LIVE_FRESH=all compares after
// every edit. A stale figure stays so until an edit of its own method's page, which a batch
// of a few edits of one holder after another seldom holds.
inline size_t EditsPerComparison()
{
    return RowsPerList() == 0xFFFF ? 1 : 6;
}

// What a check found: the stale figures, one line each naming the edits since the comparison
// before; how many inputs it changed; after how many commits the valuation pass kept methods
// (computed fewer than it had), so that a fault in what it keeps can show.
struct TReport {
    std::vector<std::string> Stale;
    size_t Changed = 0;
    size_t KeptCommits = 0;
};

// Changes each input of the document in turn (a list gets a row, a method another variant, then
// none, an object leaves the valuation), committing each, and compares after each batch of
// edits.
inline TReport Check(TQXReview &review)
{
    TReport report;
    review.PrepareSummary();
    const std::vector<TPlace> inputs = Inputs(review);
    std::string edits;
    size_t pending = 0;
    const auto compare = [&] {
        for (const std::string &line : StaleFigures(review))
            report.Stale.push_back(edits + " changed: " + line);
        edits.clear();
        pending = 0;
    };
    const auto committed = [&](TQXDataObject &holder, TQXMethod *method, const TPlace &place) {
        ++report.Changed;
        Commit(review, holder, method, place);
        if (review.Valuation && review.Valuation->Walked() && review.Valuation->Computed() < review.Valuation->Methods())
            ++report.KeptCommits;
        edits += (edits.empty() ? "" : ", ") + place.Name();
        if (++pending == EditsPerComparison())
            compare();
    };
    for (const TPlace &place : inputs) {
        if (ShapesTheDocument(place) || TakesTheObjectOut(place))
            continue;
        const char *item = place.Path.back().Item.c_str();
        if (place.Type != QX_LIST) {
            TQXMethod *method = nullptr;
            TQXDataObject *holder = Holder(review, place, &method);
            if (holder && holder->TestData(item) == place.Type && Change(*holder, item, place.Type))
                committed(*holder, method, place);
            continue;
        }
        // a list gets a row, has its rows reordered and loses a row, each a commit of its own
        for (const auto &[edit, name] : {std::pair{&PasteRow, "(row added)"}, std::pair{&MoveLastRowFirst, "(rows moved)"},
                                         std::pair{&RemoveLastRow, "(row removed)"}}) {
            TQXMethod *method = nullptr;
            TQXDataObject *holder = Holder(review, place, &method);
            if (!holder || holder->TestData(item) != QX_LIST || !edit(*holder, item))
                continue;
            TPlace named = place;
            named.Path.push_back({name, -1});
            committed(*holder, method, named);
        }
    }
    // the choices of the object windows: each method's variant turned to the next one it allows,
    // then each method left out of the valuation
    for (bool leave : {false, true})
        for (bool future : {false, true})
            for (uint16_t o = 0; o < review.GetObjectCount(future); ++o) {
                TQXObject *object = review.GetObject(o, future);
                for (uint16_t m = 0; m < object->GetMethodCount(); ++m) {
                    TQXMethod *method = object->GetMethod(m);
                    if (!method || !method->Used || !(leave || ChooseNextVariant(*method)))
                        continue;
                    if (leave)
                        method->Used = false;
                    TPlace place;
                    place.Object = o;
                    place.Future = future;
                    place.Method = m;
                    place.Path = {{leave ? "(not used)" : "(variant)", -1}};
                    committed(method->Data, method, place);
                }
            }
    // the objects of each state reordered, the last put first, and the last removed, as the
    // section lists move and delete them
    for (bool future : {false, true})
        for (const auto &[edit, name] : {std::pair{&MoveLastObjectFirst, "(objects moved)"},
                                         std::pair{&RemoveLastObject, "(object removed)"}})
            if (edit(review, future)) {
                TPlace place;
                place.Future = future;
                place.Object = 0;
                place.Path = {{name, -1}};
                committed(review.Data, nullptr, place);
            }
    // last, each object left out of the valuation, as its "Použít" box does
    for (bool future : {false, true})
        for (uint16_t o = 0; o < review.GetObjectCount(future); ++o) {
            TQXObject *object = review.GetObject(o, future);
            if (!object->Data.GetBool("Is used"))
                continue;
            object->Data.SetBool("Is used", false);
            TPlace place;
            place.Object = o;
            place.Future = future;
            place.Path = {{"Is used", -1}};
            committed(object->Data, nullptr, place);
        }
    if (pending)
        compare();
    return report;
}

}  // namespace livefresh
