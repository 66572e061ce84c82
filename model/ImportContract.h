// The data contract of import plug-ins: the 22 data classes of the record a plug-in writes
// (class DC_SUPER_DATA at its root) and the reader the program uses on those bytes. The
// plug-ins are outside code, so what they hand over is read like any received file: bounded,
// and every nested record checked against the class its item declares.
#pragma once

#include <memory>

class TQXDataClass;
class TQXDataClassObject;
class TStream;

// The classes in their order, from DC_SUPER_ADRESA to DC_SUPER_DATA; safe to call more than
// once (after RegisterModel, whose cadastre classes the copies follow).
void RegisterImportContract();
TQXDataClass *GetSuperDataClass();

// Reads the one record a plug-in wrote, from the stream's start. Raises EQXException "Import
// se nezdařil: <reason>" for a record of another class, a nested record of a class its item
// does not declare, or damaged bytes; the stream is then left where it was.
std::unique_ptr<TQXDataClassObject> ReadImportData(TStream &stream);
