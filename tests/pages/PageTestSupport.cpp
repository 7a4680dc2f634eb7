/*
 * Builds a synthetic game folder and the page context on it, then lets a test rewrite the prefs
 * file between page loads. The constructor fills the folder first and the install record next, and
 * last points the context at the fixture's own members, so a page must not outlive its fixture.
 * Changes to the prefs go through WriteFile, which copes with a file that a load has left
 * read-only.
 */
#include "PageTestSupport.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace roder::test {

namespace {

void MakeWritable(const std::string& path)
{
    // The error code overload does not throw, so a missing file is passed over here.
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
}

} // namespace

PageFixture::PageFixture(TMode mode, const synthetic::TSyntheticOptions& options)
{
    synthetic::MakeSyntheticGameFolder(folder.Root(), options);
    install.GameFolder = folder.Root();
    install.GameExeName = "baron.exe";
    SetObjDatPath(install);
    EnsureSimIni(install);
    if (mode == TMode::SinglePlayer)
        ChooseSinglePlayer(install);
    else
        ChooseMultiPlayer(install);
    services.boxes = boxes;
    context.install = &install;
    context.services = &services;
    context.pageHostSize = &hostSize;
    context.caches = &caches;
}

std::string PageFixture::PrefsName() const
{
    return Multiplayer() ? synthetic::MultiPrefsName : synthetic::SinglePrefsName;
}

void PageFixture::SetPrefs(std::uint32_t offset, std::int32_t value) const
{
    SetPrefs({{offset, value}});
}

void PageFixture::SetPrefs(std::initializer_list<synthetic::TPrefsValue> values) const
{
    // The bytes are read once and written once, however many fields change.
    std::string bytes = PrefsBytes();
    for (const synthetic::TPrefsValue& field : values)
        PutInt32(bytes, field.offset, field.value);
    WriteFile(PrefsName(), bytes);
}

void PageFixture::CutPrefs(std::size_t length) const
{
    // A length beyond the end keeps the whole file, as substr stops there.
    WriteFile(PrefsName(), PrefsBytes().substr(0, length));
}

void PageFixture::WriteFile(const std::string& relative, const std::string& bytes) const
{
    // A new file has no permissions to change yet.
    if (folder.Exists(relative))
        MakeWritable(folder.Path(relative));
    folder.Write(relative, bytes);
}

void PageFixture::RemoveFile(const std::string& relative) const
{
    // A load leaves the prefs file read-only, and Windows deletes no read-only file.
    MakeWritable(folder.Path(relative));
    std::error_code ec;
    fs::remove(folder.Path(relative), ec);
    EXPECT_FALSE(folder.Exists(relative)) << relative << " not removed: " << ec.message();
}

std::vector<ByteRange> Int32Fields(std::initializer_list<std::uint32_t> offsets)
{
    std::vector<ByteRange> ranges;
    for (std::uint32_t offset : offsets)
        ranges.push_back({offset, 4});
    return ranges;
}

std::int32_t SyntheticPrefs(TMode mode, std::uint32_t offset)
{
    return Int32At(synthetic::SyntheticPrefsBytes(mode == TMode::MultiPlayer), offset);
}

} // namespace roder::test
