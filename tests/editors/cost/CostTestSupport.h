// Helpers of the cost editors' suite: the decree tables of the tree and building data objects.
#pragma once

#include "Cp1250.h"
#include "DecreeTables.h"
#include "KVAElements.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "Rules.h"
#include "SelItems.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace costtest {

inline void LoadRules()
{
    static bool loaded = false;
    if (loaded)
        return;
    RegisterRules();
    SetDecreeTables(LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree"));
    loaded = true;
}

// A new input data object of a building (DC_BUDOVA_A_HALA) or small building (DC_DOMKY).
inline std::unique_ptr<TQXDataClassObject> NewData(const char *cls)
{
    LoadRules();
    return std::make_unique<TQXDataClassObject>(TQXDataClass::FindDataClass(cls));
}

inline TQXDataObject *Line(TQXDataObject &data, const char *list, uint16_t i)
{
    return ListElement(data.GetList(list), i);
}

inline std::string Name(TQXDataObject &line)
{
    return QXToUtf8(line.GetString("Název konstrukce"_cz));
}

// "Konstrukce" of every line of a list, in order.
inline std::vector<int> Constructions(TQXDataObject &data, const char *list)
{
    std::vector<int> out;
    TQXList *l = data.GetList(list);
    for (uint16_t i = 0; l && i < l->GetSize(); ++i)
        out.push_back(ListElement(l, i)->GetByte("Konstrukce"));
    return out;
}

// The ids of a selection table, up to its end row.
inline std::vector<int> Ids(const TSelItems &items)
{
    std::vector<int> ids;
    for (std::size_t i = 0; i < items.Size() && items[i].id != SEL_TABLE_END; ++i)
        ids.push_back(items[i].id);
    return ids;
}

}  // namespace costtest
