// What the market computation suites share.
#pragma once

#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"

namespace markettest {

// A new element of the list's class appended to the list.
inline TQXDataObject *Append(TQXDataObject &owner, const char *list)
{
    auto *row = TQXDataClassObject::CreateDCO(owner.GetListClass(list));
    owner.GetList(list)->Insert(row);
    return row;
}

}  // namespace markettest
