// The cast of a list element to a class of the class registry, for walks over every object of a
// large document: an element of exactly that class is recognised by its registered class
// (one virtual call) instead of a dynamic_cast through the type's bases; anything else, a
// subclass included, goes the dynamic_cast way.
#pragma once

#include "QXDefs.h"

// Exact: the registered class expected most (T itself, or a class derived from T).
template <class T, class Exact = T> T *ClassCast(TQXBasic *element)
{
    if (element == nullptr)
        return nullptr;
    if (Exact::class_desc != nullptr && element->_get_class_desc() == Exact::class_desc)
        return static_cast<Exact *>(element);
    return dynamic_cast<T *>(element);
}
