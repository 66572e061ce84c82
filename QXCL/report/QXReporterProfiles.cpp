// The report engine's side of the catalogue: where its files are, loading and saving,
// the active profile, variant bodies for the loader and the profile selection table.
#include "QXReporter.h"

#include "AtomicFile.h"
#include "KnownFolders.h"
#include "QXDefs.h"
#include "QXException.h"
#include "QXMessageSink.h"
#include "QXReportCatalog.h"
#include "Streams.h"
#include "System.h"

#include <cstring>

namespace {

bool Exists(const std::string &path)
{
    return os::IsRegularFile(path);
}

std::string UserDataFile(const char *name)
{
    return os::UserDataDir() + "/" + name;
}

// Opens a profile file and tells its form by the first 32-bit value.
bool IsNewForm(TStream &stream)
{
    if (stream.Remaining() < 4)
        return false;
    const uint32_t first = ReadCatalogU32(stream);
    if (first >= CatalogFormatTag)
        return true;
    stream.SetPosition(0);
    return false;
}

[[noreturn]] void SaveFailed(const std::string &error)
{
    throw EFCreateError(Utf8ToQX(error));
}

// The profile file names the variants by their places in the store: the two are replaced
// together. Both are written in full first; then the store replaces the old one, then the
// profile file; should the profile file fail after all, the old store is put back. So
// either both files are new or both are old.
void SaveTogether(const std::string &profile, TMemoryStream &records, const std::string &store,
                  TMemoryStream &variants)
{
    os::MakePrivateFolder(os::FolderOfPath(profile));
    os::MakePrivateFolder(os::FolderOfPath(store));
    std::string oldStore;
    const bool hadStore = Exists(store);
    if (hadStore) {
        TFileStream old(store, fmOpenRead);
        oldStore.resize(static_cast<size_t>(old.Size()));
        if (!oldStore.empty())
            old.ReadBuffer(oldStore.data(), static_cast<int64_t>(oldStore.size()));
    }
    os::AtomicFile storeFile(store);
    os::AtomicFile profileFile(profile);
    storeFile.Write(variants.Memory(), static_cast<size_t>(variants.Size()));
    profileFile.Write(records.Memory(), static_cast<size_t>(records.Size()));
    if (!storeFile.Ok())
        SaveFailed(storeFile.Error());
    if (!profileFile.Ok())
        SaveFailed(profileFile.Error());
    if (!storeFile.Commit())
        SaveFailed(storeFile.Error());
    if (profileFile.Commit())
        return;
    const std::string error = profileFile.Error();
    if (hadStore)
        os::WriteFileAtomic(store, oldStore.data(), oldStore.size());
    else
        os::System().Remove(store);
    SaveFailed(error);
}

} // namespace

std::string TQXReporter::SystemProfileFile() const
{
    if (!ProfileFileName.empty())
        return ProfileFileName;
    const std::string user = UserDataFile("sysprof.dat");
    return Exists(user) ? user : ShippedCatalogueFile("sysprof.dat");
}

std::string TQXReporter::SystemVariantFile() const
{
    if (!VariantFileName.empty())
        return VariantFileName;
    // The store belongs with the profile file it was written with.
    const std::string profile = SystemProfileFile();
    return os::FolderOfPath(profile) + "/sysvar.rtf";
}

void TQXReporter::InitProfiles(bool systemOnly, bool skipBodies)
{
    Catalogue = std::make_unique<TSouborProfilu>();
    // read whole and parsed in memory: a field at a time from the file was a system call each
    {
        TMemoryStream file;
        file.LoadFromFile(SystemProfileFile());
        if (IsNewForm(file))
            Catalogue->readDefaultFromStream(file, SystemVariantFile(), skipBodies);
        else
            Catalogue->readDefaultFromStreamOld(file, SystemVariantFile(), skipBodies);
    }
    const std::string userFile = UserProfileFileName.empty() ? UserDataFile("userprof.dat") : UserProfileFileName;
    if (!Exists(userFile)) {
        UserPartUnread = false;
        return;
    }
    if (systemOnly)
        return;
    const std::string userStore = UserVariantFileName.empty() ? UserDataFile("uservar.rtf") : UserVariantFileName;
    UserPartUnread = true;
    TMemoryStream file;
    file.LoadFromFile(userFile);
    if (IsNewForm(file))
        Catalogue->readUserFromStream(file, userStore, skipBodies);
    else
        Catalogue->readUserFromStreamOld(file, userStore, skipBodies);
    UserPartUnread = false;
}

