// A form holding the address frame over a data object shaped as the frame expects: "Nemovitost"
// with its street, numbers, town and postal code.
#pragma once

#include "MLexikon.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "RPForm.h"

namespace testsupport {

inline DataItem kAddressPropertyItems[] = {
    {"Nazev", QX_STRING, {}, 0, 0, true, nullptr}, {"Ulice", QX_STRING, {}, 0, 0, true, nullptr},
    {"CP", QX_STRING, {}, 0, 0, true, nullptr},    {"CO", QX_STRING, {}, 0, 0, true, nullptr},
    {"Mesto", QX_STRING, {}, 0, 0, true, nullptr}, {"PSC", QX_STRING, {}, 0, 0, true, nullptr},
    {},
};

inline TQXDataClass &AddressPropertyClass()
{
    static TQXDataClass cls("DC_TEST_NEMOVITOST", 0, kAddressPropertyItems);
    return cls;
}

inline DataItem kAddressHolderItems[] = {
    {"Nemovitost", QX_DATAOBJECT, &AddressPropertyClass(), 0, 0, true, nullptr},
    {},
};

inline TQXDataClass &AddressHolderClass()
{
    static TQXDataClass cls("DC_TEST_ADRESA_HOST", 0, kAddressHolderItems, 0,
                            [](TQXDataObject *o) { o->CreateDataObject("Nemovitost"); });
    return cls;
}

class AddressHost : public TQXForm {
public:
    AddressHost() : Frame(new TFAdresaFrame(this, this)) {}
    TFAdresaFrame *Frame;
};

}  // namespace testsupport
