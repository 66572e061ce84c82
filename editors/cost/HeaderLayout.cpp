// Method header layout, variant lists and list-item write-back.
#include "HeaderLayout.h"

#include "Cp1250.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"

// With a method line the variant goes to its right: MetLeft 100, MetWidth 200 and VarLabelWidth 50
// put the label at 360 and the selection at 420. Otherwise it lines up with the name line's
// columns.
void PlaceVariantLine(bool methodLine, const THeaderGeometry &g, int &labelLeft, int &selectionLeft)
{
    if (methodLine) {
        labelLeft = g.MetLeft + g.MetWidth + 60;
        selectionLeft = labelLeft + g.VarLabelWidth + 10;
    } else {
        labelLeft = g.NameLeft;
        selectionLeft = g.EditLeft;
    }
}

THeaderLayout HeaderLayoutForMethod(TQXMethod *method, bool showName, const THeaderGeometry &g)
{
    THeaderLayout l;
    l.NameLine = showName;
    // Set before the null test so that a layout without a method has positions too; they are set
    // again once MethodLine is known.
    PlaceVariantLine(false, g, l.VarLabelLeft, l.VarSelectionLeft);
    if (!method)
        return l;
    l.PartLine = method->Review && method->Review->IsPartitioned();
    l.MethodLine = method->Object && method->Object->GetMethodCount() >= 2;
    PlaceVariantLine(l.MethodLine, g, l.VarLabelLeft, l.VarSelectionLeft);
    TQXMethodDesc *desc = method->Descriptor;
    // The descriptor's own selection table takes precedence, and one that starts with its end row
    // counts as empty. Otherwise at least one enabled variant is needed.
    if (desc && desc->GetVariantSelItems())
        l.VariantLine = desc->GetVariantSelItems()[0].id != SEL_TABLE_END;
    else
        l.VariantLine = !OfferedVariants(method, false).empty();
    // A mandatory method hides the box but ticks it. Without a descriptor the method counts as
    // optional.
    const bool mandatory = desc && desc->DefaultUsed;
    l.UsedBox = !mandatory;
    l.TickUsed = mandatory;
    return l;
}

std::vector<std::pair<int32_t, TQXMVariant *>> OfferedVariants(TQXMethod *method, bool byNumber)
{
    std::vector<std::pair<int32_t, TQXMVariant *>> out;
    if (!method || !method->Descriptor)
        return out;
    TQXMethodDesc *desc = method->Descriptor;
    for (std::size_t p = 0; p < desc->Variants.size(); ++p) {
        TQXMVariant *v = desc->Variants[p];
        if (!v || (method->Review && method->Review->IsVariantDisabled(v, desc->DecreeMethod)))
            continue;
        // The position key is the index in the full Variants list, not among the offered ones:
        // with the middle of three disabled, the keys are 0 and 2. VariantOfKey relies on this.
        out.emplace_back(byNumber ? int32_t(v->Number) : int32_t(p), v);
    }
    return out;
}

TSelItems VariantSelItems(TQXMethod *method, bool byNumber)
{
    TSelItems items;
    for (const auto &[key, v] : OfferedVariants(method, byNumber))
        items.Add(key, v->ChoiceName().ToCharPtr());
    items.AddEnd();
    return items;
}

TQXMVariant *VariantOfKey(TQXMethod *method, int32_t key, bool byNumber)
{
    // Negative keys have to be refused before the cast to size_t below. byNumber must be the same
    // as when the list was built, or the key finds another variant.
    if (!method || !method->Descriptor || key < 0)
        return nullptr;
    const std::vector<TQXMVariant *> &list = method->Descriptor->Variants;
    if (!byNumber)
        return static_cast<std::size_t>(key) < list.size() ? list[static_cast<std::size_t>(key)] : nullptr;
    for (TQXMVariant *v : list)
        if (v && v->Number == key)
            return v;
    return nullptr;
}

TSelItems PartSelItems(TQXReview *review, bool allParts)
{
    TSelItems items;
    // The key is the part's stored "Id", not its position, and items that are not a TQXPart are
    // skipped.
    for (uint16_t i = 0; review && i < review->Parts.GetSize(); ++i)
        if (auto *part = dynamic_cast<TQXPart *>(review->Parts.GetItem(i)))
            items.Add(static_cast<int32_t>(part->Data.GetDword("Id")), part->Data.GetString("Název"_cz).ToCharPtr());
    if (allParts)
        items.Add(0xABCD, "Pro všechny části"_cz);
    items.AddEnd();
    return items;
}

TMultiItemResult MultiItemResult(TQXObject *object, const TQXConsistList &list)
{
    TMultiItemResult r;
    if (!object)
        return r;
    if (list.IsError())
        r.Status = 0;
    if (list.IsWarning())
        r.Status = 1;
    // The price is asked for only when the check found neither errors nor warnings; otherwise the
    // result keeps its default price.
    if (!list.IsError() && !list.IsWarning())
        r.Price = object->GetPrice();
    return r;
}

void WriteMultiItem(TQXDataObject &element, const TQXString &name, const TMultiItemResult &result)
{
    element.SetString("Name", name);
    // Written in every case, so a failed check also replaces the price left from an earlier one.
    element.SetDouble("Cena", result.Price);
    element.SetInt8("Status", result.Status);
}
