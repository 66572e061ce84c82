// Live against fresh: an appraisal edited item by item, each edit committed as the program
// commits a page's edit (the method of the page marked, the page's own derivations, then the
// document's summary), and after each every figure the document shows compared with the same
// document saved, read back and computed from scratch: the document's data (status bar, totals,
// recapitulation), every object's data, every used method's input and results, and the SPZ
// file. A figure that differs is one a cache or a page left stale.
//
// The inputs are found by walking the stored items of the data classes (the items a page binds
// are stored), not listed by hand: each plain item gets another value, each list a row, each
// method its next variant and then leaves the valuation. A list contributes its first rows, each
// item of a class once per list, and a few edits go between two comparisons;
// VALMERO_LIVE_FRESH=all takes every row and compares after every edit.
#pragma once

#include "FloorSheets.h"
#include "PrepareData.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXExpression.h"
#include "QXList.h"
#include "Streams.h"
#include "SpzWorkData.h"
#include "SpzWriter.h"
#include "TestSupport.h"
#include "UnitOverviewEdit.h"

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
// then the steps.
struct TPlace {
    int Object = -1;  // -1: the document's data
    bool Future = false;
    int Method = -1;  // -1: the object's own data
    std::vector<TStep> Path;
    uint8_t Type = QX_NONE;

    std::string Name() const
    {
        std::string name = Object < 0 ? std::string("document")
                                      : (Future ? "future " : "") + std::string("object ") + std::to_string(Object) +
                                            (Method < 0 ? "" : " method " + std::to_string(Method));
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
// data and of each used method's input, each item of a class once per list.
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
    for (bool future : {false, true})
        for (uint16_t o = 0; o < review.GetObjectCount(future); ++o) {
            TQXObject *object = review.GetObject(o, future);
            TPlace own;
            own.Object = o;
            own.Future = future;
            walk(object->Data, own);
            for (uint16_t m = 0; m < object->GetMethodCount(); ++m)
                if (TQXMethod *method = object->GetMethod(m); method && method->Used) {
                    TPlace input = own;
                    input.Method = m;
                    walk(method->Data, input);
                }
        }
    return places;
}

// A value other than the one held, as a user would type it: a number a quarter larger (an empty
// one 10), a flag turned, a choice the next one, a year twenty years earlier. False when the
// item is not one to change so (free text, a date).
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
    case QX_STRING: {
        const std::string text = data.GetString(item).ToCharPtr();
        if (text.size() != 4 || text.find_first_not_of("0123456789") != std::string::npos)
            return false;
        data.SetString(item, std::to_string(std::stoi(text) - 20).c_str());
        return true;
    }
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
inline std::vector<std::string> StaleFigures(TQXReview &review)
{
    const TFigures live = Figures(review);
    std::unique_ptr<TQXReview> fresh = Reopened(review);
    std::vector<std::string> lines = Differences(live, Figures(*fresh));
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

// Changes each input of the document in turn (a list gets a row, a method another variant, then
// none), committing each, and compares after each batch of
// edits; returns one line per stale figure, naming the edits since the last comparison.
// changed: how many inputs were changed.
inline std::vector<std::string> Check(TQXReview &review, size_t &changed)
{
    std::vector<std::string> stale;
    review.PrepareSummary();
    changed = 0;
    const std::vector<TPlace> inputs = Inputs(review);
    std::string edits;
    size_t pending = 0;
    const auto compare = [&] {
        for (const std::string &line : StaleFigures(review))
            stale.push_back(edits + " changed: " + line);
        edits.clear();
        pending = 0;
    };
    for (const TPlace &place : inputs) {
        if (ShapesTheDocument(place))
            continue;
        TQXMethod *method = nullptr;
        TQXDataObject *holder = Holder(review, place, &method);
        if (!holder || holder->TestData(place.Path.back().Item.c_str()) != place.Type)
            continue;
        if (!(place.Type == QX_LIST ? PasteRow(*holder, place.Path.back().Item.c_str())
                                     : Change(*holder, place.Path.back().Item.c_str(), place.Type)))
            continue;
        ++changed;
        Commit(review, *holder, method, place);
        edits += (edits.empty() ? "" : ", ") + place.Name();
        if (++pending == EditsPerComparison())
            compare();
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
                    ++changed;
                    TPlace place;
                    place.Object = o;
                    place.Future = future;
                    place.Method = m;
                    place.Path = {{leave ? "(not used)" : "(variant)", -1}};
                    Commit(review, method->Data, method, place);
                    edits += (edits.empty() ? "" : ", ") + place.Name();
                    if (++pending == EditsPerComparison())
                        compare();
                }
            }
    if (pending)
        compare();
    return stale;
}

}  // namespace livefresh
