/*
 * Gives the report templates their conditions and data functions, registered with the reporter
 * under the names templates call. The functions find their context, such as the review, object,
 * method or loop index, on the data stack and return either data inside the document or an object
 * made for the merge. Made objects go to one shared state, which also holds the bundle and
 * overview path in force, and live until ResetReportState runs. The typed readers in reportdata
 * turn a missing name or a wrong type into null, false or a fallback, so lookups can be chained
 * without checking each step.
 */
#include "ReportFunctions.h"

#include "AddOns.h"
#include "Hrbitov.h"
#include "KatastrData.h"
#include "Opotrebeni.h"
#include "Porosty.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QXReporter.h"
#include "QXRichTextStore.h"
#include "QuickValues.h"
#include "ReportInternal.h"
#include "Vyhlaska.h"
#include "Vynos.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace reportdata;

namespace {

// What one merge changes and the next must not inherit; a field added here also needs a line in
// ResetReportState.
struct TState {
    TQXString ObjectsBundle = "Objects";
    TQXString UnitOverview = "Přehled jednotek"_cz;
    std::unique_ptr<TQXDataClassObject> TemplateName;
    // What the functions made during the running merge; freed when it ends.
    std::vector<std::unique_ptr<TQXDataObject>> MergeObjects;
};

// One state for the whole process, built on the first call. Two merges running at once would share
// the bundle, the template name and the made objects.
TState &State()
{
    static TState state;
    return state;
}

DataItem TemplateNameItems[] = {
    Described(Temp("template", QX_STRING), "Jméno výstupní šablony"_cz),
    {},
};

TQXDataClass &DCTemplateName()
{
    static TQXDataClass cls("DC_TEMPLATE_NAME", 0, TemplateNameItems);
    return cls;
}

// Hands out the same object each time, so a second call changes the name seen through a pointer
// from the first.
TQXDataObject *TemplateNameObject(const TQXString &name)
{
    TState &s = State();
    if (!s.TemplateName)
        s.TemplateName = std::make_unique<TQXDataClassObject>(&DCTemplateName());
    s.TemplateName->SetString("template", name);
    return s.TemplateName.get();
}

uint8_t DecreeOf(TQXObject *object)
{
    return GetVyhlaskaOfReview(object ? object->Review : nullptr);
}

// ---- conditions ----------------------------------------------------------------------------

bool IsExpression(const char *argument, TDataStack *stack, const char *)
{
    // The stack gives the address of the stored pointer, so both the address and the pointer need
    // a test. A missing or null expression counts as false.
    auto *p = static_cast<TQXExpression **>(Find(stack, argument, QX_EXPRESSION));
    return p && *p && (*p)->IsTrueExpression();
}

// Tells whether an item holds its type's mark for "no value": the highest number for unsigned
// types, the lowest for signed ones, NaN for doubles and for the result of an expression. A WORD
// of 65535 is such a mark, 65534 is not. A name that isn't found gives false, as do types without
// a mark, such as strings and lists.
bool IsNAN(const char *argument, TDataStack *stack, const char *)
{
    uint8_t type = 0;
    void *p = stack ? stack->FindData(argument, type) : nullptr;
    if (p == nullptr)
        return false;
    switch (type) {
    case QX_BYTE: return *static_cast<uint8_t *>(p) == 255;
    case QX_WORD: return *static_cast<uint16_t *>(p) == 0xFFFF;
    case QX_DWORD: return *static_cast<uint32_t *>(p) == 0xFFFFFFFF;
    case QX_INT8: return *static_cast<int8_t *>(p) == -128;
    case QX_INT16: return *static_cast<int16_t *>(p) == -32768;
    case QX_INT32: return *static_cast<int32_t *>(p) == INT32_MIN;
    case QX_DOUBLE: return std::isnan(*static_cast<double *>(p));
    case QX_EXPRESSION: {
        auto *e = *static_cast<TQXExpression **>(p);
        return e && std::isnan(e->Evaluate());
    }
    default: return false;
    }
}

// True for whatever counts as empty: a name not found, zero, NaN, a null pointer, or an empty text
// or list. The marks IsNAN looks for are not zero, so an integer holding one counts as a value
// here.
bool Not(const char *argument, TDataStack *stack, const char *)
{
    uint8_t type = 0;
    void *p = stack ? stack->FindData(argument, type) : nullptr;
    if (p == nullptr)
        return true;
    switch (type) {
    // Signed types can share the unsigned read, because only a comparison with zero is made.
    case QX_BOOL:
    case QX_BYTE:
    case QX_INT8: return *static_cast<uint8_t *>(p) == 0;
    case QX_WORD:
    case QX_INT16: return *static_cast<uint16_t *>(p) == 0;
    case QX_DWORD:
    case QX_INT32: return *static_cast<uint32_t *>(p) == 0;
    case QX_DOUBLE: {
        const double v = *static_cast<double *>(p);
        // Doubles closer to zero than 0.00005 count as zero: 0.00004 is empty, 0.0001 is a value.
        // The expression case uses the same limit, so a number gives the same answer stored or
        // computed.
        return std::isnan(v) || std::fabs(v) < 0.00005;
    }
    case QX_STRING: {
        auto *s = *static_cast<TQXString **>(p);
        return s == nullptr || s->IsEmpty();
    }
    case QX_RICHSTRING:
    case QX_RICHTEXT: {
        auto *r = *static_cast<TQXRichTextStore **>(p);
        return r == nullptr || r->IsEmpty();
    }
    case QX_EXPRESSION: {
        auto *e = *static_cast<TQXExpression **>(p);
        if (e == nullptr)
            return true;
        const double v = e->Evaluate();
        return std::isnan(v) || std::fabs(v) < 0.00005;
    }
    case QX_LIST:
    case QX_BUNDLE: {
        auto *l = *static_cast<TQXList **>(p);
        return l == nullptr || l->IsEmpty();
    }
    default: return true;
    }
}

// Whether any of the items named, apart by ";", holds what "not" takes for a value: a row of a
// list prints when one of its items has something in it.
bool AnyOf(const char *argument, TDataStack *stack, const char *extra)
{
    const std::string names = argument ? argument : "";
    for (size_t from = 0; from <= names.size();) {
        // For the last name find returns npos, which min cuts to the length. "A;B" is read as 0 to
        // 1 and 2 to 3; then from becomes 4, past the length of 3, and the loop ends.
        const size_t end = std::min(names.find(';', from), names.size());
        if (!Not(names.substr(from, end - from).c_str(), stack, extra))
            return true;
        from = end + 1;
    }
    return false;
}

// The first object of the group in the report's bundle exists, is used and has a method.
bool IsUsedSectionPresent(TDataStack *stack, const char *group)
{
    TQXReview *review = ReportReview(stack);
    TQXObject *o = FirstSectionObject(review, State().ObjectsBundle.ToCharPtr(), group);
    // Only the first object of the group is asked, so a used one behind an unused one doesn't
    // count. ValuesSectionGroup must agree as well.
    return o && o->Data.GetBool("Is used") && o->GetMethodCount() > 0 && ValuesSectionGroup(review, group);
}

bool IsPozemekPresent(const char *, TDataStack *stack, const char *)
{
    TQXReview *review = ReportReview(stack);
    if (review == nullptr)
        return false;
    const uint32_t type = UnsignedItem(&review->Data, "Typ nemovitosti", 0);
    // For these two types the answer is false even when the report has a used SG_POZEMKY object
    // with a method.
    if (type == 31 || type == 1031)
        return false;
    return IsUsedSectionPresent(stack, "SG_POZEMKY");
}

bool IsPorovPresent(const char *, TDataStack *stack, const char *)
{
    return IsUsedSectionPresent(stack, "SG_POROVNANI");
}

bool IsVynosPresent(const char *, TDataStack *stack, const char *)
{
    return IsUsedSectionPresent(stack, "SG_VYNOSY");
}

// Looser than the three conditions above: a method on the first SG_OBJEKTY object is enough, and
// neither "Is used" nor ValuesSectionGroup is asked.
bool IsVecnaPresent(const char *, TDataStack *stack, const char *)
{
    return FirstSectionMethod(ReportReview(stack), State().ObjectsBundle.ToCharPtr(), "SG_OBJEKTY") != nullptr;
}

bool IsAnyJednotka(const char *, TDataStack *stack, const char *)
{
    // A list that is missing from the stack counts the same as an empty one.
    for (const char *name : {"Byty", "Nebyty", "Garaze"})
        if (TQXList *l = FindList(stack, name); l && !l->IsEmpty())
            return true;
    return false;
}

bool IsPudaSection(const char *, TDataStack *stack, const char *)
{
    TQXMSection *section = FindSection(stack);
    return section && IsFarmlandGroup(section->GroupCode);
}

// ---- data functions -------------------------------------------------------------------------

TQXDataObject *ResetPlugins(TDataStack *)
{
    // Puts back only the bundle and the overview path. Objects made so far in the merge stay
    // alive, unlike after ResetReportState. The null result says there is no data to show.
    SetObjectsBundle("Objects");
    SetUnitOverview("Přehled jednotek"_cz);
    return nullptr;
}

TQXDataObject *PrepareData(TDataStack *stack)
{
    TQXMethod *m = ReportMethod(stack);
    if (m == nullptr)
        return nullptr;
    // Calc needs a place for its quick values; they are dropped on return, and what the caller
    // gets is the method's own Result, freshly computed. A template that reads Result without this
    // call sees what an earlier calculation left there.
    TQuickValues scratch;
    m->Calc(scratch);
    return &m->Result;
}

TQXDataObject *InitTemplate(TDataStack *stack)
{
    TQXMethod *m = ReportMethod(stack);
    if (m == nullptr || m->Variant == nullptr)
        return nullptr;
    return TemplateNameObject(m->Variant->Template);
}

// Chooses the template by section first: SG_OBJEKTY depends on the variant's Kind, where 2 gives
// the KOS template and other kinds KOM, SG_OSTATNI gets KOS whatever the Kind, and other sections
// use the variant's own template.
TQXDataObject *InitTemplateBQ(TDataStack *stack)
{
    TQXMethod *m = ReportMethod(stack);
    TQXMSection *section = FindSection(stack);
    if (m == nullptr || m->Variant == nullptr || section == nullptr)
        return nullptr;
    if (section->GroupCode == "SG_OBJEKTY")
        return TemplateNameObject(m->Variant->Kind == 2 ? "BQ Věcná hodnota KOS"_cz : "BQ Věcná hodnota KOM"_cz);
    if (section->GroupCode == "SG_OSTATNI")
        return TemplateNameObject("BQ Věcná hodnota KOS"_cz);
    return TemplateNameObject(m->Variant->Template);
}

// An add-on output of the method's input data; the merge owns it.
template <TQXDataObject *(*Build)(TQXDataObject *, uint8_t)> TQXDataObject *AddOnOutput(TDataStack *stack)
{
    TQXObject *o = ReportObject(stack);
    TQXMethod *m = ReportMethod(stack);
    if (o == nullptr || m == nullptr)
        return nullptr;
    // KeepForMerge lets null through, so a maker that returns nothing gives the template no data.
    return KeepForMerge(Build(&m->Data, DecreeOf(o)));
}

// These three makers are called with the data alone; the wrappers accept the edition and drop it,
// to fit the signature AddOnOutput requires of Build.
TQXDataObject *Opotrebeni(TQXDataObject *data, uint8_t) { return MakeOpotrebeniOutput(data); }
TQXDataObject *VPodil(TQXDataObject *data, uint8_t) { return MakeVPodilOutput(data); }
TQXDataObject *Nedostavba(TQXDataObject *data, uint8_t) { return MakeNedostavbaOutput(data); }

// Returns the object stored in the method's input, where OpotrebeniFce1 builds an output. Nothing
// is made here, so nothing is handed to the merge to free.
TQXDataObject *OpotrebeniFce2(TDataStack *stack)
{
    TQXMethod *m = ReportMethod(stack);
    return m ? DataObjectItem(&m->Data, "Opotrebeni") : nullptr;
}

TQXDataObject *YBSupervizeFce(TDataStack *stack)
{
    auto *p = static_cast<TQXDataObject **>(Find(stack, "Supervize", QX_DATAOBJECT));
    return p ? *p : nullptr;
}

TQXDataObject *HrbitovItemFce(TDataStack *stack)
{
    TQXMethod *m = ReportMethod(stack);
    uint32_t index = 0;
    if (m == nullptr || !FindDword(stack, "INDEX", index))
        return nullptr;
    // INDEX counts from zero; one past the end gives null from ElementData and so no output.
    TQXDataObject *item = ElementData(ListItem(&m->Data, "H konstrukce"), index);
    return item ? KeepForMerge(MakeCemeteryItemOutput(item)) : nullptr;
}

// One row of a vegetation list, at the loop's INDEX, through its output maker under the
// document's edition; the merge owns the object.
template <const char *List, TQXDataObject *(*Make)(TQXDataObject *, uint8_t)>
TQXDataObject *PorostyItemFce(TDataStack *stack)
{
    TQXObject *o = ReportObject(stack);
    TQXMethod *m = ReportMethod(stack);
    uint32_t index = 0;
    if (o == nullptr || m == nullptr || !FindDword(stack, "INDEX", index))
        return nullptr;
    TQXDataObject *row = ElementData(ListItem(&m->Data, List), index);
    return row ? KeepForMerge(Make(row, DecreeOf(o))) : nullptr;
}

// Named arrays because a string literal can't be a template argument. The text is the item name
// looked up in the method's input, so it has to match the data class exactly.
constexpr char kChmelnice[] = "Chmelnice";
constexpr char kOvocne[] = "Ovocne";
constexpr char kOvocne2[] = "Ovocne2";
constexpr char kVinice[] = "Vinice";
constexpr char kOkrasne[] = "Okrasne";
constexpr char kLesni[] = "Lesni";
constexpr char kMaleLesni[] = "Male lesni";

// The price corrections of the market methods' input.
TQXDataObject *TrhKorekceFce(TDataStack *stack)
{
    TQXMethod *m = ReportMethod(stack);
    return m ? DataObjectItem(&m->Data, "Korekce") : nullptr;
}

// Which bundle a finder searches: the report's current one, or a fixed state.
enum TBundle { REPORT_BUNDLE, CURRENT_STATE, FUTURE_STATE };

// The report's own bundle is read at call time, so REPORT_BUNDLE finders follow SetObjectsBundle
// while the other two don't. The pointer may come from the state's string: use it before the
// bundle is set again.
const char *BundleName(TBundle b)
{
    return b == CURRENT_STATE ? "Objects" : b == FUTURE_STATE ? "ObjectsF" : State().ObjectsBundle.ToCharPtr();
}

// Output picks the method's Result over its input Data. NeedsClass turns a Result that has no data
// class into null, so the template gets no object instead of one without items. "Is used" is not
// asked here; a template that cares tests the matching condition first.
template <TBundle Bundle, const char *Group, bool Output, bool NeedsClass>
TQXDataObject *FirstMethodData(TDataStack *stack)
{
    const char *bundle = BundleName(Bundle);
    TQXMethod *m = FirstSectionMethod(ReportReview(stack), bundle, Group);
    if (m == nullptr)
        return nullptr;
    if (!Output)
        return &m->Data;
    if (NeedsClass && m->Result.GetDataClass() == nullptr)
        return nullptr;
    return &m->Result;
}

constexpr char kPozemky[] = "SG_POZEMKY";
constexpr char kPorovnani[] = "SG_POROVNANI";
constexpr char kObjekty[] = "SG_OBJEKTY";
constexpr char kVynosy[] = "SG_VYNOSY";
// Returns the data of the object itself, not of its method, so it also works for an object that
// has no methods.
template <TBundle Bundle> TQXDataObject *VecnaObjectData(TDataStack *stack)
{
    TQXObject *o = FirstSectionObject(ReportReview(stack), BundleName(Bundle), "SG_OBJEKTY");
    return o ? &o->Data : nullptr;
}

void ResetAtMergeBoundary()
{
    ResetReportState();
}

}  // namespace

