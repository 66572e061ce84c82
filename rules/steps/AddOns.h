// The add-on steps of the cost chain, applied in this order, each to the price the previous
// one left: cultural monument (ApplyPamatka), unfinished construction (ApplyNedostavba),
// depreciation (Opotrebeni.h), radon (ApplyRadon), the income add-on, ownership share
// (ApplyVPodil). Each stores the price it received in its record's "Vychozi cena", returns the
// new price and tells through its out-arguments whether it applied. The Make...Output
// functions build the step's report object, owned by the caller.
#pragma once

#include <cstdint>

class TQXConsistList;
class TQXDataObject;

// DC_KULTURNI_PAMATKA, DC_UMELECKE_PREDMETY, DC_KULTURNI_PAMATKA_V, DC_NEDOKONCENA_STAVBA,
// DC_NEDOKONCENA_ITEM, DC_KONSTRUKCE_ITEM_V, DC_NEDOKONCENA_STAVBA_V, DC_VLASTNICKY_PODIL,
// DC_VLASTNICKY_PODIL_V, DC_RADON, DC_RADON_V.
void RegisterAddOnClasses();

// Paths "Pamatka." on the object data. depreciationAllowed is set on entry and cleared by a
// national monument under edition 1.
double ApplyPamatka(TQXDataObject *object, uint8_t D, double price, bool &isMonument,
                    bool &depreciationAllowed);
int CheckPamatka(TQXDataObject *record, TQXConsistList &list, uint8_t D);
TQXDataObject *MakePamatkaOutput(TQXDataObject *object, uint8_t D);

// Mode 0 simple (the record's own constructions), 1 equipment (the completion of the object's
// equipment rows, always applied).
enum : uint8_t { NEDOSTAVBA_SIMPLE = 0, NEDOSTAVBA_EQUIPMENT = 1 };
double ApplyNedostavba(TQXDataObject *object, uint8_t D, double price, bool &unfinished, uint8_t mode);
int CheckNedostavba(TQXDataObject *record, TQXConsistList &list);
TQXDataObject *MakeNedostavbaOutput(TQXDataObject *object);

// The share step is skipped (price unchanged, not applied) for a share the check refuses: a
// denominator of 0 or a numerator above the denominator.
double ApplyVPodil(TQXDataObject *object, uint8_t D, double price, bool &applied, double &factor);
double ApplyVPodilPlain(TQXDataObject *record, double price);
int CheckVPodil(TQXDataObject *record, TQXConsistList &list);
TQXDataObject *MakeVPodilOutput(TQXDataObject *object);

double ApplyRadon(TQXDataObject *object, uint8_t D, double price, bool &applied, double &factor);
int CheckRadon(TQXDataObject *record, TQXConsistList &list);
uint8_t GetRadonParagraph(uint8_t D);
TQXDataObject *MakeRadonOutput(TQXDataObject *object, uint8_t D);
