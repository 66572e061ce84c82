// Registry mirror of data-class objects: every persistent item as a value of its own.
//
// Layout under the object's key P: "DCName" (string) and "DCVersion" (32-bit) name the
// class; each item is a value named after it (arrays: name.i), nested objects and Basic
// items are sub-keys P\name, list and bundle elements sub-keys P\name.i. The full table
// is in docs/dates-and-numbers.md. Nothing is reported: a key that cannot be opened, an
// other class or a newer version leave the object as it is.
#pragma once

#include "QXDefs.h"

class TQXDataClassObject;

// The overrides of TQXDataClassObject::WriteToRegistry and ReadFromRegistry.
void WriteDataObjectToRegistry(const TQXDataClassObject &object, HKEY root, const TQXString &key);
void ReadDataObjectFromRegistry(TQXDataClassObject &object, HKEY root, const TQXString &key);