// ---- shared helpers ---------------------------------------------------------------------------

namespace reportdata {

// The type must match exactly, with no conversion: asking for QX_DWORD when the name holds a
// QX_WORD gives null. The result is the address of the stored value, so for lists, objects and
// other pointers it is a pointer to a pointer, and callers test both levels.
void *Find(TDataStack *stack, const char *name, uint8_t type)
{
    if (stack == nullptr || name == nullptr)
        return nullptr;
    uint8_t found = 0;
    void *p = stack->FindData(name, found);
    return p && found == type ? p : nullptr;
}

// QX_POINTER carries no class, so the cast can't be checked: whoever puts "Section" on the stack
// must store a TQXMSection there.
TQXMSection *FindSection(TDataStack *stack)
{
    auto *p = static_cast<void **>(Find(stack, "Section", QX_POINTER));
    return p ? static_cast<TQXMSection *>(*p) : nullptr;
}

TQXDataObject *FindPart(TDataStack *stack)
{
    auto *p = static_cast<TQXDataObject **>(Find(stack, "Part", QX_DATAOBJECT));
    return p ? *p : nullptr;
}

// Leaves value untouched when the name is missing or of another type, so a default set by the
// caller survives.
bool FindDword(TDataStack *stack, const char *name, uint32_t &value)
{
    auto *p = static_cast<uint32_t *>(Find(stack, name, QX_DWORD));
    if (p)
        value = *p;
    return p != nullptr;
}

bool FindDouble(TDataStack *stack, const char *name, double &value)
{
    auto *p = static_cast<double *>(Find(stack, name, QX_DOUBLE));
    if (p)
        value = *p;
    return p != nullptr;
}

// Accepts QX_LIST only, while ListItem takes bundles too; a name holding a QX_BUNDLE gives null
// here.
TQXList *FindList(TDataStack *stack, const char *name)
{
    auto *p = static_cast<TQXList **>(Find(stack, name, QX_LIST));
    return p ? *p : nullptr;
}

namespace {
void *ItemOf(TQXDataObject *o, const char *name, uint8_t &type)
{
    // Cleared first, so the type is defined even when there is no object or name to ask.
    type = 0;
    return o && name ? o->GetData(name, type) : nullptr;
}
}  // namespace

TQXList *ListItem(TQXDataObject *o, const char *name)
{
    uint8_t type = 0;
    void *p = ItemOf(o, name, type);
    return p && (type == QX_LIST || type == QX_BUNDLE) ? *static_cast<TQXList **>(p) : nullptr;
}

// Nothing is converted: an item stored as an integer gives the fallback, not its number. Callers
// choose a fallback that suits them, such as NAN for "missing" or 0 for a price.
double DoubleItem(TQXDataObject *o, const char *name, double fallback)
{
    uint8_t type = 0;
    void *p = ItemOf(o, name, type);
    return p && type == QX_DOUBLE ? *static_cast<double *>(p) : fallback;
}

// Widens the smaller unsigned types and bool; signed ones give the fallback. A WORD mark of 0xFFFF
// comes out as 65535, not as 0xFFFFFFFF, so a test against the 32-bit mark doesn't catch it.
uint32_t UnsignedItem(TQXDataObject *o, const char *name, uint32_t fallback)
{
    uint8_t type = 0;
    void *p = ItemOf(o, name, type);
    if (p == nullptr)
        return fallback;
    switch (type) {
    case QX_BOOL:
    case QX_BYTE: return *static_cast<uint8_t *>(p);
    case QX_WORD: return *static_cast<uint16_t *>(p);
    case QX_DWORD: return *static_cast<uint32_t *>(p);
    default: return fallback;
    }
}

TQXString StringItem(TQXDataObject *o, const char *name)
{
    uint8_t type = 0;
    void *p = ItemOf(o, name, type);
    const TQXString *s = p && type == QX_STRING ? *static_cast<TQXString **>(p) : nullptr;
    return s ? *s : TQXString();
}

// A missing item and a stored false look the same to the caller.
bool BoolItem(TQXDataObject *o, const char *name)
{
    uint8_t type = 0;
    void *p = ItemOf(o, name, type);
    return p && type == QX_BOOL && *static_cast<bool *>(p);
}

TQXDataObject *DataObjectItem(TQXDataObject *o, const char *name)
{
    uint8_t type = 0;
    void *p = ItemOf(o, name, type);
    return p && type == QX_DATAOBJECT ? *static_cast<TQXDataObject **>(p) : nullptr;
}

TQXDataObject *ElementData(TQXList *list, uint32_t index)
{
    // An index computed from stored data may lie outside the list (multiidx 0 minus one).
    if (list == nullptr || index >= list->GetSize())
        return nullptr;
    // The test above compared all 32 bits, so narrowing can't wrap; unchecked, 65536 would read
    // row 0.
    return dynamic_cast<TQXDataObject *>(list->GetItem(static_cast<uint16_t>(index)));
}

// The list's order decides: the first object with the group code is returned, used or not. Null
// covers a missing review, a missing bundle and no match alike.
TQXObject *FirstSectionObject(TQXReview *review, const char *bundle, const char *groupCode)
{
    TQXList *objects = review ? ListItem(&review->Data, bundle) : nullptr;
    for (uint16_t i = 0; objects && i < objects->GetSize(); ++i) {
        auto *o = dynamic_cast<TQXObject *>(objects->GetItem(i));
        if (o && o->Section && o->Section->GroupCode == groupCode)
            return o;
    }
    return nullptr;
}

// Doesn't go on to later objects when the first one has no method; the result is then null.
TQXMethod *FirstSectionMethod(TQXReview *review, const char *bundle, const char *groupCode)
{
    TQXObject *o = FirstSectionObject(review, bundle, groupCode);
    return o && o->GetMethodCount() > 0 ? o->GetMethod(0) : nullptr;
}

TQXDataClass *ReportClass(const char *name)
{
    return TQXDataClass::FindDataClass(name);
}

// The merge owns the new object from the start, so callers fill it and must not delete it.
TQXDataObject *NewForMerge(TQXDataClass *cls)
{
    return KeepForMerge(TQXDataClassObject::CreateDCO(cls));
}

// Stays in force until the next call, ResetPlugins or ResetReportState; the REPORT_BUNDLE finders
// and the section conditions search the bundle named here.
void SetObjectsBundle(const char *bundle)
{
    State().ObjectsBundle = bundle;
}

void SetUnitOverview(const char *path)
{
    State().UnitOverview = path;
}

}  // namespace reportdata

