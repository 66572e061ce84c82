// Reaches item values by their place in the object's storage, not by path: an item name
// may hold a full stop, and a root set on the object must not redirect the mirror. The class
// library's own readers use it; everyone else goes through TQXDataObject or TQXItemRef.
#pragma once

#include "QXDataObject.h"
#include "QXString.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

class TQXDataMirror {
public:
    // The value name of an Array's element i in the registry.
    static TQXString NumberedName(const TQXString &stem, uint32_t i);

    // value(address, type, value name) for every value and Array element; nested(item,
    // address, name) for DataObject, Basic, List and Bundle items.
    template <class ValueFn, class NestedFn>
    static void ForEachPersistentItem(const TQXDataClassObject &object, ValueFn value, NestedFn nested)
    {
        const TQXDataClass *cls = object.FClass;
        std::byte *storage = object.FStorage;
        for (uint32_t pos = 0; pos < cls->GetCount(); ++pos) {
            const DataItem *item = cls->GetItem(pos);
            if (!item->persistent)
                continue;
            const TQXSlot &slot = cls->GetSlot(pos);
            const TQXString name(item->name);
            std::byte *at = storage + slot.Value;
            switch (slot.Type) {
            case QX_ARRAY:
                for (uint16_t i = 0; slot.Size != 0 && i < slot.Count; ++i)
                    value(at + std::size_t(i) * slot.Size, slot.Elem, NumberedName(name, i));
                break;
            case QX_DATAOBJECT:
            case QX_BASIC:
            case QX_LIST:
            case QX_BUNDLE: nested(*item, at, name); break;
            default: value(at, slot.Type, name); break;
            }
        }
    }

    // The value of the simple item name (len bytes, no path) in the object's root as a typed
    // accessor with code reads it, or null. place holds where the item was found last: its
    // class and position packed in one word, the class trusted only for a registered class
    // (those live as long as the program), the position otherwise looked at first. Anything
    // but a plain data-class object, or an item that is not a simple value, goes the way of
    // GetTypedData.
    static void *SimpleItem(TQXDataObject *object, const char *name, std::size_t len, uint8_t code,
                            std::atomic<uint64_t> &place);
    // The class and storage the object's simple items are read from (those of its root), for
    // an exact data-class object that has both; false otherwise.
    static bool Storage(TQXDataObject &object, const TQXDataClass *&cls, std::byte *&storage)
    {
        if (object._get_class_desc() != TQXDataClassObject::class_desc)
            return false;
        const TQXDataClassObject *root = static_cast<TQXDataClassObject &>(object).FRoot;
        cls = root->FClass;
        storage = root->FStorage;
        return cls != nullptr && storage != nullptr;
    }
    // The same as SimpleItem for path "head.item" (head: the first headLen bytes) where head is
    // a nested data-class object; headPlace and place hold where each was found last.
    static void *NestedItem(TQXDataObject *object, const char *path, std::size_t headLen, uint8_t code,
                            std::atomic<uint64_t> &headPlace, std::atomic<uint64_t> &place);
};
