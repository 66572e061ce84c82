// The cast of a list element to a class of the class registry, for walks over every object of a
// large document: an element of exactly that class is recognised by its registered class
// (one virtual call) instead of a dynamic_cast through the type's bases; anything else, a
// subclass included, goes the dynamic_cast way.
#pragma once

#include "QXDefs.h"

template <class T> T *ClassCast(TQXBasic *element)
{
    if (element == nullptr)
        return nullptr;
    if (T::class_desc != nullptr && element->_get_class_desc() == T::class_desc)
        return static_cast<T *>(element);
    return dynamic_cast<T *>(element);
}