// ---- public ---------------------------------------------------------------------------------

const TQXString &ReportObjectsBundle()
{
    // A reference to the live state, so its text changes with the next SetObjectsBundle. Copy it
    // to keep the old name.
    return State().ObjectsBundle;
}

const TQXString &ReportUnitOverview()
{
    return State().UnitOverview;
}

// Takes ownership and returns the same pointer, so a maker's result can be passed on in one
// expression. Hand over an object once only: a second entry for it would delete it twice.
TQXDataObject *KeepForMerge(TQXDataObject *object)
{
    if (object)
        State().MergeObjects.emplace_back(object);
    return object;
}

void ResetReportState()
{
    TState &s = State();
    s.ObjectsBundle = "Objects";
    s.UnitOverview = "Přehled jednotek"_cz;
    if (s.TemplateName)
        s.TemplateName->SetString("template", TQXString());
    // Deletes the objects made for the merge, so pointers the functions returned for them end
    // here. The template name object is only emptied above and stays valid.
    s.MergeObjects.clear();
    ResetSummary();
}

// Each feature is called with null from RegisterReportDataClasses and with the reporter from
// RegisterTemplateFunctions, so it must cope with null and with more than one call.
TQXSeam<std::vector<TReportFeatureProc>> ReportFeatures;

// As with "Section", the class can't be checked here; "Posudek" on the stack must be a TQXReview.
TQXReview *ReportReview(TDataStack *stack)
{
    auto *p = static_cast<void **>(Find(stack, "Posudek", QX_POINTER));
    return p ? static_cast<TQXReview *>(*p) : nullptr;
}

