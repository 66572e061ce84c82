/*
 * Runs an import plug-in and turns imported data into a new review. RunImportPlugin checks where
 * the library lies and who owns it, loads it and calls its ImportSS, which hands bytes back
 * through WriteToHost into the caller's memory stream. BuildImportedReview is a separate step
 * working on a data object, not on that stream: it copies the general data, makes one object for
 * each imported element, attaches the section for its kind and lets FillFirstMethod fill and
 * compute the first method.
 */
#include "ImportPlugins.h"

#include "MainMenu.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QXRichTextStore.h"
#include "QuickValues.h"
#include "Streams.h"
#include "System.h"
#include "volby.h"
#include "plugin/ValmeroImport.h"

#include <cstring>
#include <sys/stat.h>

namespace {

// Owned by the owner and writable by nobody else.
bool SafeOwnership(const struct stat &st, uid_t owner)
{
    return st.st_uid == owner && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

struct TSink {
    TMemoryStream *Out;
    bool Refused = false;
};

int32_t WriteToHost(void *host, const void *data, uint32_t size)
{
    auto *sink = static_cast<TSink *>(host);
    // A refusal is permanent: after one oversized or null write, later ones fail too, even if they
    // would fit. The flag also lets RunImportPlugin report failure when the plug-in ignores the
    // returned 1. Adding in 64 bits keeps a huge size from wrapping below the limit.
    if (sink->Refused || (size > 0 && data == nullptr) ||
        sink->Out->Size() + static_cast<int64_t>(size) > kImportPluginMaxBytes) {
        sink->Refused = true;
        return 1;
    }
    sink->Out->WriteBuffer(data, size);
    return 0;
}

// Appends to the target list a new element of its class, assigned by item names, for every
// element of the source list.
void CopyListElements(TQXDataObject *target, const char *targetList, TQXDataObject &source, const char *sourceList)
{
    TQXList *from = source.GetList(sourceList);
    TQXList *to = target->GetList(targetList);
    TQXDataClass *cls = target->GetListClass(targetList);
    // If either list or the element class is missing, nothing is copied and the target stays as it
    // was.
    if (!from || !to || !cls)
        return;
    for (uint16_t i = 0; i < from->GetSize(); ++i) {
        auto *element = TQXDataClassObject::CreateDCO(cls);
        element->Assign(dynamic_cast<TQXDataObject *>(from->GetItem(i)));
        to->Insert(element);
    }
}

void CopyDouble(TQXDataObject *target, const char *to, TQXDataObject &source, const char *from)
{
    target->SetDouble(to, source.GetDouble(from));
}

void CopyWord(TQXDataObject *target, const char *to, TQXDataObject &source, const char *from)
{
    target->SetWord(to, source.GetWord(from));
}

// Section group of each object kind ("Typ"); other kinds join no section.
const char *SectionGroup(uint8_t typ)
{
    static const char *const kGroups[] = {"SG_OBJEKTY", "SG_OSTATNI", "SG_PRISLUSENSTVI", "SG_POZEMKY", "SG_VYNOSY",
                                          "SG_POROVNANI"};
    // The kind is the index, so the order of the names is fixed: 0 gives SG_OBJEKTY, 5 gives
    // SG_POROVNANI, and 6 or more gives null.
    return typ < std::size(kGroups) ? kGroups[typ] : nullptr;
}

void FillFirstMethod(TQXObject &object, uint8_t typ, TQXDataObject &e)
{
    // Only these kinds have values to carry over; the others keep their section but get no method
    // data and no computation.
    if (typ != 0 && typ != 4 && typ != 5)
        return;
    TQXMethod *method = object.GetMethod(0);
    if (method == nullptr)
        return;
    TQXDataObject *in = &method->Data;
    if (typ == 0) {
        CopyDouble(in, "Jedn_cena", e, "Jednotkova cena");
        for (const char *list : {"Podlazi", "OP", "Jednotky", "Plocha", "Plocha B", "Plocha T", "Plocha G"})
            CopyListElements(in, list, e, list);
        // The source holds the wear items at its top level, while the method keeps them under
        // "Opotrebeni.", hence the differing names.
        in->SetByte("Opotrebeni.Opotrebeni typ", e.GetByte("Opotrebeni typ"));
        CopyDouble(in, "Opotrebeni.Opotrebeni", e, "Opotrebeni");
        CopyWord(in, "Opotrebeni.Stari", e, "Stari");
        CopyWord(in, "Opotrebeni.Rok v", e, "Rok v");
        CopyWord(in, "Opotrebeni.Dalsi zivotnost", e, "Dalsi zivotnost");
        CopyWord(in, "Opotrebeni.Celkova zivotnost", e, "Celkova zivotnost");
        CopyDouble(in, "Opotrebeni.Konstr dlouhe ziv", e, "Konstr dlouhe ziv");
    } else if (typ == 4) {
        CopyListElements(in, "Vynosy", e, "Seznam vynos");
        for (const char *item : {"Procento pronajmuti", "Urok", "Udrzba H", "Udrzba P", "Provoz H", "Provoz P",
                                 "Pojisteni H", "Pojisteni P", "Dan H", "Ostatni H"})
            CopyDouble(in, item, e, item);
    } else {
        CopyListElements(in, "Seznam", e, "Seznam porov");
    }
    // computed once so that the new document opens with its values; nothing is shown
    TQuickValues values;
    method->Calc(values);
}

}  // namespace

TImportPluginPolicy DefaultImportPluginPolicy()
{
    TImportPluginPolicy policy;
    // The folder name is appended without a separator, so GetProgramDir has to end with one. Owner
    // 0 is the root user.
    policy.Folder = QXToUtf8(GetProgramDir()) + "plugins";
    policy.Owner = 0;
    return policy;
}

bool IsTrustedImportPlugin(const std::string &path, const TImportPluginPolicy &policy, std::string *why)
{
    auto refuse = [why](const char *reason) {
        if (why)
            *why = reason;
        return false;
    };
    // Both paths are resolved first, so links and ".." are gone before they are compared as text.
    const std::string folder = os::RealPath(policy.Folder);
    const std::string file = os::RealPath(path);
    if (folder.empty() || file.empty())
        return refuse("the plug-in or its folder does not exist");
    // With the folder "/app/plugins", the file "/app/plugins2/x.so" fails at the slash test and
    // "/app/plugins/sub/x.so" at the search for a further slash. The length test comes first so
    // that the index after the folder name exists.
    if (file.size() <= folder.size() + 1 || file.compare(0, folder.size(), folder) != 0 || file[folder.size()] != '/' ||
        file.find('/', folder.size() + 1) != std::string::npos)
        return refuse("the plug-in is not in the program's plug-in folder");
    struct stat st {};
    // The folder is checked as well as the file, because whoever can write to the folder could
    // replace a file whose own mode is strict.
    if (os::System().Stat(folder, st, true) != 0 || !S_ISDIR(st.st_mode) || !SafeOwnership(st, policy.Owner))
        return refuse("the plug-in folder is not the administrator's alone");
    if (os::System().Stat(file, st, true) != 0 || !S_ISREG(st.st_mode) || !SafeOwnership(st, policy.Owner))
        return refuse("the plug-in file is not the administrator's alone");
    return true;
}

TImportRun RunImportPlugin(const std::string &path, const TImportPluginPolicy &policy, TMemoryStream &out)
{
    if (path.empty() || !IsTrustedImportPlugin(path, policy))
        return TImportRun::NotLoaded;
    void *library = os::System().LoadLibrary(os::RealPath(path));
    if (library == nullptr)
        return TImportRun::NotLoaded;
    auto import = reinterpret_cast<ValmeroImportSSProc>(os::System().LibrarySymbol(library, "ImportSS"));
    if (import == nullptr) {
        // Unloading is possible here because nothing of the library's import has been called yet.
        os::System().FreeLibrary(library);
        return TImportRun::NotLoaded;
    }
    // A library that ran stays loaded: code of it may still be referenced (atexit handlers).
    TSink sink{&out};
    // The sink and stream are locals, so the plug-in may use them only until its call returns.
    ValmeroImportStream stream{&sink, &WriteToHost};
    const int32_t result = import(&stream);
    // A zero result is not enough if a write was refused. After Failed, out may still hold the
    // bytes accepted before.
    return result == 0 && !sink.Refused ? TImportRun::Done : TImportRun::Failed;
}

std::unique_ptr<TQXReview> BuildImportedReview(TQXDataObject &data, TQXMReview *methodology, bool internalVariant)
{
    auto review = std::make_unique<TQXReview>(methodology);
    TQXDataObject &d = review->Data;
    d.Assign(&data);
    // These two items are derived from the imported data and must follow Assign, which copies over
    // the whole data object.
    d.SetWord("Typ nemovitosti", GetTypNemovitostiForPredmet(data.GetDword("Predmet oceneni"), internalVariant));
    d.SetByte("Multi LV", data.GetByte("Druh casti"));
    TQXList *elements = data.GetList("Objects");
    TQXList *objects = review->Objects();
    for (uint16_t i = 0; elements && objects && i < elements->GetSize(); ++i) {
        auto *e = dynamic_cast<TQXDataObject *>(elements->GetItem(i));
        if (e == nullptr)
            continue;
        // The unique_ptr guards the object until the list takes the pointer; the reference stays
        // usable after release.
        auto owned = std::make_unique<TQXObject>();
        TQXObject &object = *owned;
        object.Review = review.get();
        // The review's "Object UID" is a counter: at 7 the object gets 7 and the counter moves to
        // 8. Elements skipped above use up no number.
        const uint32_t uid = d.GetDword("Object UID");
        object.Data.SetDword("UID", uid);
        d.SetDword("Object UID", uid + 1);
        objects->Insert(owned.release());
        const uint8_t typ = e->GetByte("Typ");
        // An object whose kind has no group, or whose group the methodology lacks, still joins the
        // review with its name and description, only without section and methods.
        if (const char *group = SectionGroup(typ)) {
            if (TQXMSection *section = methodology->FindSectionByGroup(group)) {
                object.SetSection(section);
                // The methods get their object and review before FillFirstMethod, which runs Calc
                // on the first of them.
                for (uint16_t m = 0; m < object.GetMethodCount(); ++m) {
                    object.GetMethod(m)->Object = &object;
                    object.GetMethod(m)->Review = review.get();
                }
                FillFirstMethod(object, typ, *e);
            }
        }
        object.Data.SetString("Name", e->GetString("Name"));
        object.Data.SetRichText("Description", e->GetRichText("Description"));
    }
    return review;
}