void TQXReporter::SaveProfiles(bool systemPart)
{
    if (!Catalogue)
        throw EQXException("Katalog výstupních šablon není načten."_cz);
    TMemoryStream records;
    WriteCatalogU32(records, CatalogFormatTag);
    TMemoryStream variants;
    if (systemPart) {
        // The shipped catalogue stays as installed; the edited one goes to the user-data
        // folder, where it overrides the shipped one from now on.
        const std::string profile = ProfileFileName.empty() ? UserDataFile("sysprof.dat") : ProfileFileName;
        const std::string store = VariantFileName.empty()
                                      ? os::FolderOfPath(profile) + "/sysvar.rtf"
                                      : VariantFileName;
        Catalogue->writeDefault(records, variants);
        SaveTogether(profile, records, store, variants);
    } else {
        const std::string profile = UserProfileFileName.empty() ? UserDataFile("userprof.dat") : UserProfileFileName;
        const std::string store = UserVariantFileName.empty() ? UserDataFile("uservar.rtf") : UserVariantFileName;
        // profiles of a file that was not read would be lost with it
        if (UserPartUnread && Exists(profile))
            throw EQXException(TQXString("Soubor "_cz) + Utf8ToQX(profile) +
                               " s vlastními profily nebyl načten, změny se do něj nezapíší."_cz);
        Catalogue->writeUser(records, variants);
        SaveTogether(profile, records, store, variants);
    }
}

void TQXReporter::DeleteProfiles()
{
    Catalogue.reset();
}

void TQXReporter::SetIdProfilu(int32_t id)
{
    const int32_t before = IdAktualnihoProfilu;
    if (Catalogue && Catalogue->profily[id]) {
        IdAktualnihoProfilu = id;
    } else {
        QXMessageBox("Zvolen chybný profil výstupních šablon!"_cz, "Upozornění!"_cz, MB_OK | MB_ICONWARNING);
        IdAktualnihoProfilu = 0;
    }
    // the templates loaded so far are the former profile's variants
    if (IdAktualnihoProfilu != before && !Busy)
        Clear();
}

std::unique_ptr<TMemoryStream> TQXReporter::dejRtfVarianty(const char *name)
{
    if (!Catalogue || !name)
        return nullptr;
    const TProfil *profil = Catalogue->profily[IdAktualnihoProfilu];
    if (!profil) {
        Fail("Není zvolen profil výstupních šablon."_cz);
        return nullptr;
    }
    const int32_t templateId = Catalogue->sablony.getIdForName(name);
    if (templateId == -1) {
        TQXString s("Šablona "_cz);
        s += name;
        s += " není v katalogu výstupních šablon."_cz;
        Fail(s);
        return nullptr;
    }
    const TVariantaSablony *v = Catalogue->varianty[profil->Choice(templateId)];
    if (!v) {
        TQXString s("Profil "_cz);
        s += profil->jmeno.c_str();
        s += " nemá pro šablonu "_cz;
        s += name;
        s += " zvolenou variantu."_cz;
        Fail(s);
        return nullptr;
    }
    auto stream = std::make_unique<TMemoryStream>();
    if (v->rtf) {
        stream->WriteBuffer(v->rtf->data(), static_cast<int64_t>(v->rtf->size()));
        stream->SetPosition(0);
        return stream;
    }
    try {
        const std::string storeFile =
            v->uzivatelska ? (UserVariantFileName.empty() ? UserDataFile("uservar.rtf") : UserVariantFileName)
                           : SystemVariantFile();
        TFileStream store(storeFile, fmOpenRead);
        if (int64_t(v->offset) + int64_t(v->delka) > store.Size())
            throw EQXException("Tělo varianty leží mimo soubor variant."_cz);
        store.SetPosition(v->offset);
        stream->CopyFrom(store, v->delka);
        stream->SetPosition(0);
        return stream;
    } catch (const Exception &e) {
        Fail(e.Message());
        return nullptr;
    }
}

SelItem *TQXReporter::CreateProfilesSelItem() const
{
    const size_t n = Catalogue ? Catalogue->profily.Size() : 0;
    auto *table = new SelItem[n + 1];
    for (size_t i = 0; i < n; ++i) {
        const TProfil &p = Catalogue->profily.Items()[i];
        char *text = new char[p.jmeno.size() + 2];
        text[0] = ' ';
        std::memcpy(text + 1, p.jmeno.c_str(), p.jmeno.size() + 1);
        // The last field carries the part: 1 for a user profile, 0 for a system one.
        table[i] = SelItem{p.id, text, nullptr, static_cast<int16_t>(p.uzivatelsky ? 1 : 0)};
    }
    table[n] = SelItem{SEL_TABLE_END, nullptr, nullptr, 0};
    return table;
}

void TQXReporter::DestroyProfilesSelItem(SelItem *table)
{
    if (!table)
        return;
    for (SelItem *e = table; e->id != SEL_TABLE_END; ++e)
        delete[] e->text;
    delete[] table;
}