// The dynamic_cast gives null when "Object" is some other TQXBasic, and callers treat that like a
// missing name.
TQXObject *ReportObject(TDataStack *stack)
{
    auto *p = static_cast<TQXBasic **>(Find(stack, "Object", QX_BASIC));
    return p ? dynamic_cast<TQXObject *>(*p) : nullptr;
}

TQXMethod *ReportMethod(TDataStack *stack)
{
    auto *p = static_cast<TQXBasic **>(Find(stack, "Method", QX_BASIC));
    return p ? dynamic_cast<TQXMethod *>(*p) : nullptr;
}

void RegisterReportDataClasses()
{
    TQXDataClass::RegisterDataClass(&DCTemplateName());
    RegisterSummaryClasses();
    for (TReportFeatureProc feature : *ReportFeatures)
        feature(nullptr);
}

void RegisterTemplateFunctions(TQXReporter *reporter)
{
    if (reporter == nullptr)
        return;
    // Classes go in before the functions, whose objects are built on them.
    RegisterReportDataClasses();
    TQXReporter &r = *reporter;
    // The names are the link to the templates: changing one here leaves templates that use the old
    // name without their function.
    r.InsertIfFce(&IsExpression, "IsExpression");
    r.InsertIfFce(&IsNAN, "IsNAN");
    r.InsertIfFce(&Not, "not");
    r.InsertIfFce(&AnyOf, "anyof");
    r.InsertFuncFce(&ResetPlugins, "ResetPlugins");
    r.InsertFuncFce(&PrepareData, "PrepareData");
    r.InsertFuncFce(&InitTemplate, "InitTemplate");
    r.InsertFuncFce(&InitTemplateBQ, "InitTemplateBQ");
    r.InsertFuncFce(&AddOnOutput<&MakePamatkaOutput>, "PamatkaFce");
    r.InsertFuncFce(&AddOnOutput<&VPodil>, "VPodilFce");
    r.InsertFuncFce(&AddOnOutput<&MakeRadonOutput>, "RadonFce");
    r.InsertFuncFce(&AddOnOutput<&Opotrebeni>, "OpotrebeniFce1");
    r.InsertFuncFce(&OpotrebeniFce2, "OpotrebeniFce2");
    r.InsertFuncFce(&AddOnOutput<&Nedostavba>, "NedostavbaFce");
    r.InsertIfFce(&IsPozemekPresent, "IsPozemekPresent");
    r.InsertIfFce(&IsPorovPresent, "IsPorovPresent");
    r.InsertIfFce(&IsVynosPresent, "IsVynosPresent");
    r.InsertIfFce(&IsVecnaPresent, "IsVecnaPresent");
    r.InsertIfFce(&IsAnyJednotka, "IsAnyJednotka");
    r.InsertIfFce(&IsPudaSection, "IsPudaSection");
    r.InsertFuncFce(&VecnaObjectData<REPORT_BUNDLE>, "VecnaObjectData");
    r.InsertFuncFce(&VecnaObjectData<FUTURE_STATE>, "VecnaObjectDataF");
    r.InsertFuncFce(&FirstMethodData<REPORT_BUNDLE, kPozemky, false, false>, "FirstPozemekData");
    // The one output finder here that asks for a data class; the others hand out Result as it
    // stands.
    r.InsertFuncFce(&FirstMethodData<REPORT_BUNDLE, kPozemky, true, true>, "FirstPozemekOutput");
    r.InsertFuncFce(&FirstMethodData<REPORT_BUNDLE, kPorovnani, false, false>, "FirstPorovData");
    r.InsertFuncFce(&FirstMethodData<REPORT_BUNDLE, kPorovnani, true, false>, "FirstPorovOutput");
    r.InsertFuncFce(&FirstMethodData<REPORT_BUNDLE, kObjekty, false, false>, "FirstVecnaData");
    // The names ending in P stay on "Objects" and those in F on "ObjectsF", so one template can
    // set both states side by side whichever bundle the report has chosen.
    r.InsertFuncFce(&FirstMethodData<CURRENT_STATE, kObjekty, false, false>, "FirstVecnaDataP");
    r.InsertFuncFce(&FirstMethodData<FUTURE_STATE, kObjekty, false, false>, "FirstVecnaDataF");
    r.InsertFuncFce(&FirstMethodData<REPORT_BUNDLE, kObjekty, true, false>, "FirstVecnaOutput");
    r.InsertFuncFce(&FirstMethodData<CURRENT_STATE, kObjekty, true, false>, "FirstVecnaOutputP");
    r.InsertFuncFce(&FirstMethodData<FUTURE_STATE, kObjekty, true, false>, "FirstVecnaOutputF");
    r.InsertFuncFce(&FirstMethodData<REPORT_BUNDLE, kVynosy, false, false>, "FirstVynosData");
    r.InsertFuncFce(&FirstMethodData<REPORT_BUNDLE, kVynosy, true, false>, "FirstVynosOutput");
    r.InsertFuncFce(&PrehledJednotek, "Prehled jednotek");
    r.InsertFuncFce(&PrehledJednotekFuture, "Prehled jednotek Future");
    r.InsertFuncFce(&HrbitovItemFce, "HrbitovItemFce");
    r.InsertFuncFce(&AddOnOutput<&MakeVynosOutput>, "VynosAdminFce");
    r.InsertFuncFce(&TrhKorekceFce, "TrhKorekceFce");
    r.InsertFuncFce(&PorostyItemFce<kChmelnice, &MakeChmelniceItemOutput>, "ChmelniceItemFce");
    r.InsertFuncFce(&PorostyItemFce<kOvocne, &MakeOvocneItemOutput>, "OvocneItemFce");
    r.InsertFuncFce(&PorostyItemFce<kOvocne2, &MakeOvocneExtItemOutput>, "OvocneExtItemFce");
    r.InsertFuncFce(&PorostyItemFce<kVinice, &MakeViniceItemOutput>, "ViniceItemFce");
    r.InsertFuncFce(&PorostyItemFce<kOkrasne, &MakeOkrasneItemOutput>, "OkrasneItemFce");
    r.InsertFuncFce(&PorostyItemFce<kLesni, &MakeLesniItemOutput>, "LesniItemFce");
    r.InsertFuncFce(&PorostyItemFce<kMaleLesni, &MakeMaleLesniItemOutput>, "MaleLesniItemFce");
    r.InsertFuncFce(&TitulniStranaFce, "TitulniStranaFce");
    r.InsertFuncFce(&RekapitulaceInit, "RekapitulaceInit");
    r.InsertFuncFce(&RekapitulaceSetCM, "RekapitulaceSetCM");
    r.InsertFuncFce(&RekapitulaceSetCMN, "RekapitulaceSetCMN");
    r.InsertFuncFce(&RekapitulaceSetCO, "RekapitulaceSetCO");
    r.InsertFuncFce(&RekapitulaceSetCON, "RekapitulaceSetCON");
    r.InsertFuncFce(&RekapitulaceSetCN, "RekapitulaceSetCN");
    r.InsertFuncFce(&RekapitulaceSetCC, "RekapitulaceSetCC");
    r.InsertFuncFce(&RekapitulaceResetSection, "RekapitulaceResetSection");
    r.InsertFuncFce(&RekapitulaceAddItem, "RekapitulaceAddItem");
    r.InsertFuncFce(&CenaObjektuFce, "CenaObjektuFce");
    r.InsertFuncFce(&NemovitostInformace, "Nemovitost informace");
    r.InsertFuncFce(&NemovitostPartInformace, "Nemovitost part informace");
    r.InsertFuncFce(&RekapitulacePudaItem, "RekapitulacePudaItem");
    r.InsertFuncFce(&YBSupervizeFce, "YBSupervizeFce");
    RegisterLoops(reporter);
    for (TReportFeatureProc feature : *ReportFeatures)
        feature(reporter);
    // Ties the lifetime of the made objects to the reporter's reset. Without it they would pile
    // up, and a bundle set in one merge would still hold in the next.
    r.InsertResetFce(&ResetAtMergeBoundary);
    r.SetIndexMask("An .a .)1 ))");
}
